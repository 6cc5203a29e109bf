// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html's form as its drivers see it: the controls it promises, by accessible name
// and kind; the branding that the drivers give every field, and what branding.js makes
// of it in Node; the form filled through the controls' names; the download read back;
// the same brandings in any engine, checked against Node; and the run of a browser engine
// other than Chromium.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  EXECUTION_LEVELS, MACHINES, brandProgram, iconFromFile, readIconFile, readProgram,
} from '../../branding/src/branding.js';
import { byAccessibleName, checkAxe, control } from './browsers.mjs';

const GUIDE = new URL('../../zip/README.txt', import.meta.url);
export const TOOL_ICON = fileURLToPath(new URL('../fixtures/tool.ico', import.meta.url));
// A detailed 1024-pixel picture, which the page makes into an icon.
export const PICTURE = fileURLToPath(new URL('../fixtures/detailed-picture.png', import.meta.url));

// Every field, with text that needs care: quotes, &, %, ©, characters outside ASCII,
// and two different versions. The icon is a file's path.
export const BRANDING = {
  machine: 'x64',
  name: 'Acme Tool 日本',
  strings: {
    ProductName: 'Acme "Quoted" Tool',
    FileDescription: 'Starts Acme; 100% batch',
    CompanyName: 'Ünïcode & Söhne 日本',
    LegalCopyright: '© 2026 Acme Ltd.',
  },
  fileVersion: '2.3.4.5',
  productVersion: '2.3.0.0',
  level: 'requireAdministrator',
  icon: TOOL_ICON,
};

// The page's text fields by name, and each one's value in a branding.
export const TEXT_FIELDS = [
  { name: 'File name', of: (branding) => branding.name },
  { name: 'Product name', of: (branding) => branding.strings.ProductName },
  { name: 'File description', of: (branding) => branding.strings.FileDescription },
  { name: 'Company', of: (branding) => branding.strings.CompanyName },
  { name: 'Copyright', of: (branding) => branding.strings.LegalCopyright },
  { name: 'File version', of: (branding) => branding.fileVersion },
  { name: 'Product version', of: (branding) => branding.productVersion },
];

// The controls the page promises, by their accessible names.
const CONTROLS = [
  { name: 'Machine', kind: 'radio group', values: MACHINES },
  { name: 'Program file', kind: 'file input' },
  { name: 'Icon', kind: 'file input' },
  ...TEXT_FIELDS.map(({ name }) => ({ name, kind: 'text input' })),
  // The levels that the build offers are those that branding.js writes.
  { name: 'Rights', kind: 'radio group', values: EXECUTION_LEVELS, describedByTheGuide: true },
  { name: 'Brand and download', kind: 'button' },
];

// In the page: what a control is, and for a group its radios' values, group names and
// descriptions.
function describeControl(node) {
  const radios = node.localName === 'fieldset' ? [...node.querySelectorAll('input[type="radio"]')] : [];
  const kinds = {
    button: () => 'button',
    fieldset: () => (radios.length > 0 ? 'radio group' : 'group'),
    input: () => ({ file: 'file input', text: 'text input' })[node.type] ?? `input of type ${node.type}`,
  };
  const describedBy = (radio) => (radio.getAttribute('aria-describedby') ?? '').split(/\s+/).filter(Boolean)
    .map((id) => document.getElementById(id)?.textContent ?? '').join(' ').replace(/\s+/g, ' ').trim();
  return {
    kind: kinds[node.localName]?.() ?? node.localName,
    legend: node.querySelector(':scope > legend')?.textContent.trim() ?? null,
    values: radios.map((radio) => radio.value),
    groupNames: [...new Set(radios.map((radio) => radio.name))],
    descriptions: radios.map(describedBy),
  };
}

// Whether DESCRIPTION is LEVEL's sentence in the user guide, whose list of levels reads
// "LEVEL[, the default]: sentence", the page giving it a capital first letter.
function isLevelSentence(guide, level, description) {
  const text = guide.replace(/\s+/g, ' ');
  const sentence = description.charAt(0).toLowerCase() + description.slice(1);
  return description.endsWith('.')
    && [`${level}: ${sentence}`, `${level}, the default: ${sentence}`].some((entry) => text.includes(entry));
}

