// The browser build played in headless Chromium as a phone (390 x 844 CSS pixels, DPR 3, touch,
// mobile), from a plain static server. Each test opens a fresh browser profile.
//
// usage: node browser_test.mjs SITE_DIR [TEST_NAME_PART]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const [siteArg, only] = process.argv.slice(2);
if (!siteArg) { console.error('usage: node browser_test.mjs SITE_DIR [TEST]'); process.exit(2); }

export const phone = {viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36'};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A copy of the site with the game's scripts beside it, so the page can run them.
function siteWithScripts(extra = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fv-site-'));
  fs.cpSync(siteArg, dir, {recursive: true});
  fs.mkdirSync(path.join(dir, 'scripts'));
  for (const f of fs.readdirSync(path.join(root, 'tests/scripts')))
    if (f.endsWith('.fvs')) fs.copyFileSync(path.join(root, 'tests/scripts', f), path.join(dir, 'scripts', f));
  for (const [name, text] of Object.entries(extra)) fs.writeFileSync(path.join(dir, name), text);
  return dir;
}

async function serve(dir) {
  const server = spawn('python3', [path.join(root, 'web/serve.py'), dir, '0', '--quiet'], {stdio: ['ignore', 'pipe', 'inherit']});
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = String(d).match(/localhost:(\d+)/); if (m) resolve(Number(m[1])); });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return {url: `http://localhost:${port}/`, stop: () => server.kill()};
}

export async function launch(lang = 'en-US') {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', `--lang=${lang}`, `--accept-lang=${lang}`,
    `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), 'fv-chromium-'))}`];
  // Players never run a browser as root; the sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                           env: {...process.env, LANGUAGE: lang}});
}

export async function openPage(browser, url, {before} = {}) {
  const page = await browser.newPage();
  await page.emulate(phone);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (process.env.FV_VERBOSE) console.log('  page:', m.text()); });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  page.errors = errors;
  return page;
}

async function waitFor(page, fn, arg, what, timeout = 60000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      if (await page.evaluate(fn, arg)) return;
    } catch (e) { last = e.message; }
    await sleep(150);
  }
  const state = await page.evaluate(() => window.fv && JSON.stringify({error: fv.error, frames: fv.frames, scene: fv.scene, log: fv.log.slice(-8)})).catch((e) => e.message);
  throw new Error(`timed out waiting for ${what}: ${state}${last ? ' (' + last + ')' : ''}`);
}
const firstFrame = (page) => waitFor(page, () => window.fv && fv.frames > 0, null, 'the first frame');
const sceneIs = (page, scene) => waitFor(page, (s) => window.fv && fv.frames > 0 && fv.describe().scene === s, scene, 'scene ' + scene);

// Taps a shown object as a finger would: real touch events at its point on the screen, worked
// out from the letterbox the way a player's eye sees it.
async function tap(page, name) {
  const p = Array.isArray(name) ? name : await page.evaluate((n) => fv.objectPoint(n), name);
  if (!p) throw new Error(`${name} is not shown`);
  const scale = Math.min(390 / 720, 844 / 1280);
  const x = (390 - 720 * scale) / 2 + p[0] * scale;
  const y = (844 - 1280 * scale) / 2 + p[1] * scale;
  await page.touchscreen.tap(x, y);
  await sleep(300);
}

// New Game from the title: it shows the house interstitial first, closed by its button at the
// top right, then the main scene.
async function newGame(page) {
  await tap(page, 'StartButton');
  await waitFor(page, () => fv.describe().advert, null, 'the interstitial', 10000);
  await tap(page, [656, 64]);
  await sceneIs(page, 'FROSTVALE');
}

// The screenshot, read back in the page: the colour of the rows above and below the canvas
// picture (the letterbox) and how many colours the picture itself has.
async function looks(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const img = await createImageBitmap(blob);
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)).join(',');
    const rowColours = (y) => new Set(Array.from({length: 40}, (_, i) => px(Math.floor(i * img.width / 40), y)));
    const colours = new Set();
    for (let y = 0; y < img.height; y += 37) for (let x = 0; x < img.width; x += 41) colours.add(px(x, y));
    return {width: img.width, height: img.height, topBar: rowColours(20).size, bottomBar: rowColours(img.height - 20).size,
            middle: rowColours(Math.floor(img.height / 2)).size, leftEdge: new Set(Array.from({length: 40}, (_, i) => px(1, 300 + i * 50))).size,
            colours: colours.size};
  }, png);
}

const tests = [];
const test = (name, fn) => tests.push({name, fn});

