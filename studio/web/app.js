// The studio console's page. Everything it shows comes from the program
// that serves it (/api/...); the chart library is bundled with it, so the
// page needs no other host.
'use strict';

const $ = (id) => document.getElementById(id);
const state = {
  sources: [],
  a: null, // {name, text}
  b: null,
  charts: {},
  lastDryRun: null,
  lastCompare: null,
};
// Tests and people at the console read what the page last received.
window.studio = state;

function setStatus(text) { $('status').textContent = text; }

async function api(method, path, body) {
  const init = { method, headers: {} };
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  const res = await fetch(path, init);
  const data = await res.json().catch(() => ({}));
  if (!res.ok) throw new Error(data.error || `${res.status} ${res.statusText}`);
  return data;
}

function el(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (k === 'class') e.className = v;
    else if (k.startsWith('data-')) e.setAttribute(k, v);
    else e[k] = v;
  }
  for (const c of children) e.append(c instanceof Node ? c : document.createTextNode(String(c)));
  return e;
}

function fillTable(table, head, rows) {
  table.replaceChildren(el('tr', {}, ...head.map((h) => el('th', {}, h))));
  for (const r of rows) {
    const tr = el('tr', r.attrs || {});
    for (const cell of r.cells) tr.append(el('td', {}, cell));
    table.append(tr);
  }
}

const fixed = (x, n = 3) => (Number.isFinite(x) ? x.toFixed(n) : '');
const signed = (x, n = 5) => (x >= 0 ? '+' : '') + fixed(x, n);

// Draws (or redraws) a chart; without the library the numbers still show.
function chart(id, config) {
  if (typeof Chart === 'undefined') {
    $(id).replaceWith(el('p', { class: 'note', id }, 'Charts are not bundled in this build.'));
    return null;
  }
  if (state.charts[id]) state.charts[id].destroy();
  config.options = Object.assign({ responsive: true, maintainAspectRatio: false, animation: false },
    config.options || {});
  state.charts[id] = new Chart($(id), config);
  return state.charts[id];
}

// ---- tabs
for (const b of document.querySelectorAll('nav button')) {
  b.addEventListener('click', () => {
    for (const x of document.querySelectorAll('nav button')) x.classList.toggle('active', x === b);
    for (const t of document.querySelectorAll('.tab')) t.classList.toggle('active', t.id === b.dataset.tab);
  });
}

// ---- editor
let checkTimer = 0;
let checkSerial = 0;

function currentSource() { return state.sources.find((s) => s.id === $('source').value); }

async function loadSources() {
  const data = await api('GET', '/api/sources');
  state.sources = data.sources;
  state.info = data;
  $('source').replaceChildren(...data.sources.map((s) => el('option', { value: s.id }, s.label)));
  $('j-dir').textContent = `data directory: ${data.dataDir}`;
}

async function openSource() {
  const s = currentSource();
  const data = await api('GET', `/api/document?source=${encodeURIComponent(s.id)}`);
  $('document').value = data.text;
  $('save').disabled = !s.writable;
  $('saved').textContent = '';
  scheduleCheck(0);
}

function scheduleCheck(delay = 250) {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(runCheck, delay);
}

async function runCheck() {
  const serial = ++checkSerial;
  const text = $('document').value;
  let data;
  try {
    data = await api('POST', '/api/check', { text });
  } catch (e) {
    setStatus(`check: ${e.message}`);
    return;
  }
  if (serial !== checkSerial) return; // a later edit's check is on its way
  const list = $('findings');
  list.replaceChildren();
  for (const f of data.findings) {
    const where = f.line ? `line ${f.line}:${f.column}` : f.path;
    const li = el('li', { class: f.severity, 'data-path': f.path, 'data-kind': f.kind },
      el('span', { class: 'path' }, where || '(document)'), ' ', f.severity, ': ', f.message);
    if (f.suggestion) {
      li.append(' ', el('span', { class: 'suggestion', 'data-suggestion': f.suggestion },
        `suggested key: ${f.suggestion}`));
    }
    li.addEventListener('click', () => jumpTo(f));
    list.append(li);
  }
  $('finding-count').textContent = `(${data.findings.length})`;
}

// Selects the finding's key in the editor: the last name of its path.
function jumpTo(f) {
  const area = $('document');
  let at = -1;
  if (f.line) {
    const lines = area.value.split('\n');
    at = lines.slice(0, f.line - 1).reduce((n, l) => n + l.length + 1, 0) + Math.max(0, f.column - 1);
  } else if (f.path) {
    const key = f.path.split('.').pop();
    at = area.value.indexOf(`"${key}"`);
  }
  if (at < 0) return;
  area.focus();
  area.setSelectionRange(at, at + (f.line ? 1 : f.path.split('.').pop().length + 2));
}

