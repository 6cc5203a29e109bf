// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Files dropped on brand.html or pasted into it, in any engine: a table of cases, each
// file where it belongs (the icon shown, the program's branding in the form) or refused
// in words, with the form left as it was; every dragover and drop taken by the page. The
// engine's driver gives the drop: real files through DevTools in Chromium
// (dropWithDevTools), events made in the page elsewhere (dropInPage); a paste is an
// event made in the page in every engine (pasteInPage). And the page in the light and
// the dark colour scheme: its background as the scheme has it, and no axe-core violation
// with a picture's icon and a refusal showing.
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brandProgram, iconFromFile, readProgram } from '../../branding/src/branding.js';
import { checkAxe, poll } from './browsers.mjs';
import { BRANDING, TOOL_ICON, checkAgainstNode, openPage, showsIcon } from './form.mjs';
import { checkLanguages } from './languages.mjs';

const LOGO = new URL('../fixtures/logo-on-transparency.png', import.meta.url);
const bytesOf = (...codes) => Uint8Array.from(codes.flatMap((code) => (typeof code === 'string'
  ? [...code].map((c) => c.charCodeAt(0)) : [code])));

// The files that the cases drop, by name, made of PROGRAM (the x64 program's bytes):
// the icon and the picture of the fixtures, a program branded otherwise, a file that
// starts as a program does and is none, and a few bytes of each other kind.
function droppedFiles(program) {
  const logo = new Uint8Array(readFileSync(LOGO));
  const jpeg = bytesOf(0xff, 0xd8, 0xff, 0xe0, 0, 16, 'JFIF', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xff, 0xd9);
  return {
    'tool.ico': new Uint8Array(readFileSync(TOOL_ICON)),
    'logo.png': logo,
    'image.png': logo,
    'tool.exe': brandProgram(program, { ...BRANDING, name: 'Dropped tool', icon: null }),
    'broken.exe': bytesOf('MZ', ...new Array(62).fill(0)),
    'photo.jpg': jpeg,
    'image.jpg': jpeg,
    'sticker.webp': bytesOf('RIFF', 26, 0, 0, 0, 'WEBPVP8L', 13, 0, 0, 0, 0x2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    'notes.txt': bytesOf('Notes on the tool.\n'),
    'notes.png': bytesOf('Not a picture at all.\n'),
  };
}

// The words that branding.js refuses BYTES for as a program.
function refusalAsProgram(bytes) {
  try {
    readProgram(bytes);
  } catch (error) {
    return error.message;
  }
  throw new Error('branding.js takes a file that the tests mean to be refused');
}

// Each case: the FILES dropped (on the control labelled ON, else on the page's heading) or
// pasted, and what the page then SAYS, whole or (REFUSED) as it begins; the PROGRAM whose
// File name the form then shows, the ICON file shown, or the form UNCHANGED.
const CASES = [
  { what: 'an .ico file', files: ['tool.ico'], says: 'tool.ico is the icon.', icon: 'tool.ico' },
  { what: 'a PNG picture, on the program\'s button', files: ['logo.png'], on: 'Program file', says: 'logo.png is the icon.', icon: 'logo.png' },
  { what: 'a program, on the icon\'s button', files: ['tool.exe'], on: 'Icon', says: 'tool.exe is the program to brand.', program: 'tool.exe' },
  {
    what: 'a picture and a program together', files: ['logo.png', 'tool.exe'], on: 'Product name',
    says: 'tool.exe is the program to brand. logo.png is the icon.', program: 'tool.exe', icon: 'logo.png',
  },
  { what: 'a file that starts as a program and is none', files: ['broken.exe'], says: (files) => refusalAsProgram(files['broken.exe']), refused: true },
  { what: 'a JPEG picture', files: ['photo.jpg'], says: 'photo.jpg is a JPEG picture: ', refused: true, unchanged: true },
  { what: 'a WebP picture', files: ['sticker.webp'], says: 'sticker.webp is a WebP picture: ', refused: true, unchanged: true },
  { what: 'a text file', files: ['notes.txt'], says: 'notes.txt is neither a program nor an icon', refused: true, unchanged: true },
  { what: 'a text file named .png', files: ['notes.png'], says: 'notes.png is neither a program nor an icon', refused: true, unchanged: true },
  { what: 'a PNG picture pasted', pasted: true, files: ['image.png'], says: 'image.png is the icon.', icon: 'image.png' },
  { what: 'a JPEG picture pasted', pasted: true, files: ['image.jpg'], says: 'image.jpg is a JPEG picture: ', refused: true, unchanged: true },
];

// In the page: the element that a case drops on: the control labelled NAME, or the
// page's heading. (checkNames in form.mjs finds the controls by their accessible names.)
function dropTarget(name) {
  return name ? [...document.querySelectorAll('label')].find((label) => label.textContent.trim() === name).control
    : document.querySelector('h1');
}

// In the page: FILES ({ name, base64 }) dragged over TARGET and dropped on it, or
// pasted where the focus is if TARGET is null, as events made in the page; the events
// that the page did not take, and what the engine needed for them to carry the files.
function dispatchInPage(files, target) {
  const transfer = new DataTransfer();
  for (const { name, base64 } of files) {
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
  }
  const init = { bubbles: true, cancelable: true };
  const notTaken = [];
  if (!target) {
    let event = new ClipboardEvent('paste', { ...init, clipboardData: transfer });
    let needed = 'ClipboardEvent carries the DataTransfer given to it';
    if (event.clipboardData !== transfer) {
      needed = 'ClipboardEvent drops the DataTransfer given to it: an Event with clipboardData defined on it';
      event = new Event('paste', init);
      Object.defineProperty(event, 'clipboardData', { value: transfer });
    }
    (document.activeElement ?? document.body).dispatchEvent(event);
    if (!event.defaultPrevented) notTaken.push('paste');
    return { notTaken, needed };
  }
  let needed = 'DragEvent carries the DataTransfer given to it';
  for (const type of ['dragenter', 'dragover', 'drop']) {
    let event = new DragEvent(type, { ...init, dataTransfer: transfer });
    if (event.dataTransfer !== transfer) {
      needed = 'DragEvent drops the DataTransfer given to it: it is defined on the event';
      event = new DragEvent(type, init);
      Object.defineProperty(event, 'dataTransfer', { value: transfer });
    }
    target.dispatchEvent(event);
    if (type !== 'dragenter' && !event.defaultPrevented) notTaken.push(type);
  }
  return { notTaken, needed };
}

const encoded = (files) => Object.entries(files).map(([name, bytes]) => ({ name, base64: Buffer.from(bytes).toString('base64') }));

// FILES ({ name: bytes }) dropped on TARGET with events made in the page.
export const dropInPage = (page, files, target) => page.evaluate(dispatchInPage, encoded(files), target);

// FILES ({ name: bytes }) pasted with an event made in the page.
export const pasteInPage = (page, files) => page.evaluate(dispatchInPage, encoded(files), null);

// The drop of a Chromium-based browser, through DevTools, of real files written into a
// folder of its own under WORK: dragged over TARGET's middle and dropped there, as from
// a file manager. Whether the page took each dragover and drop is what the page's last
// listener, on the window, finds.
export function dropWithDevTools(work) {
  const folder = mkdtempSync(join(work, 'dropped-'));
  let drops = 0;
  return async (page, files, target) => {
    drops += 1;
    const paths = Object.entries(files).map(([name, bytes]) => {
      mkdirSync(join(folder, String(drops)), { recursive: true });
      const path = join(folder, String(drops), name);
      writeFileSync(path, bytes);
      return path;
    });
    const { x, y } = await target.evaluate((node) => {
      node.scrollIntoView({ block: 'center' });
      const box = node.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await page.evaluate(() => {
      window.dropsSeen = [];
      for (const type of ['dragover', 'drop']) {
        window.addEventListener(type, (event) => window.dropsSeen.push({ type, taken: event.defaultPrevented }));
      }
    });
    const session = await page.createCDPSession();
    try {
      const data = { items: [], files: paths, dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, x, y, data });
    } finally {
      await session.detach();
    }
    const seen = await page.evaluate(() => window.dropsSeen);
    const types = seen.map(({ type }) => type);
    return {
      notTaken: [...['dragover', 'drop'].filter((type) => !types.includes(type)).map((type) => `${type} (never seen)`),
        ...seen.filter(({ taken }) => !taken).map(({ type }) => type)],
      needed: 'Input.dispatchDragEvent with the files\' paths',
    };
  };
}

// In the page: its status region's text and whether it shows an error; the File name;
// the files that the Program file and Icon inputs hold; the machine chosen; the icon
// previews loaded, and the pictures shown.
function formState() {
  const labelled = (name) => [...document.querySelectorAll('label')].find((label) => label.textContent.trim() === name).control;
  const status = document.querySelector('[role="status"]');
  const machines = [...document.querySelectorAll('fieldset')].find((group) => group.firstElementChild.textContent === 'Machine');
  return {
    says: status.textContent,
    error: status.classList.contains('error'),
    fileName: labelled('File name').value,
    programFile: [...labelled('Program file').files].map((file) => file.name).join(),
    icon: [...labelled('Icon').files].map((file) => file.name).join(),
    machine: machines.querySelector('input:checked')?.value ?? null,
    previews: [...document.images].filter((image) => /^The icon at \d+ pixels$/.test(image.alt)
      && image.complete && image.naturalWidth > 0).length,
    pictures: [...document.images].map((image) => image.src).join(),
  };
}

// Every case, each on the page opened anew, dropped with DROP(page, files, target) or
// pasted; PROGRAM is the x64 program's bytes. Each engine says once what it needed.
export async function checkDrops(page, checks, { pageUrl, program, drop }) {
  const files = droppedFiles(program);
  const needs = new Set();
  for (const wanted of CASES) {
    await checks.step(`${wanted.pasted ? 'pasted' : 'dropped'}: ${wanted.what}`, async () => {
      await openPage(page, pageUrl);
      const given = Object.fromEntries(wanted.files.map((name) => [name, files[name]]));
      const state = () => page.evaluate(formState);
      const before = await state();
      const { notTaken, needed } = wanted.pasted
        ? await pasteInPage(page, given)
        : await drop(page, given, await page.evaluateHandle(dropTarget, wanted.on ?? null));
      needs.add(`${wanted.pasted ? 'a paste' : 'a drop'}: ${needed}`);
      checks.check(notTaken.length === 0, `the page did not take the ${notTaken.join(', ')}`);
      const location = await page.evaluate(() => location.href);
      checks.check(location === pageUrl, `the page went to ${location}`);

      const says = typeof wanted.says === 'function' ? wanted.says(files) : wanted.says;
      await poll(async () => ((await state()).says !== '' ? true : null), 'the page said nothing');
      if (wanted.icon) {
        await poll(async () => ((await state()).previews === 3 ? true : null), 'the icon\'s previews did not show');
      }
      const after = await state();
      checks.check(wanted.refused ? after.says.startsWith(says) : after.says === says, `the page says "${after.says}", not "${says}"`);
      checks.check(after.error === Boolean(wanted.refused), `the page says it ${after.error ? 'as' : 'not as'} an error`);
      if (wanted.program) {
        checks.check(after.fileName === 'Dropped tool', `the form shows the File name "${after.fileName}", not the dropped program's`);
        checks.check(after.programFile === wanted.program, `"Program file" holds "${after.programFile}"`);
        checks.check(after.machine === null, `the machine ${after.machine} is still chosen`);
      }
      if (wanted.icon) {
        checks.check(after.icon === wanted.icon, `"Icon" holds "${after.icon}"`);
        const region = await page.evaluateHandle(() => [...document.querySelectorAll('section')]
          .find((section) => section.firstElementChild.textContent === 'What Explorer shows'));
        checks.check(await region.evaluate(showsIcon, [...iconFromFile(files[wanted.icon])]), `Explorer's view does not show ${wanted.icon} as the icon`);
      }
      if (wanted.unchanged) {
        const [was, is] = [before, after].map(({ says: _, error: __, ...form }) => JSON.stringify(form));
        checks.check(is === was, `the form changed: ${was} became ${is}`);
      }
    });
  }
  for (const need of needs) console.log(`${checks.prefix}: ${need}`);
}

// The relative luminance of a computed colour, "rgb(R, G, B)", from 0 (black) to 1 (white).
function luminance(colour) {
  const channels = colour.match(/[\d.]+/g)?.slice(0, 3).map(Number);
  if (channels?.length !== 3) throw new Error(`no colour in "${colour}"`);
  const linear = channels.map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4));
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// The page in SCHEME ('light' or 'dark', as the browser was set to prefer): its
// background and text as the scheme has them, so that the check of contrast is of that
// scheme, and no axe-core violation as it opens and with a picture's icon and a refusal
// showing (the link that saves the icon, and the error's colour), dropped with DROP.
export async function checkColourScheme(page, checks, { pageUrl, program, drop, scheme }) {
  await checks.step(`the ${scheme} colour scheme`, async () => {
    // In English, whichever language the browser asks for: the drop's words are checked.
    await openPage(page, `${pageUrl}?lang=en`);
    const colours = await page.evaluate(() => {
      const style = getComputedStyle(document.body);
      return { background: style.backgroundColor, text: style.color };
    });
    const [background, text] = [colours.background, colours.text].map(luminance);
    const fits = scheme === 'dark' ? background < 0.05 && text > 0.6 : background > 0.9 && text < 0.05;
    checks.check(fits, `in the ${scheme} scheme the page's background is ${colours.background} and its text ${colours.text}`);
    await checkAxe(page, checks);
    const { 'logo.png': logo, 'notes.txt': notes } = droppedFiles(program);
    await drop(page, { 'logo.png': logo, 'notes.txt': notes }, await page.evaluateHandle(dropTarget, null));
    await page.waitForFunction(() => document.querySelector('[role="status"]').classList.contains('error')
      && [...document.images].filter((image) => /^The icon at/.test(image.alt) && image.complete && image.naturalWidth > 0).length === 3);
    await checkAxe(page, checks);
  });
}

// The run of an engine other than Chromium, in two browsers, as each takes the colour
// scheme and the language it asks pages for at its start: in the light one, asking for
// English, form.mjs's checkAgainstNode with the drops (made in the page), the
// light scheme and the page branding in each language (languages.mjs); in the dark one,
// asking for Japanese, the dark scheme and each language; and in each, nothing that the
// page must not do. START(colourScheme, language) starts one and gives { engine, page,
// wrongs, close }.
export async function checkInBothSchemes(start, { pageUrl, program, checks }) {
  for (const [scheme, browserLanguage] of [['light', 'en-US'], ['dark', 'ja']]) {
    const { engine, page, wrongs, close } = await start(scheme, browserLanguage);
    try {
      const run = { pageUrl, program, checks, drop: dropInPage, scheme };
      const checkScheme = async () => {
        await checkColourScheme(page, checks, run);
        await checkLanguages(engine, page, checks, { ...run, browserLanguage, brands: scheme === 'light' });
      };
      if (scheme === 'light') {
        await checkAgainstNode(engine, page, wrongs, {
          ...run,
          more: async () => {
            await checkDrops(page, checks, run);
            await checkScheme();
          },
        });
      } else {
        await checkScheme();
        await checks.step('nothing left the page', async () => {
          const found = await wrongs();
          checks.check(found.length === 0, found.join('; '));
        });
      }
    } finally {
      await close();
    }
  }
}
