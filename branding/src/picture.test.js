// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A PNG picture made into an icon's images, in Node: the reading of every kind of PNG
// against ImageMagick's reading of the same file, the small images against ImageMagick's
// box filter (PSNR), and what is refused. ImageMagick is /usr/bin/convert, which
// scripts/setup installs. The two pictures in tests/fixtures are drawn by
// tests/page/make_picture_fixtures.sh; the other PNGs are written here.
//   node --test branding/src/picture.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { decode, encode } from 'fast-png';
import { BrandingError } from './branding-error.js';
import { ICON_SIZES, imagesOfPicture, readPicture } from './picture.js';

const CONVERT = '/usr/bin/convert';
const BROKEN = 'This PNG picture is broken: it cannot be read.';
const fixture = (name) => new Uint8Array(readFileSync(new URL(`../../tests/fixtures/${name}`, import.meta.url)));
const detailedPicture = fixture('detailed-picture.png');
const logo = fixture('logo-on-transparency.png');

// ImageMagick's RGBA of a PNG after its options, at 16 bits, each sample rounded to the
// nearest of 8 bits (its own 8-bit output cuts them down instead, 0xfe80 to 253, not 254).
function magickRgba(png, ...options) {
  const output = ['-depth', '16', '-endian', 'MSB', 'rgba:-'];
  const samples = execFileSync(CONVERT, ['png:-', ...options, ...output], { input: png, maxBuffer: 1 << 26 });
  return Uint8Array.from({ length: samples.length / 2 }, (_, i) => Math.round(samples.readUint16BE(i * 2) / 257));
}

// A PNG file, written here so that every colour type, bit depth, filter and interlacing
// can be had: `pixels` holds each pixel's samples (one, a palette index, where there is a
// palette), top row first. The rows' filters take turns: None, Sub, Up, Average, Paeth.
// The image data lies in `dataChunks` IDAT chunks, the last of them empty where there
// are more than one, as some encoders write them.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
const ADAM7 = [[0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2], [0, 1, 1, 2]];
function pngFile({ width, height, colourType, depth, interlaced = false, pixels, palette, trns,
  filter = (row) => row % 5, dataChunks = 1 }) {
  const step = (from, to, by) => Array.from({ length: Math.max(0, Math.ceil((to - from) / by)) }, (_, i) => from + i * by);
  const pixelBytes = Math.max(1, (CHANNELS[colourType] * depth) / 8);
  const data = [];
  for (const [left, top, across, down] of interlaced ? ADAM7 : [[0, 0, 1, 1]]) {
    const columns = step(left, width, across);
    if (columns.length === 0) continue;
    let previous = [];
    step(top, height, down).forEach((y, row) => {
      const line = packed(columns.flatMap((x) => pixels[y * width + x]), depth);
      const type = filter(row);
      data.push(type, ...line.map((byte, i) => {
        const left = i >= pixelBytes ? line[i - pixelBytes] : 0;
        const up = previous[i] ?? 0;
        const upLeft = i >= pixelBytes ? previous[i - pixelBytes] ?? 0 : 0;
        return (byte - [0, left, up, (left + up) >> 1, paethGuess(left, up, upLeft)][type]) & 255;
      }));
      previous = line;
    });
  }
  const header = [...bytes32(width), ...bytes32(height), depth, colourType, 0, 0, interlaced ? 1 : 0];
  return Uint8Array.from([
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, ...chunk('IHDR', header),
    ...(palette ? chunk('PLTE', palette.flat()) : []), ...(trns ? chunk('tRNS', trns) : []),
    ...imageData(deflateSync(Uint8Array.from(data)), dataChunks), ...chunk('IEND', []),
  ]);
}

// Compressed image data in COUNT IDAT chunks, the last empty where COUNT is over one.
function imageData(compressed, count) {
  const size = Math.ceil(compressed.length / Math.max(1, count - 1));
  return Array.from({ length: count }, (_, i) =>
    chunk('IDAT', count === 1 ? compressed : compressed.subarray(i * size, (i + 1) * size))).flat();
}

function packed(samples, depth) {
  if (depth === 16) return samples.flatMap((sample) => [sample >> 8, sample & 255]);
  const bytes = new Array(Math.ceil((samples.length * depth) / 8)).fill(0);
  samples.forEach((sample, i) => { bytes[(i * depth) >> 3] |= sample << (8 - depth - ((i * depth) & 7)); });
  return bytes;
}