test('the title is drawn portrait, sharp and letterboxed', async ({url}) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, url);
    await sceneIs(page, 'TitleScene');
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, scrollY, document.documentElement.scrollHeight]; });
    if (canvas[0] !== 1170 || canvas[1] !== 2532) throw new Error(`the canvas is ${canvas[0]} x ${canvas[1]} pixels, not the phone's 1170 x 2532`);
    if (canvas[3] > 844) throw new Error(`the page scrolls (${canvas[3]} px high)`);
    const l = await looks(page);
    if (!(l.height > l.width)) throw new Error(`the screenshot is not portrait: ${l.width} x ${l.height}`);
    // 390 x 844 is taller than the canvas's 9:16, so the bars are above and below only.
    if (l.topBar !== 1 || l.bottomBar !== 1) throw new Error(`no plain letterbox bars above and below: ${JSON.stringify(l)}`);
    if (l.leftEdge < 3) throw new Error(`the picture does not reach the sides: ${JSON.stringify(l)}`);
    if (l.colours < 50) throw new Error(`the title looks blank: ${l.colours} colours`);
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await waitFor(page, () => document.getElementById('canvas').width === 2532, null, 'the canvas to follow the rotation', 10000);
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally { await browser.close(); }
});

test('the whole game plays from a script in the page, and a failing line is named', async ({scriptsUrl}) => {
  const browser = await launch();
  try {
    for (const [script, ok] of [['whole_game.fvs', true], ['broken.fvs', false]]) {
      const page = await openPage(browser, scriptsUrl + '?script=' + script);
      await waitFor(page, () => window.fvScript && fvScript.done, null, `${script} to finish`, 600000);
      const r = await page.evaluate(() => fvScript);
      console.log(`  ${script}: exit ${r.code} after ${r.seconds.toFixed(1)} s`);
      if (ok && r.code !== 0) throw new Error(`${script} failed: ${r.failures.join(' / ') || r.output.slice(-5).join(' / ')}`);
      if (!ok && !(r.code === 1 && r.failures.length === 1 && r.failures[0].startsWith('line 3: expect scene FROSTVALE:')))
        throw new Error(`${script} did not fail on its third line: exit ${r.code}, ${JSON.stringify(r.failures)}`);
      await page.close();
    }
  } finally { await browser.close(); }
});

test('touch taps do one thing each, and a reload and an offline reload keep the progress', async ({url}) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, url);
    await sceneIs(page, 'TitleScene');
    await newGame(page);
    await waitFor(page, () => fv.objectPoint('openBtn'), null, 'the opening panel');
    await tap(page, 'openBtn');
    await tap(page, 'openBtn2');
    await waitFor(page, () => fv.objectPoint('@Pushhowto'), null, 'the how-to board', 10000);
    // The board slides in first, as a player sees it, and closes once it is down.
    await sleep(2500);
    await tap(page, '@Pushhowto');
    await waitFor(page, () => !fv.objectPoint('@Pushhowto'), null, 'the how-to board to close', 10000);
    await waitFor(page, () => fv.describe().view === 'Room1' && fv.objectPoint('@Push1R'), null, 'the first wall', 10000);
    // A doubled tap would go on from the second wall to the third, whose arrow is at the same place.
    await tap(page, '@Push1R');
    await sleep(500);
    let d = await page.evaluate(() => fv.describe());
    if (d.view !== 'Room2') throw new Error(`one tap on the right arrow showed ${d.view}, not Room2`);
    await tap(page, '@Push2R');
    await sleep(500);
    d = await page.evaluate(() => fv.describe());
    if (d.view !== 'Room3') throw new Error(`the second arrow tap showed ${d.view}, not Room3`);
    await waitFor(page, () => fv.savesSynced > 0, null, 'the saves to reach IndexedDB', 10000);
    for (const offline of [false, true]) {
      await page.setOfflineMode(offline);
      await page.reload();
      await sceneIs(page, 'TitleScene');
      await tap(page, 'ContinueButton');
      // Online, the house interstitial comes first, as after New Game; offline there is none.
      await waitFor(page, () => fv.describe().advert || fv.describe().scene === 'FROSTVALE', null, 'the interstitial or the house', 10000);
      if (await page.evaluate(() => fv.describe().advert)) await tap(page, [656, 64]);
      await sceneIs(page, 'FROSTVALE');
      await waitFor(page, () => fv.describe().view !== '', null, 'a view', 10000);
      d = await page.evaluate(() => fv.describe());
      if (d.view !== 'Room3') throw new Error(`after ${offline ? 'an offline ' : 'a '}reload Continue showed ${d.view}, not Room3`);
      if (offline && !(await page.evaluate(() => fv.frames > 0))) throw new Error('nothing drawn offline');
    }
    // The back gesture is the game's back action: it opens the menu.
    await page.setOfflineMode(false);
    await page.goBack();
    await sleep(500);
    if (!(await page.evaluate(() => fv.log.some((l) => /menu/i.test(l)) || fv.objectPoint('backbtn'))))
      throw new Error('the back gesture did not open the menu');
    if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  } finally { await browser.close(); }
});

