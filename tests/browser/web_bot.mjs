// The bot plays the web build as it plays headless: ?bot=1&levels=N&seed=S
// prints the same kinds of lines to the console, the invariants and the
// summary last, and the run's exit code reaches the page. The remote
// configuration comes through the browser's fetch (?config=ADDRESS), and a
// missing one falls back to the built-in document.
//
// KA_WEB_SITE names the built site (scripts/web --test sets it).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { run, pixel5 } from './chromium.mjs';
import { serveSite } from './site.mjs';

const site = process.env.KA_WEB_SITE;
if (!site) throw new Error('KA_WEB_SITE must name the web build\'s site folder');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The site's files and the built-in document beside them, as a server with
// a configuration to hand out would have them.
function siteWithConfig() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'knockabout-site-'));
  for (const f of fs.readdirSync(site)) fs.symlinkSync(path.join(site, f), path.join(dir, f));
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  fs.copyFileSync(path.join(root, 'assets/ads/remote_values_default.json'), path.join(dir, 'config.json'));
  return dir;
}

// Loads `url` (a bot run of `levels`) and waits for its exit code.
async function playToTheEnd(page, url, levels) {
  await page.goto(url);
  const end = Date.now() + 120000;
  let code;
  while ((code = await page.evaluate(() => window.knockaboutExitCode)) === undefined) {
    if (Date.now() > end) throw new Error(`the bot did not finish ${levels} levels within 120 s`);
    await sleep(200);
  }
  return code;
}

await run('web_bot', async ({ open }) => {
  const dir = siteWithConfig();
  const server = await serveSite(dir);
  try {
    const page = await open(pixel5);
    const config = encodeURIComponent(`${server.url}config.json`);
    const code = await playToTheEnd(page, `${server.url}?bot=1&levels=2&seed=3&config=${config}`, 2);
    assert.ok(page.consoleLines.some((l) => l.includes(`remote-config: configuration fetched from ${server.url}config.json`)),
      'the configuration came through the page\'s fetch');
    // The game's own lines: the log's "[I] ..." and the browser's are not.
    const lines = page.consoleLines.filter((l) => /^(\d+\.\d+ |invariants |analytics |summary |knockabout: )/.test(l));
    assert.match(lines[0], /^knockabout: this run plays on a fresh data directory/);
    assert.ok(lines.some((l) => / level-complete level=2$/.test(l)), 'the second level completed');
    assert.match(lines.at(-2), /^analytics rejected=\d+/);
    assert.match(lines.at(-3), /^invariants checks=\d+ broken=0$/);
    assert.match(lines.at(-1), /^summary levels=2 completed=2 knockouts=\d+ ads=\d+$/);
    assert.equal(code, 0);
    await page.close();

    // A configuration that is not there: said, and the built-in one plays.
    const missing = await open(pixel5);
    const none = encodeURIComponent(`${server.url}missing.json`);
    assert.equal(await playToTheEnd(missing, `${server.url}?bot=1&levels=1&seed=3&config=${none}`, 1), 0);
    assert.ok(missing.consoleLines.some((l) => /remote-config: .*missing\.json: the server answered 404/.test(l)),
      'the missing configuration is said');
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