function paethGuess(left, up, upLeft) {
  const guess = left + up - upLeft;
  const [toLeft, toUp, toUpLeft] = [left, up, upLeft].map((n) => Math.abs(guess - n));
  return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

const bytes32 = (n) => [n >>> 24, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  for (let k = 0; k < 8; ++k) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
  return n >>> 0;
});
const crc32 = (bytes) => ~bytes.reduce((crc, byte) => CRC_TABLE[(crc ^ byte) & 255] ^ (crc >>> 8), ~0) >>> 0;
function chunk(type, data) {
  const typed = [...type].map((c) => c.charCodeAt(0)).concat([...data]);
  return [...bytes32(data.length), ...typed, ...bytes32(crc32(typed))];
}

// Samples that look random and are the same on every run.
function randomSamples(start) {
  let state = start;
  return (below) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % below;
  };
}

// A picture of a colour type and bit depth, 13 × 11 unless told (every Adam7 pass holds
// pixels), random samples over the whole range, and, where asked, a tRNS chunk: some
// palette entries' alpha (fewer than the entries, so that the rest stay opaque), or the
// colour of pixel 0, which every third pixel shares.
function picture(colourType, depth, { interlaced = false, transparent = false, width = 13, height = 11 } = {}) {
  const random = randomSamples(colourType * 100 + depth * 2 + (interlaced ? 1 : 0));
  const levels = 2 ** depth;
  const entries = colourType === 3 ? Math.min(levels, 40) : 0;
  const palette = colourType === 3
    ? Array.from({ length: entries }, () => [random(256), random(256), random(256)]) : undefined;
  const pixels = Array.from({ length: width * height }, () =>
    Array.from({ length: CHANNELS[colourType] }, () => random(colourType === 3 ? entries : levels)));
  let trns;
  if (transparent && colourType === 3) trns = Array.from({ length: Math.ceil(entries / 2) }, () => random(256));
  if (transparent && colourType !== 3) {
    pixels.forEach((_, i) => { if (i % 3 === 0) pixels[i] = pixels[0]; });
    trns = pixels[0].flatMap((sample) => [sample >> 8, sample & 255]);
  }
  return { width, height, colourType, depth, interlaced, pixels, palette, trns };
}

const FORMATS = [
  { name: 'greyscale', colourType: 0, depths: [1, 2, 4, 8, 16], tRNS: true },
  { name: 'RGB', colourType: 2, depths: [8, 16], tRNS: true },
  { name: 'palette', colourType: 3, depths: [1, 2, 4, 8], tRNS: true },
  { name: 'greyscale and alpha', colourType: 4, depths: [8, 16], tRNS: false },
  { name: 'RGBA', colourType: 6, depths: [8, 16], tRNS: false },
];

test('every colour type, bit depth and interlacing reads as ImageMagick reads it', async (t) => {
  for (const { name, colourType, depths, tRNS } of FORMATS) {
    for (const depth of depths) {
      for (const interlaced of [false, true]) {
        for (const transparent of tRNS ? [false, true] : [false]) {
          const what = `${name}, ${depth}-bit${interlaced ? ', interlaced' : ''}${transparent ? ', with tRNS' : ''}`;
          await t.test(what, () => {
            const png = pngFile(picture(colourType, depth, { interlaced, transparent }));
            const { width, height, rgba } = readPicture(png);
            assert.deepEqual([width, height], [13, 11]);
            assert.deepEqual(rgba, magickRgba(png));
            if (transparent) assert.ok(rgba.some((value, i) => i % 4 === 3 && value < 255), 'something is transparent');
          });
        }
      }
    }
  }
});

