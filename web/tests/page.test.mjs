// page.test.mjs: the page as a person uses it, in headless Chromium: typing at the prompt, Stop
// during a tone, the share link, the warnings, and a load with no console errors.
import test from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPage, until, screenIs } from './page.mjs';
import { readPalettePng } from './png.mjs';
import { nativeRun, OUTPUT } from './native.mjs';

const site = await openPage();
test.after(() => site.close());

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

// The run worker keeps the module across runs: a line typed at the prompt is in its history
// after a script has run and Stop has brought the prompt back.
test('the prompt keeps its history across runs', async () => {
  const page = await site.open();
  await typeBox(page, 'before the run');
  await page.evaluate(() => window.zyp.run('.fcircle 500 320 150\n', { clock: 'virtual' }));
  await page.evaluate(() => { window.zyp.startPrompt(); });
  await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, 'the prompt again');
  await page.focus('#canvas');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  const expected = readPalettePng(nativeRun('.fbox 100 100 300 300\n', 'typed.zyp', 'vga').png);
  await until(page, (p) => screenIs(p, expected), 5000, 'the box from the history');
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
  const selected = await page.evaluate(() => window.zyp.selected());
  assert.equal(selected, 'nonsense');
  await page.screenshot({ path: path.join(OUTPUT, 'warnings.png') });
  await page.close();
});


// The page in each of its live states: the prompt, a run in real time, and the key wait at
// its end. A click on every button leaves it working: the next run draws as natively.
test('every button works at the prompt, during a run and at the key wait', async () => {
  const page = await site.open();
  const states = {
    prompt: async () => {
      await page.evaluate(() => { window.zyp.startPrompt(); });
      await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, 'the prompt');
    },
    run: async () => {
      await page.evaluate(() => { window.zyp.run('.fbox 0 0 500 500\n.beep 2 440\n.beep 2 440\n', { clock: 'real' }); });
      await until(page, () => window.zyp.state() === 'script', 3000, 'the run');
    },
    'key wait': async () => {
      await page.evaluate(() => { window.zyp.run('.fbox 0 0 500 500\n', { clock: 'real' }); });
      await until(page, () => window.zyp.keyWaiting(), 8000, 'the key wait');
    },
  };
  const buttons = ['download-png', 'download-wav', 'share', 'fullscreen', 'stop'];
  const expected = readPalettePng(nativeRun('.fcircle 500 320 150\n', 'after.zyp', 'vga').png);
  for (const [state, reach] of Object.entries(states)) {
    for (const button of buttons) {
      await reach();
      await page.evaluate((id) => {
        const b = document.getElementById(id);
        b.disabled = false;   // a download with nothing to download does nothing
        b.click();
      }, button);
      await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
      await page.evaluate(() => window.zyp.run('.fcircle 500 320 150\n', { name: 'after.zyp', clock: 'virtual' }));
      assert.ok(await screenIs(page, expected), `${button} at ${state}: the next run draws`);
    }
  }
  await page.close();
});

test('the key wait says so, with the warnings shown, and a key ends it', async () => {
  const page = await site.open();
  await page.evaluate(() => { window.ended = window.zyp.run('.color PURPEL\n.fbox 0 0 500 500\n', { clock: 'real' }); });
  await until(page, () => window.zyp.keyWaiting(), 8000, 'the key wait');
  assert.equal(await page.$eval('#state', (e) => e.textContent), 'Press a key');
  assert.equal(await page.$$eval('#warnings li', (l) => l.length), 1);
  await page.keyboard.press('Space');   // on the page itself: nothing else has focus
  const result = await page.evaluate(() => window.ended);
  assert.equal(result.kind, 'script');
  assert.equal(await page.evaluate(() => window.zyp.state()), 'idle');
  await page.close();
});

test('a dropped file is run as its bytes, read as natively', async () => {
  const page = await site.open();
  // Shade and block characters in code page 437: not UTF-8, so read as code page 437.
  const bytes = Buffer.from('.color YELLOW\n.text 5 10 \xB0\xB1\xB2\xDB~\n.text 7 10 caf\x82~\n', 'latin1');
  await page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'art 437.zyp'));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, bytes.toString('base64'));
  await until(page, () => window.zyp.text().includes('░▒▓█'), 3000, 'the file in the editor');
  assert.ok((await page.evaluate(() => window.zyp.text())).includes('café'));
  const result = await page.evaluate(() => window.zyp.runEditor({ clock: 'virtual' }));
  assert.deepEqual(result.warnings, []);
  const expected = readPalettePng(nativeRun(bytes, 'art_437.zyp', 'vga').png);
  assert.ok(await screenIs(page, expected), 'the blocks drawn as natively');
  await page.close();
});

