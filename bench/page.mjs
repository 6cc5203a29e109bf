// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Measures brand.html in Debian's Chromium: its size with everything inside, its time to
// load to a filled form, and its time to brand from an .ico and from a 1024-pixel PNG
// picture: branding.js's own work in the page (the icon made of the file, the program
// branded), the first time in a page just opened, as a user's first branding is, and
// once more, its code then warm; and what a user waits, from the icon chosen to the
// download given. Each time is the median of RUNS runs. Prints the figures, then a last
// line:
//   page_bytes=B page_load_ms=L brand_ico_ms=I brand_png_ms=P brand_png_again_ms=A
//   ui_ico_ms=J ui_png_ms=Q
// Usage: node bench/page.mjs BRAND_HTML [RUNS]   (7 runs unless given)
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { control, launch } from '../tests/page/browsers.mjs';
import { PICTURE, TOOL_ICON, chooseIcon, chooseRadio, openPage } from '../tests/page/form.mjs';

const [pagePath, runsText = '7'] = process.argv.slice(2);
if (!pagePath || !/^[1-9]\d*$/.test(runsText)) {
  console.error('usage: node bench/page.mjs BRAND_HTML [RUNS]');
  process.exit(2);
}
const runs = Number(runsText);
const url = pathToFileURL(pagePath).href;

// branding.js as the page bundles it, as a script that names it Branding.
const esbuild = createRequire(new URL('../page/package.json', import.meta.url))('esbuild');
const branding = esbuild.buildSync({
  entryPoints: [new URL('../page/src/branding.js', import.meta.url).pathname],
  bundle: true, write: false, format: 'iife', globalName: 'Branding', minify: true, target: 'es2020',
}).outputFiles[0].text;
const base64 = (path) => readFileSync(path).toString('base64');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const chromium = await launch('chromium');
const loads = [];
const brandings = { ico: [], png: [] };
const again = { ico: [], png: [] };
const waits = { ico: [], png: [] };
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
      const [first, second] = await page.evaluate((iconBase64) => {
        const bytesOf = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
        const data = JSON.parse(document.getElementById('page-data').textContent);
        const program = bytesOf(data.programs.find(({ machine }) => machine === 'x64').base64);
        const file = bytesOf(iconBase64);
        const { brandProgram, iconFromFile, readProgram } = globalThis.Branding;
        return [0, 1].map(() => {
          const start = performance.now();
          brandProgram(program, { ...readProgram(program), icon: iconFromFile(file) });
          return performance.now() - start;
        });
      }, base64(icon));
      brandings[kind].push(first);
      again[kind].push(second);
      await openPage(page, url);
      await chooseRadio(page, 'x64');
      const start = performance.now();
      await chooseIcon(page, icon);
      await chromium.download(async () => (await control(page, 'Brand and download')).click());
      waits[kind].push(performance.now() - start);
    }
  }
} finally {
  await chromium.close();
}

const figures = {
  page_bytes: statSync(pagePath).size,
  page_load_ms: Math.round(median(loads)),
  brand_ico_ms: Math.round(median(brandings.ico)),
  brand_png_ms: Math.round(median(brandings.png)),
  brand_png_again_ms: Math.round(median(again.png)),
  ui_ico_ms: Math.round(median(waits.ico)),
  ui_png_ms: Math.round(median(waits.png)),
};
console.log(`brand.html in Chromium, medians of ${runs} runs:
  size                          ${figures.page_bytes} bytes (goal: at most 175 KB, ${175 * 1024} bytes)
  load, to a filled form        ${figures.page_load_ms} ms
  brand from an .ico            ${figures.brand_ico_ms} ms in branding.js, ${figures.ui_ico_ms} ms from the icon chosen to the download given
  brand from a 1024-pixel PNG   ${figures.brand_png_ms} ms in branding.js (goal: at most 100 ms), ${figures.brand_png_again_ms} ms once more, ${figures.ui_png_ms} ms from the icon chosen to the download given`);
console.log(Object.entries(figures).map(([name, value]) => `${name}=${value}`).join(' '));