// fast-png misreads these, so picture.js reads them itself.
test('an interlaced picture of 1, 2 or 4 bits a pixel reads as ImageMagick reads it', async (t) => {
  const cases = [
    ...[[1, 1], [3, 2], [5, 3], [2, 9]].map(([width, height]) =>
      ({ what: `${width} × ${height}: passes that hold no pixels`, width, height })),
    ...['None', 'Sub', 'Up', 'Average', 'Paeth'].map((name, type) =>
      ({ what: `64 × 64, every row filtered by ${name}`, width: 64, height: 64, filter: () => type })),
  ];
  for (const { what, width, height, filter } of cases) {
    for (const [colourType, depth] of [[0, 1], [0, 2], [3, 4]]) {
      await t.test(`${what}, colour type ${colourType}, ${depth}-bit`, () => {
        const png = pngFile({ ...picture(colourType, depth, { interlaced: true, width, height }), filter });
        assert.deepEqual(readPicture(png).rgba, magickRgba(png));
      });
    }
  }
});

// picture.js reads these itself, each row's filter undone where it lies, the first
// row's against a row of zeros above it.
test('an 8-bit RGB or RGBA picture, every row filtered alike, reads as ImageMagick reads it', async (t) => {
  for (const [colourType, name] of [[2, 'RGB'], [6, 'RGBA']]) {
    for (const [type, filter] of ['None', 'Sub', 'Up', 'Average', 'Paeth'].entries()) {
      await t.test(`${name}, every row filtered by ${filter}`, () => {
        const png = pngFile({ ...picture(colourType, 8, { width: 31, height: 7 }), filter: () => type });
        assert.deepEqual(readPicture(png).rgba, magickRgba(png));
      });
    }
  }
});

const headerOnly = (width, height) => Uint8Array.from([
  0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
  ...chunk('IHDR', [...bytes32(width), ...bytes32(height), 8, 6, 0, 0, 0]),
]);

function assertRefused(bytes, message) {
  assert.throws(() => imagesOfPicture(bytes), (error) => {
    assert.ok(error instanceof BrandingError, error.stack);
    assert.equal(error.message, message);
    return true;
  });
}

test('a picture over 4096 pixels on a side is refused from its header, before any decoding', () => {
  // The header alone cannot be decoded: the size's message shows that nothing tried.
  for (const [width, height] of [[5000, 10], [10, 4097], [4097, 4097], [2 ** 32 - 1, 1]]) {
    assertRefused(headerOnly(width, height),
      `This picture is ${width} × ${height} pixels: an icon's picture may be at most 4096 pixels on a side.`);
  }
  // At the limit, the size passes and the missing data is what is refused.
  assertRefused(headerOnly(4096, 4096), BROKEN);
});

test('a broken PNG is refused as broken, never with a library error', async (t) => {
  const valid = pngFile(picture(2, 8));
  const interlacedBits = picture(0, 1, { interlaced: true });
  const dataAt = (png) => png.findIndex((_, i) => String.fromCharCode(...png.subarray(i, i + 4)) === 'IDAT') + 4;
  const changed = (png, at) => Uint8Array.from(png, (byte, i) => (i === at ? byte ^ 1 : byte));
  // 13 × 5 pixels' data under a header that says 13 × 11.
  const tooFewRowsOf = (description) => {
    const png = pngFile({ ...description, height: 5 });
    png.set([0, 0, 0, 11], 20);
    png.set(bytes32(crc32([...png.subarray(12, 29)])), 29);
    return png;
  };
  const tooFewRows = tooFewRowsOf(interlacedBits);
  const twoPixels = { width: 2, height: 1, depth: 4, pixels: [[0], [5]] };
  const cutShort = (png, length) => png.subarray(0, dataAt(png) + length);
  const cases = [
    { what: 'nothing after the signature', bytes: valid.subarray(0, 8) },
    { what: 'noise after the signature', bytes: Uint8Array.from([...valid.subarray(0, 8), ...new Array(40).fill(7)]) },
    { what: 'a width of 0', bytes: headerOnly(0, 10) },
    { what: 'a height of 0', bytes: headerOnly(10, 0) },
    { what: 'cut short in its data', bytes: cutShort(valid, 20) },
    { what: 'a byte of its data changed', bytes: changed(valid, dataAt(valid) + 10) },
    { what: 'an unknown filter', bytes: pngFile({ ...picture(2, 8), filter: () => 7 }) },
    { what: 'a palette index past the palette',
      bytes: pngFile({ ...twoPixels, colourType: 3, palette: [[1, 2, 3], [4, 5, 6]] }) },
    { what: 'a palette picture without a palette', bytes: pngFile({ ...twoPixels, colourType: 3 }) },
    { what: '8-bit RGB, too few rows', bytes: tooFewRowsOf(picture(2, 8)) },
    { what: '8-bit RGBA, too few rows', bytes: tooFewRowsOf(picture(6, 8)) },
    { what: 'interlaced 1-bit, cut short', bytes: cutShort(pngFile(interlacedBits), 12) },
    { what: 'interlaced 1-bit, too few rows', bytes: tooFewRows },
    { what: 'interlaced 1-bit, an unknown filter', bytes: pngFile({ ...interlacedBits, filter: () => 7 }) },
    { what: 'interlaced 4-bit palette, an index past the palette',
      bytes: pngFile({ ...twoPixels, colourType: 3, palette: [[1, 2, 3]], interlaced: true }) },
  ];
  for (const { what, bytes } of cases) await t.test(what, () => assertRefused(bytes, BROKEN));
});

