// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html in Firefox ESR, in two browsers, one per colour scheme: every control found by its accessible
// name and of its kind; no axe-core violation as the page opens, filled and showing an
// error; the x64 program branded with every field and an .ico icon, read back, and the
// same bytes as branding.js makes in Node of the same inputs, as Chromium's are (so
// Chromium's too); the same again with a PNG picture for the icon;
// a bad version refused with a message and no download (form.mjs's
// checkAgainstNode, which WebKit's run shares); files dropped and pasted, as
// events made in the page, each where it belongs or refused (drops.mjs); and the page in
// the light and, in a second browser, the dark colour scheme.
// Usage: node check_in_firefox.mjs --page brand.html --program x64/PROGRAM.exe
//   --program: the zip's x64 program, which the page carries too
// It prints a line per step and each failed check, and ends with 1 if any failed.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { Checks, launch, watchPage } from './browsers.mjs';
import { checkInBothSchemes } from './drops.mjs';

const { values: args } = parseArgs({ options: { page: { type: 'string' }, program: { type: 'string' } } });
const pageUrl = pathToFileURL(args.page).href;
const program = new Uint8Array(readFileSync(args.program));
const checks = new Checks('firefox');

await checkInBothSchemes(async (colourScheme, language) => {
  const firefox = await launch('firefox', { colourScheme, language });
  try {
    const page = await firefox.browser.newPage();
    const wrongs = watchPage(page, pageUrl);
    return { engine: firefox, page, wrongs: async () => wrongs, close: firefox.close };
  } catch (error) {
    await firefox.close();
    throw error;
  }
}, { pageUrl, program, checks });
process.exit(checks.finish());
