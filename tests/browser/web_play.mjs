// The web build played on a phone-sized headless Chromium with real touch
// events: from the splash, the age panel and the consent dialog are answered
// and an enemy punched with taps where the guided run shows a player would
// tap; a level completes; a reload finds the progress kept; the canvas
// follows rotation; hiding the page and showing it again brings the app-open
// advert of the return; a second tab stays off the data; the frame's pixels
// show the game. The ad document comes through the page's fetch.
//
// KA_WEB_SITE names the built site (scripts/web --test sets it);
// KA_WEB_SHOT, if set, is where the screenshot is saved.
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

// Waits until `test(lines)` holds for the page's console lines from `from`
// on; fails naming `what` after `seconds`.
async function waitForLines(page, from, test, what, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (test(page.consoleLines.slice(from))) return;
    await sleep(100);
  }
  throw new Error(`no ${what} within ${seconds} s`);
}

// Waits until the async `test()` holds; fails naming `what` after `seconds`.
async function waitFor(test, what, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!(await test())) {
    if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s`);
    await sleep(100);
  }
}

// Taps wherever the guided run offers until `done(lines)` holds: every touch
// goes through the browser's touch events to the game. Returns the taps.
async function playByTaps(page, from, done, what, seconds) {
  const taps = [];
  const end = Date.now() + seconds * 1000;
  while (!done(page.consoleLines.slice(from))) {
    if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s after ${taps.length} taps`);
    const at = await page.evaluate(() => window.knockaboutTakeTap && window.knockaboutTakeTap());
    if (at) {
      await page.touchscreen.tap(at.x, at.y);
      taps.push(at);
    }
    await sleep(50);
  }
  return taps;
}

// What the screenshot's pixels hold: how many distinct colours, and the
// mean colour of a band across the top (the sky over the level).
async function pixelStats(page, png) {
  return page.evaluate(async (b64) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const img = await createImageBitmap(blob);
    const c = new OffscreenCanvas(img.width, img.height);
    const ctx = c.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(img, 0, 0);
    const all = ctx.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    for (let i = 0; i < all.length; i += 4 * 7) colours.add((all[i] << 16) | (all[i + 1] << 8) | all[i + 2]);
    // Below the HUD's top row, above the level's walls.
    const y0 = Math.round(img.height * 0.17), y1 = Math.round(img.height * 0.22);
    const band = ctx.getImageData(0, y0, img.width, y1 - y0).data;
    const mean = [0, 0, 0];
    for (let i = 0; i < band.length; i += 4) for (let k = 0; k < 3; ++k) mean[k] += band[i + k];
    const n = band.length / 4;
    return { width: img.width, height: img.height, colours: colours.size, sky: mean.map((v) => v / n) };
  }, png.toString('base64'));
}

// The site's files and, beside them, the built-in ad document with the
// app-open advert on the return from the background switched on.
function siteWithReturnAdvert() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'knockabout-site-'));
  for (const f of fs.readdirSync(site)) fs.symlinkSync(path.join(site, f), path.join(dir, f));
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const doc = JSON.parse(fs.readFileSync(path.join(root, 'assets/ads/remote_values_default.json')));
  doc.AppOpen.OnPause_AppOpen.AdStatus = true;
  fs.writeFileSync(path.join(dir, 'config.json'), JSON.stringify(doc));
  return dir;
}

