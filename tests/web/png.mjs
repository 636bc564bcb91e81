// Reads the PNGs the tests compare: the headless front end's snapshots
// (8-bit indexed) and the page's pictures (8-bit RGB), one IDAT stream and
// the five row filters, into RGBA pixels.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const INDEXED = 3, RGB = 2;
const BYTES_PER_PIXEL = { [INDEXED]: 1, [RGB]: 3 };

// { width, height, rgba: Uint8Array }; throws on anything but 8-bit indexed or RGB.
export function readPng(bytes) {
  let at = 8, width = 0, height = 0, type = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), chunk = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9];
      if (body[8] !== 8 || !BYTES_PER_PIXEL[type] || body[12] !== 0) throw new Error('not an 8-bit indexed or RGB PNG');
    } else if (chunk === 'PLTE') palette = body;
    else if (chunk === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const bpp = BYTES_PER_PIXEL[type], stride = width * bpp;
  const raw = inflateSync(Buffer.concat(data));
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = y * (stride + 1) + 1, out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= bpp ? rows[out + x - bpp] : 0, up = y > 0 ? rows[out - stride + x] : 0;
      const upLeft = x >= bpp && y > 0 ? rows[out - stride + x - bpp] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      rows[out + x] = (raw[src + x] + predictor) & 0xFF;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const colour = type === INDEXED ? palette.subarray(3 * rows[i], 3 * rows[i] + 3) : rows.subarray(3 * i, 3 * i + 3);
    rgba.set([colour[0], colour[1], colour[2], 255], 4 * i);
  }
  return { width, height, rgba };
}
