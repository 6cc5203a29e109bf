// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What the drivers of brand.html share: a Chromium-based browser (Debian's Chromium,
// or the one named by --browser or LAUNCHER_TEST_BROWSER) or Firefox ESR started with
// puppeteer-core, each with a profile and a download folder of its own; the download
// that an action gives; a control found by its accessible name in any browser (WebKit's
// too, webkit.mjs); what the page does that it must not (requests, script errors);
// axe-core's findings; and the checks of a run, each failure printed with the step it
// belongs to.
import { createRequire } from 'node:module';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../../branding/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

// A guard, not a measure: what has not happened in a minute never will.
export const GUARD_MS = 60_000;

// The Chromium-based browser of each system where none is named: Debian's Chromium, and
// the Edge that every Windows has.
const DEFAULT_CHROMIUM = {
  linux: '/usr/lib/chromium/chromium',
  win32: 'C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe',
};

// The Chromium-based browser to drive: PATH (a driver's --browser), else the
// environment's LAUNCHER_TEST_BROWSER, else this system's default.
export function chromiumPath(path) {
  const chosen = path || process.env.LAUNCHER_TEST_BROWSER || DEFAULT_CHROMIUM[process.platform];
  if (!chosen) throw new Error('name a Chromium-based browser with --browser or LAUNCHER_TEST_BROWSER');
  return chosen;
}

const chromium = (path, extraArgs) => ({
  executablePath: chromiumPath(path),
  args: [
    // Chromium's sandbox cannot start as root, as set-up and CI run here.
    ...(process.platform === 'linux' && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', ...extraArgs,
  ],
});

// Firefox's setting of the colour scheme that pages see, whatever the system's.
const FIREFOX_COLOUR_SCHEMES = { dark: 0, light: 1 };

const firefox = (downloads, colourScheme, language) => ({
  browser: 'firefox',
  executablePath: '/usr/lib/firefox-esr/firefox-esr',
  extraPrefsFirefox: {
    'layout.css.prefers-color-scheme.content-override': FIREFOX_COLOUR_SCHEMES[colourScheme],
    'intl.accept_languages': language,
    'browser.download.dir': downloads,
    'browser.download.folderList': 2,
    'browser.download.useDownloadDir': true,
    'browser.helperApps.neverAsk.saveToDisk': 'application/vnd.microsoft.portable-executable,application/octet-stream',
  },
});

// PROMISE, or an error saying WHAT did not happen once the guard's minute is over.
export async function guarded(promise, what) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} in a minute`)), GUARD_MS);
  });
  try {
    return await Promise.race([promise, expired]);
  } finally {
    clearTimeout(timer);
  }
}

// READ's first answer that is not null, asked again every 50 ms.
export async function poll(read, what) {
  const deadline = Date.now() + GUARD_MS;
  for (;;) {
    const answer = await read();
    if (answer !== null) return answer;
    if (Date.now() > deadline) throw new Error(`${what} in a minute`);
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// Chromium says when a download begins and ends, by its guid, which names its file.
async function chromiumDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  let begun = 0;
  // How each download ended, and who waits for one that has not ended yet: a small
  // download can end before its waiter is there.
  const ended = new Map();
  const waiters = new Map();
  session.on('Browser.downloadWillBegin', () => { begun += 1; });
  session.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'completed' && event.state !== 'canceled') return;
    ended.set(event.guid, event.state);
    waiters.get(event.guid)?.(event.state);
  });
  return {
    begun: () => begun,
    async download(action) {
      const willBegin = new Promise((resolve) => { session.once('Browser.downloadWillBegin', resolve); });
      await action();
      const { guid, url, suggestedFilename } = await guarded(willBegin, 'no download began');
      const state = ended.get(guid)
        ?? await guarded(new Promise((resolve) => { waiters.set(guid, resolve); }), `the download of ${suggestedFilename} did not end`);
      if (state !== 'completed') throw new Error(`the download of ${suggestedFilename} was ${state}`);
      return { name: suggestedFilename, url, bytes: new Uint8Array(readFileSync(join(folder, guid))) };
    },
  };
}

// Downloads that a browser writes as files into FOLDER, each complete once
// UNFINISHED(folder, names), the names among NAMES of downloads still being written, is
// empty. A download is removed once read, so that one of the same name is a new file
// again, whether the browser would name it anew or write it over the last.
export function folderDownloads(folder, unfinished) {
  let taken = 0;
  const complete = () => {
    const names = readdirSync(folder);
    return names.length > 0 && unfinished(folder, names).length === 0 ? names : null;
  };
  return {
    begun: () => taken + readdirSync(folder).length,
    async download(action) {
      await action();
      const names = await poll(complete, 'no download ended');
      const files = names.map((name) => ({ name, bytes: new Uint8Array(readFileSync(join(folder, name))) }));
      names.forEach((name) => rmSync(join(folder, name)));
      taken += names.length;
      if (names.length > 1) throw new Error(`one action downloaded ${names.length} files: ${names.join(', ')}`);
      return files[0];
    },
  };
}

// Firefox writes a download to a .part file, which becomes the file once complete; it
// holds the name with an empty file meanwhile.
const firefoxUnfinished = (folder, names) => names
  .filter((name) => name.endsWith('.part') || statSync(join(folder, name)).size === 0);

// KIND ('chromium' or 'firefox') started headless with a profile and a download folder
// in a folder of its own, WORK, which close() removes; Chromium is the browser at
// chromiumPath(EXECUTABLE_PATH), given the switches CHROMIUM_ARGS too; Firefox shows
// pages in COLOUR_SCHEME ('light', the default, or 'dark') and asks them for LANGUAGE
// (a tag, en-US by default). download(action) gives the
// { name, bytes } of the one download that ACTION starts, and in Chromium its url;
// begun() counts the downloads so far, once a download has ended.
export async function launch(kind, {
  viewport, executablePath, chromiumArgs = [], colourScheme = 'light', language = 'en-US',
} = {}) {
  const work = mkdtempSync(join(tmpdir(), `brand-page-${kind}-`));
  const downloads = join(work, 'downloads');
  mkdirSync(downloads);
  const options = {
    headless: true,
    userDataDir: join(work, 'profile'),
    ...(viewport && { defaultViewport: viewport }),
    ...(kind === 'firefox' ? firefox(downloads, colourScheme, language) : chromium(executablePath, chromiumArgs)),
  };
  let browser;
  try {
    browser = await puppeteer.launch(options);
    const { begun, download } = kind === 'firefox'
      ? folderDownloads(downloads, firefoxUnfinished)
      : await chromiumDownloads(browser, downloads);
    return {
      kind, browser, work, begun, download,
      async close() {
        await browser.close();
        rmSync(work, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await browser?.close();
    rmSync(work, { recursive: true, force: true });
    throw error;
  }
}

// The elements of PAGE whose accessible name is NAME, and whose role is ROLE if given, as
// the browser's accessibility tree has them: puppeteer's aria query, or in WebKit the
// page's own (webkit.mjs), from the names and roles that WebKit computes.
export function byAccessibleName(page, name, role) {
  if (page.byAccessibleName) return page.byAccessibleName(name, role);
  return page.$$(`::-p-aria([name="${name}"]${role ? `[role="${role}"]` : ''})`);
}

// The form control (an input, a button, or a fieldset that groups radios) whose
// accessible name is NAME. Firefox's aria query answers with the label or legend that
// gives the name, WebKit with the control; Chromium's misses a file input named by its
// label, which is then found through the label whose text is the name.
export async function control(page, name) {
  const named = await byAccessibleName(page, name);
  const controls = await page.evaluateHandle((name, ...named) => {
    const isControl = (node) => node?.matches('input, button, select, textarea, fieldset') ?? false;
    const namedBy = (node) => {
      if (node.localName === 'label') return node.control;
      if (node.localName === 'legend') return node.parentElement;
      return node;
    };
    let found = named.map(namedBy).filter(isControl);
    if (found.length === 0) {
      found = [...document.querySelectorAll('label')]
        .filter((label) => label.textContent.trim() === name && isControl(label.control)
          && !label.control.hasAttribute('aria-label') && !label.control.hasAttribute('aria-labelledby'))
        .map((label) => label.control);
    }
    return [...new Set(found)];
  }, name, ...named);
  const count = await controls.evaluate((list) => list.length);
  if (count !== 1) throw new Error(count === 0 ? `no control is named "${name}"` : `${count} controls are named "${name}"`);
  return controls.evaluateHandle((list) => list[0]);
}

// Whether URL is the page at PAGE_URL, or the same with its language in the address.
export const isThePage = (url, pageUrl) => url === pageUrl
  || (url.startsWith(`${pageUrl}?`) && /^\?lang=[\w-]+$/.test(url.slice(pageUrl.length)));

// The list, kept up to date, of what PAGE did that it must not: a request to anything
// but PAGE_URL (in any of its languages) and its own blobs, a script error, an error in
// its console.
export function watchPage(page, pageUrl) {
  const wrongs = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!isThePage(url, pageUrl) && !url.startsWith('blob:') && !url.startsWith('data:')) {
      wrongs.push(`the page requested ${url}`);
    }
  });
  page.on('pageerror', (error) => wrongs.push(`the page's script failed: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') wrongs.push(`the page's console says: ${message.text()}`);
  });
  return wrongs;
}