function documentName() {
  const s = currentSource();
  return s ? s.label : 'document';
}

async function save() {
  const s = currentSource();
  try {
    const data = await api('PUT', `/api/document?source=${encodeURIComponent(s.id)}`,
      { text: $('document').value });
    $('saved').textContent = `saved to ${data.saved}`;
  } catch (e) {
    $('saved').textContent = `not saved: ${e.message}`;
  }
}

function keep(which) {
  state[which] = { name: documentName(), text: $('document').value };
  $(which === 'a' ? 'name-a' : 'name-b').textContent = state[which].name;
  setStatus(`kept ${state[which].name} as ${which.toUpperCase()}`);
}

// ---- dry run
const FORMAT_ORDER = ['Banner', 'SquareBanner', 'Interstitial', 'Rewarded', 'AppOpen'];

function words(line) {
  const out = {};
  for (const w of line.split(' ')) {
    const eq = w.indexOf('=');
    if (eq > 0) out[w.slice(0, eq)] = w.slice(eq + 1);
  }
  return out;
}

// The run's lines as points on rows: the levels, each advert by format and
// network, each refusal by its gate.
function timeline(lines) {
  const rows = ['levels'];
  const sets = new Map();
  const add = (label, row, point) => {
    if (!rows.includes(row)) rows.push(row);
    if (!sets.has(label)) sets.set(label, []);
    sets.get(label).push({ x: point.x, y: row, text: point.text });
  };
  for (const line of lines) {
    const space = line.indexOf(' ');
    const t = Number(line.slice(0, space));
    if (!Number.isFinite(t)) continue;
    const moment = line.slice(space + 1);
    const w = words(moment);
    if (moment.startsWith('level-start ')) add('level start', 'levels', { x: t, text: `level ${w.level} starts` });
    else if (moment.startsWith('level-complete ')) add('level complete', 'levels', { x: t, text: `level ${w.level} complete` });
    else if (moment.startsWith('ad ')) {
      const row = `${w.format} ${w.network}`;
      add(`on screen: ${row}`, row, { x: t, text: `${w.placement}${w.mediated ? ` via ${w.mediated}` : ''}` });
    } else if (moment.startsWith('decision ') && w.outcome === 'refused') {
      add(`refused: ${w.gate}`, `refused: ${w.gate}`, { x: t, text: `${w.placement} (${w.gate}${w.left ? `, ${w.left} s left` : ''})` });
    }
  }
  rows.sort((p, q) => rank(p) - rank(q) || p.localeCompare(q));
  return { rows, sets };
}

function rank(row) {
  if (row === 'levels') return 0;
  if (row.startsWith('refused')) return 100;
  const i = FORMAT_ORDER.indexOf(row.split(' ')[0]);
  return 1 + (i < 0 ? 50 : i);
}

function drawTimeline(lines) {
  const { rows, sets } = timeline(lines);
  const datasets = [...sets.entries()].map(([label, data]) => ({
    label, data, pointRadius: 5, showLine: false,
    pointStyle: label.startsWith('refused') ? 'crossRot' : label.startsWith('level') ? 'rect' : 'circle',
  }));
  chart('timeline-chart', {
    type: 'scatter',
    data: { datasets },
    options: {
      scales: {
        x: { type: 'linear', title: { display: true, text: 'game seconds' } },
        y: { type: 'category', labels: rows, offset: true },
      },
      plugins: { tooltip: { callbacks: { label: (c) => `${c.raw.x.toFixed(3)} s: ${c.raw.text}` } } },
    },
  });
}

function gateColumns(rows) {
  const gates = new Set();
  for (const r of rows) for (const g of Object.keys(r.refusals || {})) gates.add(g);
  return [...gates].sort();
}

