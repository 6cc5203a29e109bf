// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page's languages: which one a reader gets, and each one's words whole. Free of the
// page, so that Node tests it. A language is a file of languages/, its catalogue; the
// English one lacks what the build words (the fields, from cmake/Branding.cmake, and the
// levels' sentences, from the user guide), which catalogueOf adds from the page's data.
import { PLACEHOLDER } from './refusals.js';

// A tag's language and script, as the likeliest for it: zh is zh-Hans, zh-TW zh-Hant.
function likeliest(tag) {
  try {
    const { language, script } = new Intl.Locale(tag).maximize();
    return `${language}-${script}`;
  } catch {
    return null;
  }
}

// The tag of the first of CATALOGUES that the tags PREFERRED name, in their order (the
// browser's languages, or the address's choice first), by language and script, so that
// zh-CN gets zh-Hans and zh-TW none of it; else the first catalogue's, English's.
export function chosenLanguage(catalogues, preferred) {
  const ours = catalogues.map(({ tag }) => [likeliest(tag), tag]);
  for (const tag of preferred) {
    const found = ours.find(([likely]) => likely !== null && likely === likeliest(tag));
    if (found) return found[1];
  }
  return catalogues[0].tag;
}

// CATALOGUE whole: the English one with the build's words of the fields and the levels
// ({ fields, levels } of the page's data).
export function catalogueOf(catalogue, { fields, levels }) {
  if (catalogue.fields) return catalogue;
  return {
    ...catalogue,
    fields: Object.fromEntries(fields.map(({ id, name, help }) => [id, { name, help }])),
    levels: Object.fromEntries(levels.map(({ level, sentence }) => [level, sentence])),
  };
}

// TEMPLATE with each {name} replaced by VALUES' value of that name.
export const filled = (template, values = {}) => template.replace(PLACEHOLDER, (whole, name) =>
  (name in values ? String(values[name]) : whole));

// The words in CATALOGUE of an element of the page's template: KEY is its data-words, a
// key of the page's own words or SECTION.KEY, and VALUES its data- attributes.
export function wordsOf(catalogue, key, values) {
  const [section, name] = key.includes('.') ? key.split('.') : ['page', key];
  return filled(catalogue[section][name], values);
}

// An empty element of the page's template that names its words: its start tag up to
// them, their KEY, the rest of its start tag, and its end tag. For Node, which reads the
// template as text: the page finds them by their attribute.
export const WORDED_ELEMENT = /(<(\w+)[^>]*?\sdata-words=")([\w.]+)("[^>]*>)(<\/\2>)/g;

// The values of the data- attributes in ATTRIBUTES, a start tag's text, by name.
export const dataValues = (attributes) =>
  Object.fromEntries([...attributes.matchAll(/\sdata-(\w+)="([^"]*)"/g)].map(([, name, value]) => [name, value]));
