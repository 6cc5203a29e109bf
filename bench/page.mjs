// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Measures brand.html in Debian's Chromium: its size with everything inside, its time to
// load to a filled form, and its time to brand from an .ico and from a 1024-pixel PNG
// picture: branding.js's own work in the page (the icon made of the file, the program
// branded), the first time in a page just opened, as a user's first branding is, and
// once more, its code then warm; and what a user waits, from the icon chosen to the
// download given. Beside the PNG's, the browser's own work on the same picture, in a
// page just opened too: its decode, and its encode of a 256-pixel PNG, a yardstick
// taken on the same machine at the same time, as its pace varies; and the first
// branding's time over it. And fflate alone, as branding.js calls it, in a page just
// opened too: its inflate of the picture's image data and its deflate of the 256-pixel
// image, the least that a first branding from the PNG can take while it uses fflate,
// over the browser's own. Then the same with the x64 program carrying 300 MB of
// appended data, as an installer's archive: branding.js's time to brand it, and the
// time that what Explorer shows takes to follow a keystroke, with that program opened
// in the page.
// Each time is the median of RUNS runs. With --profile, each first branding from the PNG
// runs under Chromium's sampling profiler (every 200 µs), which slows it, and the
// figures are followed by the functions that took the most of its time, their share of
// the samples over all runs. Prints the figures, then a last line:
//   page_bytes=B page_load_ms=L brand_ico_ms=I brand_png_ms=P brand_png_again_ms=A
//   ui_ico_ms=J ui_png_ms=Q brand_overlay_ms=O preview_overlay_ms=K browser_png_ms=W
//   png_ratio=R fflate_inflate_ms=F fflate_deflate_ms=D fflate_ratio=S
// Usage: node bench/page.mjs BRAND_HTML [RUNS] [--profile]   (7 runs unless given)
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, statSync, writeSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { control, launch } from '../tests/page/browsers.mjs';
import { PICTURE, TOOL_ICON, chooseIcon, chooseRadio, openPage } from '../tests/page/form.mjs';
import { programBytes } from '../branding/src/embedded-programs.js';
import { DEFLATE_LEVEL, chunksOf, concatenated, imagesOfPicture } from '../branding/src/picture.js';

const profiling = process.argv.includes('--profile');
const [pagePath, runsText = '7'] = process.argv.slice(2).filter((arg) => arg !== '--profile');
if (!pagePath || !/^[1-9]\d*$/.test(runsText)) {
  console.error('usage: node bench/page.mjs BRAND_HTML [RUNS] [--profile]');
  process.exit(2);
}
const runs = Number(runsText);
const url = pathToFileURL(pagePath).href;

// branding.js as the page bundles it, as a script that names it Branding; its functions
// keep their names when profiled.
const requireBranding = createRequire(new URL('../branding/package.json', import.meta.url));
const esbuild = requireBranding('esbuild');
const bundled = (how, globalName) => esbuild.buildSync({
  ...how, bundle: true, write: false, format: 'iife', globalName, minify: !profiling, target: 'es2020',
}).outputFiles[0].text;
const branding = bundled({ entryPoints: [new URL('../branding/src/branding.js', import.meta.url).pathname] }, 'Branding');
const base64 = (path) => readFileSync(path).toString('base64');

