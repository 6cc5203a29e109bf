// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html in a Chromium-based browser, in one browser: every control found by its
// accessible name and of its kind; no axe-core violation as the page opens, filled and
// showing an error; the whole form by keyboard alone, in the page's order and with
// visible focus, down to a download that reads back right; the preview of what
// Explorer shows, which follows the typing, tells the size of the download, and is
// shown once for each change of any control; each download's bytes released once it
// has begun; the x64 program branded with the inputs that Firefox and WebKit brand,
// each to the bytes that Node makes (form.mjs's checkBrandings); real files dropped
// through DevTools and files pasted, each where it belongs or refused, the page not
// left (drops.mjs); no axe-core violation in the
// light and the dark colour scheme, as DevTools has the page prefer; and the page in
// each language, the browser asking for English in the light scheme and Japanese in the
// dark one (languages.mjs).
// Usage: node check_in_chromium.mjs --page brand.html --program x64/PROGRAM.exe [--browser PATH]
//   --program: the zip's x64 program, which the page carries too
//   --browser: a Chromium-based browser's program (Chromium, Chrome, Edge), instead of
//              LAUNCHER_TEST_BROWSER or the system's default (browsers.mjs)
// It prints a line per step and each failed check, and ends with 1 if any failed.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { MACHINES, brandProgram } from '../../branding/src/branding.js';
import { Checks, byAccessibleName, checkAxe, control, launch, poll, watchPage } from './browsers.mjs';
import { checkColourScheme, checkDrops, dropWithDevTools } from './drops.mjs';
import {
  BRANDING, PICTURE, TEXT_FIELDS, brandedInNode, checkBadVersion, checkBrandings, checkDownload, checkNames, chooseIcon,
  chooseRadio, fillForm, openPage, showsIcon, typeInto, waitForNewPicture,
} from './form.mjs';
import { checkLanguages } from './languages.mjs';

const { values: args } = parseArgs({
  options: { page: { type: 'string' }, program: { type: 'string' }, browser: { type: 'string' } },
});
const pageUrl = pathToFileURL(args.page).href;
const program = new Uint8Array(readFileSync(args.program));
const checks = new Checks('chromium');

// In the page: NODE, which has the focus or had it last, and the page's form controls
// that take the focus, in document order, each radio group as one (Tab stops once in a
// group); which of them NODE is (-1 for none), and how it looks.
function focusReport(node) {
  const controls = [...document.querySelectorAll('input, button, select, textarea')]
    .filter((control) => !control.disabled && control.type !== 'hidden' && control.getClientRects().length > 0);
  const entries = [];
  for (const control of controls) {
    const group = control.type === 'radio' ? control.name : null;
    const entry = entries.find((e) => group !== null && e.group === group);
    if (entry) entry.members.push(control);
    else entries.push({ group, members: [control] });
  }
  const describe = ({ group, members: [first, ...rest] }) => (group !== null
    ? `the radios ${[first, ...rest].map((radio) => radio.value).join('/')}`
    : (first.labels?.[0]?.textContent ?? first.textContent).trim() || first.localName);
  const style = getComputedStyle(node);
  return {
    entries: entries.map(describe),
    entry: entries.findIndex((e) => e.members.includes(node)),
    what: node.id ? `${node.localName}#${node.id}` : node.localName,
    focusVisible: node.matches(':focus-visible'),
    outline: style.outlineStyle === 'none' || parseFloat(style.outlineWidth) === 0
      ? 'none' : `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`,
    boxShadow: style.boxShadow,
  };
}

