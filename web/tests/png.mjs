// png.mjs: the palette PNGs the picture writer makes, read back into indexes and colours.
import zlib from 'node:zlib';

export function readPalettePng(bytes) {
  const b = Buffer.from(bytes);
  if (b.toString('latin1', 1, 4) !== 'PNG') throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, depth = 0, type = 0;
  const rgb = [], idat = [];
  while (at < b.length) {
    const n = b.readUInt32BE(at), kind = b.toString('latin1', at + 4, at + 8), data = b.subarray(at + 8, at + 8 + n);
    if (kind === 'IHDR') [width, height, depth, type] = [data.readUInt32BE(0), data.readUInt32BE(4), data[8], data[9]];
    else if (kind === 'PLTE') for (let i = 0; i < n; i += 3) rgb.push(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
    else if (kind === 'IDAT') idat.push(data);
    at += 12 + n;
  }
  if (type !== 3) throw new Error(`colour type ${type}, not a palette`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const row = Math.ceil(width * depth / 8), pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    const line = raw.subarray(y * (row + 1), (y + 1) * (row + 1));
    if (line[0] !== 0) throw new Error(`row ${y}: filter ${line[0]}`);
    for (let x = 0; x < width; x++) {
      const bit = x * depth, byte = line[1 + (bit >> 3)];
      pixels[y * width + x] = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
    }
  }
  return { width, height, pixels, rgb };
}