// fflate as branding.js imports it, named Fflate; and its two inputs in a first branding
// from the PNG: the picture's image data, and the 256-pixel image's rows as written.
const fflate = bundled({
  stdin: { contents: "export { unzlibSync, zlibSync } from 'fflate';", resolveDir: new URL('../branding/', import.meta.url).pathname },
}, 'Fflate');
const { unzlibSync } = requireBranding('fflate');
const imageDataOf = (png) => concatenated(chunksOf(png).IDAT);
const picture = new Uint8Array(readFileSync(PICTURE));
const fflateInputs = {
  inflate: Buffer.from(imageDataOf(picture)).toString('base64'),
  deflate: Buffer.from(unzlibSync(imageDataOf(imagesOfPicture(picture).find(({ size }) => size === 256).png))).toString('base64'),
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const OVERLAY_BYTES = 300 * 1024 * 1024;
// A megabyte of the appended data, written again and again: varied bytes, not zeros.
const overlayBlock = Uint8Array.from({ length: 1024 * 1024 }, (_, i) => (i * 151 + (i >> 10)) & 0xff);

// The program with the appended data, as a file in FOLDER, to open in the page.
function writeProgramWithOverlay(folder, program) {
  const path = join(folder, 'with-overlay.exe');
  const file = openSync(path, 'w');
  try {
    writeSync(file, program);
    for (let written = 0; written < OVERLAY_BYTES; written += overlayBlock.length) writeSync(file, overlayBlock);
  } finally {
    closeSync(file);
  }
  return path;
}

// The x64 program that the page carries.
const pageData = /<script [^>]*id="page-data"[^>]*>([^<]*)<\/script>/.exec(readFileSync(pagePath, 'utf8'))[1];
const x64 = programBytes(JSON.parse(pageData).programs.find(({ machine }) => machine === 'x64'));
const x64Base64 = Buffer.from(x64).toString('base64');

const chromium = await launch('chromium');
const loads = [];
const brandings = { ico: [], png: [] };
const again = { ico: [], png: [] };
const waits = { ico: [], png: [] };
const browserPng = [];
const fflateTimes = { inflate: [], deflate: [] };
// Microseconds of the profiled first brandings from the PNG, by function, sampled.
const profiled = new Map();
const overlayBrandings = [];
const previews = [];
const folder = mkdtempSync(join(tmpdir(), 'bench-page-'));
try {
  const page = await chromium.browser.newPage();
  for (let run = 0; run < runs; ++run) {
    await openPage(page, url);
    loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    for (const [kind, icon] of [['ico', TOOL_ICON], ['png', PICTURE]]) {
      // In the page just opened, which the script reaches past its policy, as a debugger
      // would: twice.
      await openPage(page, url);
      await page.evaluate(branding);
      await page.evaluate((programBase64, iconBase64) => {
        const bytesOf = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
        globalThis.benchInputs = { program: bytesOf(programBase64), file: bytesOf(iconBase64) };
      }, x64Base64, base64(icon));
      const brandOnce = () => page.evaluate(() => {
        const { program, file } = globalThis.benchInputs;
        const { brandProgram, iconFromFile, readProgram } = globalThis.Branding;
        const start = performance.now();
        brandProgram(program, { ...readProgram(program), icon: iconFromFile(file) });
        return performance.now() - start;
      });
      const profiler = profiling && kind === 'png' ? await startProfiler(page) : undefined;
      brandings[kind].push(await brandOnce());
      if (profiler) addSamples(profiled, await profiler.stop());
      again[kind].push(await brandOnce());
      if (kind === 'png') {
        // The browser's own decode of the same picture and encode of its 256-pixel image,
        // in a page just opened too: the yardstick of the figure above, on the same
        // machine at the same time.
        await openPage(page, url);
        browserPng.push(await page.evaluate(async (pictureBase64) => {
          const picture = new Blob([Uint8Array.from(atob(pictureBase64), (c) => c.charCodeAt(0))], { type: 'image/png' });
          const start = performance.now();
          const bitmap = await createImageBitmap(picture);
          const canvas = new OffscreenCanvas(256, 256);
          canvas.getContext('2d').drawImage(bitmap, 0, 0, 256, 256);
          await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer();
          return performance.now() - start;
        }, base64(icon)));
        for (const [work, input] of Object.entries(fflateInputs)) {
          await openPage(page, url);
          await page.evaluate(fflate);
          fflateTimes[work].push(await page.evaluate((work, inputBase64, level) => {
            const input = Uint8Array.from(atob(inputBase64), (c) => c.charCodeAt(0));
            const start = performance.now();
            if (work === 'inflate') globalThis.Fflate.unzlibSync(input);
            else globalThis.Fflate.zlibSync(input, { level });
            return performance.now() - start;
          }, work, input, DEFLATE_LEVEL));
        }
      }
      await openPage(page, url);
      await chooseRadio(page, 'x64');
      const start = performance.now();
      await chooseIcon(page, icon);
      await chromium.download(async () => (await control(page, 'Brand and download')).click());
      waits[kind].push(performance.now() - start);
    }

    // branding.js on the x64 program with the appended data, made in a page just opened.
    await openPage(page, url);
    await page.evaluate(branding);
    overlayBrandings.push(await page.evaluate((programBase64, overlay, blockBase64) => {
      const bytesOf = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const program = bytesOf(programBase64);
      const block = bytesOf(blockBase64);
      const bytes = new Uint8Array(program.length + overlay);
      bytes.set(program);
      for (let at = program.length; at < bytes.length; at += block.length) bytes.set(block, at);
      const { brandProgram, readProgram } = globalThis.Branding;
      const start = performance.now();
      brandProgram(bytes, { ...readProgram(bytes), icon: null });
      return performance.now() - start;
    }, x64Base64, OVERLAY_BYTES, Buffer.from(overlayBlock).toString('base64')));

    // The same program opened in the page, once it shows its size, then three keystrokes
    // in a field, each timed from its input event to what Explorer shows brought up to date.
    await openPage(page, url);
    const path = run === 0 ? writeProgramWithOverlay(folder, x64) : join(folder, 'with-overlay.exe');
    await (await control(page, 'Program file')).uploadFile(path);
    await page.waitForFunction((overlay) => {
      const size = [...document.querySelectorAll('#explorer-details tr')].find((tr) => tr.cells[0].textContent === 'Size');
      const bytes = /\(([\d,]+) bytes\)/.exec(size?.cells[1].textContent ?? '');
      return bytes && Number(bytes[1].replace(/,/g, '')) > overlay;
    }, { timeout: 60_000, polling: 100 }, OVERLAY_BYTES);
    const field = await control(page, 'Product name');
    for (let key = 0; key < 3; ++key) {
      previews.push(await field.evaluate((input) => {
        const start = performance.now();
        input.value += 'x';
        input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: 'x' }));
        return performance.now() - start;
      }));
    }
  }
} finally {
  await chromium.close();
  rmSync(folder, { recursive: true });
}

