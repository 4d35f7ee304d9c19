// web_bench.mjs: the 200,000-dot scene and the mixed scene (gen_scenes.py) run in the page in
// headless Chromium against the native headless zyp, by turns, A B A B, each with its fastest
// driver: the native program as a process (as bench/run.sh times it), the page timed inside
// itself from the Run (its script handed to the page's run worker) to the run's end, both with
// --headless --adapter=ega and the PNG written. Then the sizes of what the page loads.
// Usage: node bench/web_bench.mjs [RUNS [DIST...]]   (after scripts/web.sh --test, which installs
// puppeteer-core). Each DIST (default build-web/dist) is a built page, in a browser of its own,
// taking its turn after the native run: pages built at other commits are compared by turns too.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, DIST } from '../web/tests/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const native = process.env.ZYP_NATIVE || path.join(root, 'build/zyp');
const runs = Number(process.argv[2] || 7);
const dists = process.argv.length > 3 ? process.argv.slice(3).map((d) => path.resolve(d)) : [DIST];
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zyp-web-bench-'));
execFileSync('python3', [path.join(root, 'bench/gen_scenes.py'), dir, '--only', 'dots,mixed']);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[s.length >> 1]; };
const spread = (xs) => `${Math.min(...xs).toFixed(2)}-${Math.max(...xs).toFixed(2)}`;

function nativeSeconds(scene) {
  const start = process.hrtime.bigint();
  const r = spawnSync(native, ['--headless', '--adapter=ega', `--png=${dir}/${scene}.png`, '-q', `${dir}/${scene}.zyp`],
                      { stdio: 'ignore' });
  if (r.status !== 0) throw new Error(`native zyp failed on ${scene}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// The script is put in the editor first, untimed: laying out a long script is the editor's, and
// so is the check of the editor's lint worker, which is let finish before the runs.
async function load(page, script) {
  await page.evaluate((script) => window.zyp.load(script, 'scene.zyp'), script);
  await new Promise((r) => setTimeout(r, 3500));
}
async function pageSeconds(page) {
  return page.evaluate(async () => {
    const start = performance.now();
    const result = await window.zyp.runEditor({ adapter: 'ega', clock: 'virtual' });
    const seconds = (performance.now() - start) / 1000;
    if (result.status !== 0 || !await window.zyp.png()) throw new Error('the page run failed');
    return seconds;
  });
}
const pngOf = async (page) => Buffer.from(await page.evaluate(async () => Array.from(await window.zyp.png())));

const sites = [];
try {
  const pages = [];
  for (const d of dists) {
    const site = await openPage({ root: d });
    sites.push(site);
    pages.push(await site.open());
  }
  const named = dists.length > 1;
  console.log(`| scene |${named ? ' page |' : ''} native s | page s | page / native | by turns | by turns, all |`);
  console.log(`|---|${named ? '---|' : ''}---:|---:|---:|---:|---|`);
  for (const scene of ['dots', 'mixed']) {
    const script = fs.readFileSync(path.join(dir, `${scene}.zyp`), 'utf8');
    for (const page of pages) await load(page, script);
    nativeSeconds(scene);
    for (const page of pages) await pageSeconds(page);   // warm-up
    const a = [], b = pages.map(() => []);
    for (let i = 0; i < runs; i++) {
      a.push(nativeSeconds(scene));
      for (let k = 0; k < pages.length; k++) b[k].push(await pageSeconds(pages[k]));
    }
    const png = fs.readFileSync(path.join(dir, `${scene}.png`));
    for (let k = 0; k < pages.length; k++) {
      const ratios = b[k].map((t, i) => t / a[i]);
      const same = Buffer.compare(png, await pngOf(pages[k])) === 0;
      console.log(`| ${scene} |${named ? ` ${path.relative(root, dists[k])} |` : ''} ${median(a).toFixed(4)} | ` +
                  `${median(b[k]).toFixed(4)} | ${(median(b[k]) / median(a)).toFixed(2)} | ${median(ratios).toFixed(2)} | ` +
                  `${spread(ratios)} |${same ? '' : ' (pictures differ!)'}`);
    }
  }
} finally {
  for (const site of sites) await site.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
for (const d of dists) {
  const size = (f) => (fs.existsSync(path.join(d, f)) ? fs.statSync(path.join(d, f)).size : 0);
  const files = ['zyp.wasm', 'zyp.js', 'app.js', 'run.js', 'zyp_argv.js'].filter((f) => size(f));
  console.log(`\n${path.relative(root, d)}: ${files.map((f) => `${f} ${size(f)} B`).join(', ')}; ` +
              `together ${files.reduce((t, f) => t + size(f), 0)} B`);
}