// Tab from the page's start reaches each form control once, in document order, and
// every element it reaches shows its focus: matches :focus-visible, with an outline or
// a shadow that it lacks once the focus has moved on.
async function tabOrderAndFocus(page) {
  await openPage(page, pageUrl);
  const { entries } = await (await page.$('body')).evaluate(focusReport);
  const reached = [];
  let previous = null;
  for (let press = 0; press < entries.length + 20; press += 1) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluateHandle(() => document.activeElement);
    const now = await focused.evaluate(focusReport);
    if (previous) {
      const left = await previous.handle.evaluate(focusReport);
      const shows = (previous.outline !== 'none' && previous.outline !== left.outline)
        || (previous.boxShadow !== 'none' && previous.boxShadow !== left.boxShadow);
      checks.check(previous.focusVisible && shows, `${previous.what} shows no focus: outline ${previous.outline}, `
        + `shadow ${previous.boxShadow}, unfocused ${left.outline}, ${left.boxShadow}, :focus-visible ${previous.focusVisible}`);
    }
    if (reached.length === entries.length || now.what === 'body' || (now.entry >= 0 && reached.includes(now.entry))) break;
    if (now.entry >= 0) reached.push(now.entry);
    previous = { ...now, handle: focused };
  }
  const order = (list) => list.map((entry) => entries[entry]).join(' | ');
  checks.check(order(reached) === order(entries.map((_, i) => i)),
    `Tab reaches ${order(reached)}; the page's order is ${entries.join(' | ')}`);
}

// The radio group that holds the focus moved to VALUE with the arrow keys.
async function arrowTo(page, value) {
  const { values, current } = await page.evaluate(() => ({
    values: [...document.getElementsByName(document.activeElement.name)].map((radio) => radio.value),
    current: document.activeElement.value,
  }));
  const steps = values.indexOf(value) - values.indexOf(current);
  for (let i = 0; i < Math.abs(steps); i += 1) await page.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
  const chosen = await page.evaluate(() => ({ value: document.activeElement.value, checked: document.activeElement.checked }));
  checks.check(chosen.value === value && chosen.checked, `the arrow keys chose ${chosen.value}, not ${value}`);
}

// The file chooser that Space on the focused file input opens, answered with PATH.
// Waiting for a chooser turns on Chromium's interception of choosers; the page hears of
// that on DevTools' channel and of keys on the input channel, so a key sent at once can
// arrive first, and its chooser then opens unseen and is cancelled. A round trip on
// DevTools' channel comes back only once the page has heard.
async function chooseFileByKeyboard(page, path) {
  const chooser = page.waitForFileChooser();
  await page.evaluate(() => undefined);
  await page.keyboard.press('Space');
  await (await chooser).accept([path]);
}

// The whole form by keyboard alone: Tab from control to control, the arrow keys for
// the machine and the rights, Space for the file choosers (a copy of the x64 program
// branded otherwise, and the icon), every field typed over, Enter on the button.
async function keyboardAlone(page, chromium) {
  const opened = {
    ...BRANDING,
    name: 'Opened copy',
    strings: { ProductName: 'Opened', FileDescription: 'A copy', CompanyName: 'Someone', LegalCopyright: 'None' },
    fileVersion: '9.8.7.6',
    productVersion: '9.8',
    level: 'highestAvailable',
    icon: null,
  };
  const copy = join(chromium.work, 'Opened copy.exe');
  const copyBytes = brandProgram(program, opened);
  writeFileSync(copy, copyBytes);

  await openPage(page, pageUrl);
  const fields = await Promise.all(TEXT_FIELDS.map(({ name }) => control(page, name)));
  const icon = await control(page, 'Icon');
  const button = await control(page, 'Brand and download');
  const done = new Set();
  for (let press = 0; press < 40 && !done.has('button'); press += 1) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluateHandle(() => document.activeElement);
    const { type, value } = await focused.evaluate((node) => ({ type: node.type, value: node.value }));
    const field = await page.evaluate((node, ...fields) => fields.indexOf(node), focused, ...fields);
    const isIcon = await page.evaluate((node, icon) => node === icon, focused, icon);
    if (type === 'radio' && MACHINES.includes(value)) {
      await arrowTo(page, BRANDING.machine);
      done.add('machine');
    } else if (type === 'radio') {
      await arrowTo(page, BRANDING.level);
      done.add('rights');
    } else if (type === 'file' && isIcon) {
      const shown = await page.$$eval('img', (images) => images.map((image) => image.src));
      await chooseFileByKeyboard(page, BRANDING.icon);
      await waitForNewPicture(page, shown);
      done.add('icon');
    } else if (type === 'file') {
      await chooseFileByKeyboard(page, copy);
      await page.waitForFunction((input, name) => input.value === name, {}, fields[0], opened.name);
      done.add('program file');
    } else if (field >= 0) {
      const text = TEXT_FIELDS[field].of(BRANDING);
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.type(text);
      const typed = await focused.evaluate((input) => input.value);
      checks.check(typed === text, `"${TEXT_FIELDS[field].name}" holds "${typed}" once "${text}" is typed`);
      done.add(TEXT_FIELDS[field].name);
    } else if (await page.evaluate((node, button) => node === button, focused, button)) {
      done.add('button');
    }
  }
  const wanted = ['machine', 'program file', 'icon', ...TEXT_FIELDS.map(({ name }) => name), 'rights', 'button'];
  const missed = wanted.filter((what) => !done.has(what));
  if (missed.length > 0) throw new Error(`Tab never reached ${missed.join(', ')}`);
  const download = await chromium.download(() => page.keyboard.press('Enter'));
  checkDownload(checks, download, BRANDING, brandedInNode(copyBytes, BRANDING));
}

