// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A PNG picture made into an icon's images, in JavaScript alone, so that Node, the page
// and every browser give the same bytes.
import { decode } from 'fast-png';
import { unzlibSync, zlibSync } from 'fflate';
import { BrandingError } from './branding-error.js';

// The sizes of the images of an icon made from one picture. The largest stays PNG.
export const ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256];

// fflate's level for the 256-pixel image's PNG: fast-png 8.0.0's, which wrote it before.
export const DEFLATE_LEVEL = 3;

// The longest side of a picture we take: its pixels then fill at most 64 MiB as RGBA.
const MAX_PICTURE_SIDE = 4096;

const GREYSCALE = 0;
const PALETTE = 3;
const broken = () => new BrandingError('pictureBroken');

// The picture's images at each of ICON_SIZES: { size, rgba } below 256, { size, png } at 256.
export function imagesOfPicture(bytes) {
  const images = scaledToSquares(picturePixels(bytes), ICON_SIZES);
  return ICON_SIZES.map((size, i) => {
    if (size < 256) return { size, rgba: images[i] };
    return { size, png: pngOfImage(size, images[i]) };
  });
}

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// A PNG file of a square RGBA image, as fast-png 8.0.0 writes it: its rows unfiltered
// and deflated by fflate at level 3, in one IDAT chunk; the same bytes, without the
// byte-at-a-time writing that took longer than the deflate.
function pngOfImage(size, rgba) {
  const rowBytes = size * 4;
  const rows = new Uint8Array(size * (rowBytes + 1));
  for (let y = 0; y < size; ++y) rows.set(rgba.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
  const header = new Uint8Array(13);
  const headerView = new DataView(header.buffer);
  headerView.setUint32(0, size);
  headerView.setUint32(4, size);
  header.set([8, 6], 8); // 8 bits a sample, RGBA
  return concatenated([Uint8Array.from(PNG_SIGNATURE), chunk(IHDR, header),
    chunk(IDAT, zlibSync(rows, { level: DEFLATE_LEVEL })), chunk(IEND, new Uint8Array(0))]);
}

// A chunk of TYPE holding DATA, with its length and checksum.
function chunk(type, data) {
  const bytes = new Uint8Array(data.length + 12);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, data.length);
  view.setUint32(4, type);
  bytes.set(data, 8);
  view.setUint32(data.length + 8, crc32(bytes.subarray(4, data.length + 8)));
  return bytes;
}

// The picture of a PNG file as { width, height, rgba }: 8-bit RGBA rows, straight alpha,
// top row first, whatever the file's colour type, bit depth and interlacing.
export function readPicture(bytes) {
  const { width, height, pixels, channels, rowStart, rowStride } = picturePixels(bytes);
  const rowBytes = width * channels;
  let data = pixels;
  if (rowStart !== 0 || rowStride !== rowBytes) {
    data = new Uint8Array(rowBytes * height);
    for (let y = 0; y < height; ++y) data.set(pixels.subarray(rowStart + y * rowStride, rowStart + y * rowStride + rowBytes), y * rowBytes);
  }
  return { width, height, rgba: channels === 4 ? data : rgbaOf({ width, height, depth: 8, channels, data }) };
}

// The picture of a PNG file as { width, height, pixels, channels, rowStart, rowStride }:
// its 8-bit RGB rows (`channels` 3) where it has no transparency, else RGBA rows as
// readPicture gives them: the scaling then needs no alpha of its own. Row y begins at
// rowStart + y · rowStride.
function picturePixels(bytes) {
  const header = readHeader(bytes);
  const { width, height } = header;
  if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
    throw new BrandingError('pictureTooLarge', { width, height, maxSide: MAX_PICTURE_SIDE });
  }
  let png;
  try {
    const rows = trueColourRows(bytes, header);
    if (rows) return rows;
    png = decodeSamples(bytes, header);
  } catch {
    throw broken();
  }
  const opaque = png.depth === 8 && png.channels === 3 && !png.transparency;
  const pixels = opaque ? png.data : rgbaOf(png, header.colourType);
  const channels = opaque ? 3 : 4;
  return { width, height, pixels, channels, rowStart: 0, rowStride: width * channels };
}

const RGB = 2;
const RGBA = 6;

