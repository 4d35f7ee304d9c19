// page.mjs: the page served from build-web/dist on 127.0.0.1 (an ephemeral port) and opened in
// Debian's headless Chromium, for the tests and the bench.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { OUTPUT } from './native.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const DIST = process.env.ZYP_WEB_DIST || path.resolve(here, '../../build-web/dist');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.json': 'application/json', '.zyp': 'text/plain' };

// A plain static server: no special headers, as any web server would serve the files.
export function serve(root = DIST) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function openPage({ width = 1280, height = 800, root = DIST } = {}) {
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, dumpio: !!process.env.ZYP_DUMPIO,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio', ...(process.env.ZYP_CHROMIUM_ARGS || '').split(' ').filter(Boolean)],
  });
  const problems = [];
  // The page opens drawing an example; intro: false stops it at once, for the prompt.
  const open = async (at = url, { intro = false } = {}) => {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(`${m.type()}: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    // A load cut off by closing the page (the lint worker's module, say) is no fault of the page's.
    page.on('requestfailed', (r) => {
      if (r.failure()?.errorText !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()}: ${r.failure()?.errorText}`);
    });
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()}: ${r.url()}`); });
    await page.goto(at);
    await page.evaluate(() => window.zyp.ready);
    if (!intro && !new URL(at).hash) await page.evaluate(() => window.zyp.stop());
    return page;
  };
  const close = async () => {
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
  };
  return { url, open, problems, close, browserPid: () => browser.process().pid };
}

// Polls check until it is true; fails after ms. A function of the page's is run in page.
export async function until(page, check, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await (check.length ? check(page) : page.evaluate(check))) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  await page.screenshot({ path: path.join(OUTPUT, `failed-${what.replace(/\W+/g, '-')}.png`) });
  assert.fail(`timed out waiting for ${what}`);
}

// Whether the page's screen is the native picture of script, index for index.
export async function screenIs(page, expected) {
  return page.evaluate(async (w, h, pixels, rgb) => {
    const s = await window.zyp.screen();
    if (!s || s.width !== w || s.height !== h || rgb.some((c, i) => s.rgb[i] !== c)) return false;
    const want = atob(pixels);
    for (let i = 0; i < want.length; i++) if (s.pixels[i] !== want.charCodeAt(i)) return false;
    return true;
  }, expected.width, expected.height, Buffer.from(expected.pixels).toString('base64'), expected.rgb);
}

