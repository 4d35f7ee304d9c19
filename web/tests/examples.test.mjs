// examples.test.mjs: every example on three adapters, run in the page with the virtual clock,
// gives the native headless picture: the same indexes and colours on the canvas (through the
// 4:3 mapping), the same PNG bytes from the download and the run, the same WAV bytes.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openPage } from './page.mjs';
import { readPalettePng } from './png.mjs';
import { nativeRun, OUTPUT } from './native.mjs';

const EXAMPLES = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../examples');
const ADAPTERS = ['vga', 'ega', 'cga'];

// The pixel of a w-wide screen that pixel d of a picture size wide shows (monitor_view.h).
const source = (d, size, w) => Math.floor((2 * d + 1) * w / (2 * size));

test('every example on vga, ega and cga draws in the page as natively', async () => {
  const site = await openPage();
  try {
    const page = await site.open();
    const names = fs.readdirSync(EXAMPLES).filter((n) => n.endsWith('.zyp')).sort();
    assert.ok(names.length >= 4);
    for (const name of names) {
      const script = fs.readFileSync(path.join(EXAMPLES, name), 'utf8');
      for (const adapter of ADAPTERS) {
        const what = `${name} on ${adapter}`;
        const native = nativeRun(script, name, adapter);
        const expected = readPalettePng(native.png);
        const got = await page.evaluate(async (script, name, adapter) => {
          await window.zyp.loadExample(name);
          const result = await window.zyp.run(script, { name, adapter, clock: 'virtual' });
          const c = document.getElementById('canvas');
          const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          const b64 = (bytes) => { let s = ''; for (const x of bytes) s += String.fromCharCode(x); return btoa(s); };
          const s = await window.zyp.screen();
          return { status: result.status, canvas: { w: c.width, h: c.height, rgba: b64(rgba) },
                   pixels: b64(s.pixels), rgb: s.rgb, width: s.width, height: s.height,
                   png: b64(await window.zyp.png()), download: b64(await window.zyp.screenshot()),
                   wav: b64(await window.zyp.wav()) };
        }, script, name, adapter);
        const bytes = (b64) => Buffer.from(b64, 'base64');
        assert.equal(got.width, expected.width, what);
        assert.equal(got.height, expected.height, what);
        assert.ok(bytes(got.pixels).equals(Buffer.from(expected.pixels)), `${what}: indexes`);
        expected.rgb.forEach((rgb, i) => assert.equal(got.rgb[i], rgb, `${what}: colour ${i}`));
        assert.ok(bytes(got.png).equals(native.png), `${what}: the run's PNG`);
        assert.ok(bytes(got.download).equals(native.png), `${what}: the downloaded PNG`);
        assert.ok(bytes(got.wav).equals(native.wav), `${what}: the WAV`);
        // The canvas: 4:3, each pixel the colour of the screen pixel under its centre.
        const { w, h } = got.canvas, rgba = bytes(got.canvas.rgba);
        assert.equal(w * 3, h * 4, `${what}: 4:3`);
        let wrong = 0;
        for (let y = 0; y < h; y++) {
          const sy = source(y, h, expected.height);
          for (let x = 0; x < w; x++) {
            const rgb = expected.rgb[expected.pixels[sy * expected.width + source(x, w, expected.width)]];
            const at = 4 * (y * w + x);
            if (rgba[at] !== (rgb >> 16) || rgba[at + 1] !== (rgb >> 8 & 255) || rgba[at + 2] !== (rgb & 255)) wrong++;
          }
        }
        assert.equal(wrong, 0, `${what}: canvas pixels unlike the native picture`);
        if (adapter === 'vga') await page.screenshot({ path: path.join(OUTPUT, `example-${name}.png`) });
      }
    }
    assert.deepEqual(site.problems, []);
  } finally {
    await site.close();
  }
});