let axeSource = null;
// axe-core's violations on the page as it stands, as "RULE at TARGET, ...". The page's
// policy refuses script elements, so axe is evaluated as source text.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    axeSource ??= readFileSync(new URL('../../branding/node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
    await page.evaluate(axeSource);
  }
  return page.evaluate(async () => (await axe.run(document)).violations
    .map((violation) => `${violation.id} at ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

// No axe-core violation on the page as it stands.
export async function checkAxe(page, checks) {
  const violations = await axeViolations(page);
  checks.check(violations.length === 0, `axe-core finds: ${violations.join('; ')}`);
}

// The checks of one driver's run. Each step prints a line as it begins, so that a hang
// shows where; a failed check prints the step and what was wrong, and the run goes on.
export class Checks {
  failed = 0;
  #step = '';

  constructor(prefix) {
    this.prefix = prefix;
  }

  async step(name, body) {
    this.#step = name;
    console.log(`${this.prefix}: ${name}`);
    try {
      await body();
    } catch (error) {
      this.check(false, error.message);
    }
  }

  check(ok, message) {
    if (ok) return;
    this.failed += 1;
    console.log(`FAILED: ${this.prefix}: ${this.#step}: ${message}`);
  }

  // The driver's exit status, after a last line on how it went.
  finish() {
    console.log(`${this.prefix}: ${this.failed === 0 ? 'every check passed' : `${this.failed} checks failed`}`);
    return this.failed === 0 ? 0 : 1;
  }
}