test('Tab leaves the screen unless the prompt waits for a line; Escape then Tab always does', async () => {
  const page = await site.open();
  await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, 'the prompt');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  assert.notEqual(await focused(), 'canvas', 'the screen takes no focus at load');
  let presses = 0;
  while (await focused() !== 'canvas' && presses++ < 30) await page.keyboard.press('Tab');
  assert.equal(await focused(), 'canvas', 'Tab reaches the screen');
  assert.notEqual(await page.$eval('#screen', (e) => getComputedStyle(e).boxShadow), 'none', 'a focus ring');
  assert.match(await page.$eval('#canvas', (e) => e.getAttribute('aria-label')), /screen/);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'canvas', 'the prompt takes Tab');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Tab');
  assert.notEqual(await focused(), 'canvas', 'Escape then Tab leaves');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'canvas', 'Shift-Tab comes back');
  await page.evaluate(() => { window.zyp.run('.beep 2 440\n.beep 2 440\n', { clock: 'real' }); });
  await until(page, () => window.zyp.state() === 'script', 3000, 'the run');
  await page.focus('#canvas');
  await page.keyboard.press('Tab');
  assert.notEqual(await focused(), 'canvas', 'during a run Tab leaves');
  await page.close();
});

test('a touch on the screen opens the editable element behind the prompt, and typing there draws', async () => {
  const page = await site.open();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });   // reloads it
  await page.evaluate(() => window.zyp.ready);
  await page.evaluate(() => window.zyp.stop());
  await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, 'the prompt');
  const box = await (await page.$('#screen')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  assert.equal(await page.$eval('#typing', (e) => e.isContentEditable || e.tagName === 'TEXTAREA'), true);
  await page.keyboard.sendCharacter('.fbox 100 100 300');   // as a phone's keyboard sends it
  await page.keyboard.sendCharacter(' 300');
  await page.keyboard.press('Enter');
  const expected = readPalettePng(nativeRun('.fbox 100 100 300 300\n', 'typed.zyp', 'vga').png);
  await until(page, (p) => screenIs(p, expected), 5000, 'the box typed on a phone');
  assert.equal(await page.$eval('#typing', (e) => e.value), '');
  await page.screenshot({ path: path.join(OUTPUT, 'phone.png') });
  await page.close();
});

test('a run on the virtual clock lets the page live, and Stop ends it meanwhile', async () => {
  const page = await site.open();
  const script = '.color BLUE\n' + '.fcircle 500 320 300\n'.repeat(200000) + '.color WHITE\n.fbox 0 0 1000 600\n';
  await page.evaluate((script) => window.zyp.load(script, 'long.zyp'), script);
  await page.evaluate(() => { window.done = window.zyp.runEditor({ clock: 'virtual' }); });
  // Each call into the page is answered while the run goes on, and so is the click.
  await until(page, () => window.zyp.state() === 'script', 3000, 'the run');
  await page.click('#stop');
  const png = await page.evaluate(async () => {
    await window.done;
    return btoa(String.fromCharCode(...await window.zyp.png()));
  });
  const picture = readPalettePng(Buffer.from(png, 'base64'));
  const middle = picture.pixels[(picture.height >> 1) * picture.width + (picture.width >> 1)];
  assert.equal(middle, 1, 'the run ended in order before its last lines');
  await page.close();
});

