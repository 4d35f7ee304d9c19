// editor_bench.mjs: the page's editor on large scripts, in headless Chromium: a paste of the
// 200,000-line dots scene (gen_scenes.py), keystrokes with it loaded, and a 20 MB file dropped
// on the page, with the tab's memory (the renderer's resident set, its lint worker included).
// Usage: node bench/editor_bench.mjs [RUNS]   (after scripts/web.sh --test); the browser is
// started with --js-flags=--expose-gc, so that the memory can also be read once collected.
process.env.ZYP_CHROMIUM_ARGS = "--js-flags=--expose-gc";
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage } from '../web/tests/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const runs = Number(process.argv[2] || 5);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zyp-editor-bench-'));
execFileSync('python3', [path.join(root, 'bench/gen_scenes.py'), dir, '--only', 'dots']);
const dots = fs.readFileSync(path.join(dir, 'dots.zyp'), 'utf8');
// 20 MB: the dots scene again and again, whole lines.
const big = dots.repeat(Math.ceil(20e6 / dots.length)).slice(0, 20e6);
const bigText = big.slice(0, big.lastIndexOf('\n') + 1);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[s.length >> 1]; };

// The resident set of the renderer processes of the browser, in MB.
function rendererMB(browserPid) {
  let kb = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=renderer')) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      let ppid = Number(/PPid:\s+(\d+)/.exec(status)[1]), depth = 0;
      while (ppid > 1 && ppid !== browserPid && depth++ < 5)
        ppid = Number(/PPid:\s+(\d+)/.exec(fs.readFileSync(`/proc/${ppid}/status`, 'utf8'))[1]);
      if (ppid !== browserPid) continue;
      kb += Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
    } catch (e) { /* gone meanwhile */ }
  }
  return kb / 1024;
}

// From the paste (or the drop) to the editor holding the text, laid out and painted.
const settle = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));

const site = await openPage();
const results = { paste: [], key: [], slowKeys: [], drop: [], mb: [], peak: [], base: [] };
try {
  for (let run = 0; run < runs; run++) {
    const page = await site.open();
    results.paste.push(await page.evaluate(async (text) => {
      window.zyp.load('', 'paste.zyp');
      const view = window.zyp.editor().view;
      view.focus();
      const data = new DataTransfer();
      data.setData('text/plain', text);
      const start = performance.now();
      view.contentDOM.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      if (view.state.doc.length !== text.length) throw new Error('the paste did not arrive whole');
      return performance.now() - start;
    }, dots));
    // Keystrokes in the middle of the pasted scene: each as typing makes it, timed to the
    // editor's update and layout; then real keys, counted when the browser took 16 ms or more.
    results.key.push(await page.evaluate(async () => {
      const view = window.zyp.editor().view;
      const middle = view.state.doc.line(100000).from;
      view.dispatch({ selection: { anchor: middle }, scrollIntoView: true });
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const times = [];
      for (let i = 0; i < 40; i++) {
        const start = performance.now();
        const at = view.state.selection.main.head;
        view.dispatch({ changes: { from: at, insert: '1' }, selection: { anchor: at + 1 }, userEvent: 'input.type',
                        scrollIntoView: true });
        view.coordsAtPos(at + 1);   // the layout the next paint needs
        times.push(performance.now() - start);
        await new Promise((r) => setTimeout(r, 20));
      }
      times.sort((a, b) => a - b);
      return times[times.length >> 1];
    }));
    // Real keys: the time the browser spent handling each (its events' processing, summed by
    // interaction, from the Event Timing API, which reports those that took 16 ms or more to
    // the next paint; the rest are counted as quick).
    await page.evaluate(() => {
      window.handled = new Map();
      new PerformanceObserver((list) => {
        for (const e of list.getEntries())
          if (e.interactionId) window.handled.set(e.interactionId, (window.handled.get(e.interactionId) || 0) + e.processingEnd - e.processingStart);
      }).observe({ type: 'event', durationThreshold: 16 });
    });
    await page.keyboard.type('.dot 1 1\n'.repeat(5), { delay: 30 });
    await new Promise((r) => setTimeout(r, 300));
    // The first key starts the page's sound (its AudioContext): left out.
    results.slowKeys.push(await page.evaluate(() => Math.max(0, ...[...window.handled.values()].slice(1))));
    await page.close();

    // The drop in a browser of its own, so that its tab is the only one.
    const own = await openPage();
    const other = await own.open();
    await new Promise((r) => setTimeout(r, 1000));
    results.base.push(rendererMB(own.browserPid()));
    results.drop.push(await other.evaluate(async (text) => {
      const bytes = new TextEncoder().encode(text);
      const data = new DataTransfer();
      data.items.add(new File([bytes], 'big.zyp'));
      const start = performance.now();
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      const view = window.zyp.editor().view;
      while (view.state.doc.length !== text.length) await new Promise((r) => setTimeout(r, 5));
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      return performance.now() - start;
    }, bigText));
    await new Promise((r) => setTimeout(r, 4000));   // the worker's check of it, cut at its limit
    results.peak.push(rendererMB(own.browserPid()));
    await other.evaluate(() => window.gc && window.gc());   // what stays once the garbage is collected
    await new Promise((r) => setTimeout(r, 500));
    results.mb.push(rendererMB(own.browserPid()));
    await own.close();
  }
} finally {
  await site.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
const lines = dots.split('\n').length - 1;
console.log(`| measure | median of ${runs} | all |`);
console.log('|---|---:|---|');
console.log(`| paste of the dots scene (${lines} lines), ms | ${median(results.paste).toFixed(0)} | ${results.paste.map((x) => x.toFixed(0)).join(' ')} |`);
console.log(`| a keystroke with it loaded (update and layout), ms | ${median(results.key).toFixed(2)} | ${results.key.map((x) => x.toFixed(2)).join(' ')} |`);
console.log(`| real keys (44, the first left out): the longest handling, ms | ${median(results.slowKeys).toFixed(1)} | ${results.slowKeys.map((x) => x.toFixed(1)).join(' ')} |`);
console.log(`| a ${(bigText.length / 1e6).toFixed(1)} MB file dropped, to the editor painted, ms | ${median(results.drop).toFixed(0)} | ${results.drop.map((x) => x.toFixed(0)).join(' ')} |`);
console.log(`| the tab at load, before the drop, MB | ${median(results.base).toFixed(0)} | ${results.base.map((x) => x.toFixed(0)).join(' ')} |`);
console.log(`| the tab then (renderer resident set, worker included), MB | ${median(results.peak).toFixed(0)} | ${results.peak.map((x) => x.toFixed(0)).join(' ')} |`);
console.log(`| the tab once its garbage is collected, MB | ${median(results.mb).toFixed(0)} | ${results.mb.map((x) => x.toFixed(0)).join(' ')} |`);