// The rows of the most common PNG, 8-bit RGB with no tRNS chunk or 8-bit RGBA, not
// interlaced, as picturePixels returns them, read here rather than by fast-png, in
// place: the image data inflated in one call into a buffer of its known size, and each
// row's filter undone where it lies, after its filter byte. Any other picture gives
// undefined, for fast-png to read. Every chunk's checksum is checked (chunksOf); the
// other chunks are not read.
function trueColourRows(bytes, { width, height, depth, colourType }) {
  const plain = bytes[26] === 0 && bytes[27] === 0 && bytes[28] === 0; // deflate, filters, no interlacing
  if (depth !== 8 || (colourType !== RGB && colourType !== RGBA) || !plain) return undefined;
  const chunks = chunksOf(bytes);
  if (colourType === RGB && chunks.tRNS) return undefined;
  const channels = colourType === RGB ? 3 : 4;
  const rowStride = width * channels + 1;
  // A row of zeros first: the row above the first, which the filters take as zeros.
  const data = new Uint8Array(rowStride * (height + 1));
  const image = unzlibSync(concatenated(chunks.IDAT ?? []), { out: data.subarray(rowStride) });
  if (image.length !== rowStride * height) throw broken();
  unfilterRows(data, rowStride, height, channels);
  return { width, height, pixels: data, channels, rowStart: rowStride + 1, rowStride };
}

// The filters of ROWS rows undone in place, row y's filter byte at (y + 1) · stride,
// below a row of zeros; `step` bytes a pixel. Each byte was stored less a guess made
// from the bytes to its left, above, and above left (none left of a row's first pixel).
// A function for each filter, each of one loop, so that each is compiled early for the
// one kind of work it sees.
function unfilterRows(data, stride, rows, step) {
  for (let y = 1; y <= rows; ++y) {
    const start = y * stride + 1;
    const filter = data[start - 1];
    if (filter > 4) throw broken();
    if (filter > 0) UNFILTER[filter](data, start, start + stride - 1, stride, step);
  }
}

const UNFILTER = [
  undefined,
  function unfilterSub(data, start, end, stride, step) {
    for (let i = start + step; i < end; ++i) data[i] += data[i - step];
  },
  function unfilterUp(data, start, end, stride) {
    for (let i = start; i < end; ++i) data[i] += data[i - stride];
  },
  function unfilterAverage(data, start, end, stride, step) {
    for (let i = start; i < start + step; ++i) data[i] += data[i - stride] >> 1;
    for (let i = start + step; i < end; ++i) data[i] += (data[i - step] + data[i - stride]) >> 1;
  },
  // Paeth's guess, of the three the nearest to left + up - upLeft, the first on a tie;
  // at a row's first pixel, up.
  function unfilterPaeth(data, start, end, stride, step) {
    for (let i = start; i < start + step; ++i) data[i] += data[i - stride];
    for (let i = start + step; i < end; ++i) {
      const left = data[i - step];
      const up = data[i - stride];
      const upLeft = data[i - stride - step];
      let toLeft = up - upLeft;
      let toUp = left - upLeft;
      let toUpLeft = toLeft + toUp;
      if (toLeft < 0) toLeft = -toLeft;
      if (toUp < 0) toUp = -toUp;
      if (toUpLeft < 0) toUpLeft = -toUpLeft;
      data[i] += toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
    }
  },
];

// The picture's samples as fast-png returns them (see rgbaOf), but one a byte below 8
// bits. Every chunk's checksum is checked, by fast-png, by chunksOf or, for the IDAT
// chunks joined into one, by withImageDataJoined, so that a damaged file is refused
// rather than drawn wrong.
function decodeSamples(bytes, header) {
  if (header.interlaced && header.depth < 8) return decodeInterlacedPacked(bytes, header);
  const png = decode(withImageDataJoined(bytes), { checkCrc: true });
  return png.depth < 8 ? { ...png, data: unpacked(png.data, png.width, png.height, png.depth) } : png;
}

const IHDR = 0x49484452;
const IDAT = 0x49444154;
const IEND = 0x49454e44;

