// The studio console in a real browser: the page loads from the program
// alone, a misspelt key shows its finding with the suggested key, a dry run
// draws the same numbers as `knockabout config simulate`, two documents are
// compared over the same players with the numbers the command line gives,
// the journal and the diff show, and a request from a foreign Origin or to
// a foreign Host is refused.
//
// node studio_console.mjs path/to/knockabout (through tests/browser/run).
// KA_STUDIO_SHOTS=DIR keeps a screenshot of each tab.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import { run } from './chromium.mjs';

const binary = path.resolve(process.argv[2] || 'build/knockabout');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ka-studio-test-'));
const dataDir = path.join(work, 'data');
const spacing = path.join(work, 'spacing15.json');
fs.writeFileSync(spacing, JSON.stringify({ DelayAds_Work: { DelayTimer: true, AdsDelay_Timer: 15 } }));
const shots = process.env.KA_STUDIO_SHOTS;

// A journal to show: a short bot run on the console's data directory.
execFileSync(binary, ['play', '--headless', '--bot', '--levels', '3', '--bot-videos', '1',
  '--data-dir', dataDir], { stdio: 'ignore' });

function knockabout(args) {
  return execFileSync(binary, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

// The per-placement table `config simulate` prints: placement -> numbers.
function simulateTable(text) {
  const lines = text.split('\n');
  const head = lines.findIndex((l) => l.startsWith('placement '));
  assert.ok(head >= 0, `no table in:\n${text}`);
  const columns = lines[head].trim().split(/\s+/);
  const rows = {};
  for (const line of lines.slice(head + 1)) {
    if (!line.trim()) break;
    const cells = line.trim().split(/\s+/);
    rows[cells[0]] = Object.fromEntries(columns.map((c, i) => [c, cells[i]]));
  }
  return rows;
}

function startConsole() {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['studio', '--port', '0', '--data-dir', dataDir, spacing],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('exit', (code) => reject(new Error(`studio exited ${code}: ${out}`)));
  });
}

// A raw request with headers a browser would not let a page set.
function request(port, { method = 'GET', path: p = '/api/sources', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: p, headers }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true });
}

