// The page around the game: it loads the game's files (saying plainly when one fails), puts the
// player's saves from IndexedDB in place before the game starts, asks for frames only while
// something moves, and passes on what the browser does (hiding, the back gesture, the network).
//
// URL parameters: lang=en|ja (else the browser's languages decide), offline (as if there were no
// network), script=FILE (runs a game script from scripts/ beside the page on the fixed 1/60 s
// clock, as fast as it can, and leaves the outcome in window.fvScript).
'use strict';

const params = new URLSearchParams(location.search);
const langParam = params.get('lang');
const japanese = langParam ? langParam.toLowerCase().startsWith('ja')
                           : /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '');
document.documentElement.lang = japanese ? 'ja' : 'en';
const scriptName = params.get('script');

// What the tests and the benchmarks read.
const fv = window.fv = {
  log: [],            // every line the game wrote
  frames: 0,          // frames presented
  scene: '',          // the scene of the last frame
  firstFrameMs: null, // navigation start to the first frame presented
  tapToFrameMs: [],   // each input to the frame that followed it
  storageLost: false, // IndexedDB could not be used: progress is not kept
  savesSynced: 0,     // completed writes of the save folder to IndexedDB
  error: null,        // the one line that says why the game did not start
};

const texts = {
  storage: ['Progress will not be kept: this browser does not let the game store its saves.',
            'このブラウザでは進行状況を保存できません。ゲームは続けられますが、記録は残りません。'],
  failed: ['The game could not start: ', 'ゲームを開始できませんでした: '],
  isolation: ['This browser cannot run the game here (it needs a service worker).',
              'このブラウザではここでゲームを動かせません（サービスワーカーが必要です）。'],
};
const say = (key) => texts[key][japanese ? 1 : 0];

function showError(line) {
  if (fv.error) return;
  fv.error = line;
  console.error(line);
  const box = document.getElementById('load-error');
  box.textContent = say('failed') + line;
  box.hidden = false;
}

function showStorageNotice() {
  if (fv.storageLost) return;
  fv.storageLost = true;
  const box = document.getElementById('storage-notice');
  box.textContent = say('storage');
  box.hidden = false;
  setTimeout(() => { box.hidden = true; }, 8000);
  box.addEventListener('pointerdown', () => { box.hidden = true; }, {once: true});
}

// Whether this build has worker threads (written in when the site is made). A build with them
// needs SharedArrayBuffer and so a cross-origin-isolated page. A plain static host sends no
// such headers: the service worker adds them, after which the page loads once more, isolated.
const THREADS = @THREADS@;

async function ensureIsolated() {
  if (self.crossOriginIsolated) return true;
  if (!('serviceWorker' in navigator)) return false;
  await navigator.serviceWorker.register('sw.js');
  await navigator.serviceWorker.ready;
  if (sessionStorage.getItem('fv-isolating')) return false;  // the reload did not isolate it
  sessionStorage.setItem('fv-isolating', '1');
  location.reload();
  return new Promise(() => {});
}

async function fetchFile(name) {
  let response;
  try {
    response = await fetch(name);
  } catch (e) {
    throw new Error(`cannot load ${name}: ${e.message}`);
  }
  if (!response.ok) throw new Error(`cannot load ${name}: HTTP ${response.status} ${response.statusText}`.trim());
  return response;
}

// A script and every script it includes, written below /scripts.
async function fetchScripts(name, into, seen = new Set()) {
  if (seen.has(name)) return;
  seen.add(name);
  const text = await (await fetchFile('scripts/' + name)).text();
  into.push([name, text]);
  for (const m of text.matchAll(/^\s*include\s+(\S+)\s*$/gm)) await fetchScripts(m[1], into, seen);
}

// Frames: an animation frame while anything moves, a timer while the screen is still, and an
// animation frame at once when the player or the browser does something.
let rafId = 0;
let timerId = 0;
let pendingInputAt = null;
function runFrame() {
  rafId = 0;
  timerId = 0;
  const wait = Module._fv_web_frame();
  if (wait === 0) requestFrame();
  else if (wait > 0) timerId = setTimeout(runFrame, wait);
}
function requestFrame() {
  if (rafId || !Module._fv_web_frame || scriptName) return;
  if (timerId) { clearTimeout(timerId); timerId = 0; }
  rafId = requestAnimationFrame(runFrame);
}
function input() {
  if (pendingInputAt === null) pendingInputAt = performance.now();
  requestFrame();
}

// The save folder in IndexedDB: one write at a time, and one more if files changed meanwhile.
let syncing = false;
let syncAgain = false;
function syncSaves() {
  if (fv.storageLost) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.error('saves: cannot write to IndexedDB: ' + err);
    else fv.savesSynced++;
    if (syncAgain) { syncAgain = false; syncSaves(); }
  });
}

window.fvHost = {
  started() { requestFrame(); },
  framePresented(n, scene) {
    fv.frames = n;
    fv.scene = scene;
    const now = performance.now();
    if (fv.firstFrameMs === null) fv.firstFrameMs = now;
    if (pendingInputAt !== null) { fv.tapToFrameMs.push(now - pendingInputAt); pendingInputAt = null; }
  },
  syncSaves,
};
// The game's state as the tests see it: scene, shown view, items held, language.
fv.describe = () => JSON.parse(Module.UTF8ToString(Module._fv_web_describe()));
// Where a shown object is, in canvas units (720 x 1280, from the top left), or null.
fv.objectPoint = (name) => {
  const size = Module.lengthBytesUTF8(name) + 1;
  const ptr = Module._malloc(size);
  Module.stringToUTF8(name, ptr, size);
  const text = Module.UTF8ToString(Module._fv_web_object_point(ptr));
  Module._free(ptr);
  return text ? text.split(',').map(Number) : null;
};

