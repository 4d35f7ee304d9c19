// page.test.mjs: the page as a person uses it, in headless Chromium: typing at the prompt, Stop
// during a tone, the share link, the warnings, and a load with no console errors.
import test from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPage } from './page.mjs';
import { readPalettePng } from './png.mjs';
import { nativeRun, OUTPUT } from './native.mjs';

const site = await openPage();
test.after(() => site.close());

// Polls check until it is true; fails after ms. A function of the page's is run in page.
async function until(page, check, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await (check.length ? check(page) : page.evaluate(check))) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  await page.screenshot({ path: path.join(OUTPUT, `failed-${what.replace(/\W+/g, '-')}.png`) });
  assert.fail(`timed out waiting for ${what}`);
}

// Whether the page's screen is the native picture of script, index for index.
async function screenIs(page, expected) {
  return page.evaluate((w, h, pixels, rgb) => {
    const s = window.zyp.screen();
    if (!s || s.width !== w || s.height !== h || rgb.some((c, i) => s.rgb[i] !== c)) return false;
    const want = atob(pixels);
    for (let i = 0; i < want.length; i++) if (s.pixels[i] !== want.charCodeAt(i)) return false;
    return true;
  }, expected.width, expected.height, Buffer.from(expected.pixels).toString('base64'), expected.rgb);
}

// Types a box at the prompt, with an edit on the way, and expects the native picture of the
// same line in a script.
async function typeBox(page, what) {
  await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, `the prompt (${what})`);
  await page.focus('#canvas');
  await page.keyboard.type('.fbox 100 100 30');
  await page.keyboard.press('Backspace');   // edited at the console, as natively
  await page.keyboard.type('00 300');
  await page.keyboard.press('Enter');
  const expected = readPalettePng(nativeRun('.fbox 100 100 300 300\n', 'typed.zyp', 'vga').png);
  await until(page, (p) => screenIs(p, expected), 5000, `the typed box (${what})`);
}

test('a line typed at the prompt draws as the same line in a script', async () => {
  const page = await site.open();
  assert.equal(await page.evaluate(() => window.zyp.state()), 'prompt');
  await typeBox(page, 'at load');
  await page.screenshot({ path: path.join(OUTPUT, 'typed.png') });
  await page.close();
});

test('Stop during a long tone ends the run and brings the prompt back', async () => {
  const page = await site.open();
  const started = Date.now();
  await page.evaluate(() => { window.stopped = window.zyp.run('.beep 2 440\n.beep 2 440\n.beep 2 440\n', { clock: 'real' }); });
  await until(page, () => window.zyp.state() === 'script', 2000, 'the run');
  await new Promise((r) => setTimeout(r, 1000));   // past the start-up pause, into the first tone
  await page.click('#stop');
  const result = await page.evaluate(() => window.stopped);
  assert.equal(result.kind, 'script');
  assert.ok(Date.now() - started < 5000, 'the tones were cut short');
  await typeBox(page, 'after Stop');
  await page.close();
});

test('a share link opens the same picture on the same adapter, monitor and tint', async () => {
  const page = await site.open();
  const script = '.color LTRED\n.fcircle 500 320 150\n.color YELLOW\n.text 3 5 shared~\n';
  for (const [adapter, monitor, tint] of [['ega', 'color', 'white'], ['hgc', 'mono', 'amber']]) {
    const link = await page.evaluate(async (script, adapter, monitor, tint) => {
      window.zyp.run(script, { adapter, monitor, tint, clock: 'virtual' });
      return window.zyp.shareLink();
    }, script, adapter, monitor, tint);
    assert.match(link, /#z=[\w-]+$/);
    assert.ok(!link.includes('fcircle'), 'the script is compressed');
    const other = await site.open(link);
    assert.deepEqual(await other.evaluate(() => ['adapter', 'monitor', 'tint'].map((id) => document.getElementById(id).value)),
                     [adapter, monitor, tint]);
    const expected = readPalettePng(nativeRun(script, 'script.zyp', adapter, monitor, tint).png);
    await until(other, (p) => screenIs(p, expected), 8000, `the shared picture on ${adapter}`);
    await other.screenshot({ path: path.join(OUTPUT, `shared-${adapter}.png`) });
    await other.close();
  }
  await page.close();
});

test('warnings are listed with their lines, and a click selects the line', async () => {
  const page = await site.open();
  const warnings = await page.evaluate(async () => {
    await window.zyp.run('.init\n.color PURPEL\nnonsense\n.dot 1 1\n', { clock: 'virtual' });
    return window.zyp.warnings().map((w) => w.line);
  });
  assert.deepEqual(warnings, [2, 3]);
  const items = await page.$$('#warnings li');
  assert.equal(items.length, 2);
  await items[1].click();
  const selected = await page.evaluate(() => {
    const e = document.getElementById('script');
    return e.value.slice(e.selectionStart, e.selectionEnd);
  });
  assert.equal(selected, 'nonsense');
  await page.screenshot({ path: path.join(OUTPUT, 'warnings.png') });
  await page.close();
});

test('the page loads and runs with no console errors', () => {
  assert.deepEqual(site.problems, []);
});