const { child, port } = await startConsole();
const base = `http://127.0.0.1:${port}/`;
try {
  await run('studio_console', async ({ open }) => {
    const page = await open();
    await page.setViewport({ width: 1400, height: 1000 });
    const refusedByPolicy = [];
    page.on('console', (m) => { if (/Content Security Policy/.test(m.text())) refusedByPolicy.push(m.text()); });
    await page.goto(base);
    await page.waitForSelector('body[data-ready="1"]');
    assert.equal(await page.evaluate(() => typeof Chart), 'function', 'the chart library is served');

    // A misspelt key, typed: its finding at its path, with the suggested key.
    await page.click('#document', { clickCount: 3 });
    await page.evaluate(() => { document.getElementById('document').value = ''; });
    await page.type('#document', '{"Banner": {"GamePlay_Baner": {"AdStatus": true}}}');
    const finding = await page.waitForSelector('#findings li[data-path="Banner.GamePlay_Baner"]');
    const suggestion = await finding.$eval('.suggestion', (e) => e.dataset.suggestion);
    assert.equal(suggestion, 'GamePlay_Banner');
    await shot(page, 'editor');

    // Opening the given file and dry-running it: the chart and the table
    // carry the numbers `config simulate` prints for the same file.
    await page.select('#source', 'file:0');
    await page.click('#open');
    await page.waitForFunction(() => document.getElementById('document').value.includes('AdsDelay_Timer'));
    await page.click('#keepB');
    await page.click('nav button[data-tab="dryrun"]');
    await page.evaluate(() => { document.getElementById('dry-levels').value = '4'; });
    await page.click('#dry-run');
    await page.waitForSelector('#dry-table tr[data-placement]', { timeout: 60000 });
    const cli = knockabout(['config', 'simulate', spacing, '--levels', '4', '--seed', '1']);
    const expected = simulateTable(cli);
    const shown = await page.$$eval('#dry-table tr', (trs) => {
      const head = [...trs[0].cells].map((c) => c.textContent);
      return trs.slice(1).map((tr) => Object.fromEntries([...tr.cells].map((c, i) => [head[i], c.textContent])));
    });
    assert.deepEqual(Object.keys(expected).sort(), shown.map((r) => r.placement).sort());
    for (const row of shown) {
      for (const [column, value] of Object.entries(row)) {
        assert.equal(value, expected[row.placement][column], `${row.placement} ${column}`);
      }
    }
    const cliAdverts = cli.split('\n').filter((l) => / ad format=/.test(l)).length;
    const cliRefusals = cli.split('\n').filter((l) => / decision .*outcome=refused/.test(l)).length;
    const chartCounts = await page.evaluate(() => {
      const c = Chart.getChart(document.getElementById('timeline-chart'));
      let adverts = 0;
      let refusals = 0;
      for (const d of c.data.datasets) {
        if (d.label.startsWith('on screen')) adverts += d.data.length;
        if (d.label.startsWith('refused')) refusals += d.data.length;
      }
      return { adverts, refusals };
    });
    assert.ok(cliAdverts > 0);
    assert.deepEqual(chartCounts, { adverts: cliAdverts, refusals: cliRefusals });
    await shot(page, 'dry-run');

    // A (the built-in document) against B over the same players: the
    // charts and the table say what `config simulate --compare` says.
    await page.click('nav button[data-tab="compare"]');
    await page.evaluate(() => {
      document.getElementById('cmp-players').value = '6';
      document.getElementById('cmp-levels').value = '5';
    });
    await page.click('#cmp-run');
    await page.waitForSelector('#cmp-totals tr[data-metric="advertsPerPlayerMinute"]', { timeout: 120000 });
    const builtIn = path.join(work, 'built-in.json');
    fs.writeFileSync(builtIn, await page.evaluate(() => window.studio.a.text));
    const figures = JSON.parse(knockabout(['config', 'simulate', builtIn, '--compare', spacing,
      '--players', '6', '--levels', '5', '--seed', '1', '--json']));
    const cells = async (metric) => page.$$eval(`#cmp-totals tr[data-metric="${metric}"] td`,
      (tds) => tds.slice(1).map((td) => td.textContent));
    assert.deepEqual(await cells('advertsPerPlayerMinute'),
      figures.documents.map((d) => d.advertsPerPlayerMinute.toFixed(3)));
    assert.deepEqual(await cells('revenuePerPlayer'),
      figures.documents.map((d) => d.revenuePerPlayer.toFixed(5)));
    assert.deepEqual(await cells('onScreen'), figures.documents.map((d) => String(d.onScreen)));
    const charted = await page.evaluate(() => ['cmp-rate', 'cmp-revenue', 'cmp-gates'].map(
      (id) => Chart.getChart(document.getElementById(id)).data.datasets.map((d) => d.data)));
    assert.deepEqual(charted[0], [figures.documents.map((d) => d.advertsPerPlayerMinute)]);
    assert.deepEqual(charted[1], [figures.documents.map((d) => d.revenuePerPlayer)]);
    assert.equal(charted[2].length, 2);
    assert.ok(await page.$('#cmp-paired tr[data-metric="revenue"]'));
    await shot(page, 'compare');

    // The diff of A and B names the changed spacing.
    await page.click('nav button[data-tab="diff"]');
    await page.click('#diff-run');
    await page.waitForSelector('#diff-table tr[data-path="DelayAds_Work.AdsDelay_Timer"]');

    // The journal of the data directory: rows, the reward ledger, decisions.
    await page.click('nav button[data-tab="journal"]');
    await page.click('#j-load');
    await page.waitForFunction(() => document.querySelectorAll('#j-rows tr').length > 1);
    assert.ok((await page.$$('#j-decisions tr')).length > 1, 'decision records');
    assert.ok((await page.$$('#j-rewards tr')).length > 1, 'reward ledger');
    await shot(page, 'journal');
    assert.deepEqual(refusedByPolicy, [], 'the page keeps to its own content policy');

    // Another page, another site, a rebound name: refused.
    const foreign = await request(port, { headers: { Origin: 'http://evil.example' } });
    assert.equal(foreign.status, 403, foreign.text);
    const rebound = await request(port, { headers: { Host: `evil.example:${port}` } });
    assert.equal(rebound.status, 403, rebound.text);
    const crossPost = await request(port, {
      method: 'POST', path: '/api/check', body: '{"text":"{}"}',
      headers: { Origin: 'http://evil.example', 'Content-Type': 'application/json' },
    });
    assert.equal(crossPost.status, 403);
    const formPost = await request(port, {
      method: 'PUT', path: '/api/document?source=file:0', body: 'text=x',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    });
    assert.equal(formPost.status, 403);
    assert.ok(fs.readFileSync(spacing, 'utf8').includes('AdsDelay_Timer'), 'the file is untouched');
    const own = await request(port, { headers: { Origin: base.slice(0, -1) } });
    assert.equal(own.status, 200);
  });
} finally {
  child.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
}
