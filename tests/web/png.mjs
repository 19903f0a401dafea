// A PNG reader for the screenshots Chromium takes (8-bit RGB or RGBA, not
// interlaced): enough to measure what the canvas shows.
import zlib from 'node:zlib';

export function decodePng(buf) {
  let at = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      colorType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    at += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!bpp) throw new Error('only RGB or RGBA PNGs');
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), p = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[p++], line = Buffer.from(raw.subarray(p, p + stride));
    p += stride;
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      out[o] = line[x * bpp]; out[o + 1] = line[x * bpp + 1]; out[o + 2] = line[x * bpp + 2];
      out[o + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return {width, height, rgba: out};
}

// How much a picture shows: its distinct colours (quantised) and the spread
// of its brightness. A blank or single-colour canvas has neither.
export function pictureStats({width, height, rgba}) {
  const colours = new Set();
  let sum = 0, sum2 = 0;
  const n = width * height;
  for (let i = 0; i < n; i++) {
    const r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
    colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    const l = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += l; sum2 += l * l;
  }
  const mean = sum / n;
  return {colours: colours.size, mean, stdev: Math.sqrt(Math.max(0, sum2 / n - mean * mean))};
}

// Mean absolute difference per channel (0..255) of two pictures of one size.
export function meanDifference(a, b, x0 = 0, y0 = 0, x1 = 1, y1 = 1) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let d = 0, n = 0;
  for (let y = Math.floor(y0 * a.height); y < Math.floor(y1 * a.height); y++)
    for (let x = Math.floor(x0 * a.width); x < Math.floor(x1 * a.width); x++) {
      const i = (y * a.width + x) * 4;
      d += Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
      n++;
    }
  return n ? d / (n * 3) : 0;
}

// Share of the pixels brighter than near-black inside a rectangle given in
// fractions of the picture (0..1).
export function litFraction({width, height, rgba}, x0 = 0, y0 = 0, x1 = 1, y1 = 1) {
  let lit = 0, all = 0;
  for (let y = Math.floor(y0 * height); y < Math.floor(y1 * height); y++)
    for (let x = Math.floor(x0 * width); x < Math.floor(x1 * width); x++) {
      const o = (y * width + x) * 4;
      all++;
      if (rgba[o] + rgba[o + 1] + rgba[o + 2] > 60) lit++;
    }
  return all ? lit / all : 0;
}
