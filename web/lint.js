// lint.js: the page's lint worker: the editor's script run by zyp.wasm here, headless on the
// virtual clock, as the page would run it, so that its warnings can be marked as the user
// types while the page's own screen is left alone. A newer script, or the time limit, ends the
// run in progress as Stop would.
'use strict';
importScripts('zyp.js', 'zyp_argv.js');

const LIMIT_MS = 3000;
const SCRIPT = '/lint/script.zyp', PICTURE = '/lint/picture.png';
let Z = null, lines = [], busy = false, running = false, next = null;

const ready = createZyp({ print: () => {}, printErr: (text) => lines.push(text) }).then((m) => {
  Z = m;
  Z.FS.mkdir('/lint');
});

async function check(job) {
  lines = [];
  Z.FS.writeFile(SCRIPT, job.text);
  const args = ['zyp', '--headless', `--adapter=${job.adapter}`, '--encoding=utf-8', `--png=${PICTURE}`];
  if (job.monitor) args.push(`--monitor=${job.monitor}`);
  args.push(SCRIPT);
  const { argv: at, free } = zypArgv(Z, args);
  let cut = false;
  const timer = setTimeout(() => { if (running) { cut = true; Z._zyp_web_interrupt(); } }, LIMIT_MS);
  Z._zyp_web_run_start(1);
  running = true;
  await Z.ccall('main', 'number', ['number', 'number'], [args.length, at], { async: true });
  running = false;
  clearTimeout(timer);
  free();
  return { id: job.id, lines, cut };
}

async function serve() {
  if (busy) return;
  busy = true;
  await ready;
  while (next) {
    const job = next;
    next = null;
    const result = await check(job);
    if (!next) postMessage(result);   // a newer script makes this one's warnings stale
  }
  busy = false;
}

onmessage = (e) => {
  // The run in progress gives way to the newer script.
  if (running && next === null) Z._zyp_web_interrupt();
  next = e.data;
  serve();
};