// Chromium's sampling profiler started in PAGE; stop() gives its profile.
async function startProfiler(page) {
  const session = await page.createCDPSession();
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  await session.send('Profiler.start');
  return {
    async stop() {
      const { profile } = await session.send('Profiler.stop');
      await session.detach();
      return profile;
    },
  };
}

// Each sample of PROFILE, but the idle ones, added to the time of its function, by
// name and place.
function addSamples(byFunction, { nodes, samples, timeDeltas }) {
  const frames = new Map(nodes.map(({ id, callFrame }) => [id, callFrame]));
  samples.forEach((id, i) => {
    const { functionName, lineNumber } = frames.get(id);
    if (functionName === '(idle)' || functionName === '(program)') return;
    const name = `${functionName || '(anonymous)'}${lineNumber >= 0 ? `:${lineNumber + 1}` : ''}`;
    byFunction.set(name, (byFunction.get(name) ?? 0) + timeDeltas[i]);
  });
}

const figures = {
  page_bytes: statSync(pagePath).size,
  page_load_ms: Math.round(median(loads)),
  brand_ico_ms: Math.round(median(brandings.ico)),
  brand_png_ms: Math.round(median(brandings.png)),
  brand_png_again_ms: Math.round(median(again.png)),
  ui_ico_ms: Math.round(median(waits.ico)),
  ui_png_ms: Math.round(median(waits.png)),
  brand_overlay_ms: Math.round(median(overlayBrandings)),
  preview_overlay_ms: Math.round(median(previews)),
  browser_png_ms: Math.round(median(browserPng)),
  png_ratio: Number((median(brandings.png) / median(browserPng)).toFixed(2)),
  fflate_inflate_ms: Math.round(median(fflateTimes.inflate)),
  fflate_deflate_ms: Math.round(median(fflateTimes.deflate)),
  fflate_ratio: Number(((median(fflateTimes.inflate) + median(fflateTimes.deflate)) / median(browserPng)).toFixed(2)),
};
console.log(`brand.html in Chromium, medians of ${runs} runs:
  size                          ${figures.page_bytes} bytes (goal: at most 160 KB, ${160 * 1024} bytes)
  load, to a filled form        ${figures.page_load_ms} ms
  brand from an .ico            ${figures.brand_ico_ms} ms in branding.js, ${figures.ui_ico_ms} ms from the icon chosen to the download given
  brand from a 1024-pixel PNG   ${figures.brand_png_ms} ms in branding.js (goal: at most 100 ms), ${figures.brand_png_again_ms} ms once more, ${figures.ui_png_ms} ms from the icon chosen to the download given
  the browser's own, the same   ${figures.browser_png_ms} ms to decode it and encode a 256-pixel PNG, the first branding ${figures.png_ratio} times that (goal: at most 3)
  fflate alone, the same        ${figures.fflate_inflate_ms} ms to inflate the picture, ${figures.fflate_deflate_ms} ms to deflate the 256-pixel image, first in a page: ${figures.fflate_ratio} times the browser's own
  with 300 MB appended          ${figures.brand_overlay_ms} ms to brand in branding.js, ${figures.preview_overlay_ms} ms for what Explorer shows to follow a keystroke`);
if (profiling) {
  const total = [...profiled.values()].reduce((sum, time) => sum + time, 0);
  const largest = [...profiled].sort((a, b) => b[1] - a[1]).slice(0, 25);
  console.log(`The first branding from the PNG, profiled, its samples by function (${runs} runs, ${(total / 1000 / runs).toFixed(0)} ms a run):`);
  for (const [name, time] of largest) console.log(`  ${((100 * time) / total).toFixed(1).padStart(5)} %  ${name}`);
}
console.log(Object.entries(figures).map(([name, value]) => `${name}=${value}`).join(' '));