test('a browser that prefers Japanese shows Japanese', async ({url}) => {
  const browser = await launch('ja');
  try {
    const page = await openPage(browser, url);
    await sceneIs(page, 'TitleScene');
    const d = await page.evaluate(() => ({d: fv.describe(), lang: navigator.language}));
    if (!d.d.japanese) throw new Error(`the game chose English for navigator.language ${d.lang}`);
  } finally { await browser.close(); }
});

test('a damaged save in IndexedDB is moved aside and the game plays on', async ({url}) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, url);
    await sceneIs(page, 'TitleScene');
    await newGame(page);
    await waitFor(page, () => fv.savesSynced > 0, null, 'the save to reach IndexedDB', 10000);
    // The file is damaged in the browser's storage while no game runs (a game that is still
    // open saves again as its page goes): from another page of the same site.
    await page.goto(url + 'manifest.webmanifest');
    const damaged = await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/save');
      open.onerror = () => fail(new Error('cannot open the saves database'));
      open.onsuccess = () => {
        const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const get = files.get('/save/SaveFile.sav');
        get.onsuccess = () => {
          if (!get.result) { done(false); return; }
          get.result.contents = new TextEncoder().encode('{"version": 1, "keys": [oops');
          files.put(get.result, '/save/SaveFile.sav').onsuccess = () => done(true);
        };
      };
    }));
    if (!damaged) throw new Error('the game left no save file in IndexedDB');
    await page.goto(url);
    await sceneIs(page, 'TitleScene');
    const log = await page.evaluate(() => fv.log);
    if (!log.some((l) => l.startsWith('save: ') && l.includes(' is damaged (') && l.includes('moved it aside'))) throw new Error('no line about the damaged save: ' + log.slice(-6).join(' / '));
    await newGame(page);
  } finally { await browser.close(); }
});

test('without IndexedDB the game plays on and says once that progress is not kept', async ({url}) => {
  const browser = await launch('ja');
  try {
    const page = await openPage(browser, url, {before: () => { Object.defineProperty(window, 'indexedDB', {value: undefined}); }});
    await sceneIs(page, 'TitleScene');
    const notice = await page.evaluate(() => ({lost: fv.storageLost, text: document.getElementById('storage-notice').textContent,
                                                 shown: !document.getElementById('storage-notice').hidden}));
    if (!notice.lost || !notice.shown || !notice.text.includes('保存')) throw new Error('no Japanese notice: ' + JSON.stringify(notice));
    await newGame(page);
  } finally { await browser.close(); }
});

test('a missing game file gives one clear line and the page says so', async ({brokenUrl}) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, brokenUrl);
    const lines = [];
    page.on('console', (m) => { if (m.type() === 'error' && m.text().startsWith('frostvale:')) lines.push(m.text()); });
    await waitFor(page, () => window.fv && fv.error, null, 'the error', 30000);
    const shown = await page.evaluate(() => document.getElementById('load-error').textContent);
    if (!shown.includes('cannot load frostvale.data: HTTP 404')) throw new Error('the page says: ' + shown);
    await sleep(500);
    if (lines.length !== 1) throw new Error('expected one line, got: ' + JSON.stringify(lines));
  } finally { await browser.close(); }
});

const broken = 'expect scene TitleScene\ntap @PushStartButton\nexpect scene FROSTVALE\n';
const scriptsDir = siteWithScripts({'scripts/broken.fvs': broken});
const brokenDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fv-broken-'));
fs.cpSync(siteArg, brokenDir, {recursive: true});
fs.rmSync(path.join(brokenDir, 'frostvale.data'));
fs.rmSync(path.join(brokenDir, 'frostvale.data.gz'));
const servers = [await serve(siteArg), await serve(scriptsDir), await serve(brokenDir)];
const ctx = {url: servers[0].url, scriptsUrl: servers[1].url, brokenUrl: servers[2].url};
let failed = 0;
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  const start = Date.now();
  try {
    await t.fn(ctx);
    console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}: ${e.message}`);
  }
}
for (const s of servers) s.stop();
for (const d of [scriptsDir, brokenDir]) fs.rmSync(d, {recursive: true, force: true});
console.log(failed ? `browser tests: ${failed} failed` : 'browser tests: all passed');
process.exit(failed ? 1 : 0);
