// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Drives brand.html, opened from the unpacked release zip, in Chromium, as a user
// would: brands one machine's program with every field filled, from the icon given and
// from the other kind of icon (an .ico and a PNG picture), each to the bytes that
// brand.mjs beside the page writes for the same inputs; opens the download in the page
// again, brands the zip's own program file, and tries every bad input. What it
// downloads lands in OUT for the shell test to read back, run and sign:
//   OUT/branded.exe   the page's download
//   OUT/icon.ico      the icon the page made from a PNG (--icon-png only)
// Usage: node drive_brand_page.mjs --page brand.html --machine x86|x64|arm64
//          --program ZIP_PROGRAM --icon FILE [--icon-png] --signed SIGNED.exe
//          --not-a-program FILE --out OUT [--browser PATH]
//   --browser: a Chromium-based browser's program, instead of LAUNCHER_TEST_BROWSER or
//              the system's default (browsers.mjs)
// It prints what failed and ends with 1, or ends with 0.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { ICON_SIZES, hasPngSignature, readIconFile, readProgram } from '../../branding/src/branding.js';
import { launch, watchPage } from './browsers.mjs';

const { values: args } = parseArgs({
  options: {
    page: { type: 'string' }, machine: { type: 'string' }, program: { type: 'string' },
    icon: { type: 'string' }, 'icon-png': { type: 'boolean', default: false },
    signed: { type: 'string' }, 'not-a-program': { type: 'string' }, out: { type: 'string' },
    browser: { type: 'string' },
  },
});

let failures = 0;
function check(ok, message) {
  if (!ok) {
    console.log(`FAILED: ${message}`);
    failures += 1;
  }
}

// Every field, with text that needs care: quotes, &, %, ©, and characters outside ASCII.
const fields = {
  'file-name': 'Acme Tool 日本',
  'product-name': 'Acme "Quoted" Tool',
  'file-description': 'Starts Acme; 100% batch',
  company: 'Ünïcode & Söhne 日本',
  copyright: '© 2026 Acme Ltd.',
  'file-version': '2.3.4.5',
  'product-version': '2.3.4.5',
};
const level = 'requireAdministrator';
const fixture = (name) => fileURLToPath(new URL(`../fixtures/${name}`, import.meta.url));
const otherIcon = args['icon-png'] ? fixture('tool.ico') : fixture('detailed-picture.png');

// The program that brand.mjs, beside the page, writes for this machine, the fields and
// ICON: its options are the fields' ids.
function brandedByCommandLine(icon, out) {
  const options = { ...fields, rights: level, icon };
  const run = spawnSync(process.execPath, [join(dirname(args.page), 'brand.mjs'), '--machine', args.machine,
    '--out', out, ...Object.entries(options).flatMap(([option, value]) => [`--${option}`, value])], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`brand.mjs ended with ${run.status}: ${run.stderr}`);
  return readFileSync(out);
}

const chromium = await launch('chromium', { executablePath: args.browser });
const work = chromium.work;