// The screen is shown by whole multiples of the 4:3 picture, or else mapped pixel by pixel
// onto the device pixels it has: every pixel is the screen pixel under its centre, and where
// there is room no screen column or row is lost (40 one-pixel lines on the Hercules card).
test('the screen is scaled by whole multiples, or mapped pixel by pixel', async () => {
  const lines = Array.from({ length: 40 }, (_, i) => `.line ${25 * i + 10} 0 ${25 * i + 10} 500`).join('\n') + '\n';
  const cases = [['hgc', 1280, 800], ['vga', 1280, 800], ['cga', 1280, 800], ['ega', 1920, 1080], ['hgc', 390, 844]];
  for (const [adapter, width, height] of cases) {
    const what = `${adapter} at ${width}x${height}`;
    const page = await site.open();
    await page.setViewport({ width, height });
    await page.evaluate((lines, adapter) => window.zyp.run(lines, { adapter, clock: 'virtual' }), lines, adapter);
    const got = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      return { w: c.width, h: c.height, shownW: c.getBoundingClientRect().width * devicePixelRatio,
               shownH: c.getBoundingClientRect().height * devicePixelRatio, rgba: Array.from(rgba) };
    });
    const expected = readPalettePng(nativeRun(lines, 'script.zyp', adapter).png);
    const k = got.shownW / got.w;
    assert.ok(Math.abs(k - Math.round(k)) < 1e-6 && Math.round(k) >= 1, `${what}: shown at ${got.shownW} of ${got.w}`);
    assert.ok(Math.abs(got.shownH / got.h - k) < 1e-6, `${what}: the same multiple down`);
    assert.equal(got.w * 3, got.h * 4, `${what}: 4:3`);
    if (width >= 1280) assert.ok(got.w >= expected.width && got.h >= expected.height, `${what}: no pixel lost`);
    const source = (d, size, n) => Math.floor((2 * d + 1) * n / (2 * size));
    let wrong = 0;
    for (let y = 0; y < got.h; y++)
      for (let x = 0; x < got.w; x++) {
        const rgb = expected.rgb[expected.pixels[source(y, got.h, expected.height) * expected.width + source(x, got.w, expected.width)]];
        const at = 4 * (y * got.w + x);
        if (got.rgba[at] !== rgb >> 16 || got.rgba[at + 1] !== (rgb >> 8 & 255) || got.rgba[at + 2] !== (rgb & 255)) wrong++;
      }
    assert.equal(wrong, 0, `${what}: pixels unlike the native picture`);
    if (adapter === 'hgc' && width === 1280) await page.screenshot({ path: path.join(OUTPUT, 'hercules.png') });
    await page.close();
  }
});

test('a damaged share link says so in the page and keeps the editor', async () => {
  const page = await site.open();
  const deflated = async (text) => page.evaluate(async (text) => {
    const piped = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(piped).arrayBuffer());
    return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }, text);
  const damaged = ['#z=', '#z=not*base64!', '#z=AAAA', `#z=${await deflated('{"a":"vga"}')}`,
                   `#z=${await deflated('[1,2]')}`, `#z=${await deflated('not json')}`];
  await page.evaluate(() => window.zyp.load('.dot 5 5\n', 'mine.zyp'));
  for (const hash of damaged) {
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
    await page.evaluate((hash) => { location.hash = hash; }, hash);
    await until(page, () => /this link is damaged/i.test(document.getElementById('notice').textContent), 3000, `the notice for ${hash}`);
    assert.equal(await page.evaluate(() => window.zyp.text()), '.dot 5 5\n', `${hash}: the editor is kept`);
  }
  for (const hash of damaged.slice(0, 2)) {
    const other = await site.open(`${site.url}${hash}`);
    assert.match(await other.$eval('#notice', (e) => e.textContent), /this link is damaged/i, `${hash} at load`);
    await other.close();
  }
  await page.close();
});

test('a change of the PC at the prompt applies to it; the same example picked again loads again', async () => {
  const page = await site.open();
  await until(page, () => window.zyp.state() === 'prompt' && window.zyp.awaiting(), 5000, 'the prompt');
  await page.select('#adapter', 'hgc');
  await until(page, async () => { const s = await window.zyp.screen(); return s && s.width === 720 && window.zyp.awaiting(); }, 5000, 'the prompt on hgc');
  await page.evaluate(() => { window.zyp.run('.beep 2 440\n.beep 2 440\n', { clock: 'real' }); });
  await until(page, () => window.zyp.state() === 'script', 3000, 'the run');
  await page.select('#tint', 'amber');
  assert.match(await page.$eval('#notice', (e) => e.textContent), /next Run/);
  await page.click('#stop');
  const name = await page.$eval('#examples option:nth-child(2)', (o) => o.value);
  for (let i = 0; i < 2; i++) {
    await page.evaluate(() => window.zyp.load('', 'blank.zyp'));
    await page.select('#examples', name);
    await until(page, () => window.zyp.text().length > 0, 3000, `the example loaded (${i + 1})`);
  }
  // The banner and messages are not warnings; the warnings stay in view below the editor.
  const layout = await page.evaluate(() => {
    window.zyp.load('.dot 1 1\n'.repeat(3000), 'long.zyp');
    const w = document.getElementById('warnings').getBoundingClientRect();
    return { warningsTop: w.top, height: innerHeight, banner: document.getElementById('warnings').textContent };
  });
  assert.ok(layout.warningsTop < layout.height, 'the warnings are on screen with a long script');
  assert.doesNotMatch(layout.banner, /ZYP/);
  await page.close();
});

test('the page loads and runs with no console errors', () => {
  assert.deepEqual(site.problems, []);
});