// Every promised name finds one control of its kind; one status region; the preview's
// region, labelled by its heading; the licences at the page's foot.
export async function checkNames(page, checks) {
  const guide = readFileSync(GUIDE, 'utf8');
  for (const expected of CONTROLS) {
    const { name } = expected;
    let found;
    try {
      found = await (await control(page, name)).evaluate(describeControl);
    } catch (error) {
      checks.check(false, error.message);
      continue;
    }
    checks.check(found.kind === expected.kind, `"${name}" is a ${found.kind}, not a ${expected.kind}`);
    if (!expected.values) continue;
    checks.check(found.legend === name, `the group "${name}" has the legend ${JSON.stringify(found.legend)}`);
    checks.check(found.values.join() === expected.values.join(),
      `the group "${name}" holds ${found.values.join(', ')}, not ${expected.values.join(', ')}`);
    checks.check(found.groupNames.length === 1, `the radios of "${name}" are in groups ${found.groupNames.join(', ')}`);
    if (!expected.describedByTheGuide) continue;
    found.values.forEach((level, i) => checks.check(isLevelSentence(guide, level, found.descriptions[i]),
      `${level} is described as "${found.descriptions[i]}", not as the guide says`));
  }

  const statusRegions = await page.$$eval('[role="status"], output', (nodes) => nodes.length);
  checks.check(statusRegions === 1, `the page has ${statusRegions} status regions`);

  const regions = await byAccessibleName(page, 'What Explorer shows', 'region');
  checks.check(regions.length === 1, `${regions.length} regions are named "What Explorer shows"`);
  if (regions.length === 1) {
    const labelledBy = await regions[0].evaluate((region) => ({
      tag: region.localName,
      heading: document.getElementById(region.getAttribute('aria-labelledby'))?.matches('h1, h2, h3, h4, h5, h6') ?? false,
    }));
    checks.check(labelledBy.tag === 'section' && labelledBy.heading,
      `"What Explorer shows" is a ${labelledBy.tag}${labelledBy.heading ? '' : ' not labelled by a heading'}`);
  }

  const licences = await byAccessibleName(page, 'Licences', 'heading');
  checks.check(licences.length === 1, `${licences.length} headings are named "Licences"`);
  if (licences.length === 1) {
    // Nothing with text follows the element that the heading heads.
    const after = await licences[0].evaluate((heading) => {
      const section = heading.parentElement;
      return [...document.body.querySelectorAll('*')]
        .filter((node) => section.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING)
        .filter((node) => !section.contains(node) && node.localName !== 'script' && node.textContent.trim() !== '')
        .map((node) => node.localName);
    });
    checks.check(after.length === 0, `the licences are not at the page's foot: ${after.join(', ')} follow`);
  }
}

// The page, opened and filled with its first program's branding.
export async function openPage(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction((input) => input.value !== '', {}, await control(page, 'File name'));
}

const pictures = (page) => page.$$eval('img', (images) => images.map((image) => image.src));

// Until the page shows a picture that was not among SHOWN, loaded.
export const waitForNewPicture = (page, shown) => page.waitForFunction(
  (shown) => [...document.images].some((image) => !shown.includes(image.src) && image.complete && image.naturalWidth > 0),
  {}, shown);

// The radio button for VALUE (a machine or a level), chosen.
export async function chooseRadio(page, value) {
  const radio = await page.$(`input[type="radio"][value="${value}"]`);
  if (!radio) throw new Error(`no radio button stands for ${value}`);
  await radio.click();
}

// The field named NAME, its text replaced by VALUE, typed.
export async function typeInto(page, name, value) {
  const input = await control(page, name);
  await input.evaluate((field) => {
    field.focus();
    field.select();
  });
  await input.type(value);
}

// The icon file at PATH chosen, once the page shows it.
export async function chooseIcon(page, path) {
  const shown = await pictures(page);
  await (await control(page, 'Icon')).uploadFile(path);
  await waitForNewPicture(page, shown);
}

// Every field of the form filled with BRANDING, as a user with a mouse would.
export async function fillForm(page, branding) {
  await chooseRadio(page, branding.machine);
  for (const field of TEXT_FIELDS) await typeInto(page, field.name, field.of(branding));
  await chooseRadio(page, branding.level);
  await chooseIcon(page, branding.icon);
}

// The page at URL filled with BRANDING in BROWSER's PAGE, and its download.
export async function brandEveryField(browser, page, url, branding) {
  await openPage(page, url);
  await fillForm(page, branding);
  return browser.download(async () => (await control(page, 'Brand and download')).click());
}

// A bad version, on a filled form: a message in the status region, no violation of
// axe-core's rules while it shows, and no download.
export async function checkBadVersion(page, browser, checks) {
  const status = await page.$('[role="status"], output');
  if (!status) throw new Error('the page has no status region');
  const begun = browser.begun();
  const { fileVersion } = BRANDING;
  await typeInto(page, 'File version', '1.2.3.4.5');
  await (await control(page, 'Brand and download')).click();
  await page.waitForFunction((status) => status.classList.contains('error'), {}, status);
  const message = await status.evaluate((node) => node.textContent);
  checks.check(/1\.2\.3\.4\.5.*version/.test(message), `the page says "${message}"`);
  await checkAxe(page, checks);
  // Downloads keep their order: had the bad version given one, it would be there by the
  // time the good one is. The good one has a name of its own, so that no browser writes
  // one over the other, as WebKit does with a download of the same name.
  const name = 'Acme Good Version';
  await typeInto(page, 'File version', fileVersion);
  await typeInto(page, 'File name', name);
  const good = await browser.download(async () => (await control(page, 'Brand and download')).click());
  checks.check(good.name === `${name}.exe`, `the good version downloaded ${good.name}, not ${name}.exe`);
  checks.check(browser.begun() === begun + 1, `the bad version downloaded ${browser.begun() - begun - 1} files`);
}

