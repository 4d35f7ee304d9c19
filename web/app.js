// app.js: the page around zyp.wasm: runs the zyp command on the emulated PC in the run worker
// (run.js), draws the screen it sends on the canvas, hands it the keyboard, plays its speaker,
// and keeps the editor, the examples, the downloads and the share link. The program and the PC
// are zyp.wasm's; this only presents.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas'), context = canvas.getContext('2d', { alpha: false });
  let editor = null;            // the script's editor (editor/editor.js), made at the start
  const SCRIPT_DIR = '/scripts';
  const RUN_WAV = '/run.wav', RUN_PNG = '/run.png';

  let pc = null;                // the run worker, where the module runs
  let tables = null;            // the module's fixed tables, from the worker (run.js)
  let running = null;           // {kind: 'prompt' | 'script', done: Promise}
  let scriptName = 'script.zyp';
  let stderrLines = [];         // of the run in progress
  let lastWarnings = [];
  const stateText = (text) => { $('state').textContent = text; };
  // A line the page says to the user, under the screen, until the next.
  const notice = (text) => { $('notice').textContent = text; };
  const log = (text) => {
    const el = $('log');
    el.textContent = (el.textContent + text + '\n').split('\n').slice(-200).join('\n');
    el.scrollTop = el.scrollHeight;
  };

  // ---- the screen ----

  let image = null, inputRow = 0;
  const send = (message) => pc.postMessage(message);

  // The screen's place on the page, in device pixels: the worker fits the screen to it.
  function place() {
    const box = $('screen').getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    return { width: box.width * ratio, height: box.height * ratio };
  }

  // A frame from the worker: the screen as shown (indexes and their colours), the cursor, and
  // the screen's size on the page (device pixels; 0: as it was).
  function present(f) {
    inputRow = f.inputRow;
    const w = f.width, h = f.height;
    if (canvas.width !== w || canvas.height !== h || !image) {
      canvas.width = w;
      canvas.height = h;
      image = context.createImageData(w, h);
    }
    if (f.shown > 0) {
      const ratio = window.devicePixelRatio || 1;
      const width = `${f.shown / ratio}px`, height = `${f.shown * 3 / 4 / ratio}px`;
      if (canvas.style.width !== width || canvas.style.height !== height) {
        canvas.style.width = width;
        canvas.style.height = height;
      }
    }
    const lut = new Uint32Array(256);
    for (let i = 0; i < 256; i++) {
      const rgb = f.rgb[i];
      lut[i] = 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }
    const scaled = f.pixels, out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < w * h; i++) out[i] = lut[scaled[i]];
    context.putImageData(image, 0, 0);
    const c = f.cursor;
    if (c) {
      context.fillStyle = `rgb(${c.rgb >> 16 & 255},${c.rgb >> 8 & 255},${c.rgb & 255})`;
      context.fillRect(c.x, c.y, c.w, c.h);
      // The editable element behind the prompt follows the cursor (a phone scrolls to it).
      const scale = canvas.clientWidth / w;
      typing.style.left = `${canvas.offsetLeft + c.x * scale}px`;
      typing.style.top = `${canvas.offsetTop + c.y * scale}px`;
    }
  }
  new ResizeObserver(() => { if (pc) send({ type: 'place', place: place() }); }).observe($('screen'));

  // Questions to the worker, answered once the module can (at a run's next yield at most).
  let askId = 0;
  const asked = new Map();
  function ask(what, extra) {
    const id = ++askId;
    send(Object.assign({ type: 'ask', id, what }, extra || {}));
    return new Promise((resolve) => asked.set(id, resolve));
  }

  // The picture as the program holds it: indexes and the colour of each (for the tests).
  async function screen() {
    const s = await ask('screen');
    return s && { width: s.width, height: s.height, pixels: Array.from(s.pixels), rgb: Array.from(s.rgb) };
  }

  // ---- sound: a square wave following the speaker, once the user has touched the page ----

  let audio = null, oscillator = null, gain = null, wantedHz = 0, cone = null, coneOn = null;
  function startAudio() {
    if (audio || !window.AudioContext || !tables) return;   // the filters take their figures from the module
    audio = new AudioContext();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    // The small speaker's cone as the native --speaker=cone has it, by the module's figures
    // (Web Audio's Q is in dB).
    const q = (i) => 20 * Math.log10(tables.cone[i]);
    const high = new BiquadFilterNode(audio, { type: 'highpass', frequency: tables.cone[0], Q: q(1) });
    const low = new BiquadFilterNode(audio, { type: 'lowpass', frequency: tables.cone[2], Q: q(3) });
    high.connect(low).connect(gain);
    cone = high;
    gain.connect(audio.destination);
    oscillator.start();
    speaker(wantedHz);
  }
  // Square or cone, as the speaker choice stands.
  function route() {
    const want = $('speaker').value === 'cone';
    if (want === coneOn) return;
    if (coneOn !== null) oscillator.disconnect();
    oscillator.connect(want ? cone : gain);
    coneOn = want;
  }
  function speaker(hz) {
    wantedHz = hz;
    if (!audio) return;
    route();
    const t = audio.currentTime, on = hz > 0 && hz <= 20000;
    if (on) oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.cancelScheduledValues(t);
    gain.gain.setTargetAtTime(on ? 0.12 : 0, t, 0.002);   // no click at the edges
  }
  for (const kind of ['pointerdown', 'keydown']) window.addEventListener(kind, startAudio, { capture: true });

  // ---- the keyboard: BIOS codes as the window makes them (window.cpp) ----

  // The module's key table, by KeyboardEvent.code.
  const biosCode = (e) => {
    const codes = Object.hasOwn(tables.keys, e.code) ? tables.keys[e.code] : null;
    return codes ? codes[(e.shiftKey ? 1 : 0) + (e.ctrlKey ? 2 : 0)] : 0;
  };
  const typeText = (text) => send({ type: 'text', text });
  const pressKey = (code, shift) => send({ type: 'key', code, shift: !!shift });

  // Whether the prompt waits for a typed line: then Tab is the program's (Escape, then Tab,
  // still leaves the screen); otherwise Tab moves on through the page.
  const lineAwaited = () => !!running && running.kind === 'prompt' && !keyWaiting && window.zyp.awaiting();
  let escaped = false;

  function onScreenKey(e) {
    if (!tables || e.metaKey || e.altKey || e.key === 'F11' || e.key === 'F12') return;
    if (e.key === 'Tab' && (escaped || !lineAwaited())) {
      escaped = false;
      return;
    }
    escaped = e.key === 'Escape';
    // Ctrl-V and Shift-Insert are the browser's paste, which comes as text.
    if ((e.ctrlKey && e.code === 'KeyV') || (e.shiftKey && e.code === 'Insert')) return;
    if (!running) {
      if (!biosCode(e)) return;
      e.preventDefault();
      startPrompt();
      return;
    }
    const code = biosCode(e);
    if (!code) return;   // a phone's keyboard sends no codes: its text comes as input
    e.preventDefault();
    pressKey(code, e.shiftKey);
    if (e.key.length === 1 && !e.ctrlKey) typeText(e.key);
  }
  canvas.addEventListener('keydown', onScreenKey);
  // The key wait takes a key pressed anywhere outside the editor and the form's fields.
  document.addEventListener('keydown', (e) => {
    if (keyWaiting && (e.target === document.body || e.target === document.documentElement)) onScreenKey(e);
  });
  document.addEventListener('paste', (e) => {
    if ((document.activeElement !== canvas && document.activeElement !== typing) || !running) return;
    e.preventDefault();
    typeText(e.clipboardData.getData('text/plain').replace(/\r\n?/g, '\n'));
  });

  // The editable element behind the prompt: a touch on the screen focuses it, so that a phone
  // opens its keyboard; what is typed there goes to the program and the element stays empty.
  const typing = $('typing');
  typing.addEventListener('keydown', onScreenKey);
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (!running) return;
    if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText' || e.inputType === 'insertFromPaste') {
      const text = e.data ?? (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      if (text) typeText(text.replace(/\r\n?/g, '\n'));
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      pressKey(0x1C0D);
    } else if (e.inputType === 'deleteContentBackward') {
      pressKey(0x0E08);
    }
  });
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' || e.pointerType === 'pen') {
      e.preventDefault();
      typing.focus({ preventScroll: true });
    } else {
      canvas.focus();
    }
    if (tables && !running) startPrompt();
  });

  // ---- runs: each is the zyp command, its options and its script ----

  const INTRO = 'demo.zyp', INTRO_PACE_MS = 90;
  const SETTINGS = ['adapter', 'monitor', 'tint', 'speaker', 'encoding', 'clock'];
  function settings() {
    const o = {};
    for (const k of SETTINGS) o[k] = $(k).value;
    return o;
  }

  // One run of the program; resolves when it has ended, with its status and warnings. A
  // script is its bytes (or text, as UTF-8); null types at the prompt.
  function run(script, options) {
    const o = Object.assign(settings(), options || {});
    const args = ['zyp', `--adapter=${o.adapter}`];
    if (o.monitor) args.push(`--monitor=${o.monitor}`);
    if (o.tint && o.tint !== 'white') args.push(`--tint=${o.tint}`);
    if (o.speaker && o.speaker !== 'square') args.push(`--speaker=${o.speaker}`);
    if (o.encoding && o.encoding !== 'auto') args.push(`--encoding=${o.encoding}`);
    if (o.pace) args.push(`--pace=${o.pace}`);
    const headless = script !== null && o.clock === 'virtual';
    const job = { type: 'run', args, headless, wav: RUN_WAV, remove: [], script: null, place: place() };
    if (script !== null) {
      args.push(`--audio=${RUN_WAV}`);
      if (headless) args.push('--headless', `--png=${RUN_PNG}`);
      job.remove = [RUN_WAV, RUN_PNG];
      // By its name alone, as the warnings name it.
      const name = o.name || scriptName;
      job.script = { path: `${SCRIPT_DIR}/${name}`,
                     bytes: typeof script === 'string' ? new TextEncoder().encode(script) : script };
      args.push(name);
    }
    const kind = script === null ? 'prompt' : 'script';
    stderrLines = [];
    keyWaiting = false;
    send(job);
    const done = new Promise((resolve) => { runEnded = resolve; }).then(({ status, wav }) => {
      keyWaiting = false;
      const result = { status, kind, warnings: warningsOf(stderrLines), messages: stderrLines.slice() };
      if (kind === 'script') showWarnings(result.warnings);
      running = null;
      $('stop').disabled = true;
      $('download-wav').disabled = !wav;
      return result;
    });
    running = { kind, done, settings: o };
    $('stop').disabled = false;
    stateText(kind === 'prompt' ? 'Type at the ZYP> prompt' : `Running ${o.name || scriptName}`);
    $('hint').textContent = '';
    return done;
  }

  let runEnded = null;   // resolves the run in progress with the worker's word that it ended

  // The key wait: the script's input has ended and its picture stands until a key.
  let keyWaiting = false;
  function onKeyWait(waiting) {
    keyWaiting = !!waiting;
    if (!keyWaiting || !running) return;
    stateText('Press a key');
    $('hint').textContent = 'The run waits for a key on the screen; Stop ends it too';
    if (running.kind === 'script') showWarnings(warningsOf(stderrLines));
  }

  function afterRun(result) {
    if (result.kind === 'script') {
      stateText(`Ended (status ${result.status})`);
      $('hint').textContent = 'Click the screen or press a key there to type at the prompt';
    } else {
      stateText('The prompt ended');
      $('hint').textContent = 'Click the screen to type at the prompt again';
    }
    return result;
  }

  let chain = Promise.resolve(), queued = 0;
  // Runs one after another: whatever runs is interrupted first.
  function queue(start) {
    queued++;
    if (running) interrupt();
    const previous = running ? running.done : Promise.resolve();
    chain = chain.then(() => previous).then(start);
    return chain;
  }

  function startPrompt() {
    if (running && running.kind === 'prompt') return running.done;
    return queue(() => run(null).then(afterRun));
  }

  function runScript(options) {
    notice('');
    return queue(() => run(scriptBytes(), options).then(afterRun));
  }

  // A change of the emulated PC at the prompt starts the prompt again on it; during a run it
  // applies to the next.
  function settingChanged(e) {
    const what = e.target.id;
    if (what === 'encoding' && fromFile && !edited) loadBytes(loaded, scriptName);
    if (['adapter', 'monitor'].includes(what)) lintNow();
    if (!running) return;
    if (running.kind === 'prompt' && ['adapter', 'monitor', 'tint', 'encoding'].includes(what)) {
      const prompt = running.done, ticket = queued;
      interrupt();
      prompt.then(() => { if (queued === ticket) startPrompt(); });
      log(`The prompt starts again with ${what} ${e.target.value || 'usual'}`);
    } else if (what !== 'speaker') {
      notice(`The ${what} applies from the next Run`);
    }
  }
  for (const k of SETTINGS) $(k).addEventListener('change', settingChanged);

  // The interrupt, as Ctrl-C: the run ends in order, its outputs written.
  const interrupt = () => send({ type: 'interrupt' });

  // Stop: the interrupt; the prompt comes back.
  function stop() {
    if (!running) return Promise.resolve(null);
    const stopped = running.done, ticket = queued;
    interrupt();
    // The prompt comes back unless a run was asked for meanwhile.
    return stopped.then((result) => { if (queued === ticket) startPrompt(); return result; });
  }

  // ---- warnings: "NAME:LINE: warning: TEXT", then the line quoted and marked ----

  function warningsOf(lines) {
    const found = [];
    for (const line of lines) {
      const m = /^[^:]*:(\d+|-): warning: (.*)$/.exec(line);
      if (m) found.push({ line: m[1] === '-' ? 0 : Number(m[1]), text: m[2], quote: [] });
      else if (found.length && line.startsWith('    ')) found[found.length - 1].quote.push(line.slice(4));
    }
    return found;
  }

  const selectLine = (n) => editor.selectLine(n);

  function showWarnings(warnings) {
    lastWarnings = warnings;
    const list = $('warnings');
    list.textContent = '';
    for (const w of warnings) {
      const li = document.createElement('li');
      li.textContent = `line ${w.line}: ${w.text}` + (w.quote.length ? '\n' + w.quote.join('\n') : '');
      li.dataset.line = w.line;
      li.addEventListener('click', () => selectLine(w.line));
      list.appendChild(li);
    }
  }

  // ---- the editor, and its lint marks from the worker ----

  // The worker runs each version of the script as the page would, headless, and hands back
  // the warnings; they are marked on the words the program marks.
  let worker = null, lintId = 0;
  const lintWaiting = new Map();
  function lint(text) {
    if (!worker) return Promise.resolve([]);
    const id = ++lintId;
    worker.postMessage({ id, text, adapter: $('adapter').value, monitor: $('monitor').value });
    return new Promise((resolve) => lintWaiting.set(id, { resolve, text }));
  }
  function onLinted(e) {
    const { id, lines } = e.data;
    for (const [waiting, job] of lintWaiting) {
      if (waiting > id) continue;
      lintWaiting.delete(waiting);
      job.resolve(waiting === id ? diagnosticsOf(warningsOf(lines), job.text) : []);
    }
  }
  const lintNow = () => { if (editor) editor.relint(); };

  const MAX_MARKS = 1000;
  function diagnosticsOf(warnings, text) {
    const starts = [0];
    for (let at = text.indexOf('\n'); at >= 0 && starts.length <= warnings.reduce((m, w) => Math.max(m, w.line), 0);
         at = text.indexOf('\n', at + 1)) starts.push(at + 1);
    const marks = [];
    for (const w of warnings.slice(0, MAX_MARKS)) {
      const n = Math.max(1, Math.min(w.line, starts.length)) - 1;
      const from = starts[n];
      let to = text.indexOf('\n', from);
      if (to < 0) to = text.length;
      let at = from, end = to;
      // The quoted line and its marks ("^~~~") under the word.
      const marked = w.quote.length >= 2 ? /^( *)(\^~*)/.exec(w.quote[1]) : null;
      if (marked && w.quote[0] === text.slice(from, to)) {
        at = from + marked[1].length;
        end = Math.min(to, at + marked[2].length);
      }
      marks.push({ from: at, to: Math.max(end, at), message: w.text,
                   severity: /^unknown command|^bad command/.test(w.text) ? 'error' : 'warning' });
    }
    return marks;
  }

  // A file's own bytes are what runs while the editor holds them unchanged, read as --encoding
  // says, as natively; an edited script runs as UTF-8.
  // The bytes of what was loaded (a file's own, or the text's UTF-8, made when first run), and
  // whether the editor has changed it since.
  let loaded = null, loadedText = '', edited = false, fromFile = false;

  function load(text, name) {
    editor.setText(text);
    loaded = null;
    fromFile = false;
    loadedText = text;
    edited = false;
    scriptName = name || 'script.zyp';
    $('script-name').textContent = scriptName;
    showWarnings([]);
  }

  function loadBytes(bytes, name) {
    load(textOf(bytes, $('encoding').value), name);
    loaded = bytes;
    loadedText = '';   // the bytes stand for it
    fromFile = true;
  }

  function scriptBytes() {
    if (edited) return new TextEncoder().encode(editor.text());
    if (!loaded) loaded = new TextEncoder().encode(loadedText);
    return loaded;
  }

  // The bytes as the editor shows them: UTF-8, or code page 437 where they are no UTF-8 (or
  // the encoding says so).
  let cp437 = null;
  function textOf(bytes, encoding) {
    if (encoding !== 'cp437') {
      try {
        return new TextDecoder('utf-8', { fatal: encoding === 'auto' }).decode(bytes);
      } catch (e) { /* not UTF-8: code page 437 */ }
    }
    if (!cp437) {
      cp437 = new Uint16Array(256);
      cp437.set(tables.cp437);
    }
    let text = '';
    const units = new Uint16Array(0x8000);
    for (let at = 0; at < bytes.length; at += units.length) {
      const n = Math.min(units.length, bytes.length - at);
      for (let i = 0; i < n; i++) units[i] = cp437[bytes[at + i]];
      text += String.fromCharCode.apply(null, n === units.length ? units : units.subarray(0, n));
    }
    return text;
  }

  async function loadExample(name) {
    const response = await fetch(`examples/${encodeURIComponent(name)}`);
    if (!response.ok) throw new Error(`cannot load ${name}: ${response.status}`);
    loadBytes(new Uint8Array(await response.arrayBuffer()), name);
  }

  // A .zyp file dropped anywhere on the page.
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const file = e.dataTransfer.files[0];
    if (!file) return;
    loadBytes(new Uint8Array(await file.arrayBuffer()), file.name.replace(/[^\w.-]/g, '_'));
    log(`Loaded ${file.name}`);
  });

  // ---- downloads ----

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // The screen now as a PNG, by the same writer as --png (the last picture once a run is over).
  const screenshot = () => ask('screenshot');
  const fileOf = (path) => ask('file', { path });
  $('download-png').addEventListener('click', async () => {
    const png = await screenshot();
    if (png) download(png, scriptName.replace(/\.zyp$/i, '') + '.png', 'image/png');
  });
  // The sound file of the last script run, as --audio writes it.
  $('download-wav').addEventListener('click', async () => {
    const wav = await fileOf(RUN_WAV);
    if (wav) download(wav, scriptName.replace(/\.zyp$/i, '') + '.wav', 'audio/wav');
  });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('screen').requestFullscreen().then(() => canvas.focus()).catch((e) => notice(`No full screen: ${e.message}`));
  });

  // ---- the share link: script, adapter, monitor and tint, deflated into the fragment ----

  const toBase64Url = (bytes) => {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  };
  const fromBase64Url = (text) => {
    const s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
  };
  async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  async function shareLink() {
    const state = { s: editor.text(), a: $('adapter').value, m: $('monitor').value, t: $('tint').value, n: scriptName };
    const packed = await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(JSON.stringify(state)));
    return `${location.origin}${location.pathname}#z=${toBase64Url(packed)}`;
  }

  // Opens the link in hash: 'none' for no link, 'opened', or 'damaged' (the editor is kept).
  async function fromLink(hash) {
    if (!hash.startsWith('#z=')) return 'none';
    let state = null;
    try {
      const m = /^#z=([\w-]+)$/.exec(hash);
      if (m) {
        const json = new TextDecoder('utf-8', { fatal: true })
          .decode(await through(new DecompressionStream('deflate-raw'), fromBase64Url(m[1])));
        state = JSON.parse(json);
      }
    } catch (e) {
      state = null;
    }
    if (!state || typeof state !== 'object' || typeof state.s !== 'string') {
      notice('This link is damaged: it holds no script, and the editor is as it was');
      return 'damaged';
    }
    const pick = (select, value) => {
      if ([...select.options].some((o) => o.value === value)) select.value = value;
    };
    pick($('adapter'), state.a);
    pick($('monitor'), state.m || '');
    pick($('tint'), state.t || 'white');
    load(state.s, typeof state.n === 'string' && /^[\w.-]+$/.test(state.n) ? state.n : 'script.zyp');
    return 'opened';
  }
  window.addEventListener('hashchange', async () => {
    if (location.hash === lastShared) return;
    if (await fromLink(location.hash) === 'opened') runScript();
  });
  let lastShared = '';

  $('share').addEventListener('click', async () => {
    const link = await shareLink();
    $('share-link').value = link;
    $('share-link').select();
    lastShared = new URL(link).hash;
    history.replaceState(null, '', link);
    if (navigator.clipboard) navigator.clipboard.writeText(link).then(() => log('Link copied'), () => {});
  });

  $('run').addEventListener('click', () => runScript());
  $('stop').addEventListener('click', () => stop());
  // The list goes back to its title, so that the same example picked again loads again.
  $('examples').addEventListener('change', async (e) => {
    const name = e.target.value;
    if (!name) return;
    e.target.value = '';
    await loadExample(name);
    runScript();
  });

  // ---- start ----

  // What the run worker says.
  function fromWorker(e) {
    const m = e.data;
    switch (m.type) {
      case 'frame': present(m); break;
      case 'lines':
        for (const [err, text] of m.lines) if (err) stderrLines.push(text);
        log(m.lines.map((l) => l[1]).join('\n'));
        break;
      case 'speaker': speaker(m.hz); break;
      case 'keyWait': onKeyWait(m.waiting); break;
      case 'done': if (runEnded) runEnded(m); runEnded = null; break;
      case 'answer': asked.get(m.id)(m.value); asked.delete(m.id); break;
      default: break;
    }
  }

  async function start() {
    pc = new Worker('run.js');
    try {
      tables = await new Promise((resolve, reject) => {
        pc.onmessage = (e) => {
          if (e.data.type === 'ready') resolve(e.data);
          else if (e.data.type === 'failed') reject(new Error(e.data.message));
        };
        pc.onerror = (e) => reject(new Error(e.message || 'its script did not load'));
      });
    } catch (e) {
      stateText('This browser cannot run the emulated PC');
      notice(`The page's WebAssembly did not start: ${e.message}`);
      throw e;
    }
    pc.onmessage = fromWorker;
    send({ type: 'place', place: place() });
    const reference = JSON.parse(tables.reference);
    worker = new Worker('lint.js');
    worker.onmessage = onLinted;
    editor = window.ZypEditor.createEditor({
      parent: $('editor'), reference, lint, onRun: () => runScript(),
      onChange: () => { edited = true; },
    });
    showReference(reference);
    let names = [];
    try {
      names = await (await fetch('examples/index.json')).json();
      for (const name of names) $('examples').add(new Option(name, name));
    } catch (e) {
      log(`No examples: ${e.message}`);
    }
    if (await fromLink(location.hash) === 'opened') {
      runScript();
    } else if (names.includes(INTRO) && !location.hash) {
      // The first picture draws itself line by line; the prompt follows.
      await loadExample(INTRO);
      const ticket = queued + 1;
      runScript({ clock: 'real', pace: INTRO_PACE_MS }).then(() => { if (queued === ticket) startPrompt(); });
    } else {
      startPrompt();
    }
  }

  // ---- the reference, as the help panel ----

  function showReference(reference) {
    const panel = $('reference');
    const add = (parent, tag, text, cls) => {
      const e = document.createElement(tag);
      if (text) e.textContent = text;
      if (cls) e.className = cls;
      parent.appendChild(e);
      return e;
    };
    const commands = add(panel, 'dl');
    for (const c of reference.commands) {
      add(add(commands, 'dt'), 'code', c.signature);
      const dd = add(commands, 'dd', c.line);
      const defaults = c.params.map((p) => p.fallback).filter((f) => f !== null && f !== undefined);
      if (defaults.length) add(dd, 'div', `defaults: ${defaults.join(' ')}`, 'dim');
      const example = add(dd, 'div', 'e.g. ', 'dim');
      add(example, 'code', c.example);
    }
    add(panel, 'h3', 'Colours');
    const colours = add(panel, 'ul', '', 'swatches');
    for (const c of reference.colors) {
      const li = add(colours, 'li');
      add(li, 'span', '', 'swatch').style.backgroundColor = c.rgb;
      add(li, 'code', c.name);
      add(li, 'span', ` ${c.index}`, 'dim');
    }
    add(panel, 'h3', 'Adapters');
    const adapters = add(panel, 'dl');
    for (const a of reference.adapters) {
      add(add(adapters, 'dt'), 'code', a.name);
      add(adapters, 'dd', `${a.what}: ${a.screens}`);
    }
  }

  // For the tests and the curious: the page's own operations.
  window.zyp = {
    ready: start(),
    run: (script, options = {}) => {
      for (const k of SETTINGS) if (k in options) $(k).value = options[k];
      if (typeof script === 'string') load(script, options.name);
      else loadBytes(script, options.name);
      return runScript(options);
    },
    load, loadBytes, fromLink,
    text: () => editor.text(),
    selected: () => editor.selected(),
    editor: () => editor,
    keyWaiting: () => keyWaiting,
    runEditor: runScript,   // the Run button
    stop, startPrompt, screen, screenshot, shareLink, loadExample,
    type: typeText,
    key: (code) => pressKey(code),
    state: () => (running ? running.kind : 'idle'),
    // Whether the program waits for a line or a key (as the last frame showed).
    awaiting: () => inputRow > 0,
    warnings: () => lastWarnings,
    wav: () => fileOf(RUN_WAV),
    png: () => fileOf(RUN_PNG),
  };
})();
