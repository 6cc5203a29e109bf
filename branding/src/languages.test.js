// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page's languages: every language words every English text, with the same
// placeholders, and a reader gets the language that the browser or the address asks
// for. The fields are this tree's, as CMake wrote them:
//   LAUNCHER_TEST_FIELDS=build/branding-fields.json node --test branding/src/languages.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { languageFiles } from '../language-files.mjs';
import { EXECUTION_LEVELS, MACHINES } from './branding.js';
import { WORDED_ELEMENT, catalogueOf, chosenLanguage, dataValues, wordsOf } from './languages.js';
import { placeholders, wording } from './refusals.js';

const [{ catalogue: english }, ...others] = await languageFiles();

// English whole, with the build's fields and the execution levels; the levels'
// sentences are the guide's, which hold no placeholder.
function englishWhole() {
  assert.ok(process.env.LAUNCHER_TEST_FIELDS, 'LAUNCHER_TEST_FIELDS names the branding fields that CMake wrote');
  const { fields } = JSON.parse(readFileSync(process.env.LAUNCHER_TEST_FIELDS, 'utf8'));
  return catalogueOf(english, { fields, levels: EXECUTION_LEVELS.map((level) => ({ level, sentence: 'As the guide says.' })) });
}

// Every text of CATALOGUE, by its path of keys, but its own tag and name.
function texts(catalogue, path = []) {
  return Object.entries(catalogue).flatMap(([key, value]) => {
    if (path.length === 0 && (key === 'tag' || key === 'name')) return [];
    return typeof value === 'string' ? [[[...path, key].join('.'), value]] : texts(value, [...path, key]);
  });
}

test('every language words every English text, and no other, with the same placeholders', async (t) => {
  const englishTexts = new Map(texts(englishWhole()));
  assert.ok(englishTexts.size > 100, 'English has its words of the page, the fields, the levels and the refusals');
  for (const { file, catalogue } of others) {
    await t.test(file, () => {
      assert.equal(file, `${catalogue.tag}.js`, 'a language is the file named by its tag');
      assert.notEqual(catalogue.name, english.name, 'the language is named in itself');
      const theirs = new Map(texts(catalogue));
      const missing = [...englishTexts.keys()].filter((key) => !theirs.has(key));
      const extra = [...theirs.keys()].filter((key) => !englishTexts.has(key));
      assert.deepEqual({ missing, extra }, { missing: [], extra: [] });
      for (const [key, template] of englishTexts) {
        assert.deepEqual(placeholders(theirs.get(key)).sort(), placeholders(template).sort(), key);
        assert.notEqual(theirs.get(key).trim(), '', key);
      }
      // Each refusal words with the values the English one takes.
      const values = { kind: 'os2Program', picture: 'jpeg', reason: 'ENOENT', file: 'icon', levels: ['a', 'b', 'c'] };
      for (const code of Object.keys(english.refusals)) {
        const worded = wording(code, new Proxy(values, { has: () => true, get: (all, name) => all[name] ?? `<${name}>` }),
          catalogue);
        assert.doesNotMatch(worded, /\{\w+\}/, code);
      }
    });
  }
});

// The template's elements name their words (data-words) and give their values (data-
// attributes); the build adds the licences' two, which name theirs the same way.
test('every language words every element of the template, its values filled in', () => {
  const template = readFileSync(new URL('./page.html', import.meta.url), 'utf8');
  const elements = [...[...template.matchAll(WORDED_ELEMENT)].map(([, start, , key, rest]) => [key, dataValues(start + rest)]),
    ['ownLicence', { licence: 'MIT No Attribution' }], ['bundledLicences', {}]];
  assert.ok(elements.length > 10, 'the template names its words');
  for (const catalogue of [englishWhole(), ...others.map(({ catalogue: c }) => c)]) {
    for (const [key, values] of elements) {
      const element = `${catalogue.tag}: ${key}`;
      let words;
      assert.doesNotThrow(() => { words = wordsOf(catalogue, key, values); }, element);
      assert.match(words, /\S/, element);
      assert.doesNotMatch(words, /\{\w+\}/, element);
    }
  }
});

// The page words each machine of its programs by the machine's name; every other
// language then words it too (above).
test('English words every machine', () => {
  for (const machine of MACHINES) assert.match(english.page[machine] ?? '', /\S/, machine);
});

test('the reader gets the first language asked for that the page has, by language and script, else English', () => {
  const ours = [english, ...others.map(({ catalogue }) => catalogue)];
  const cases = [
    [['ja-JP', 'en-US'], 'ja'],
    [['ja'], 'ja'],
    [['zh-CN'], 'zh-Hans'],
    [['zh'], 'zh-Hans'],
    [['zh-SG'], 'zh-Hans'],
    [['zh-Hans-HK'], 'zh-Hans'],
    [['ZH-cn'], 'zh-Hans'],
    // Traditional Chinese is not Simplified: English, unless a language of ours follows.
    [['zh-TW'], 'en'],
    [['zh-HK'], 'en'],
    [['zh-Hant'], 'en'],
    [['zh-TW', 'ja'], 'ja'],
    [['de-DE', 'fr'], 'en'],
    [['de-DE', 'zh-CN'], 'zh-Hans'],
    [['en-GB', 'ja'], 'en'],
    [[], 'en'],
    [['not a tag', 'ja'], 'ja'],
    // The address's choice comes first.
    [['zh-Hans', 'ja-JP'], 'zh-Hans'],
  ];
  for (const [preferred, chosen] of cases) assert.equal(chosenLanguage(ours, preferred), chosen, preferred.join(', '));
});
