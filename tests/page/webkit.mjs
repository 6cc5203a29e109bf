// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html's drivers in WebKit: the MiniBrowser of Debian's WebKitGTK, driven through
// its WebDriver, WebKitWebDriver, with selenium-webdriver. MiniBrowser has no headless
// mode: its window opens on the display that the run has (scripts/wine/wine-session gives
// one). launchWebKit() gives what browsers.mjs's launch gives for Chromium and Firefox,
// with the one page of its window, which has the part of puppeteer's Page that form.mjs
// uses, and finds elements by the accessible names and roles that WebKit computes, as
// WebDriver's Get Computed Label and Get Computed Role give them.
import { execFileSync, spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdirSync, mkdtempSync, readdirSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { GUARD_MS, folderDownloads, guarded, poll } from './browsers.mjs';

const require = createRequire(new URL('../../branding/package.json', import.meta.url));
const { Builder } = require('selenium-webdriver');
const { findFreePort } = require('selenium-webdriver/net/portprober');
const { waitForServer } = require('selenium-webdriver/http/util');

const DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The error of reading a process's open files that only says that the process or the
// file is gone, or that the process is another user's.
const isGone = (error) => ['ENOENT', 'ESRCH', 'EACCES'].includes(error.code);

// WebKitGTK writes a download in place, under its final name, and closes it once
// complete: the unfinished downloads among NAMES are those that a process holds open.
function heldOpen(folder, names) {
  const held = new Set();
  for (const pid of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    let descriptors = [];
    try {
      descriptors = readdirSync(`/proc/${pid}/fd`);
    } catch (error) {
      if (!isGone(error)) throw error;
    }
    for (const descriptor of descriptors) {
      try {
        const target = readlinkSync(`/proc/${pid}/fd/${descriptor}`);
        if (dirname(target) === folder) held.add(basename(target));
      } catch (error) {
        if (!isGone(error)) throw error;
      }
    }
  }
  return names.filter((name) => held.has(name));
}

// In the page, once it has loaded: a record of what it does that it must not, which
// sweep() takes: a script error, a promise rejected and not handled, an error in its
// console, and what its policy refuses. What fails before the record begins leaves the
// form empty, which openPage waits for in vain.
function watch() {
  const wrongs = [];
  window.launcherTestWrongs = wrongs;
  window.addEventListener('error', (event) => wrongs.push(`the page's script failed: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => wrongs.push(`the page's script failed: ${event.reason}`));
  document.addEventListener('securitypolicyviolation',
    (event) => wrongs.push(`the page's policy refused ${event.blockedURI} (${event.effectiveDirective})`));
  const consoleError = console.error;
  console.error = (...parts) => {
    wrongs.push(`the page's console says: ${parts.join(' ')}`);
    consoleError.apply(console, parts);
  };
}

// In the page opened from PAGE_URL: what it did that it must not since the last sweep:
// the record's, a request for anything but its own blobs and data, and a move away from
// PAGE_URL; taken away, so that the next sweep gives only what is new.
function sweep(pageUrl) {
  const requests = performance.getEntriesByType('resource').map((entry) => entry.name)
    .filter((url) => !url.startsWith('blob:') && !url.startsWith('data:'))
    .map((url) => `the page requested ${url}`);
  performance.clearResourceTimings();
  const recorded = window.launcherTestWrongs?.splice(0) ?? [`the page went to ${location.href}, unwatched`];
  // The page's own address may name its language.
  const isThePage = location.href === pageUrl
    || (location.href.startsWith(`${pageUrl}?`) && /^\?lang=[\w-]+$/.test(location.search));
  return [...recorded, ...requests, ...(isThePage ? [] : [`the page went to ${location.href}`])];
}

// What the page gave back (an element, a list of them, or any other value), which it is
// given again as an argument.
class Handle {
  constructor(page, value) {
    this.page = page;
    this.value = value;
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this, ...args);
  }

  evaluateHandle(fn, ...args) {
    return this.page.evaluateHandle(fn, this, ...args);
  }

  click() {
    return this.value.click();
  }

  focus() {
    return this.evaluate((node) => node.focus());
  }

  // TEXT typed as keys pressed with the element focused, at its caret or over its
  // selection, as puppeteer types.
  async type(text) {
    await this.evaluate((node) => {
      if (document.activeElement !== node) node.focus();
    });
    await this.page.driver.actions().sendKeys(text).perform();
  }

  // The file input given the file at PATH, as WebDriver gives files: by sending its path.
  uploadFile(path) {
    return this.value.sendKeys(path);
  }
}

const unwrap = (arg) => (arg instanceof Handle ? arg.value : arg);

// The page of DRIVER's window.
class WebKitPage {
  #url = null;
  #wrongs = [];

  constructor(driver) {
    this.driver = driver;
  }

  // FN (a function, or the text of a script) run in the page with ARGS, handles given
  // as what they hold; what it gives back, once a promise that it gives is settled.
  evaluate(fn, ...args) {
    const script = typeof fn === 'string' ? fn : `return (${fn}).apply(null, arguments);`;
    return this.driver.executeScript(script, ...args.map(unwrap));
  }

  async evaluateHandle(fn, ...args) {
    return new Handle(this, await this.evaluate(fn, ...args));
  }

  async $$(selector) {
    const elements = await this.evaluate((selector) => [...document.querySelectorAll(selector)], selector);
    return elements.map((element) => new Handle(this, element));
  }

  async $(selector) {
    return (await this.$$(selector))[0] ?? null;
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`return (${fn})([...document.querySelectorAll(arguments[0])], ...[...arguments].slice(1));`,
      selector, ...args);
  }

  // Until FN, run in the page with ARGS, gives a true value.
  waitForFunction(fn, options, ...args) {
    return poll(async () => ((await this.evaluate(fn, ...args)) ? true : null), `the page never met ${fn}`);
  }

  // The page at URL, once loaded, and watched.
  async goto(url) {
    await this.#sweep();
    await this.driver.get(url);
    // The page's address, without the language that it may name.
    this.#url = url.split('?')[0];
    await this.evaluate(watch);
  }

  // The rendered elements whose accessible name is NAME, and whose role ROLE if given.
  async byAccessibleName(name, role) {
    const rendered = await this.evaluate(() => [...document.body.querySelectorAll('*')]
      .filter((node) => node.getClientRects().length > 0));
    const found = [];
    for (const element of rendered) {
      if ((await element.getAccessibleName()) !== name) continue;
      if (role && (await element.getAriaRole()) !== role) continue;
      found.push(new Handle(this, element));
    }
    return found;
  }

  // What the pages opened did that they must not, so far.
  async wrongs() {
    await this.#sweep();
    return [...this.#wrongs];
  }

  async #sweep() {
    if (this.#url !== null) this.#wrongs.push(...await this.evaluate(sweep, this.#url));
  }
}

// The environment in which a program runs in the locale of LANGUAGE (a tag, such as ja):
// WebKitGTK takes pages' language from the locale, not from LANGUAGE, and a locale that
// the system lacks is C, so it is compiled into FOLDER from the system's sources of it
// (Debian's locales) and named there.
function localeOf(language, folder) {
  const { language: code, region } = new Intl.Locale(language).maximize();
  const locale = `${code}_${region}`;
  mkdirSync(folder);
  execFileSync('localedef', ['-i', locale, '-c', '-f', 'UTF-8', join(folder, `${locale}.UTF-8`)], { stdio: 'inherit' });
  return { LOCPATH: folder, LC_ALL: `${locale}.UTF-8` };
}

// MiniBrowser started through WebKitWebDriver, on the display, with a home and a
// download folder of its own in a folder of its own, WORK, which close() removes, and
// GTK's theme in COLOUR_SCHEME ('light' or 'dark'), which WebKitGTK gives pages as the
// scheme that they should prefer, and the locale of LANGUAGE (a tag), whose language
// WebKitGTK gives pages as theirs. It gives what browsers.mjs's launch gives, and the
// PAGE of its window.
export async function launchWebKit({ colourScheme = 'light', language = 'en-US' } = {}) {
  if (!process.env.DISPLAY) throw new Error('MiniBrowser has no headless mode: run it on a display (scripts/wine/wine-session)');
  const work = mkdtempSync(join(tmpdir(), 'brand-page-webkit-'));
  // WebKit keeps its data and caches in the home, and downloads into the folder that
  // the home's user-dirs.dirs names (or into the home, where none is named).
  const home = join(work, 'home');
  const downloads = join(work, 'downloads');
  mkdirSync(join(home, '.config'), { recursive: true });
  mkdirSync(downloads);
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const env = {
    ...process.env, HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local', 'share'), XDG_CACHE_HOME: join(home, '.cache'),
    GTK_THEME: colourScheme === 'dark' ? 'Adwaita:dark' : 'Adwaita',
    ...localeOf(language, join(work, 'locales')),
  };

  let server = null;
  let ended = null;
  let driver = null;
  // The browser's session, then the driver and what it started: the whole process
  // group, which the driver leads.
  const close = async () => {
    try {
      if (driver) await guarded(driver.quit(), 'MiniBrowser did not close');
    } finally {
      if (server?.pid !== undefined && server.exitCode === null && server.signalCode === null) {
        process.kill(-server.pid, 'SIGTERM');
        await guarded(ended, 'WebKitWebDriver did not end');
      }
      rmSync(work, { recursive: true, force: true, maxRetries: 5 });
    }
  };
  try {
    const port = await findFreePort();
    const url = `http://127.0.0.1:${port}/`;
    server = spawn(DRIVER, [`--port=${port}`], { env, detached: true, stdio: ['ignore', 'ignore', 'inherit'] });
    ended = new Promise((resolve) => { server.once('exit', resolve); });
    // Why the driver could not start or ended, should it do either before it answers.
    const failed = new Promise((resolve) => {
      server.once('error', resolve);
      server.once('exit', (code, signal) => resolve(new Error(`WebKitWebDriver ended with ${code ?? signal}`)));
    });
    const failure = await Promise.race([waitForServer(url, GUARD_MS).then(() => null), failed]);
    if (failure) throw failure;
    driver = await guarded(new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    }).build(), 'MiniBrowser did not start');
    const { begun, download } = folderDownloads(downloads, heldOpen);
    return { kind: 'webkit', work, page: new WebKitPage(driver), begun, download, close };
  } catch (error) {
    await close();
    throw error;
  }
}
