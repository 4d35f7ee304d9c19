// run.js: the page's run worker: zyp.wasm runs the zyp command here, off the page's thread, so
// that a run never has to give way to keep the page alive; it yields to this worker's loop only
// so that the page's messages reach it. The page (app.js) sends the runs, the keys and typed
// text, Stop, the screen's place and its questions; this sends back each frame of the screen
// (the indexes as shown and their colours), the speaker, the key wait, the messages and the
// run's end. The module's memory, the prompt's history and the last picture live here.
'use strict';
importScripts('zyp.js', 'zyp_argv.js');

const SCRIPT_DIR = '/scripts', SCREEN_PNG = '/screen.png';
let Z = null, running = false;
let place = { width: 0, height: 0 };   // the screen's box on the page, in device pixels
let view = '';                          // the zyp_web_view set for it
let said = [];                          // messages not yet sent: [1 for standard error, text]

// WebScreen (web_front_end.cpp), in 32-bit words.
const S = { pixels: 0, width: 1, height: 2, scaled: 3, shownW: 4, shownH: 5, rgb: 6,
            cursorX: 262, cursorY: 263, cursorW: 264, cursorH: 265, cursorRgb: 266, inputRow: 267,
            fullW: 269, fullH: 270 };

function screenWords() {
  const at = Z._zyp_web_screen();
  return at ? { base: at >> 2, u32: Z.HEAPU32, i32: Z.HEAP32 } : null;
}

function withCString(text, f) {
  const n = Z.lengthBytesUTF8(text) + 1, at = Z._malloc(n);
  Z.stringToUTF8(text, at, n);
  try { return f(at); } finally { Z._free(at); }
}

function exists(path) {
  try { Z.FS.stat(path); return true; } catch (e) { return false; }
}

function say(err, text) {
  said.push([err ? 1 : 0, text]);
  if (said.length === 1) setTimeout(flush, 0);   // at the run's next yield, or its end
}
function flush() {
  if (!said.length) return;
  postMessage({ type: 'lines', lines: said });
  said = [];
}

// The screen's size in its place: by whole multiples of the 4:3 picture where it fits, else one
// screen pixel mapped to each of the place's device pixels (zyp_web_view), so that no one-pixel
// line is lost to the browser's scaling. Device pixels; 0 while the place has no size.
function shownWidth(fullWidth) {
  const w = Math.floor(Math.min(place.width, place.height * 4 / 3) / 4) * 4;
  if (w <= 0) return { shown: 0, view: '0x0' };
  const k = Math.floor(w / fullWidth);
  return k >= 1 ? { shown: k * fullWidth, view: '0x0' } : { shown: w, view: `${w}x${w * 3 / 4}` };
}

// A frame for the page: the screen as shown, with its colours, the input cursor and its row.
function present() {
  if (!Z) return;
  let s = screenWords();
  if (!s) return;
  const fit = shownWidth(s.i32[s.base + S.fullW]);
  if (fit.view !== view) {
    view = fit.view;
    const [w, h] = view.split('x').map(Number);
    Z._zyp_web_view(w, h);
    s = screenWords();
  }
  const word = (k) => s.i32[s.base + k];
  const w = word(S.shownW), h = word(S.shownH), at = s.u32[s.base + S.scaled];
  const pixels = Z.HEAPU8.slice(at, at + w * h), rgb = s.u32.slice(s.base + S.rgb, s.base + S.rgb + 256);
  const cursor = word(S.cursorW) > 0
    ? { x: word(S.cursorX), y: word(S.cursorY), w: word(S.cursorW), h: word(S.cursorH), rgb: s.u32[s.base + S.cursorRgb] }
    : null;
  flush();
  postMessage({ type: 'frame', width: w, height: h, shown: fit.shown, pixels, rgb, cursor,
                inputRow: word(S.inputRow) }, [pixels.buffer, rgb.buffer]);
}

