// Reads the headless front end's snapshots: 8-bit indexed PNGs (one IDAT
// stream, the five row filters) into RGBA pixels through their palette.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, rgba: Uint8Array }; throws on anything but 8-bit indexed.
export function readIndexedPng(bytes) {
  let at = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error('not an 8-bit indexed PNG');
    } else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const rows = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)], src = y * (width + 1) + 1, out = y * width;
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? rows[out + x - 1] : 0, up = y > 0 ? rows[out - width + x] : 0;
      const upLeft = x > 0 && y > 0 ? rows[out - width + x - 1] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      rows[out + x] = (raw[src + x] + predictor) & 0xFF;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < rows.length; ++i) {
    rgba.set([palette[3 * rows[i]], palette[3 * rows[i] + 1], palette[3 * rows[i] + 2], 255], 4 * i);
  }
  return { width, height, rgba };
}