// The file with its image data, which most files split into many IDAT chunks, in one:
// fast-png inflates the data a chunk at a time, and its inflater, while its code is
// still cold, takes about twice as long over many chunks as over one. The data and
// every other chunk stay as they are, and each IDAT chunk's checksum is checked before
// it is dropped. A file whose IDAT chunks do not follow each other, or whose chunks do
// not fit in it, goes to fast-png as it is, to be refused or read as before.
function withImageDataJoined(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const parts = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const end = at + 12 + data.getUint32(at);
    if (end > bytes.length) return bytes;
    const type = data.getUint32(at + 4);
    if (type === IDAT) {
      if (parts.length > 0 && parts[parts.length - 1].end !== at) return bytes;
      if (crc32(bytes.subarray(at + 4, end - 4)) !== data.getUint32(end - 4)) return bytes;
      parts.push({ at, end });
    }
    if (type === IEND) break;
    at = end;
  }
  if (parts.length < 2) return bytes;
  const first = parts[0].at;
  const last = parts[parts.length - 1].end;
  const length = parts.reduce((sum, { at, end }) => sum + end - at - 12, 0);
  const head = new Uint8Array(8);
  const headView = new DataView(head.buffer);
  headView.setUint32(0, length);
  headView.setUint32(4, IDAT);
  const joined = concatenated([bytes.subarray(0, first), head,
    ...parts.map(({ at, end }) => bytes.subarray(at + 8, end - 4)), new Uint8Array(4), bytes.subarray(last)]);
  const checksum = first + 8 + length;
  new DataView(joined.buffer).setUint32(checksum, crc32(joined.subarray(first + 4, checksum)));
  return joined;
}

// The image header (IHDR), read before anything else so that a hostile size is refused
// before a byte is allocated for it.
function readHeader(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const isHeader = bytes.length >= 33 && data.getUint32(8) === 13 && data.getUint32(12) === IHDR;
  if (!isHeader) throw broken();
  const header = {
    width: data.getUint32(16),
    height: data.getUint32(20),
    depth: bytes[24],
    colourType: bytes[25],
    interlaced: bytes[28] === 1,
  };
  if (header.width === 0 || header.height === 0) throw broken();
  return header;
}

// 8-bit RGBA from samples as fast-png gives them: `channels` a pixel, of `depth` bits
// (16-bit ones in a Uint16Array), or a palette index a pixel, the palette's entries
// [r, g, b], or [r, g, b, a] given a tRNS chunk. In a greyscale or RGB picture, a tRNS
// chunk gives the samples of the one colour that is transparent.
function rgbaOf({ width, height, depth, channels, data: samples, palette, transparency }, colourType) {
  if (depth === 8 && channels === 4) return samples;
  const count = width * height;
  const rgba = new Uint8Array(count * 4);
  if (colourType === PALETTE) {
    const entries = (palette ?? []).flatMap(([red, green, blue, alpha = 255]) => [red, green, blue, alpha]);
    const colours = new Uint8Array(entries);
    for (let pixel = 0, to = 0; pixel < count; ++pixel, to += 4) {
      const from = samples[pixel] * 4;
      if (from >= colours.length) throw broken();
      rgba[to] = colours[from];
      rgba[to + 1] = colours[from + 1];
      rgba[to + 2] = colours[from + 2];
      rgba[to + 3] = colours[from + 3];
    }
    return rgba;
  }
  const max = (1 << depth) - 1;
  const level = Uint8Array.from({ length: max + 1 }, (_, sample) => Math.round((sample * 255) / max));
  const isColour = channels >= 3;
  const hasAlpha = channels === 2 || channels === 4;
  const [keyRed, keyGreen = keyRed, keyBlue = keyRed] = transparency ?? [];
  for (let pixel = 0, at = 0, to = 0; pixel < count; ++pixel, at += channels, to += 4) {
    const red = samples[at];
    const green = isColour ? samples[at + 1] : red;
    const blue = isColour ? samples[at + 2] : red;
    rgba[to] = level[red];
    rgba[to + 1] = level[green];
    rgba[to + 2] = level[blue];
    if (hasAlpha) rgba[to + 3] = level[samples[at + channels - 1]];
    else rgba[to + 3] = red === keyRed && green === keyGreen && blue === keyBlue ? 0 : 255;
  }
  return rgba;
}

