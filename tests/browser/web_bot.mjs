// The bot plays the web build as it plays headless: ?bot=1&levels=N&seed=S
// prints the same kinds of lines to the console, the invariants and the
// summary last, and the run's exit code reaches the page.
//
// KA_WEB_SITE names the built site (scripts/web --test sets it).
import assert from 'node:assert/strict';

import { run, pixel5 } from './chromium.mjs';
import { serveSite } from './site.mjs';

const site = process.env.KA_WEB_SITE;
if (!site) throw new Error('KA_WEB_SITE must name the web build\'s site folder');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

await run('web_bot', async ({ open }) => {
  const server = await serveSite(site);
  try {
    const page = await open(pixel5);
    await page.goto(`${server.url}?bot=1&levels=2&seed=3`);
    const end = Date.now() + 120000;
    let code;
    while ((code = await page.evaluate(() => window.knockaboutExitCode)) === undefined) {
      if (Date.now() > end) throw new Error('the bot did not finish two levels within 120 s');
      await sleep(200);
    }
    // The game's own lines: the log's "[I] ..." and the browser's are not.
    const lines = page.consoleLines.filter((l) => /^(\d+\.\d+ |invariants |analytics |summary |knockabout: )/.test(l));
    assert.match(lines[0], /^knockabout: this run plays on a fresh data directory/);
    assert.ok(lines.some((l) => / level-complete level=2$/.test(l)), 'the second level completed');
    assert.match(lines.at(-2), /^analytics rejected=\d+/);
    assert.match(lines.at(-3), /^invariants checks=\d+ broken=0$/);
    assert.match(lines.at(-1), /^summary levels=2 completed=2 knockouts=\d+ ads=\d+$/);
    assert.equal(code, 0);
  } finally {
    server.close();
  }
});