// The PNG with the checksum of its first chunk of TYPE changed, and its data as it was.
function withBadChecksum(png, type) {
  const data = new DataView(png.buffer, png.byteOffset, png.byteLength);
  for (let at = 8; at + 12 <= png.length; at += 12 + data.getUint32(at)) {
    if (String.fromCharCode(...png.subarray(at + 4, at + 8)) !== type) continue;
    const checksum = at + 8 + data.getUint32(at);
    return Uint8Array.from(png, (byte, i) => (i === checksum + 3 ? byte ^ 1 : byte));
  }
  throw new Error(`no ${type} chunk`);
}

test('a chunk whose checksum is wrong is refused as broken, interlaced or not, whatever reads it', async (t) => {
  const pictures = [
    ['interlaced 1-bit greyscale', picture(0, 1, { interlaced: true, transparent: true })],
    ['interlaced 4-bit palette', picture(3, 4, { interlaced: true, transparent: true })],
    ['interlaced 8-bit palette', picture(3, 8, { interlaced: true, transparent: true })],
    ['interlaced 8-bit RGB', picture(2, 8, { interlaced: true, transparent: true })],
    ['2-bit greyscale', picture(0, 2, { transparent: true })],
    ['8-bit RGBA', picture(6, 8)],
  ];
  for (const [name, description] of pictures) {
    const good = pngFile(description);
    const types = ['IHDR', ...(description.palette ? ['PLTE'] : []), ...(description.trns ? ['tRNS'] : []), 'IDAT', 'IEND'];
    for (const type of types) {
      await t.test(`${name}, in ${type}`, () => {
        assert.equal(readPicture(good).rgba.length, 13 * 11 * 4);
        assertRefused(withBadChecksum(good, type), BROKEN);
      });
    }
  }
});

// The PNG with the checksum of its INDEXth chunk of TYPE changed.
function withBadChecksumAt(png, type, index) {
  const data = new DataView(png.buffer, png.byteOffset, png.byteLength);
  for (let at = 8, seen = 0; at + 12 <= png.length; at += 12 + data.getUint32(at)) {
    if (String.fromCharCode(...png.subarray(at + 4, at + 8)) !== type || seen++ < index) continue;
    const checksum = at + 8 + data.getUint32(at);
    return Uint8Array.from(png, (byte, i) => (i === checksum + 3 ? byte ^ 1 : byte));
  }
  throw new Error(`no IDAT chunk ${index}`);
}

// The PNG with a tEXt chunk after its first IDAT chunk: its IDAT chunks apart.
function withTextAfterFirstData(png) {
  const data = new DataView(png.buffer, png.byteOffset, png.byteLength);
  let at = 8;
  while (String.fromCharCode(...png.subarray(at + 4, at + 8)) !== 'IDAT') at += 12 + data.getUint32(at);
  at += 12 + data.getUint32(at);
  return Uint8Array.from([...png.subarray(0, at), ...chunk('tEXt', [0x61, 0, 0x62]), ...png.subarray(at)]);
}