function hookBrowser() {
  const canvas = document.getElementById('canvas');
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend',
                      'mousedown', 'mouseup', 'keydown', 'keyup', 'wheel'])
    window.addEventListener(type, input, {capture: true, passive: true});
  for (const type of ['resize', 'orientationchange', 'online', 'offline'])
    window.addEventListener(type, () => { fv.log.push('page: ' + type); requestFrame(); });
  // No scrolling, pull-to-refresh, pinch zoom, selection or long-press menu over the game.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, {passive: false});
  document.addEventListener('gesturestart', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  canvas.addEventListener('touchstart', () => canvas.focus(), {passive: true});
  // Hiding the page saves and pauses the sound, as going to the background does on a phone.
  document.addEventListener('visibilitychange', () => {
    Module._fv_web_visibility(document.hidden ? 1 : 0);
    requestFrame();
  });
  window.addEventListener('pagehide', () => Module._fv_web_visibility(1));
  // The back gesture or button is the game's back action. Browsers skip history entries made
  // before the player touched the page, so the entry that catches it is made on the first touch.
  let guarded = false;
  const guard = () => {
    if (!guarded) { history.pushState({frostvale: true}, ''); guarded = true; }
  };
  window.addEventListener('pointerdown', guard, {capture: true});
  window.addEventListener('popstate', () => {
    guarded = false;
    if (Module._fv_web_back()) guard();
    requestFrame();
  });
}

async function main() {
  if (THREADS) {
    if (!await ensureIsolated()) { showError(say('isolation')); return; }
    sessionStorage.removeItem('fv-isolating');
  }
  // Without threads the service worker is registered once the game's files are here: the page
  // leaves copies of them for it, so that a first visit downloads each file once.
  const fromPage = !THREADS && 'serviceWorker' in navigator && self.caches && !navigator.serviceWorker.controller
    ? await caches.open('frostvale-from-page').catch(() => null) : null;
  const copies = [];
  const keep = (name) => (response) => {
    if (fromPage) copies.push(fromPage.put(name, response.clone()).catch(() => {}));
    return response.arrayBuffer();
  };
  let wasm, data, scripts = [];
  try {
    [wasm, data] = await Promise.all([
      fetchFile('frostvale.wasm').then(keep('frostvale.wasm')),
      fetchFile('frostvale.data').then(keep('frostvale.data')),
      THREADS ? fetchFile('frostvale.worker.js') : null,
    ]);
    if (scriptName) await fetchScripts(scriptName, scripts);
  } catch (e) {
    showError('frostvale: ' + e.message);
    return;
  }
  const args = [];
  if (langParam) args.push('--lang', japanese ? 'ja' : 'en');
  if (params.has('offline')) args.push('--offline');
  window.Module = {
    canvas: document.getElementById('canvas'),
    wasmBinary: wasm,
    mainScriptUrlOrBlob: 'frostvale.js',
    getPreloadedPackage: () => data,
    print: (line) => { fv.log.push(line); console.log(line); },
    printErr: (line) => { fv.log.push(line); console.warn(line); },
    onAbort: (what) => showError('frostvale: the game stopped: ' + what),
    preRun: [() => {
      if (scriptName) {
        FS.mkdir('/scripts');
        for (const [name, text] of scripts) FS.writeFile('/scripts/' + name, text);
        return;
      }
      FS.mkdir('/save');
      const lost = (why) => { console.warn('saves: IndexedDB is not available (' + why + '): progress is not kept'); showStorageNotice(); };
      if (typeof indexedDB === 'undefined') { lost('no indexedDB'); return; }
      try {
        FS.mount(IDBFS, {}, '/save');
      } catch (e) { lost(e); return; }
      Module.addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) lost(err);
        Module.removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: () => {
      if (scriptName) { runScript(args); return; }
      hookBrowser();
      let code;
      try {
        code = Module.callMain(args);
      } catch (e) {
        showError('frostvale: ' + e);
        return;
      }
      if (code) showError(fv.log.filter((l) => l.startsWith('frostvale:')).pop() || 'frostvale: exit ' + code);
    },
  };
  const script = document.createElement('script');
  script.src = 'frostvale.js';
  // Offline play and installing to the home screen; the game does not wait for it.
  if (!THREADS && 'serviceWorker' in navigator) {
    script.addEventListener('load', () => {
      Promise.allSettled(copies).then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
    });
  }
  script.onerror = () => showError('frostvale: cannot load frostvale.js');
  document.body.appendChild(script);
}

// Script mode: the headless game on the fixed clock, a fresh save folder in memory.
function runScript(args) {
  const text = FS.readFile('/scripts/' + scriptName, {encoding: 'utf8'});
  const first = text.split('\n', 1)[0].match(/^# args: (.*)$/);
  const extra = first ? first[1].trim().split(/\s+/) : [];
  const start = performance.now();
  const before = fv.log.length;
  let code;
  try {
    code = Module.callMain(['--headless', '--save-dir', '/tmp/script-save', ...args, ...extra,
                            '--script', '/scripts/' + scriptName]);
  } catch (e) {
    code = -1;
    fv.log.push(String(e));
  }
  window.fvScript = {done: true, code, seconds: (performance.now() - start) / 1000,
                     failures: fv.log.slice(before).filter((l) => /^line \d+: /.test(l)),
                     output: fv.log.slice(before)};
}

main().catch((e) => showError('frostvale: ' + e.message));
