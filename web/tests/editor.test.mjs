// editor.test.mjs: the page's script editor in headless Chromium: the warnings marked as one
// types (from the lint worker), completion, hovers and the help panel from the reference, the
// running picture left alone by the worker, the first picture drawn at load, and the page's size.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openPage, until, screenIs, DIST } from './page.mjs';
import { readPalettePng } from './png.mjs';
import { nativeRun, OUTPUT } from './native.mjs';

const site = await openPage();
test.after(() => site.close());

async function typeInEditor(page, text) {
  await page.evaluate(() => window.zyp.load('', 'typed.zyp'));
  await page.click('.cm-content');
  await page.keyboard.type(text, { delay: 5 });
}

// The marks on the page: the marked text and its severity.
const marks = (page) => page.$$eval('.cm-lintRange', (l) => l.map((e) => [e.textContent,
  e.classList.contains('cm-lintRange-error') ? 'error' : 'warning']));

test('warnings are marked on their words as one types, as the program gives them', async () => {
  const page = await site.open();
  await typeInEditor(page, '.circel 500 300 100\n.color PURPEL\n.fcircle 500 320 50\n');
  await until(page, () => document.querySelectorAll('.cm-lintRange').length >= 2, 8000, 'the lint marks');
  assert.deepEqual(await marks(page), [['.circel', 'error'], ['PURPEL', 'warning']]);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('End');
  for (let i = 0; i < 6; i++) await page.keyboard.press('Backspace');
  await page.keyboard.type('YELLOW');
  await until(page, () => document.querySelectorAll('.cm-lintRange').length === 1, 8000, 'the mark gone');
  await page.screenshot({ path: path.join(OUTPUT, 'editor-lint.png') });
  await page.close();
});

test('completion offers the commands after a dot and the colour names after .color', async () => {
  const page = await site.open();
  await typeInEditor(page, '.ell');
  await until(page, () => !!document.querySelector('.cm-tooltip-autocomplete'), 3000, 'the command list');
  const offered = await page.$$eval('.cm-completionLabel', (l) => l.map((e) => e.textContent));
  assert.ok(offered.includes('.ellipse'), offered.join(' '));
  await page.keyboard.press('Escape');
  await page.keyboard.type('ipse 100\n.color LTB');
  await until(page, () => !!document.querySelector('.cm-tooltip-autocomplete'), 3000, 'the colour list');
  assert.deepEqual(await page.$$eval('.cm-completionLabel', (l) => l.map((e) => e.textContent)), ['LTBLUE']);
  await new Promise((r) => setTimeout(r, 150));   // a key at once is taken as typing on
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.zyp.text()), '.ellipse 100\n.color LTBLUE');
  await page.screenshot({ path: path.join(OUTPUT, 'editor-completion.png') });
  await page.close();
});

test('a hover on a command shows its signature and defaults; on a colour, its index and swatch', async () => {
  const page = await site.open();
  await page.evaluate(() => window.zyp.load('.ellipse 100 0.5\n.color LTRED\n', 'hover.zyp'));
  const hover = async (text) => {
    const box = await page.evaluateHandle((text) => {
      for (const span of document.querySelectorAll('.cm-line span'))
        if (span.textContent === text) return span;
      return null;
    }, text);
    const at = await box.boundingBox();
    await page.mouse.move(0, 0);
    await page.mouse.move(at.x + at.width / 2, at.y + at.height / 2);
    await until(page, () => !!document.querySelector('.cm-tooltip-hover'), 3000, `the hover on ${text}`);
    return page.$eval('.cm-tooltip-hover', (e) => e.textContent);
  };
  const command = await hover('.ellipse');
  assert.match(command, /\.ellipse axis ratio \[rotation step x y\]/);
  assert.match(command, /defaults: 250 1\.0 0 5 500 320/);
  const colour = await hover('LTRED');
  assert.match(colour, /LTRED: colour 12/);
  assert.equal(await page.$eval('.cm-tooltip-hover .cm-swatch', (e) => getComputedStyle(e).backgroundColor), 'rgb(255, 85, 85)');
  await page.screenshot({ path: path.join(OUTPUT, 'editor-hover.png') });
  // The help panel lists the same reference.
  const listed = await page.$$eval('#reference dt code', (l) => l.map((e) => e.textContent));
  assert.ok(listed.includes('.ellipse axis ratio [rotation step x y]'));
  assert.ok(listed.length >= 20);
  await page.close();
});

test('the picture of a run stays as it is while the worker checks the script being typed', async () => {
  const page = await site.open();
  const script = '.color YELLOW\n.fstar 500 300 250 80 5\n';
  await page.evaluate((script) => { window.zyp.run(script, { clock: 'real' }); }, script);
  await until(page, () => window.zyp.keyWaiting(), 8000, 'the drawn picture');
  const expected = readPalettePng(nativeRun(script, 'script.zyp', 'vga').png);
  assert.ok(await screenIs(page, expected));
  await page.click('.cm-content');
  await page.keyboard.press('End');
  await page.keyboard.type('\n.init\n.backdrop RED\n.fbox 0 0 1000 600\n.colr x\n', { delay: 5 });
  await until(page, () => document.querySelectorAll('.cm-lintRange').length >= 1, 8000, 'the lint mark');
  assert.ok(await screenIs(page, expected), 'the screen is the run\'s');
  assert.ok(await page.evaluate(() => window.zyp.keyWaiting()), 'the run still waits for its key');
  await page.close();
});

test('the page opens drawing an example line by line, then gives the prompt', async () => {
  const page = await site.open(site.url, { intro: true });
  await until(page, () => window.zyp.state() === 'script', 3000, 'the first picture');
  const name = await page.$eval('#script-name', (e) => e.textContent);
  const native = readPalettePng(nativeRun(fs.readFileSync(path.join(DIST, 'examples', name)), name, 'vga').png);
  // Paced: a while after the start the picture is not yet whole.
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(await page.evaluate(() => window.zyp.state()), 'script');
  assert.ok(!(await screenIs(page, native)), 'drawn line by line');
  assert.match(await page.$eval('#tagline', (e) => e.textContent), /Run/);
  await page.screenshot({ path: path.join(OUTPUT, 'first-impression.png') });
  await until(page, () => window.zyp.keyWaiting(), 30000, 'the whole picture');
  assert.ok(await screenIs(page, native), 'the whole picture is the native one');
  await page.keyboard.press('Space');
  await until(page, () => window.zyp.state() === 'prompt', 5000, 'the prompt after it');
  await page.close();
});

test('the page, its editor and its module stay under 1 MB before compression', () => {
  const files = fs.readdirSync(DIST).filter((f) => /\.(js|wasm|html|css)$/.test(f));
  const bytes = files.reduce((n, f) => n + fs.statSync(path.join(DIST, f)).size, 0);
  assert.ok(files.includes('editor.js') && files.includes('lint.js'));
  assert.ok(bytes < 1000000, `${bytes} bytes`);
});

test('no console errors', () => {
  assert.deepEqual(site.problems, []);
});
