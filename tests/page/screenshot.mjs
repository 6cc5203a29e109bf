// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A picture of brand.html in Debian's Chromium, for the docs: the form filled in (every
// field, an icon, the x64 machine, the rights) beside what Explorer would show of the
// download, in a window of 1280 by 1000 pixels, in the colour scheme SCHEME (light by
// default) and, with --lang, in the language TAG: the page's address asks for it
// (?lang=TAG), and the browser has it as its own, as a user's browser in that language would.
// Usage: node screenshot.mjs --page brand.html --out PICTURE.png [--lang TAG] [--scheme light|dark]
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { control, launch } from './browsers.mjs';
import { BRANDING, TEXT_FIELDS, chooseRadio, waitForNewPicture } from './form.mjs';

const USAGE = 'usage: node screenshot.mjs --page brand.html --out PICTURE.png [--lang TAG] [--scheme light|dark]';
const { values: args } = parseArgs({
  options: {
    page: { type: 'string' },
    out: { type: 'string' },
    lang: { type: 'string' },
    scheme: { type: 'string', default: 'light' },
  },
});
if (!args.page || !args.out || !['light', 'dark'].includes(args.scheme)) {
  console.error(USAGE);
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

const pageUrl = (lang) => {
  const url = pathToFileURL(args.page);
  if (lang) url.searchParams.set('lang', lang);
  return url.href;
};

// The ids of the icon input and of the text fields, found by their English names: in
// another language the names are other words, and the ids stay.
async function fieldIds(page) {
  await page.goto(pageUrl('en'), { waitUntil: 'load' });
  const idOf = async (name) => (await control(page, name)).evaluate((input) => input.id);
  const text = [];
  for (const field of TEXT_FIELDS) text.push({ id: await idOf(field.name), value: field.of(branding) });
  return { icon: await idOf('Icon'), text };
}

// Chromium on Linux takes its language (its file buttons' words, navigator.languages,
// Intl's locale) from LANGUAGE, given Debian's chromium-l10n; Windows' takes --lang.
if (args.lang) process.env.LANGUAGE = args.lang;
const chromium = await launch('chromium', {
  viewport: { width: 1280, height: 1000, deviceScaleFactor: 1 },
  chromiumArgs: args.lang ? [`--lang=${args.lang}`] : [],
});
try {
  const page = await chromium.browser.newPage();
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: args.scheme }]);
  const ids = await fieldIds(page);

  await page.goto(pageUrl(args.lang), { waitUntil: 'load' });
  await page.waitForFunction((id) => document.getElementById(id).value !== '', {}, ids.text[0].id);
  // A page or a browser that ignored the language asked for would give a picture under
  // a false name.
  const [pageLang, browserLang] = await page.evaluate(() => [document.documentElement.lang, navigator.language]);
  const language = (tag) => new Intl.Locale(tag || 'und').language;
  if (args.lang && language(pageLang) !== language(args.lang)) {
    throw new Error(`the page is in "${pageLang}", not in ${args.lang}: does it take ?lang=${args.lang}?`);
  }
  if (args.lang && language(browserLang) !== language(args.lang)) {
    throw new Error(`Chromium is in ${browserLang}, not in ${args.lang}: is chromium-l10n installed?`);
  }

  // The form filled as a user with a mouse would, each field by its id.
  await chooseRadio(page, branding.machine);
  for (const { id, value } of ids.text) {
    const input = await page.$(`#${id}`);
    await input.evaluate((field) => {
      field.focus();
      field.select();
    });
    await input.type(value);
  }
  await chooseRadio(page, branding.level);
  const shown = await page.$$eval('img', (images) => images.map((image) => image.src));
  await (await page.$(`#${ids.icon}`)).uploadFile(branding.icon);
  await waitForNewPicture(page, shown);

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