// The rows of Explorer's Details tab, in its order, with what each shows of a branding
// (the Size is the download's).
const DETAILS = [
  ['File description', (branding) => branding.strings.FileDescription],
  ['Type', () => 'Application'],
  ['File version', (branding) => branding.fileVersion],
  ['Product name', (branding) => branding.strings.ProductName],
  ['Product version', (branding) => branding.productVersion],
  ['Copyright', (branding) => branding.strings.LegalCopyright],
  ['Size', null],
  ['Language', () => 'English (United States)'],
];
const DETAIL_LABELS = DETAILS.map(([label]) => label);

// In the page: what the preview REGION shows: the text of each element with text of
// its own, with where it stands, each row of LABELS with its value (the next element's
// text, or the rest of the row's), and its pictures.
function readPreview(region, labels) {
  const shown = (node) => node.getClientRects().length > 0;
  const leaves = [...region.querySelectorAll('*')].filter((node) => node.children.length === 0 && shown(node));
  const rows = [];
  for (const leaf of leaves) {
    const label = leaf.textContent.trim().replace(/:$/, '');
    if (!labels.includes(label) || rows.some((row) => row.label === label)) continue;
    const value = leaf.nextElementSibling?.textContent ?? leaf.parentElement.textContent.replace(leaf.textContent, '');
    rows.push({ label, value: value.trim() });
  }
  return {
    rows,
    texts: leaves.map((leaf) => ({ text: leaf.textContent.trim(), top: leaf.getBoundingClientRect().top })),
    images: [...region.querySelectorAll('img')].filter(shown).map((image) => ({
      width: image.width,
      height: image.height,
      loaded: image.complete && image.naturalWidth > 0,
      bottom: image.getBoundingClientRect().bottom,
    })),
  };
}

// Whether PREVIEW shows the text field named NAME as VALUE: the file name under the
// icon, the others in their rows.
const showsField = (preview, name, value) => (name === 'File name'
  ? preview.texts.some(({ text }) => text === `${value}.exe`)
  : preview.rows.some((row) => row.label === name && row.value === value));