async function dryRun() {
  setStatus('dry run: playing…');
  let data;
  try {
    data = await api('POST', '/api/simulate', {
      text: $('document').value, levels: Number($('dry-levels').value), seed: Number($('dry-seed').value),
    });
  } catch (e) {
    setStatus(`dry run: ${e.message}`);
    return;
  }
  state.lastDryRun = data;
  drawTimeline(data.lines);
  const gates = gateColumns(data.table);
  fillTable($('dry-table'), ['placement', 'format', 'requested', 'shown', 'failover', 'on-screen', ...gates],
    data.table.map((r) => ({
      attrs: { 'data-placement': r.placement },
      cells: [r.placement, r.format, r.requests, r.shown, r.failover, r.onScreen,
        ...gates.map((g) => r.refusals[g] || 0)],
    })));
  $('dry-summary').textContent = `${data.levelsCompleted} levels in ${fixed(data.minutes * 60, 1)} s of game time: ` +
    `${data.adverts} adverts on screen (${data.interstitials} interstitials), ${data.rewards} rewards, ` +
    `${fixed(data.revenue, 4)} USD${data.error ? ` — ${data.error}` : ''}`;
  $('dry-lines').textContent = data.lines.join('\n');
  setStatus(`dry run: done (exit ${data.exitCode})`);
}

// ---- comparison
async function compare() {
  if (!state.b) {
    setStatus('compare: keep a document as B first (Document tab)');
    return;
  }
  setStatus('compare: playing…');
  let data;
  try {
    data = await api('POST', '/api/compare', {
      a: state.a.text, b: state.b.text, nameA: state.a.name, nameB: state.b.name,
      players: Number($('cmp-players').value), levels: Number($('cmp-levels').value),
      seed: Number($('cmp-seed').value),
    });
  } catch (e) {
    setStatus(`compare: ${e.message}`);
    return;
  }
  state.lastCompare = data;
  const [A, B] = data.documents;
  const names = ['A', 'B'];
  const colours = ['#4e79a7', '#f28e2b'];
  const bar = (id, label, values, digits) => chart(id, {
    type: 'bar',
    data: { labels: names, datasets: [{ label, data: values, backgroundColor: colours }] },
    options: { plugins: { title: { display: true, text: label },
      subtitle: { display: true, text: values.map((v, i) => `${names[i]} ${fixed(v, digits)}`).join('   ') } } },
  });
  bar('cmp-rate', 'adverts per player-minute', [A.advertsPerPlayerMinute, B.advertsPerPlayerMinute], 3);
  bar('cmp-revenue', 'revenue per player (USD)', [A.revenuePerPlayer, B.revenuePerPlayer], 5);
  const gates = [...new Set([...Object.keys(A.refusals), ...Object.keys(B.refusals)])].sort();
  chart('cmp-gates', {
    type: 'bar',
    data: { labels: gates, datasets: [
      { label: 'A', data: gates.map((g) => A.refusals[g] || 0), backgroundColor: colours[0] },
      { label: 'B', data: gates.map((g) => B.refusals[g] || 0), backgroundColor: colours[1] }] },
    options: { plugins: { title: { display: true, text: 'refusals by gate' } } },
  });
  const line = (key, label, fmt) => ({ attrs: { 'data-metric': key }, cells: [label, fmt(A[key]), fmt(B[key])] });
  const int = (x) => String(x);
  fillTable($('cmp-totals'), ['', `A: ${A.name}`, `B: ${B.name}`], [
    line('players', 'players', int), line('failedRuns', 'failed runs', int),
    line('playerMinutes', 'player-minutes', (x) => fixed(x, 1)), line('levelsCompleted', 'levels', int),
    line('requests', 'requests', int), line('onScreen', 'on screen', int),
    line('advertsPerPlayerMinute', 'adverts per player-minute', (x) => fixed(x, 3)),
    line('interstitialsPerLevel', 'interstitials per level', (x) => fixed(x, 3)),
    line('rewards', 'rewards', int), line('revenue', 'revenue (USD)', (x) => fixed(x, 4)),
    line('revenuePerPlayer', 'revenue per player (USD)', (x) => fixed(x, 5)),
    ...gates.map((g) => ({ attrs: { 'data-gate': g }, cells: [`refused: ${g}`, A.refusals[g] || 0, B.refusals[g] || 0] })),
    ...[...new Set([...Object.keys(A.rejectedReports), ...Object.keys(B.rejectedReports)])].sort().map((s) => ({
      cells: [`analytics reports ${s} would reject`, A.rejectedReports[s] || 0, B.rejectedReports[s] || 0] })),
  ]);
  fillTable($('cmp-paired'), ['metric', 'mean A', 'mean B', 'B − A', 'sd', 'std error', '95% interval'],
    data.paired.map((p) => ({ attrs: { 'data-metric': p.metric }, cells: [p.metric, fixed(p.meanA, 5),
      fixed(p.meanB, 5), signed(p.difference), fixed(p.sd, 5), fixed(p.standardError, 5),
      `[${signed(p.low95)}, ${signed(p.high95)}]`] })));
  const box = $('cmp-placements');
  box.replaceChildren();
  for (const [i, d] of data.documents.entries()) {
    const t = el('table', { class: 'figures' });
    const g = gateColumns(d.placements);
    fillTable(t, ['placement', 'format', 'requests', 'shown', 'failover', 'on screen', 'per minute',
      'per level', 'rewards', 'revenue', ...g],
      d.placements.map((p) => ({ cells: [p.placement, p.format, p.requests, p.shown, p.failover, p.onScreen,
        fixed(p.perPlayerMinute), fixed(p.perLevel), p.rewards, fixed(p.revenue, 4),
        ...g.map((x) => p.refusals[x] || 0)] })));
    box.append(el('h3', {}, `${names[i]}: ${d.name}`), t);
  }
  setStatus(`compare: ${data.players} players done`);
}

