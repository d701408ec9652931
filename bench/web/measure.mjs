// The browser build measured in headless Chromium as a phone (390 x 844, DPR 3, touch), each
// run in a fresh profile: bytes of a first visit, navigation to the first title frame (first
// visit and a visit from the service worker's cache), the CPU a still title costs, and taps to
// their next frame. Prints one table per site, medians over the runs.
//
// usage: node bench/web/measure.mjs [--runs N] SITE_DIR [SITE_DIR ...]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
let runs = 3;
const sites = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else sites.push(args[i]);
}
if (!sites.length || !(runs > 0)) { console.error('usage: node bench/web/measure.mjs [--runs N] SITE_DIR...'); process.exit(2); }

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)]; };
const phone = {viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36'};

function serve(dir) {
  const server = spawn('python3', [path.join(here, 'count_serve.py'), dir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  const counter = {bytes: 0, server};
  return new Promise((resolve) => {
    let buffered = '';
    server.stdout.on('data', (d) => {
      buffered += d;
      let nl;
      while ((nl = buffered.indexOf('\n')) >= 0) {
        const line = buffered.slice(0, nl);
        buffered = buffered.slice(nl + 1);
        const m = line.match(/localhost:(\d+)/);
        if (m) { counter.url = `http://localhost:${m[1]}/`; resolve(counter); }
        const s = line.match(/^sent (\d+) /);
        if (s) counter.bytes += Number(s[1]);
      }
    });
  });
}

// CPU seconds (user + system) of every process below `pid`, by Chromium's process type.
function cpuByType(pid) {
  const hz = 100;
  const children = new Map();
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push({pid: Number(p), cpu: (Number(fields[11]) + Number(fields[12])) / hz});
    } catch { /* gone */ }
  }
  const out = {};
  const walk = (p) => {
    for (const c of children.get(p) || []) {
      let type = 'browser';
      try {
        const m = fs.readFileSync(`/proc/${c.pid}/cmdline`, 'utf8').match(/--type=([\w-]+)/);
        if (m) type = m[1];
      } catch { /* gone */ }
      out[type] = (out[type] || 0) + c.cpu;
      walk(c.pid);
    }
  };
  walk(pid);
  return out;
}

async function launch() {
  const flags = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader',
    `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), 'fv-bench-'))}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags});
}

async function waitFor(page, fn, what, timeout = 60000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await page.evaluate(fn).catch(() => false)) return;
    await sleep(50);
  }
  throw new Error('timed out waiting for ' + what);
}

async function tapAt(page, p) {
  const scale = Math.min(390 / 720, 844 / 1280);
  await page.touchscreen.tap((390 - 720 * scale) / 2 + p[0] * scale, (844 - 1280 * scale) / 2 + p[1] * scale);
}
async function tap(page, name) {
  const p = await page.evaluate((n) => fv.objectPoint(n), name);
  if (!p) throw new Error(name + ' is not shown');
  await tapAt(page, p);
}

async function oneRun(site) {
  const counter = await serve(site);
  const browser = await launch();
  const r = {};
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    await page.goto(counter.url);
    await waitFor(page, () => window.fv && fv.firstFrameMs !== null && fv.describe().scene === 'TitleScene', 'the title');
    r.firstVisitFrame = await page.evaluate(() => fv.firstFrameMs);
    // Everything the service worker caches arrives in the first seconds.
    await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null || self.crossOriginIsolated, 'the service worker', 20000).catch(() => {});
    await sleep(3000);
    r.firstVisitBytes = counter.bytes;

    // A still title: some seconds more to settle (the service worker's caching; FV_SETTLE_S,
    // default 15), then 10 s.
    await sleep(1000 * Number(process.env.FV_SETTLE_S || 15));
    // First 10 s with nothing of the measuring in the page (the DevTools metrics cost the
    // renderer more than the still page does): the processes' CPU and the frames presented.
    const pid = browser.process().pid;
    const framesA = await page.evaluate(() => fv.frames);
    const a = cpuByType(pid);
    await sleep(10000);
    const b = cpuByType(pid);
    r.stillFrames = await page.evaluate(() => fv.frames) - framesA;
    r.stillRenderer = ((b.renderer || 0) - (a.renderer || 0)) / 10;
    r.stillGpu = ((b['gpu-process'] || 0) - (a['gpu-process'] || 0)) / 10;
    // Then 10 s more with the page's task time and the game's own frames counted: how often the
    // page wakes the game on the still screen, and for how long.
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === 'TaskDuration').value;
    const busyA = await busy();
    await page.evaluate(() => { const f = Module._fv_web_frame; window.fvStill = {calls: 0, ms: 0};
      Module._fv_web_frame = () => { const t = performance.now(); const w = f(); fvStill.ms += performance.now() - t; fvStill.calls++; return w; }; });
    await sleep(10000);
    r.stillMainThread = (await busy() - busyA) / 10;
    const still = await page.evaluate(() => fvStill);
    r.stillWakes = still.calls / 10;
    r.stillGameCpu = still.ms / 1000 / 10;
    await cdp.detach();

    // Taps: New Game, the interstitial closed, the opening and the how-to board, then the right
    // arrow round the hall's four walls twice (new views, then visited ones).
    await tap(page, 'StartButton');
    await waitFor(page, () => fv.describe().advert, 'the interstitial', 15000);
    await sleep(500);
    await tapAt(page, [656, 64]);
    await waitFor(page, () => fv.describe().scene === 'FROSTVALE' && fv.objectPoint('openBtn'), 'the opening', 20000);
    await tap(page, 'openBtn');
    await sleep(400);
    await tap(page, 'openBtn2');
    await waitFor(page, () => fv.objectPoint('@Pushhowto'), 'the how-to board', 10000);
    await sleep(2500);
    await tap(page, '@Pushhowto');
    await waitFor(page, () => !fv.objectPoint('@Pushhowto'), 'the board to close', 10000);
    await sleep(1500);
    r.newTaps = [];
    r.visitedTaps = [];
    for (let lap = 0; lap < 2; lap++) {
      for (const wall of [1, 2, 3, 4]) {
        const n = await page.evaluate(() => fv.tapToFrameMs.length);
        await tap(page, `@Push${wall}R`);
        await waitFor(page, (x) => fv.tapToFrameMs.length > n, 'the frame after a tap', 5000).catch(() => {});
        const t = await page.evaluate(() => fv.tapToFrameMs.slice(-1)[0]);
        (lap ? r.visitedTaps : r.newTaps).push(t);
        await sleep(700);
      }
    }
    // A second visit, from the service worker's cache.
    try {
      const before = counter.bytes;
      await page.reload();
      await waitFor(page, () => window.fv && fv.firstFrameMs !== null && fv.describe().scene === 'TitleScene', 'the title again')
        .catch(async (e) => { throw new Error(e.message + ': ' + await page.evaluate(() => JSON.stringify(window.fv && {error: fv.error, frames: fv.frames, log: fv.log.slice(-5), isolated: self.crossOriginIsolated})).catch((x) => x.message)); });
      r.cachedVisitFrame = await page.evaluate(() => fv.firstFrameMs);
      r.cachedVisitBytes = counter.bytes - before;
    } catch (e) {
      console.error('second visit: ' + e.message);
    }
  } finally {
    await browser.close();
    counter.server.kill();
  }
  return r;
}

// The browser's own floor: a page with a canvas of the phone's size and nothing else, measured
// as the still title is, so that the title's figures can be read against it.
async function baselineRun() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fv-blank-'));
  fs.writeFileSync(path.join(dir, 'index.html'),
    '<!doctype html><meta name="viewport" content="width=device-width"><canvas width="1170" height="2532" style="width:100vw"></canvas>');
  const counter = await serve(dir);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    await page.goto(counter.url);
    await sleep(5000);
    const pid = browser.process().pid;
    const a = cpuByType(pid);
    await sleep(10000);
    const b = cpuByType(pid);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === 'TaskDuration').value;
    const busyA = await busy();
    await sleep(10000);
    return {renderer: ((b.renderer || 0) - (a.renderer || 0)) / 10, gpu: ((b['gpu-process'] || 0) - (a['gpu-process'] || 0)) / 10,
            mainThread: (await busy() - busyA) / 10};
  } finally {
    await browser.close();
    counter.server.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

{
  const all = [];
  for (let i = 0; i < runs; i++) all.push(await baselineRun());
  const m = (k) => median(all.map((r) => r[k]));
  console.log(`\na blank page with a phone-sized canvas (${runs} runs, medians): still for 10 s, renderer process ` +
              `${m('renderer').toFixed(3)} s/s, GPU process ${m('gpu').toFixed(3)} s/s, main thread busy ${m('mainThread').toFixed(4)} s/s`);
}

for (const site of sites) {
  const all = [];
  for (let i = 0; i < runs; i++) {
    try { all.push(await oneRun(site)); } catch (e) { console.error(`run ${i + 1} of ${site}: ${e.message}`); }
  }
  if (!all.length) { console.log(`${site}: no run finished`); continue; }
  const m = (k) => median(all.map((r) => r[k]).filter((x) => typeof x === 'number'));
  const taps = (k) => { const xs = all.flatMap((r) => r[k]).filter((x) => typeof x === 'number');
    return `${median(xs).toFixed(1)} / ${pct(xs, 0.9).toFixed(1)} / ${Math.max(...xs).toFixed(1)} (${xs.length} taps)`; };
  console.log(`\n${site} (${all.length} runs, medians)`);
  console.log('| figure | value |\n|---|---|');
  console.log(`| bytes of a first visit (response bodies, gzipped) | ${(m('firstVisitBytes') / 1e6).toFixed(2)} MB |`);
  console.log(`| bytes of a second visit (from the service worker's cache) | ${(m('cachedVisitBytes') / 1e3).toFixed(1)} kB |`);
  console.log(`| navigation to the first title frame, first visit | ${m('firstVisitFrame').toFixed(0)} ms |`);
  console.log(`| navigation to the first title frame, second visit | ${m('cachedVisitFrame').toFixed(0)} ms |`);
  console.log(`| still title for 10 s: frames | ${m('stillFrames')} |`);
  console.log(`| still title: renderer process CPU | ${m('stillRenderer').toFixed(3)} s/s |`);
  console.log(`| still title: GPU process CPU | ${m('stillGpu').toFixed(3)} s/s |`);
  console.log(`| still title: the page's main thread busy (tasks) | ${m('stillMainThread').toFixed(4)} s/s |`);
  console.log(`| still title: the game's frames | ${m('stillWakes').toFixed(1)} a second, ${m('stillGameCpu').toFixed(4)} s/s |`);
  console.log(`| tap to next frame, new views, p50 / p90 / max | ${taps('newTaps')} ms |`);
  console.log(`| tap to next frame, visited views, p50 / p90 / max | ${taps('visitedTaps')} ms |`);
}
