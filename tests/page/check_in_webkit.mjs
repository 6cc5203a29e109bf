// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html in WebKit (the MiniBrowser of Debian's WebKitGTK, through WebKitWebDriver,
// on the run's display), in two browsers, one per colour scheme, as in Firefox ESR (form.mjs's
// checkAgainstNode): every control found by the accessible name that WebKit
// computes and of its kind; no axe-core violation as the page opens, filled and showing
// an error; the x64 program branded with every field from an .ico and from a PNG
// picture, read back, each the same bytes as branding.js makes in Node of the same
// inputs, as Chromium's are (so Chromium's too); a bad version refused with a message
// and no download;
// files dropped and pasted, as events made in the page, each where it belongs or refused
// (drops.mjs); the page in the light and, in a second browser, the dark colour scheme;
// no request, script error or refusal of the page's policy.
// Usage: node check_in_webkit.mjs --page brand.html --program x64/PROGRAM.exe
//   --program: the zip's x64 program, which the page carries too
// It prints a line per step and each failed check, and ends with 1 if any failed.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { Checks } from './browsers.mjs';
import { checkInBothSchemes } from './drops.mjs';
import { launchWebKit } from './webkit.mjs';

const { values: args } = parseArgs({ options: { page: { type: 'string' }, program: { type: 'string' } } });
const pageUrl = pathToFileURL(args.page).href;
const program = new Uint8Array(readFileSync(args.program));
const checks = new Checks('webkit');

await checkInBothSchemes(async (colourScheme, language) => {
  const webkit = await launchWebKit({ colourScheme, language });
  return { engine: webkit, page: webkit.page, wrongs: () => webkit.page.wrongs(), close: webkit.close };
}, { pageUrl, program, checks });
process.exit(checks.finish());