// One run: the script written (or none, for the prompt), the outputs of the last removed.
async function run(job) {
  for (const f of job.remove) if (exists(f)) Z.FS.unlink(f);
  if (job.script) Z.FS.writeFile(job.script.path, job.script.bytes);
  if (job.place) place = job.place;
  const { argv, free } = zypArgv(Z, job.args);
  Z._zyp_web_run_start(job.headless ? 1 : 0);
  running = true;
  let status = 1;
  try {
    status = await Z.ccall('main', 'number', ['number', 'number'], [job.args.length, argv], { async: true });
  } finally {
    running = false;
    free();
    present();
    flush();
    postMessage({ type: 'done', status, wav: exists(job.wav) });
  }
}

// The page's questions, answered with what the module holds.
function answer(m) {
  switch (m.what) {
    case 'screen': {   // the picture as the program holds it: indexes and the colour of each
      const s = screenWords();
      if (!s) return null;
      const w = s.i32[s.base + S.width], h = s.i32[s.base + S.height], at = s.u32[s.base + S.pixels];
      return { width: w, height: h, pixels: Z.HEAPU8.slice(at, at + w * h),
               rgb: s.u32.slice(s.base + S.rgb, s.base + S.rgb + 256) };
    }
    case 'screenshot':   // the screen now as a PNG, by the same writer as --png
      return withCString(SCREEN_PNG, (at) => Z._zyp_web_screenshot(at)) ? Z.FS.readFile(SCREEN_PNG) : null;
    case 'file':
      return exists(m.path) ? Z.FS.readFile(m.path) : null;
    default:
      return null;
  }
}

// The module's fixed tables, which the page needs at once where it cannot wait for a reply:
// the key table (by KeyboardEvent.code: plain, Shift, Ctrl, Ctrl-Shift), code page 437, the
// speaker cone's figures and the language's reference.
function tables() {
  const keys = {};
  for (let i = 0; ; i++) {
    const at = Z._zyp_web_key_name(i);
    if (!at) break;
    const name = Z.UTF8ToString(at);
    keys[name] = [0, 1, 2, 3].map((k) => withCString(name, (p) => Z._zyp_web_bios_code(p, k & 1, k >> 1)));
  }
  return { keys, cp437: Array.from({ length: 256 }, (_, i) => (i < 0x80 ? i : Z._zyp_web_cp437(i))),
           cone: [0, 1, 2, 3].map((i) => Z._zyp_web_cone(i)),
           reference: Z.UTF8ToString(Z._zyp_reference_json()) };
}

// A turn of this worker's loop, for the module's yields: the page's messages are taken first.
const turn = new MessageChannel();
const woken = [];
turn.port1.onmessage = () => woken.shift()();
const zypTurn = (wake) => { woken.push(wake); turn.port2.postMessage(0); };

const ready = createZyp({
  print: (text) => say(false, text),
  printErr: (text) => say(true, text),
  zypPresent: present,
  zypSpeaker: (hz) => postMessage({ type: 'speaker', hz }),
  zypKeyWait: (waiting) => { flush(); postMessage({ type: 'keyWait', waiting: !!waiting }); },
  zypTurn,
}).then((m) => {
  Z = m;
  Z.FS.mkdir(SCRIPT_DIR);
  Z.FS.chdir(SCRIPT_DIR);
  postMessage(Object.assign({ type: 'ready' }, tables()));
}, (e) => {
  // A browser without WebAssembly's vectors, say: the page says so instead of waiting.
  postMessage({ type: 'failed', message: String(e && e.message || e) });
  throw e;
});

onmessage = async (e) => {
  await ready;
  const m = e.data;
  switch (m.type) {
    case 'run': run(m); break;
    case 'key': Z._zyp_web_key(m.code, m.shift ? 1 : 0); break;
    case 'text': withCString(m.text, (at) => Z._zyp_web_text(at)); break;
    // Only a run is interrupted: one that has just ended leaves none pending for the next.
    case 'interrupt': if (running) Z._zyp_web_interrupt(); break;
    case 'place': place = m.place; present(); break;
    case 'ask': {
      const value = answer(m);
      postMessage({ type: 'answer', id: m.id, value }, value && value.buffer ? [value.buffer] : []);
      break;
    }
    default: break;
  }
};
