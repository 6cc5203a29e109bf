// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html in Firefox ESR, in one browser: every control found by its accessible
// name and of its kind; no axe-core violation as the page opens, filled and showing an
// error; the x64 program branded with every field and an .ico icon, read back, and the
// same bytes as branding.js makes in Node and as Chromium downloads for the same inputs;
// the same again with a PNG picture for the icon, which each makes into an icon alike;
// a bad version refused with a message and no download.
// Usage: node check_in_firefox.mjs --page brand.html --program x64/PROGRAM.exe
//   --program: the zip's x64 program, which the page carries too
// It prints a line per step and each failed check, and ends with 1 if any failed.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { Checks, checkAxe, launch, watchPage } from './browsers.mjs';
import { BRANDING, PICTURE, brandEveryField, brandedInNode, checkBadVersion, checkDownload, checkNames, openPage } from './form.mjs';

const { values: args } = parseArgs({ options: { page: { type: 'string' }, program: { type: 'string' } } });
const pageUrl = pathToFileURL(args.page).href;
const checks = new Checks('firefox');

const firefox = await launch('firefox');
try {
  const page = await firefox.browser.newPage();
  const wrongs = watchPage(page, pageUrl);
  const program = new Uint8Array(readFileSync(args.program));
  // Another name: a browser names a second download of the same name anew.
  const fromPicture = { ...BRANDING, name: 'Acme Picture Tool', icon: PICTURE };
  let branded = null;
  let brandedFromPicture = null;

  await checks.step('names', async () => {
    await openPage(page, pageUrl);
    await checkNames(page, checks);
  });
  await checks.step('axe-core, as the page opens', () => checkAxe(page, checks));
  await checks.step('branding the x64 program with every field and an .ico icon', async () => {
    branded = await brandEveryField(firefox, page, pageUrl, BRANDING);
    checkDownload(checks, branded, BRANDING, brandedInNode(program, BRANDING));
  });
  await checks.step('branding it with a PNG picture for the icon', async () => {
    brandedFromPicture = await brandEveryField(firefox, page, pageUrl, fromPicture);
    checkDownload(checks, brandedFromPicture, fromPicture, brandedInNode(program, fromPicture));
  });
  await checks.step('axe-core, filled', () => checkAxe(page, checks));
  await checks.step('a bad version', () => checkBadVersion(page, firefox, checks));
  await checks.step('the same inputs in Chromium', async () => {
    const chromium = await launch('chromium');
    try {
      const tab = await chromium.browser.newPage();
      const fromChromium = await brandEveryField(chromium, tab, pageUrl, BRANDING);
      checks.check(branded !== null && Buffer.compare(fromChromium.bytes, branded.bytes) === 0,
        'Chromium and Firefox download different bytes');
      const pictureInChromium = await brandEveryField(chromium, tab, pageUrl, fromPicture);
      checks.check(brandedFromPicture !== null && Buffer.compare(pictureInChromium.bytes, brandedFromPicture.bytes) === 0,
        'from a PNG picture, Chromium and Firefox download different bytes');
    } finally {
      await chromium.close();
    }
  });
  await checks.step('nothing left the page', () => checks.check(wrongs.length === 0, wrongs.join('; ')));
} finally {
  await firefox.close();
}
process.exit(checks.finish());
