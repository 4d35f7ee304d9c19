// web_bench.mjs: the 200,000-dot scene and the mixed scene (gen_scenes.py) run in the page in
// headless Chromium against the native headless zyp, by turns, A B A B, each with its fastest
// driver: the native program as a process (as bench/run.sh times it), the page timed inside
// itself from the Run (its script written into the page's file system) to the run's end,
// both with --headless --adapter=ega and the PNG written. Then the sizes of what the page loads.
// Usage: node bench/web_bench.mjs [RUNS]   (after scripts/web.sh --test, which installs puppeteer-core)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, DIST } from '../web/tests/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const native = process.env.ZYP_NATIVE || path.join(root, 'build/zyp');
const runs = Number(process.argv[2] || 7);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zyp-web-bench-'));
execFileSync('python3', [path.join(root, 'bench/gen_scenes.py'), dir, '--only', 'dots,mixed']);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[s.length >> 1]; };

function nativeSeconds(scene) {
  const start = process.hrtime.bigint();
  const r = spawnSync(native, ['--headless', '--adapter=ega', `--png=${dir}/${scene}.png`, '-q', `${dir}/${scene}.zyp`],
                      { stdio: 'ignore' });
  if (r.status !== 0) throw new Error(`native zyp failed on ${scene}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// The script is put in the editor first, untimed: laying out a long script is the editor's.
async function pageSeconds(page, script) {
  return page.evaluate(async (script) => {
    window.zyp.load(script, 'scene.zyp');
    const start = performance.now();
    const result = await window.zyp.runEditor({ adapter: 'ega', clock: 'virtual' });
    if (result.status !== 0 || !window.zyp.png()) throw new Error('the page run failed');
    return (performance.now() - start) / 1000;
  }, script);
}

const site = await openPage();
try {
  const page = await site.open();
  console.log('| scene | native s | page s | page / native | by turns |');
  console.log('|---|---:|---:|---:|---:|');
  for (const scene of ['dots', 'mixed']) {
    const script = fs.readFileSync(path.join(dir, `${scene}.zyp`), 'utf8');
    nativeSeconds(scene), await pageSeconds(page, script);   // warm-up
    const a = [], b = [], ratios = [];
    for (let i = 0; i < runs; i++) {
      a.push(nativeSeconds(scene));
      b.push(await pageSeconds(page, script));
      ratios.push(b[i] / a[i]);
    }
    const same = Buffer.compare(fs.readFileSync(path.join(dir, `${scene}.png`)),
      Buffer.from(await page.evaluate(() => Array.from(window.zyp.png())))) === 0;
    console.log(`| ${scene} | ${median(a).toFixed(4)} | ${median(b).toFixed(4)} | ${(median(b) / median(a)).toFixed(2)} | ` +
                `${median(ratios).toFixed(2)} |${same ? '' : ' (pictures differ!)'}`);
  }
} finally {
  await site.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
const size = (f) => fs.statSync(path.join(DIST, f)).size;
const files = ['zyp.wasm', 'zyp.js', 'app.js'];
console.log(`\n${files.map((f) => `${f} ${size(f)} B`).join(', ')}; together ${files.reduce((t, f) => t + size(f), 0)} B`);
