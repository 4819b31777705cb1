// One way to start Debian's chromium for every browser test: headless, on
// software GL (these machines have no GPU), with the console of every page
// echoed so a failing test shows what the page said.
import { createRequire } from 'node:module';
import path from 'node:path';

// The tests run from the checkout but puppeteer-core lives in the cache
// folder scripts/browser-deps prints; KA_BROWSER_MODULES names it.
const modules = process.env.KA_BROWSER_MODULES;
if (!modules) {
  throw new Error('KA_BROWSER_MODULES is not set: run it through scripts/browser-deps');
}
const require = createRequire(path.join(modules, 'package.json'));
const puppeteer = require('puppeteer-core');

// A Pixel 5: the phone a web build is tried on.
export const pixel5 = {
  viewport: {
    width: 393, height: 851, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    isLandscape: false,
  },
  userAgent:
    'Mozilla/5.0 (Linux; Android 13; Pixel 5) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0.0.0 Mobile Safari/537.36',
};

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.KA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-sandbox', '--disable-dev-shm-usage', '--no-first-run',
    ],
  });
}

// A page whose console lines are kept (and printed when a test fails).
export async function openPage(browser, device) {
  const page = await browser.newPage();
  if (device) {
    await page.setUserAgent(device.userAgent);
    await page.setViewport(device.viewport);
  }
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  return page;
}

// Runs a test body, printing the page's console when it fails; exits 1.
export async function run(name, body) {
  const browser = await launch();
  const pages = [];
  try {
    await body({
      browser,
      open: async (device) => {
        const p = await openPage(browser, device);
        pages.push(p);
        return p;
      },
    });
    console.log(`${name}: passed`);
  } catch (e) {
    console.log(`${name}: FAILED: ${e.stack || e}`);
    for (const p of pages) {
      console.log(`-- console of ${p.url()}`);
      for (const line of p.consoleLines) console.log(line);
    }
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}