// ---- journal
function verdictText(v) {
  if (!v) return '';
  return v.rule ? `${v.outcome} (${v.rule}: ${v.detail})` : v.outcome;
}

async function loadJournal() {
  const q = new URLSearchParams({
    service: $('j-service').value, name: $('j-name').value,
    rejected: $('j-rejected').checked ? '1' : '0', tail: $('j-tail').value,
  });
  let data;
  try {
    data = await api('GET', `/api/journal?${q}`);
  } catch (e) {
    setStatus(`journal: ${e.message}`);
    return;
  }
  const counts = {};
  for (const r of data.rows) counts[r.service] = (counts[r.service] || 0) + 1;
  fillTable($('j-counts'), ['service', 'rows'], Object.entries(counts).map(([s, n]) => ({ cells: [s, n] })));
  const params = (r) => { try { return JSON.parse(r.parameters); } catch { return {}; } };
  const studio = data.rows.filter((r) => r.service === 'studio');
  fillTable($('j-rewards'), ['game time', 'placement', 'network', 'earned', 'grant'],
    studio.filter((r) => r.operation === 'reward').map((r) => {
      const p = params(r);
      return { cells: [fixed(r.gameTime), p.placement || r.name, p.network || '', p.earned ?? '', p.grant || ''] };
    }));
  fillTable($('j-decisions'), ['game time', 'placement', 'format', 'network', 'outcome', 'gate'],
    studio.filter((r) => r.operation === 'decision').map((r) => {
      const p = params(r);
      return { cells: [fixed(r.gameTime), r.name, p.format || '', p.network || '', p.outcome || '', p.gate || ''] };
    }));
  fillTable($('j-rows'), ['#', 'run', 'game time', 'service', 'operation', 'name', 'parameters', 'verdict'],
    data.rows.map((r) => ({ cells: [r.sequence, r.run, fixed(r.gameTime), r.service, r.operation, r.name,
      r.parameters, verdictText(r.verdict)] })));
  setStatus(`journal: ${data.rows.length} rows${data.note ? ` (${data.note})` : ''}`);
}

// ---- diff
async function diff() {
  if (!state.b) {
    setStatus('diff: keep a document as B first (Document tab)');
    return;
  }
  try {
    const data = await api('POST', '/api/diff', { a: state.a.text, b: state.b.text });
    fillTable($('diff-table'), ['path', `A: ${state.a.name}`, `B: ${state.b.name}`],
      data.differences.map((d) => ({ attrs: { 'data-path': d.path }, cells: [d.path, d.before, d.after] })));
    setStatus(`diff: ${data.differences.length} field(s) differ`);
  } catch (e) {
    setStatus(`diff: ${e.message}`);
  }
}

async function start() {
  $('document').addEventListener('input', () => scheduleCheck());
  $('open').addEventListener('click', openSource);
  $('save').addEventListener('click', save);
  $('keepA').addEventListener('click', () => keep('a'));
  $('keepB').addEventListener('click', () => keep('b'));
  $('dry-run').addEventListener('click', dryRun);
  $('cmp-run').addEventListener('click', compare);
  $('j-load').addEventListener('click', loadJournal);
  $('diff-run').addEventListener('click', diff);
  await loadSources();
  const builtIn = await api('GET', '/api/document?source=built-in');
  state.a = { name: 'built-in document', text: builtIn.text };
  await openSource();
  document.body.dataset.ready = '1';
  setStatus('ready');
}

start().catch((e) => setStatus(`cannot start: ${e.message}`));