// One sample a pixel from rows of samples packed into bytes, the first in the high bits.
function unpacked(data, width, height, depth) {
  const rowBytes = (width * depth + 7) >> 3;
  const samples = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      samples[y * width + x] = (data[y * rowBytes + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
    }
  }
  return samples;
}

// Adam7's passes: the first column and row of each, and its steps across and down.
const ADAM7 = [[0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2], [0, 1, 1, 2]];

// An interlaced picture of 1, 2 or 4 bits a pixel, as decodeSamples returns it: fast-png
// 8.0.0 misreads these, taking each pass's rows to hold a byte a pixel. Each of Adam7's
// passes is a small picture of its own, its rows filtered byte by byte, whose pixels
// fall on a grid of the whole.
function decodeInterlacedPacked(bytes, { width, height, depth, colourType }) {
  if (![1, 2, 4].includes(depth) || (colourType !== GREYSCALE && colourType !== PALETTE)) throw broken();
  const chunks = chunksOf(bytes);
  const stream = unzlibSync(concatenated(chunks.IDAT ?? []));
  const samples = new Uint8Array(width * height);
  let at = 0;
  for (const [left, top, across, down] of ADAM7) {
    const passWidth = Math.floor((width - left + across - 1) / across);
    const passHeight = Math.floor((height - top + down - 1) / down);
    if (passWidth === 0) continue;
    const rowBytes = (passWidth * depth + 7) >> 3;
    let previous = new Uint8Array(rowBytes);
    for (let row = 0; row < passHeight; ++row) {
      if (at + 1 + rowBytes > stream.length) throw broken();
      const line = unfiltered(stream[at], stream.slice(at + 1, at + 1 + rowBytes), previous);
      const pixels = unpacked(line, passWidth, 1, depth);
      pixels.forEach((sample, i) => { samples[(top + row * down) * width + left + i * across] = sample; });
      previous = line;
      at += 1 + rowBytes;
    }
  }
  const [plte] = chunks.PLTE ?? [];
  const [trns] = chunks.tRNS ?? [];
  const palette = plte && Array.from({ length: plte.length / 3 },
    (_, i) => [plte[i * 3], plte[i * 3 + 1], plte[i * 3 + 2], trns?.[i] ?? 255]);
  const transparency = colourType === GREYSCALE && trns?.length === 2 ? [(trns[0] << 8) | trns[1]] : undefined;
  return { width, height, depth, channels: 1, data: samples, palette, transparency };
}

// A row with its filter undone, for one byte a pixel: each byte was stored less a guess
// made from the bytes to its left, above, and above left, by the row's filter.
function unfiltered(filter, line, previous) {
  const guess = FILTER_GUESSES[filter];
  if (!guess) throw broken();
  for (let i = 0; i < line.length; ++i) {
    line[i] += guess(i > 0 ? line[i - 1] : 0, previous[i], i > 0 ? previous[i - 1] : 0);
  }
  return line;
}

const FILTER_GUESSES = [() => 0, (left) => left, (left, up) => up, (left, up) => (left + up) >> 1, paeth];

// Of the three, the nearest to left + up - upLeft, the first on a tie.
function paeth(left, up, upLeft) {
  const guess = left + up - upLeft;
  const distance = (n) => (guess > n ? guess - n : n - guess);
  if (distance(left) <= distance(up) && distance(left) <= distance(upLeft)) return left;
  return distance(up) <= distance(upLeft) ? up : upLeft;
}

// The data of each chunk, by the chunk's type, in the file's order, up to IEND; throws
// for a chunk that does not fit in the file or whose checksum is wrong.
export function chunksOf(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const chunks = {};
  for (let at = 8; !chunks.IEND; at += 12 + data.getUint32(at)) {
    if (at + 12 > bytes.length || at + 12 + data.getUint32(at) > bytes.length) throw broken();
    const end = at + 8 + data.getUint32(at);
    // The checksum covers the chunk's type and data.
    if (crc32(bytes.subarray(at + 4, end)) !== data.getUint32(end)) throw broken();
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    (chunks[type] ??= []).push(bytes.subarray(at + 8, end));
  }
  return chunks;
}

// PNG's CRC-32: the reflected polynomial 0xedb88320, starting from and ending with all
// bits flipped.
const CRC_TABLE = Uint32Array.from({ length: 256 }, (_, byte) => {
  let crc = byte;
  for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  return crc;
});
function crc32(bytes) {
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; ++i) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