await run('web_play', async ({ open }) => {
  const dir = siteWithReturnAdvert();
  const server = await serveSite(dir);
  try {
    const page = await open(pixel5);
    const query = `?guide=1&config=${encodeURIComponent(`${server.url}config.json`)}`;
    await page.goto(`${server.url}${query}`);
    await waitFor(() => page.evaluate(() => window.Module && Module.kaFirstFrameMs !== undefined),
      'first frame', 60);
    // From the navigation, as the page's clock counts it.
    const firstFrameMs = Math.round(await page.evaluate(() => Module.kaFirstFrameMs));
    assert.ok(await page.evaluate(() => self.crossOriginIsolated), 'the page is cross-origin isolated');
    // The canvas fills the phone's screen at its pixel ratio.
    const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
    assert.deepEqual(canvas, { w: 393 * 3, h: 851 * 3 });

    // A fresh browser: the splash asks the age group, then consent; both,
    // the showcase and the punches are answered by touch.
    const taps = await playByTaps(page, 0, (l) => l.some((x) => / level-complete level=1$/.test(x)),
      'completed first level', 120);
    const lines = page.consoleLines.slice();
    assert.ok(lines.some((x) => / level-start level=1 /.test(x)), 'level 1 started');
    assert.ok(lines.some((x) => / knockout level=1 /.test(x)), 'an enemy was knocked out');
    // Slider, tick box, continue, consent, at least one punch.
    assert.ok(taps.length >= 5, `only ${taps.length} taps`);
    console.log(`first frame after ${firstFrameMs} ms; level 1 completed with ${taps.length} taps`);

    // Frames the page paints per second.
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const start = performance.now();
      const tick = () => {
        ++n;
        if (performance.now() - start < 2000) requestAnimationFrame(tick);
        else resolve((n * 1000) / (performance.now() - start));
      };
      requestAnimationFrame(tick);
    }));
    console.log(`frame rate ${fps.toFixed(1)} fps at ${canvas.w}x${canvas.h}`);

    // The store was kept in the browser: a reload goes on at level 2, and
    // a punch there knocks an enemy down.
    await sleep(1500); // the level-complete save and its copy to IndexedDB
    const before = page.consoleLines.length;
    await page.reload();
    await playByTaps(page, before, (l) => l.some((x) => / knockout level=\d+ /.test(x)),
      'knock-out after the reload', 90);
    const started = page.consoleLines.slice(before).find((x) => / level-start level=\d+ /.test(x));
    assert.match(started || '', / level-start level=2 /, 'the reload goes on at level 2');

    // The level as drawn right after the punch: its pixels.
    const png = await page.screenshot({ type: 'png' });
    const shot = process.env.KA_WEB_SHOT || path.join(os.tmpdir(), `knockabout-web-${process.pid}.png`);
    fs.writeFileSync(shot, png);
    const stats = await pixelStats(page, png);
    console.log(`screenshot ${shot}: ${stats.width}x${stats.height}, ${stats.colours} colours, ` +
      `sky ${stats.sky.map((v) => v.toFixed(0)).join(',')}`);
    assert.equal(stats.width, 393 * 3);
    assert.ok(stats.colours > 200, 'the frame is a drawn scene, not a blank canvas');
    const [r, g, b] = stats.sky;
    assert.ok(b > r + 10 && b > 150, 'a pale blue sky over the level');

    // Turned sideways and back, the canvas follows at the pixel ratio.
    const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await page.setViewport({ ...pixel5.viewport, width: 851, height: 393, isLandscape: true });
    await waitFor(async () => (await canvasSize())[0] === 851 * 3, 'landscape canvas', 10);
    await page.setViewport(pixel5.viewport);
    await waitFor(async () => (await canvasSize())[1] === 851 * 3, 'portrait canvas again', 10);

    // Hidden is the app in the background; back, it is in front again, and
    // the document served here brings an app-open advert, which the guide
    // closes before the next punch.
    const setVisibility = (state) => page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
      Object.defineProperty(document, 'hidden', { value: s === 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    const away = page.consoleLines.length;
    await setVisibility('hidden');
    await sleep(1500);
    await setVisibility('visible');
    await playByTaps(page, away, (l) => l.some((x) => / knockout level=\d+ /.test(x)),
      'knock-out after coming back', 60);
    assert.ok(page.consoleLines.slice(away).some((x) => / ad format=AppOpen network=\S+ placement=AppOpen_FromBackGround/.test(x)),
      'the return brought the app-open advert');

    // A second tab on the same data waits instead of playing over it.
    const second = await open(pixel5);
    await second.goto(server.url);
    await waitForLines(second, 0, (l) => l.some((x) => x.includes('already open in another tab')),
      'second-tab notice', 20);
    await sleep(1000);
    assert.ok(!second.consoleLines.some((x) => x.includes('window: opened')), 'the second tab stays off');
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