test('a picture whose data lies in many IDAT chunks reads as in one, and a wrong checksum in any of them is refused', async (t) => {
  const pictures = [
    ['8-bit RGB', picture(2, 8)],
    ['8-bit RGBA', picture(6, 8)],
    ['8-bit palette with tRNS', picture(3, 8, { transparent: true })],
    ['interlaced 16-bit RGB', picture(2, 16, { interlaced: true })],
    ['interlaced 2-bit greyscale', picture(0, 2, { interlaced: true })],
  ];
  for (const [name, description] of pictures) {
    await t.test(name, () => {
      const whole = pngFile(description);
      const split = pngFile({ ...description, dataChunks: 4 });
      assert.deepEqual(readPicture(split), readPicture(whole));
      assert.deepEqual(imagesOfPicture(split), imagesOfPicture(whole));
      assert.deepEqual(imagesOfPicture(withTextAfterFirstData(split)), imagesOfPicture(whole));
      for (let index = 0; index < 4; ++index) assertRefused(withBadChecksumAt(split, 'IDAT', index), BROKEN);
    });
  }
});

// PSNR in dB over premultiplied red, green and blue, and alpha: a transparent pixel's
// colour does not count.
function psnr(image, reference) {
  let squares = 0;
  for (let i = 0; i < image.length; i += 4) {
    for (let channel = 0; channel < 3; ++channel) {
      squares += ((image[i + channel] * image[i + 3] - reference[i + channel] * reference[i + 3]) / 255) ** 2;
    }
    squares += (image[i + 3] - reference[i + 3]) ** 2;
  }
  return 10 * Math.log10((255 * 255) / (squares / image.length));
}

test('the small images are as sharp as ImageMagick\'s box filter makes them', async (t) => {
  for (const [name, png] of [['detailed-picture.png', detailedPicture], ['logo-on-transparency.png', logo]]) {
    const { width, height } = readPicture(png);
    const side = Math.max(width, height);
    // ImageMagick centres at floor(side / 2) - floor(length / 2), one pixel further than
    // floor((side - length) / 2) where the side is even and the length odd; not here.
    for (const length of [width, height]) {
      assert.equal(Math.floor(side / 2) - Math.floor(length / 2), Math.floor((side - length) / 2));
    }
    const images = imagesOfPicture(png);
    assert.deepEqual(images.map(({ size }) => size), ICON_SIZES);
    const figures = [];
    for (const { size, rgba } of images.filter(({ size }) => size < 256)) {
      const reference = magickRgba(png, '-background', 'none', '-gravity', 'center', '-extent', `${side}x${side}`,
        '-filter', 'Box', '-resize', `${size}x${size}`);
      assert.equal(rgba.length, size * size * 4);
      assert.equal(reference.length, rgba.length);
      const figure = psnr(rgba, reference);
      figures.push(`${size}: ${Number.isFinite(figure) ? figure.toFixed(1) : 'identical'}`);
      assert.ok(figure >= 28, `${name} at ${size} pixels: ${figure.toFixed(1)} dB`);
    }
    t.diagnostic(`PSNR (dB) of ${name} (${width} × ${height}) by size: ${figures.join(', ')}`);
    const largest = decode(images.at(-1).png);
    assert.deepEqual([largest.width, largest.height, largest.depth, largest.channels], [256, 256, 8, 4]);
  }
});

test('a picture that is not square is centred on transparency', async (t) => {
  // 11 pixels of 40 lie at floor(29 / 2) = 14: of the 16 pixels' rows, 2.5 of the
  // square's each, row 5 holds one of the picture's (alpha 0.4 · 255) and row 10 none.
  // 7 of 24 lie at 8: row 5 of 16, 1.5 rows each, holds one (alpha 2/3 · 100 = 66.7).
  // (ImageMagick centres at floor(side / 2) - floor(length / 2): see the PSNR test.)
  const cases = [
    { width: 40, height: 11, alpha: 255, coverage: [0, 0, 0, 0, 0, 102, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0] },
    { width: 11, height: 40, alpha: 255, coverage: [0, 0, 0, 0, 0, 102, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0] },
    { width: 24, height: 7, alpha: 100, coverage: [0, 0, 0, 0, 0, 67, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0] },
  ];
  for (const { width, height, alpha: pictureAlpha, coverage } of cases) {
    await t.test(`${width} × ${height}, alpha ${pictureAlpha}`, () => {
      const pixels = new Array(width * height).fill([0, 0, 255, pictureAlpha]);
      const blue = pngFile({ width, height, colourType: 6, depth: 8, pixels });
      const sixteen = imagesOfPicture(blue)[0].rgba;
      for (let y = 0; y < 16; ++y) {
        for (let x = 0; x < 16; ++x) {
          const alpha = coverage[width > height ? y : x];
          const pixel = [...sixteen.subarray((y * 16 + x) * 4, (y * 16 + x + 1) * 4)];
          assert.deepEqual(pixel, alpha ? [0, 0, 255, alpha] : [0, 0, 0, 0], `pixel ${x}, ${y}`);
        }
      }
    });
  }
});