// The preview, on the form filled by name: the Details rows in order with the values
// typed, the file name under a 32-pixel picture of the chosen icon, each keystroke
// shown at once, and the Size of the file that then downloads.
async function checkPreview(page, chromium) {
  const regions = await byAccessibleName(page, 'What Explorer shows', 'region');
  if (regions.length !== 1) throw new Error(`${regions.length} regions are named "What Explorer shows"`);
  const [region] = regions;
  const preview = () => region.evaluate(readPreview, DETAIL_LABELS);

  const shown = await preview();
  const rows = Object.fromEntries(shown.rows.map(({ label, value }) => [label, value]));
  const labels = shown.rows.map(({ label }) => label);
  checks.check(labels.join() === DETAIL_LABELS.join(), `the preview's rows are ${labels.join(', ')}`);
  for (const [label, of] of DETAILS) {
    if (of && label in rows) checks.check(rows[label] === of(BRANDING), `the preview's ${label} is "${rows[label]}", not "${of(BRANDING)}"`);
  }

  const name = shown.texts.find(({ text }) => text === `${BRANDING.name}.exe`);
  checks.check(name !== undefined, `the preview does not show ${BRANDING.name}.exe`);
  const icons = shown.images.filter((image) => image.width === 32 && image.height === 32 && image.loaded);
  checks.check(icons.length === 1, `the preview shows ${icons.length} pictures of 32 by 32 pixels`);
  if (name && icons.length === 1) checks.check(icons[0].bottom <= name.top, 'the file name is not under its icon');
  checks.check(await region.evaluate(showsIcon, [...readFileSync(BRANDING.icon)]), 'the preview does not show the icon chosen');

  // Each keystroke, shown at once: the last character of each field replaced, then put back.
  for (const field of TEXT_FIELDS.filter(({ name }) => name === 'File name' || DETAIL_LABELS.includes(name))) {
    const value = field.of(BRANDING);
    const changed = value.slice(0, -1) + (/\d$/.test(value) ? String((Number(value.at(-1)) + 1) % 10) : 'X');
    await (await control(page, field.name)).focus();
    await page.keyboard.press('End');
    for (const text of [changed, value]) {
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text.at(-1));
      await poll(async () => (showsField(await preview(), field.name, text) ? true : null),
        `the preview did not show "${field.name}" as "${text}"`);
    }
  }

  const size = /^\d+(?:\.\d+)? KB \(([\d,]+) bytes\)$/.exec(rows.Size ?? '');
  checks.check(size !== null, `the preview's Size reads "${rows.Size}"`);
  const download = await chromium.download(async () => (await control(page, 'Brand and download')).click());
  checkDownload(checks, download, BRANDING, brandedInNode(program, BRANDING));
  if (size) {
    const length = download.bytes.length;
    checks.check(size[1] === length.toLocaleString('en-US'), `the preview's Size is ${size[1]} bytes; the download has ${length}`);
    checks.check(Math.abs(parseFloat(rows.Size) - length / 1024) < 0.1, `the preview's Size reads "${rows.Size}" for ${length} bytes`);
  }
}

// In the page, before its own script runs: each URL that it releases, in window.releasedUrls.
function recordReleasedUrls() {
  const revoke = URL.revokeObjectURL.bind(URL);
  window.releasedUrls = [];
  URL.revokeObjectURL = (url) => {
    window.releasedUrls.push(url);
    revoke(url);
  };
}

// Each download's bytes, which may be hundreds of megabytes, released once it has begun:
// the URL that it came from revoked, download after download. PAGE records the URLs
// that it releases.
async function checkDownloadsReleased(page, chromium) {
  await openPage(page, pageUrl);
  for (const name of ['Acme First', 'Acme Second']) {
    await typeInto(page, 'File name', name);
    const download = await chromium.download(async () => (await control(page, 'Brand and download')).click());
    checks.check(download.name === `${name}.exe`, `the download is named ${download.name}, not ${name}.exe`);
    await poll(() => page.evaluate((url) => (window.releasedUrls.includes(url) ? true : null), download.url),
      `the page did not release ${download.url}, where ${download.name} came from`);
  }
}

// In the page: counts in window.previewsShown each time the preview's table is shown
// anew.
function countPreviews(table) {
  window.previewsShown = 0;
  new MutationObserver((records) => { window.previewsShown += records.length; })
    .observe(table, { childList: true, subtree: true });
}