try {
  // The bytes of the download that ACTION starts, and the name the page gave it.
  async function download(action) {
    try {
      return await chromium.download(action);
    } catch (error) {
      throw new Error(`${error.message}; the page says: ${(await status()).text}`);
    }
  }

  const page = await chromium.browser.newPage();
  const pageUrl = pathToFileURL(args.page).href;
  // Anything but the page itself and its own blobs is a request it must not make.
  const wrongs = watchPage(page, pageUrl);

  async function open() {
    await page.goto(pageUrl, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('file-name').value !== '');
  }
  const status = () => page.$eval('#status', (s) => ({ text: s.textContent, error: s.classList.contains('error') }));
  const formValues = () => page.evaluate((names) => ({
    ...Object.fromEntries(names.map((name) => [name, document.getElementById(name).value])),
    level: document.querySelector('input[name="level"]:checked')?.value,
  }), Object.keys(fields));

  async function chooseMachine() {
    await page.click(`#machine-${args.machine}`);
    await page.waitForFunction(() => document.getElementById('file-name').value !== '');
  }
  async function fill(values) {
    await page.evaluate((values) => {
      for (const [id, value] of Object.entries(values)) document.getElementById(id).value = value;
    }, values);
    await page.click(`#level-${level}`);
  }
  // The previews of the icon before are taken away, so that the wait is for this one's.
  async function chooseIcon(path) {
    await page.evaluate(() => {
      document.getElementById('status').textContent = '';
      document.getElementById('icon-previews').replaceChildren();
    });
    await (await page.$('#icon')).uploadFile(path);
    await page.waitForFunction(() => document.querySelectorAll('#icon-previews img').length === 3
      || document.getElementById('status').classList.contains('error'));
  }
  async function openProgram(path) {
    await page.evaluate(() => {
      document.getElementById('file-name').value = '';
      document.getElementById('status').textContent = '';
    });
    await (await page.$('#program-file')).uploadFile(path);
    await page.waitForFunction(() => document.getElementById('file-name').value !== ''
      || document.getElementById('status').classList.contains('error'));
  }

  console.log(`${args.machine}: opening the page`);
  // The page as a user gets it: its policy forbids every connection.
  await open();
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  check(/^default-src 'none';/.test(policy), `the page's policy: ${policy}`);
  check(!/connect-src|\*|https?:/.test(policy), `the page's policy allows connections: ${policy}`);
  const unlabelled = await page.$$eval('input, select, textarea, button', (controls) => controls
    .filter((c) => c.type !== 'submit' && c.labels.length === 0).map((c) => c.id));
  check(unlabelled.length === 0, `controls without a label: ${unlabelled}`);

  console.log(`${args.machine}: branding with every field`);
  // Branded with every field.
  await chooseMachine();
  await fill(fields);
  await chooseIcon(args.icon);
  let icon = null;
  if (args['icon-png']) {
    check((await page.$eval('#save-icon', (a) => a.hidden)) === false, 'the page offers no .ico of the PNG');
    icon = await download(() => page.$eval('#save-icon', (link) => link.click()));
    writeFileSync(join(args.out, 'icon.ico'), icon.bytes);
    const file = readIconFile(icon.bytes);
    check(JSON.stringify(file.icons.map((item) => item.width || 256)) === JSON.stringify(ICON_SIZES),
      `the icon's sizes: ${file.icons.map((item) => item.width)}`);
    check(file.icons.at(-1).data.isRaw() && hasPngSignature(new Uint8Array(file.icons.at(-1).data.bin)),
      'the 256-pixel image is not PNG');
    // The picture is wider than high: its 16-pixel image has a transparent top row and
    // bottom row (the mask's rows run from the bottom up), and opaque pixels in between.
    const sixteen = file.icons[0].data;
    const alpha = (row, x) => new Uint8Array(sixteen.pixels)[((15 - row) * 16 + x) * 4 + 3];
    check(alpha(0, 8) === 0 && alpha(15, 8) === 0 && alpha(8, 8) === 255,
      `the wide picture is not centred on transparency: alpha ${alpha(0, 8)}, ${alpha(8, 8)}, ${alpha(15, 8)}`);
  }
  const previews = await page.$$eval('#icon-previews img', (images) => images.map((i) => `${i.width}x${i.height}`));
  check(previews.join() === '16x16,32x32,48x48', `the icon's previews: ${previews}`);
  const branded = await download(() => page.$eval('#download', (button) => button.click()));
  check(branded.name === `${fields['file-name']}.exe`, `the download's name: ${branded.name}`);
  writeFileSync(join(args.out, 'branded.exe'), branded.bytes);
  check(!(await status()).error, `the page reports: ${(await status()).text}`);

  console.log(`${args.machine}: brand.mjs with the same inputs, and both with the other kind of icon`);
  check(Buffer.compare(brandedByCommandLine(args.icon, join(work, 'cli.exe')), branded.bytes) === 0,
    'brand.mjs writes other bytes than the page downloads');
  await chooseIcon(otherIcon);
  const withOtherIcon = await download(() => page.$eval('#download', (button) => button.click()));
  check(Buffer.compare(brandedByCommandLine(otherIcon, join(work, 'cli-other.exe')), withOtherIcon.bytes) === 0,
    `with ${otherIcon}, brand.mjs writes other bytes than the page downloads`);
  check(Buffer.compare(withOtherIcon.bytes, branded.bytes) !== 0, 'the other icon changed nothing');

  console.log(`${args.machine}: branding the zip's program file`);
  // The same inputs again, on the program file from the zip: the same bytes.
  await open();
  await openProgram(args.program);
  await fill(fields);
  await chooseIcon(args.icon);
  const fromFile = await download(() => page.$eval('#download', (button) => button.click()));
  check(Buffer.compare(fromFile.bytes, branded.bytes) === 0,
    'the zip\'s program file, branded alike, differs from the embedded one branded');

  console.log(`${args.machine}: opening the download again`);
  // The download, opened again: its values fill the form, and branding it unchanged
  // gives the same bytes.
  const downloaded = join(work, `${fields['file-name']}.exe`);
  writeFileSync(downloaded, branded.bytes);
  await open();
  await openProgram(downloaded);
  const shown = await formValues();
  const expected = { ...fields, level };
  check(JSON.stringify(shown) === JSON.stringify(expected),
    `the form shows ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
  const again = await download(() => page.$eval('#download', (button) => button.click()));
  check(Buffer.compare(again.bytes, branded.bytes) === 0, 'branding the download again changed it');
  check(readProgram(again.bytes).machine === args.machine, 'the download is for another machine');

  console.log(`${args.machine}: trying bad input`);
  // Bad input: a message in the status region, and no download.
  const notPng = join(work, 'not-an-icon.png');
  writeFileSync(notPng, 'GIF89a, not a PNG');
  const brokenPng = join(work, 'broken.png');
  writeFileSync(brokenPng, Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), Buffer.alloc(40, 7)]));
  const brokenIco = join(work, 'broken.ico');
  writeFileSync(brokenIco, readFileSync(new URL('../fixtures/tool.ico', import.meta.url)).subarray(0, 40));
  const badCases = [
    ...[['1.2.3.4.5', 'file-version'], ['65536', 'file-version'], ['2.x', 'product-version'],
      ['', 'product-version'], ['1..2', 'file-version']]
      .map(([value, id]) => ({ what: `version "${value}"`, set: { [id]: value }, message: /is no version/ })),
    ...['', 'a\\b', 'a/b', 'a:b', 'a*b', 'a?b', 'a"b', 'a<b', 'a>b', 'a|b', 'tool.', 'tool ', 'CON', 'prn', 'AUX',
      'NUL.txt', 'COM1', 'com9', 'LPT1', 'lpt9.exe']
      .map((name) => ({ what: `file name "${name}"`, set: { 'file-name': name }, message: /file name|name Windows keeps/ })),
    { what: 'an icon that is neither ICO nor PNG', icon: notPng, message: /must be an \.ico or a \.png/ },
    { what: 'a broken PNG', icon: brokenPng, message: /PNG picture is broken/ },
    { what: 'a broken ICO', icon: brokenIco, message: /\.ico file is broken/ },
    { what: 'a file that is no program', program: args['not-a-program'], message: /not a Windows program for x86, x64 or ARM64/ },
    { what: 'a signed program', program: args.signed, message: /signed.*then sign/ },
  ];
  for (const bad of badCases) {
    await open();
    await chooseMachine();
    await fill(fields);
    if (bad.set) await page.evaluate((values) => {
      for (const [id, value] of Object.entries(values)) document.getElementById(id).value = value;
    }, bad.set);
    if (bad.icon) await chooseIcon(bad.icon);
    if (bad.program) await openProgram(bad.program);
    const before = chromium.begun();
    await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    await page.$eval('#download', (button) => button.click());
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const { text, error } = await status();
    check(error && bad.message.test(text), `${bad.what}: the page says "${text}"`);
    check(chromium.begun() === before, `${bad.what}: the page downloaded a program`);
  }

  check(wrongs.length === 0, wrongs.join('; '));
} finally {
  await chromium.close();
}
process.exit(failures === 0 ? 0 : 1);