// In the page: whether the preview's 32-pixel picture in REGION is the icon file of
// BYTES, as this browser draws either at 32 pixels.
export async function showsIcon(region, bytes) {
  const reference = new Image();
  reference.src = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: 'image/x-icon' }));
  await reference.decode();
  const pixels = (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = 32;
    canvas.height = 32;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0, 32, 32);
    return context.getImageData(0, 0, 32, 32).data;
  };
  const icon = [...region.querySelectorAll('img')].find((image) => image.width === 32 && image.height === 32);
  if (!icon) return false;
  await icon.decode();
  const [shown, chosen] = [icon, reference].map(pixels);
  return shown.every((value, i) => value === chosen[i]);
}

// The icon that branding.js makes of the file at PATH: an .ico as it is, a picture made into one.
const iconOf = (path) => iconFromFile(new Uint8Array(readFileSync(path)));

// What branding.js makes in Node of PROGRAM (bytes) with BRANDING.
export const brandedInNode = (program, branding) => brandProgram(program, { ...branding, icon: iconOf(branding.icon) });

// An icon's images; a PNG-compressed one is raw data.
const iconImages = (icon) => readIconFile(icon).icons
  .map(({ data }) => Buffer.from(data.isRaw() ? data.bin : data.generate()).toString('base64')).join();

// The DOWNLOAD ({ name, bytes }) is BRANDING's program: its name, what it reads back as,
// and its bytes, which are EXPECTED's.
export function checkDownload(checks, download, branding, expected) {
  checks.check(download.name === `${branding.name}.exe`, `the download is named ${download.name}`);
  const read = readProgram(download.bytes);
  const wanted = {
    machine: branding.machine,
    name: branding.name,
    strings: { ...branding.strings, OriginalFilename: `${branding.name}.exe` },
    fileVersion: branding.fileVersion,
    productVersion: branding.productVersion,
    level: branding.level,
    icon: iconImages(iconOf(branding.icon)),
  };
  const got = {
    ...read,
    strings: Object.fromEntries(Object.keys(wanted.strings).map((key) => [key, read.strings[key]])),
    icon: read.icon && iconImages(read.icon),
  };
  for (const key of Object.keys(wanted)) {
    const [shown, meant] = [got[key], wanted[key]].map((value) => JSON.stringify(value));
    checks.check(shown === meant, key === 'icon' ? 'the download has not the icon chosen' : `the download's ${key} is ${shown}, not ${meant}`);
  }
  checks.check(Buffer.compare(download.bytes, expected) === 0,
    'the download differs from what branding.js makes in Node of the same program and inputs');
}

// The x64 program (PROGRAM's bytes) branded in ENGINE's PAGE with every field and an
// .ico icon, read back, and the same bytes as branding.js makes in Node of the same
// inputs; the same again with a PNG picture for the icon. Every engine brands these same
// inputs, so that each engine's bytes are every other's.
export async function checkBrandings(engine, page, { pageUrl, program, checks }) {
  // Another name, which tells the two downloads apart.
  const fromPicture = { ...BRANDING, name: 'Acme Picture Tool', icon: PICTURE };
  await checks.step('branding the x64 program with every field and an .ico icon', async () => {
    const branded = await brandEveryField(engine, page, pageUrl, BRANDING);
    checkDownload(checks, branded, BRANDING, brandedInNode(program, BRANDING));
  });
  await checks.step('branding it with a PNG picture for the icon', async () => {
    const branded = await brandEveryField(engine, page, pageUrl, fromPicture);
    checkDownload(checks, branded, fromPicture, brandedInNode(program, fromPicture));
  });
}

// brand.html in ENGINE (a launched browser other than Chromium, browsers.mjs or
// webkit.mjs), in its PAGE, one start: every name finds its control; no axe-core
// violation as the page opens, filled and showing an error; checkBrandings, whose bytes
// Chromium's run (check_in_chromium.mjs) checks against Node's for the same inputs; a bad
// version refused with a message and no download; the steps of MORE(), if given; and
// nothing in WRONGS(), what the page did that it must not.
export async function checkAgainstNode(engine, page, wrongs, { pageUrl, program, checks, more }) {
  await checks.step('names', async () => {
    await openPage(page, pageUrl);
    await checkNames(page, checks);
  });
  await checks.step('axe-core, as the page opens', () => checkAxe(page, checks));
  await checkBrandings(engine, page, { pageUrl, program, checks });
  await checks.step('axe-core, filled', () => checkAxe(page, checks));
  await checks.step('a bad version', () => checkBadVersion(page, engine, checks));
  await more?.();
  await checks.step('nothing left the page', async () => {
    const found = await wrongs();
    checks.check(found.length === 0, found.join('; '));
  });
}
