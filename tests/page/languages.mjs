// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html in each of its languages, in any engine: the language that the browser
// asks for, or the address; in each, no English left but names and the licences, no
// axe-core violation in the run's colour scheme, a refusal in that language's words, and
// (where the run brands) the same bytes as branding.js makes in Node, its version
// information in a language chosen on the page; and the switch of language on the page,
// which words the page again without a reload.
import { languageFiles } from '../../branding/language-files.mjs';
import { brandProgram, readProgram } from '../../branding/src/branding.js';
import { chosenLanguage, filled } from '../../branding/src/languages.js';
import { wording } from '../../branding/src/refusals.js';
import { checkAxe } from './browsers.mjs';

const [english, ...others] = (await languageFiles()).map(({ catalogue }) => catalogue);

// What stays as it is in every language: names of Windows' own, of its parts and files,
// the execution levels, and the formats' names.
const NAMES = ['asInvoker', 'highestAvailable', 'requireAdministrator', 'setup.exe', 'install.exe', 'update.exe',
  'SmartScreen', 'Windows', 'UAC', 'ARM64', 'ARM', 'x86', 'x64', 'DLL', '.exe', '.ico', '.png', 'PNG', 'KB',
  'MIT No Attribution'];

// The text that the page shows a reader, but the user's own values (the form's, and
// Explorer's of them), the licences' texts and packages' names, and the switch's names
// of the languages, each in itself.
function readerText() {
  const theirs = '#explorer-details td, #explorer-name, footer pre, footer summary:not([data-words]), #language';
  const texts = [document.title];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) {
    const { parentElement } = walker.currentNode;
    if (!parentElement.closest(`script, style, ${theirs}`)) texts.push(walker.currentNode.textContent);
  }
  for (const image of document.images) texts.push(image.alt);
  return texts.join('\n');
}

// The English words left in TEXT once the names are taken out.
function englishLeft(text) {
  const unnamed = NAMES.reduce((left, name) => left.replaceAll(name, ' '), text);
  return [...new Set(unnamed.match(/[A-Za-z]{2,}/g) ?? [])];
}

// The page at PAGE_URL in language TAG, its form filled from the x64 program.
async function openIn(page, pageUrl, tag) {
  await page.goto(tag ? `${pageUrl}?lang=${tag}` : pageUrl, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('file-name').value !== '');
  await page.evaluate(() => document.getElementById('machine-x64').click());
  await page.waitForFunction(() => document.getElementById('machine-x64').checked);
}

const setFields = (page, values) => page.evaluate((values) => {
  for (const [id, value] of Object.entries(values)) {
    const control = document.getElementById(id);
    control.value = value;
    control.dispatchEvent(new Event(control.localName === 'select' ? 'change' : 'input', { bubbles: true }));
  }
}, values);

const statusOf = (page) => page.evaluate(() => document.querySelector('[role="status"]').textContent);

// A branding in CATALOGUE's language, with the version information in a language of its
// own: the page's download against branding.js's in Node, from the x64 PROGRAM.
async function checkBranding(engine, page, checks, catalogue, program) {
  const versionLanguage = catalogue.tag === 'ja' ? 'ja-JP' : 'zh-CN';
  const values = { 'file-name': `${catalogue.name} ツール`, 'product-name': catalogue.page.title, 'file-version': '3.1' };
  await setFields(page, { ...values, 'version-language': versionLanguage });
  const explorerLanguage = await page.evaluate(() => document.querySelector('#explorer-details tr:last-child td').textContent);
  checks.check(explorerLanguage === catalogue.versionLanguages[versionLanguage],
    `Explorer's language is "${explorerLanguage}", not "${catalogue.versionLanguages[versionLanguage]}"`);
  const download = await engine.download(() => page.evaluate(() => document.getElementById('download').click()));
  const own = readProgram(program);
  const expected = brandProgram(program, {
    ...own, icon: null, name: values['file-name'], fileVersion: '3.1', versionLanguage,
    strings: { ...own.strings, ProductName: values['product-name'] },
  });
  checks.check(download.name === `${values['file-name']}.exe`, `the download is named ${download.name}`);
  checks.check(Buffer.compare(download.bytes, expected) === 0, 'the download is not the program that Node brands alike');
  checks.check(readProgram(download.bytes).versionLanguage === versionLanguage, 'the download\'s version language');
  const said = await statusOf(page);
  const branded = filled(catalogue.page.branded, { fileName: download.name, size: download.bytes.length });
  checks.check(said === branded, `the page says "${said}", not "${branded}"`);
}

// Every language in the run's colour scheme SCHEME, in an engine whose browser asks for
// BROWSER_LANGUAGE; BRANDS: whether this run brands in each.
export async function checkLanguages(engine, page, checks, { pageUrl, program, browserLanguage, scheme, brands }) {
  await checks.step(`the language that the browser asks for, ${browserLanguage}`, async () => {
    await openIn(page, pageUrl, null);
    const expected = chosenLanguage([english, ...others], [browserLanguage]);
    const shown = await page.evaluate(() => ({ lang: document.documentElement.lang, title: document.title }));
    const catalogue = [english, ...others].find(({ tag }) => tag === expected);
    checks.check(shown.lang === expected && shown.title === catalogue.page.title,
      `the page is in ${shown.lang} ("${shown.title}"), not ${expected}`);
  });
  for (const catalogue of others) {
    await checks.step(`the page in ${catalogue.tag}, ${scheme}`, async () => {
      await openIn(page, pageUrl, catalogue.tag);
      const lang = await page.evaluate(() => document.documentElement.lang);
      checks.check(lang === catalogue.tag, `the document's language is ${lang}`);
      // A refusal, which also shows the status's colour to axe.
      await setFields(page, { 'file-version': '1.x' });
      await page.evaluate(() => document.getElementById('download').click());
      const refusal = wording('badVersion', { version: '1.x' }, catalogue);
      checks.check(await statusOf(page) === refusal, `the refusal reads "${await statusOf(page)}", not "${refusal}"`);
      const left = englishLeft(await page.evaluate(readerText));
      checks.check(left.length === 0, `English left in the page: ${left.join(', ')}`);
      await checkAxe(page, checks);
      if (brands) await checkBranding(engine, page, checks, catalogue, program);
    });
  }
  await checks.step('the language switched on the page, without a reload', async () => {
    const [target] = others;
    await openIn(page, pageUrl, english.tag);
    await setFields(page, { 'file-version': '1.x' });
    await page.evaluate(() => {
      window.notReloaded = true;
      document.getElementById('download').click();
    });
    await setFields(page, { language: target.tag });
    const shown = await page.evaluate(() => ({
      kept: window.notReloaded === true, lang: document.documentElement.lang,
      heading: document.querySelector('h1').textContent, said: document.querySelector('[role="status"]').textContent,
      version: document.getElementById('file-version').value,
    }));
    checks.check(shown.kept && shown.version === '1.x', 'the page was loaded again, or its form emptied');
    checks.check(shown.lang === target.tag && shown.heading === target.page.title, `the page is in ${shown.lang}: ${shown.heading}`);
    const refusal = wording('badVersion', { version: '1.x' }, target);
    checks.check(shown.said === refusal, `what was said reads "${shown.said}", not "${refusal}"`);
  });
}