// A pure red disc, anti-aliased, on a background that is fully transparent.
function redDisc(background) {
  const side = 97;
  const pixels = Array.from({ length: side * side }, (_, i) => {
    let inside = 0;
    for (let k = 0; k < 16; ++k) {
      const x = (i % side) + ((k % 4) + 0.5) / 4 - 48.5;
      const y = Math.floor(i / side) + (Math.floor(k / 4) + 0.5) / 4 - 48.5;
      if (x * x + y * y < 40 * 40) ++inside;
    }
    const alpha = Math.round((inside * 255) / 16);
    return alpha ? [255, 0, 0, alpha] : [...background, 0];
  });
  return encode({ width: side, height: side, data: Uint8Array.from(pixels.flat()), depth: 8, channels: 4 });
}

test('scaling keeps the edges of a shape on transparency clean, with no fringe of the background', async (t) => {
  for (const [name, background] of [['black', [0, 0, 0]], ['green', [0, 255, 0]]]) {
    await t.test(`on transparent ${name}`, () => {
      for (const { size, rgba, png } of imagesOfPicture(redDisc(background))) {
        const image = rgba ?? decode(png).data;
        const alphas = new Set(image.filter((_, i) => i % 4 === 3));
        assert.ok(alphas.has(0) && alphas.has(255) && alphas.size > 2, `${size}: transparent, opaque and in between`);
        for (let i = 0; i < image.length; i += 4) {
          const pixel = [...image.subarray(i, i + 4)];
          assert.deepEqual(pixel.slice(0, 3), pixel[3] ? [255, 0, 0] : [0, 0, 0], `${size}: pixel ${i / 4}: ${pixel}`);
        }
      }
    });
  }
});

test('a picture smaller than an icon is scaled up by its area: each pixel whole, or two mixed', () => {
  // Columns of grey 0, 100 and 255: of 16 pixels, each a third of one of 3, pixel 5
  // holds 1/3 of the first and 2/3 of the second (66.7), pixel 10 2/3 of the second and
  // 1/3 of the third (151.7).
  const row = [0, 0, 0, 0, 0, 67, 100, 100, 100, 100, 152, 255, 255, 255, 255, 255];
  const pixels = new Array(3).fill([[0], [100], [255]]).flat();
  const sixteen = imagesOfPicture(pngFile({ width: 3, height: 3, colourType: 0, depth: 8, pixels }))[0].rgba;
  const expected = row.flatMap((grey) => [grey, grey, grey, 255]);
  for (let y = 0; y < 16; ++y) assert.deepEqual([...sixteen.subarray(y * 64, (y + 1) * 64)], expected, `row ${y}`);
});

test('the same picture gives the same bytes every time', (t) => {
  const times = [];
  const runs = Array.from({ length: 3 }, () => {
    const start = performance.now();
    const images = imagesOfPicture(detailedPicture);
    times.push(performance.now() - start);
    return images;
  });
  assert.deepEqual(runs[1], runs[0]);
  assert.deepEqual(runs[2], runs[0]);
  t.diagnostic(`detailed-picture.png (1024 × 1024) to all ${ICON_SIZES.length} sizes: ` +
    `${times.map((ms) => ms.toFixed(0)).join(', ')} ms`);
});

// Node, Chromium and Firefox gave the same bytes for the fixtures when this was written;
// what keeps it so is arithmetic whose every result the language fixes.
test('the scaling rounds alike in every JavaScript engine: no Math function whose precision each engine picks', () => {
  const source = readFileSync(new URL('./picture.js', import.meta.url), 'utf8');
  const used = new Set(source.match(/Math\.\w+/g));
  assert.ok(used.has('Math.round'));
  const exact = ['Math.floor', 'Math.round', 'Math.min', 'Math.max'];
  assert.deepEqual([...used].filter((name) => !exact.includes(name)), []);
  assert.doesNotMatch(source, /\*\*/, 'no exponentiation');
});
