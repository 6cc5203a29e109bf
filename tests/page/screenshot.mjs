// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A picture of brand.html in Debian's Chromium, for the docs: the form filled in (every
// field, an icon, the x64 machine, the rights) beside what Explorer would show of the
// download, in a window of 1280 by 1000 pixels.
// Usage: node screenshot.mjs --page brand.html --out PICTURE.png
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { launch } from './browsers.mjs';
import { BRANDING, fillForm, openPage } from './form.mjs';

const { values: args } = parseArgs({ options: { page: { type: 'string' }, out: { type: 'string' } } });
if (!args.page || !args.out) {
  console.error('usage: node screenshot.mjs --page brand.html --out PICTURE.png');
  process.exit(2);
}

// A branding as a user would give it, in the fonts that every machine has.
const branding = {
  ...BRANDING,
  name: 'Acme Tool',
  strings: {
    ProductName: 'Acme Tool',
    FileDescription: 'Starts Acme Tool',
    CompanyName: 'Acme Ltd.',
    LegalCopyright: '© 2026 Acme Ltd.',
  },
  fileVersion: '2.1.0.0',
  productVersion: '2.1.0.0',
};

const chromium = await launch('chromium', { viewport: { width: 1280, height: 1000, deviceScaleFactor: 1 } });
try {
  const page = await chromium.browser.newPage();
  await openPage(page, pathToFileURL(args.page).href);
  await fillForm(page, branding);
  // The page from its top, with no focus ring or caret of the last control used.
  await page.evaluate(() => {
    document.activeElement?.blur();
    window.scrollTo(0, 0);
  });
  await page.screenshot({ path: args.out });
} finally {
  await chromium.close();
}
console.log(args.out);