export function concatenated(parts) {
  const whole = new Uint8Array(parts.reduce((length, part) => length + part.length, 0));
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

// The picture centred on transparency in a square of its longer side S, scaled to each
// of SIZES (N × N) by an exact area average, as RGBA rows with straight alpha.
//
// Target pixel i of N covers [i·S/N, (i+1)·S/N) of the square along each axis. Counted
// in Nths of a source pixel, that is [i·S, (i+1)·S), and source pixel j covers
// [j·N, (j+1)·N): the weight of j in i, their overlap, is a whole number, and the
// weights of each i add up to S. Colours are summed premultiplied by alpha, so that a
// transparent pixel's colour counts for nothing and edges get no dark fringe:
//   A = Σ wx·wy·a      C = Σ wx·wy·a·c      (whole numbers, below 255²·S² < 2^40)
//   alpha = round(A / S²)      c = round(C / A)
// Every sum is exact, so the one rounding is the same in every JavaScript engine. The
// square's margin is transparent and adds nothing: its pixels are left out of the sums.
// A picture smaller than a size is scaled up by the same formula, a box filter: a
// target pixel within one source pixel takes its colour, one across two mixes them by
// their overlap.
//
// A picture with no alpha (`channels` 3) has a = 255 everywhere: its colours are summed
// as they are, and A is 255 times the area of the picture under the target pixel, so
// that C / A is the same quotient, rounded alike, with a channel less to sum.
//
// The sums are read from a table of sums from the picture's top left corner, at the
// target pixels' corners, which fall within pixels: along one axis, the sum of a line
// up to a point u = qN + r, counted in Nths of a pixel, is (N - r)·L[q] + r·L[q + 1],
// where L[q] is the sum of the line's pixels before q. The picture is read once, a row
// at a time, for every size together, keeping two rows of the table: the sums over
// every row so far, and those without the last. When the last row holds a size's edge
// between two target rows, the sums up to that edge are taken at the column edges, less
// those at the edge before: the sums of the target row between. Every value is a whole
// number below 2^53, which doubles hold exactly, and the sums are those of the formula
// above, added in another order.
function scaledToSquares({ width, height, pixels, channels, rowStart, rowStride }, sizes) {
  const side = Math.max(width, height);
  const stride = width + 1;
  const scales = sizes.map((size) => ({
    size,
    rows: edges(side, size, Math.floor((side - height) / 2), height),
    columns: edges(side, size, Math.floor((side - width) / 2), width),
    nextEdge: 0,
    // At each column edge, the sums up to the last row edge reached, over the columns
    // before the edge's pixel and through it.
    atEdges: new Float64Array((size + 1) * 2 * channels),
    row: new Float64Array(size * channels),
    image: new Uint8Array(size * size * 4),
  }));
  // A channel after another, above[c·(width + 1) + j] is channel c summed over the
  // pixels before j of every row so far, and before[...] the same without the last row.
  let above = new Float64Array(stride * channels);
  let before = new Float64Array(stride * channels);
  for (let y = 0; y < height; ++y) {
    [before, above] = [above, before];
    const from = rowStart + y * rowStride;
    if (channels === 4) addPremultipliedRow(pixels, from, width, before, above);
    else addRow(pixels, from, width, before, above);
    for (const scale of scales) {
      for (; scale.nextEdge <= scale.size && scale.rows.pixel[scale.nextEdge] === y; ++scale.nextEdge) {
        reachRowEdge(scale, before, above, stride, channels, side * side);
      }
    }
  }
  return scales.map(({ image }) => image);
}

// The RGBA row at `from`, premultiplied, added to the sums before it: `above` is
// `before` and the row's running totals.
function addPremultipliedRow(rgba, from, width, before, above) {
  const stride = width + 1;
  let red = 0;
  let green = 0;
  let blue = 0;
  let alpha = 0;
  for (let j = 1, at = from; j <= width; ++j, at += 4) {
    const a = rgba[at + 3];
    red += a * rgba[at];
    green += a * rgba[at + 1];
    blue += a * rgba[at + 2];
    alpha += a;
    above[j] = before[j] + red;
    above[stride + j] = before[stride + j] + green;
    above[2 * stride + j] = before[2 * stride + j] + blue;
    above[3 * stride + j] = before[3 * stride + j] + alpha;
  }
}

// The same for an RGB row.
function addRow(rgb, from, width, before, above) {
  const stride = width + 1;
  let red = 0;
  let green = 0;
  let blue = 0;
  for (let j = 1, at = from; j <= width; ++j, at += 3) {
    red += rgb[at];
    green += rgb[at + 1];
    blue += rgb[at + 2];
    above[j] = before[j] + red;
    above[stride + j] = before[stride + j] + green;
    above[2 * stride + j] = before[2 * stride + j] + blue;
  }
}

// A size's next row edge, which lies in the row just added: the sums up to it, by the
// formula along one axis, taken at the column edges, and less those at the edge
// before, the target row between, which is made into pixels.
function reachRowEdge(scale, before, above, stride, channels, area) {
  const { size, rows, columns, nextEdge, atEdges, row } = scale;
  const { pixel, part } = columns;
  const down = rows.part[nextEdge];
  const up = size - down;
  for (let channel = 0, k = 0; channel < channels; ++channel) {
    let left = 0;
    for (let x = 0; x <= size; ++x, k += 2) {
      const at = channel * stride + pixel[x];
      // Up to the row edge, over the columns before the edge's pixel and through it.
      const beforePixel = up * before[at] + down * above[at];
      const throughPixel = up * before[at + 1] + down * above[at + 1];
      // The target row's sum up to this column edge, by the same formula.
      const edge = (size - part[x]) * (beforePixel - atEdges[k]) + part[x] * (throughPixel - atEdges[k + 1]);
      atEdges[k] = beforePixel;
      atEdges[k + 1] = throughPixel;
      if (x > 0) row[channel * size + x - 1] = edge - left;
      left = edge;
    }
  }
  if (nextEdge === 0) return;
  const target = nextEdge - 1;
  if (channels === 4) straightened(row, size, area, scale.image, target);
  else straightenedOpaque(row, size, area, scale.image, target, columns.areas, rows.areas[target]);
}

// A target row's premultiplied sums, a channel after another, made into row `target` of
// an RGBA image with straight alpha.
function straightened(sums, size, area, image, target) {
  for (let x = 0, at = target * size * 4; x < size; ++x, at += 4) {
    const alpha = sums[3 * size + x];
    const opacity = Math.round(alpha / area);
    if (opacity === 0) continue; // left transparent black
    image[at] = Math.round(sums[x] / alpha);
    image[at + 1] = Math.round(sums[size + x] / alpha);
    image[at + 2] = Math.round(sums[2 * size + x] / alpha);
    image[at + 3] = opacity;
  }
}

// The same for a picture with no alpha, from its colours' sums and the area of the
// picture under each target pixel: its column's times its row's.
function straightenedOpaque(sums, size, area, image, target, columnAreas, rowArea) {
  for (let x = 0, at = target * size * 4; x < size; ++x, at += 4) {
    const covered = columnAreas[x] * rowArea;
    const opacity = Math.round((255 * covered) / area);
    if (opacity === 0) continue; // left transparent black
    image[at] = Math.round(sums[x] / covered);
    image[at + 1] = Math.round(sums[size + x] / covered);
    image[at + 2] = Math.round(sums[2 * size + x] / covered);
    image[at + 3] = opacity;
  }
}

// The edges of an axis's N target pixels, edge b at b·S in Nths of a picture pixel,
// within the picture (`length` pixels, at `offset` in the square's side): the pixel[b]
// that the edge falls in, and the part of it before the edge, in Nths (the picture's
// end is its last pixel, whole); and areas[i], how much of target pixel i the picture
// covers, in Nths.
function edges(side, size, offset, length) {
  const pixel = new Int32Array(size + 1);
  const part = new Int32Array(size + 1);
  const areas = new Int32Array(size);
  for (let b = 0; b <= size; ++b) {
    const at = Math.min(Math.max(b * side, offset * size), (offset + length) * size) - offset * size;
    pixel[b] = Math.min(Math.floor(at / size), length - 1);
    part[b] = at - pixel[b] * size;
    if (b > 0) areas[b - 1] = at - (pixel[b - 1] * size + part[b - 1]);
  }
  return { pixel, part, areas };
}