// Each change of the form, whatever the control, brands once: the preview is shown once.
async function checkEachChangeShownOnce(page, chromium) {
  const copy = join(chromium.work, 'Opened once.exe');
  writeFileSync(copy, brandProgram(program, { ...BRANDING, name: 'Opened once', icon: null }));
  await openPage(page, pageUrl);
  const [region] = await byAccessibleName(page, 'What Explorer shows', 'region');
  const table = await region.$('table');
  const fileName = await control(page, 'File name');
  const changes = [
    ['a character typed, then the focus moved on', async () => {
      await (await control(page, 'Product name')).focus();
      await page.keyboard.press('End');
      await page.keyboard.type('X');
      await page.keyboard.press('Tab');
    }],
    ['another level chosen', () => chooseRadio(page, 'highestAvailable')],
    ['another machine chosen', () => chooseRadio(page, 'x64')],
    ['an icon chosen', () => chooseIcon(page, PICTURE)],
    ['a program file opened', async () => {
      await (await control(page, 'Program file')).uploadFile(copy);
      await page.waitForFunction((input) => input.value === 'Opened once', {}, fileName);
    }],
  ];
  await table.evaluate(countPreviews);
  for (const [what, change] of changes) {
    await page.evaluate(() => { window.previewsShown = 0; });
    await change();
    await poll(() => page.evaluate(() => (window.previewsShown > 0 ? true : null)), `${what}: the preview was not shown`);
    // A moment for a second showing, had the change brought one.
    await page.evaluate(() => new Promise((resolve) => { setTimeout(resolve, 200); }));
    const shown = await page.evaluate(() => window.previewsShown);
    checks.check(shown === 1, `${what}: the preview was shown ${shown} times, not once`);
  }
}

const chromium = await launch('chromium', { executablePath: args.browser });
try {
  const page = await chromium.browser.newPage();
  const wrongs = watchPage(page, pageUrl);

  await checks.step('names', async () => {
    await openPage(page, pageUrl);
    await checkNames(page, checks);
  });
  await checks.step('axe-core, as the page opens', () => checkAxe(page, checks));
  await checks.step('Tab order and visible focus', () => tabOrderAndFocus(page));
  await checks.step('keyboard alone, down to the download', () => keyboardAlone(page, chromium));
  await checks.step('filling the form by name', async () => {
    await openPage(page, pageUrl);
    await fillForm(page, BRANDING);
  });
  await checks.step('axe-core, filled', () => checkAxe(page, checks));
  await checks.step('the preview', () => checkPreview(page, chromium));
  await checks.step('a bad version', () => checkBadVersion(page, chromium, checks));
  await checks.step('each change shown once', () => checkEachChangeShownOnce(page, chromium));
  // The inputs that Firefox and WebKit brand too, against the same bytes in Node.
  await checkBrandings(chromium, page, { pageUrl, program, checks });
  const run = { pageUrl, program, drop: dropWithDevTools(chromium.work) };
  await checkDrops(page, checks, run);
  // Each scheme with the browser asking for a language: English in the light one, where
  // the page brands in each language, and Japanese in the dark one.
  const session = await page.createCDPSession();
  const userAgent = await chromium.browser.userAgent();
  for (const [scheme, browserLanguage] of [['light', 'en-US'], ['dark', 'ja']]) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await checkColourScheme(page, checks, { ...run, scheme });
    await session.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: browserLanguage });
    await checkLanguages(chromium, page, checks, { ...run, scheme, browserLanguage, brands: scheme === 'light' });
  }

  const recording = await chromium.browser.newPage();
  const recordingWrongs = watchPage(recording, pageUrl);
  await recording.evaluateOnNewDocument(recordReleasedUrls);
  await checks.step('each download released once begun', () => checkDownloadsReleased(recording, chromium));

  await checks.step('nothing left the page', () => {
    const found = [...wrongs, ...recordingWrongs];
    checks.check(found.length === 0, found.join('; '));
  });
} finally {
  await chromium.close();
}
process.exit(checks.finish());
