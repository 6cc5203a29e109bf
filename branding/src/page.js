// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page's form around branding.js: the fields that the build names, the program
// chosen or opened, the icon, what Explorer would show of the download, and the download;
// every word in the reader's language, which the page may switch between.
import {
  BrandingError, DEFAULT_EXECUTION_LEVEL, brandProgram, brandedSize, brandingFrom, fieldValues, hasPngSignature,
  iconFromFile, readProgram,
} from './branding.js';
import { DESTINATION_ORDER, HEAD_BYTES, destinationOf } from './dropped-files.js';
import { explorerDetails } from './explorer.js';
import { programBytes, unpacked } from './embedded-programs.js';
import { catalogueOf, chosenLanguage, filled, wordsOf } from './languages.js';
import english from './languages/en.js';
import { wording } from './refusals.js';
import { VERSION_LANGUAGES } from './version-languages.js';

const data = JSON.parse(document.getElementById('page-data').textContent);
// English first, then the other languages, which the page's data carries packed.
const catalogues = [english, ...JSON.parse(new TextDecoder().decode(unpacked(data.languages)))];
const form = document.getElementById('branding');
const status = document.getElementById('status');
const PREVIEW_SIZES = [16, 32, 48];

// The program to brand and its own icon, the icon chosen, and what was wrong with either.
const state = { program: null, programIcon: null, programError: null, icon: null, iconError: null };

// The page's language: the address's choice (?lang=), else the browser's first of ours.
const LANGUAGE_PARAMETER = 'lang';
let catalogue = catalogueOf(catalogues.find(({ tag }) => tag === chosenLanguage(catalogues,
  [new URLSearchParams(location.search).get(LANGUAGE_PARAMETER), ...navigator.languages].filter(Boolean))), data);
const words = (key, values) => filled(catalogue.page[key], values);

// What the page says, as words made again in whichever language is chosen later.
let said = { words: () => '', isError: false };
function say(wordsNow, isError = false) {
  said = { words: wordsNow, isError };
  status.textContent = wordsNow();
  status.classList.toggle('error', isError);
}

const messageOf = (error) => (error instanceof BrandingError
  ? wording(error.code, error.values, catalogue) : words('fault', { message: error.message }));
const report = (error) => say(() => messageOf(error), true);

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  node.append(...children);
  return node;
}

// The bytes saved as FILENAME, through a link to them. The link's URL keeps them, which
// may be hundreds of megabytes, until it is revoked: once the click has begun the
// download, in a later task.
function download(bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: fileName });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// The elements whose words are made of the chosen language's catalogue, each with what
// makes them, so that a switch of language words them again.
const worded = [];
function wordedElement(tag, attributes, wordsNow) {
  const node = element(tag, attributes);
  worded.push([node, wordsNow]);
  return node;
}

// The choice of machine, one for each program the page carries.
const machines = document.getElementById('machines');
for (const { machine } of data.programs) {
  const id = `machine-${machine}`;
  machines.append(element('div', {},
    element('input', { type: 'radio', name: 'machine', id, value: machine }),
    ' ', wordedElement('label', { for: id }, () => words(machine))));
}

// The branding fields, as cmake/Branding.cmake lists them, each named and described;
// those of the version information together, under where Windows shows them. Each
// change shows once in the preview: a text as it is typed, the rights as they are
// chosen; the machine, the program and the icon once read (below).
const fields = document.getElementById('fields');
const previews = element('div', { class: 'previews', id: 'icon-previews' });
const saveIcon = wordedElement('a', { id: 'save-icon', hidden: '' }, () => words('saveIcon'));
let versionInformation = null;
for (const field of data.fields) {
  const { id } = field;
  const help = wordedElement('p', { class: 'help', id: `${id}-help` }, () => catalogue.fields[id].help);
  const name = (tag, attributes = {}) => wordedElement(tag, attributes, () => catalogue.fields[id].name);
  if (field.kind === 'level') {
    const group = element('fieldset', { id, 'aria-describedby': help.id }, name('legend'), help);
    group.addEventListener('change', showDetails);
    for (const { level } of data.levels) {
      const levelId = `level-${level}`;
      group.append(element('div', {},
        element('input', { type: 'radio', name: 'level', id: levelId, value: level, 'aria-describedby': `${levelId}-sentence` }),
        ' ', element('label', { for: levelId }, level)),
      wordedElement('p', { class: 'level-sentence', id: `${levelId}-sentence` }, () => catalogue.levels[level]));
    }
    fields.append(group);
    continue;
  }
  const input = field.kind === 'icon'
    ? element('input', { type: 'file', id, accept: '.ico,.png,image/png,image/x-icon', 'aria-describedby': help.id })
    : element('input', { type: 'text', id, name: id, 'aria-describedby': help.id });
  if (field.kind !== 'icon') input.addEventListener('input', showDetails);
  const box = element('div', { class: 'field' }, name('label', { for: id }), input, help);
  if (field.kind === 'icon') box.append(previews, saveIcon);
  if (field.kind === 'text' || field.kind === 'version') {
    versionInformation ??= fields.appendChild(element('fieldset', { id: 'version-information' },
      wordedElement('legend', {}, () => words('versionInformation'))));
    versionInformation.append(box);
  } else {
    fields.append(box);
  }
}

// The language of the version information, after its strings: each named as Windows
// names it in the page's language.
const versionLanguage = element('select', { id: 'version-language', 'aria-describedby': 'version-language-help' },
  ...VERSION_LANGUAGES.map(({ tag }) => wordedElement('option', { value: tag }, () => catalogue.versionLanguages[tag])));
versionLanguage.addEventListener('change', showDetails);
versionInformation.append(element('div', { class: 'field' },
  wordedElement('label', { for: versionLanguage.id }, () => words('versionLanguage')), versionLanguage,
  wordedElement('p', { class: 'help', id: 'version-language-help' }, () => words('versionLanguageHelp'))));

function formValue(field) {
  if (field.kind === 'level') return form.querySelector('input[name="level"]:checked')?.value ?? DEFAULT_EXECUTION_LEVEL;
  if (field.kind === 'icon') return state.icon;
  return document.getElementById(field.id).value;
}

const formBranding = () => ({
  ...brandingFrom(data.fields, Object.fromEntries(data.fields.map((field) => [field.id, formValue(field)]))),
  // None chosen where the program's own language is not among them: branding keeps it.
  versionLanguage: versionLanguage.value || null,
});

// The program to brand, once it and the icon chosen can be used; throws what is wrong
// with either.
function programToBrand() {
  if (!state.program) throw state.programError ?? new BrandingError('noProgramChosen');
  if (state.iconError) throw state.iconError;
  return state.program;
}

// The icon that the download would have, in the previews and in Explorer's view. The
// link that saves a picture's icon shares its URL.
const explorerIcon = document.getElementById('explorer-icon');
const defaultIcon = document.getElementById('explorer-default-icon');
let iconUrl = null;
function showIcon() {
  const icon = state.iconError ? null : state.icon ?? state.programIcon;
  if (iconUrl) URL.revokeObjectURL(iconUrl);
  iconUrl = icon && URL.createObjectURL(new Blob([icon], { type: 'image/x-icon' }));
  const sizes = iconUrl ? PREVIEW_SIZES : [];
  previews.replaceChildren(...sizes.map((size) => element('figure', {},
    element('img', { src: iconUrl, width: size, height: size, alt: words('iconAt', { size }) }),
    element('figcaption', {}, words('pixels', { size })))));
  if (iconUrl) {
    explorerIcon.src = iconUrl;
    saveIcon.href = iconUrl;
  } else {
    explorerIcon.removeAttribute('src');
  }
  explorerIcon.hidden = !iconUrl;
  // Explorer shows a program without an icon with Windows' own.
  defaultIcon.toggleAttribute('hidden', Boolean(iconUrl));
}

// The file as Explorer would show the download: its name under its icon, and the
// Details tab of its Properties.
const explorerName = document.getElementById('explorer-name');
const explorerRows = document.querySelector('#explorer-details tbody');
function showDetails() {
  const branding = formBranding();
  let size = null;
  try {
    // The size alone, as the program may carry hundreds of megabytes after its image.
    size = brandedSize(programToBrand(), branding);
  } catch {
    // What is wrong is said on submitting, not on every keystroke.
  }
  explorerName.textContent = `${branding.name}.exe`;
  explorerRows.replaceChildren(...explorerDetails(branding, size, catalogue).map(({ name, value }) =>
    element('tr', {}, element('th', { scope: 'row' }, name), element('td', {}, value))));
}

// The form, showing a program's own branding; no icon chosen keeps the program's.
function fill(program) {
  const branding = readProgram(program);
  const values = fieldValues(data.fields, branding);
  for (const field of data.fields) {
    const value = values[field.id];
    if (field.kind === 'level') {
      const radio = document.getElementById(`level-${value}`);
      if (radio) radio.checked = true;
    } else {
      document.getElementById(field.id).value = value ?? '';
    }
  }
  versionLanguage.value = branding.versionLanguage ?? '';
  Object.assign(state, { program, programIcon: branding.icon, programError: null, icon: null, iconError: null });
  saveIcon.hidden = true;
}

// Each destination takes a file however it came: chosen with its button, dropped or
// pasted, so that the three ways agree. Each gives the error that refused it, or null.
function useProgram(load) {
  let refusal = null;
  try {
    fill(load());
  } catch (error) {
    Object.assign(state, { program: null, programIcon: null, programError: error });
    refusal = error;
  }
  showIcon();
  showDetails();
  return refusal;
}

const programInput = document.getElementById('program-file');
async function takeProgram(file) {
  for (const radio of machines.querySelectorAll('input')) radio.checked = false;
  const bytes = new Uint8Array(await file.arrayBuffer());
  return useProgram(() => bytes);
}

const iconInput = document.getElementById(data.fields.find((field) => field.kind === 'icon').id);
async function takeIcon(file) {
  Object.assign(state, { icon: null, iconError: null });
  saveIcon.hidden = true;
  try {
    if (file) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      state.icon = iconFromFile(bytes);
      // A picture's icon is new: it can be kept as an .ico file.
      if (hasPngSignature(bytes)) {
        saveIcon.download = `${file.name.replace(/\.png$/i, '')}.ico`;
        saveIcon.hidden = false;
      }
    }
  } catch (error) {
    state.iconError = error;
  }
  showIcon();
  showDetails();
  return state.iconError;
}

const sayOutcome = (refusal) => (refusal ? report(refusal) : say(() => ''));

machines.addEventListener('change', (event) => {
  programInput.value = '';
  const program = data.programs.find((p) => p.machine === event.target.value);
  sayOutcome(useProgram(() => programBytes(program)));
});

programInput.addEventListener('change', async () => {
  if (programInput.files[0]) sayOutcome(await takeProgram(programInput.files[0]));
});
iconInput.addEventListener('change', async () => sayOutcome(await takeIcon(iconInput.files[0])));

// Each destination of a dropped or pasted file (dropped-files.js): what takes it, its
// input, and what the page then says.
const DESTINATIONS = {
  program: { take: takeProgram, input: programInput, says: 'tookProgram' },
  icon: { take: takeIcon, input: iconInput, says: 'tookIcon' },
};

// FILE held by INPUT too, as if chosen with its button, where the browser allows it.
function holdIn(input, file) {
  const files = new DataTransfer();
  files.items.add(file);
  input.files = files.files;
}

// Dropped or pasted FILES, each where it belongs, the program first, as a program taken
// clears the icon taken before it; the page says what became of each.
async function takeFiles(files) {
  const sorted = [];
  const refusals = [];
  for (const file of files) {
    // A folder dropped is a file that cannot be read.
    const head = await file.slice(0, HEAD_BYTES).arrayBuffer().then((bytes) => new Uint8Array(bytes), () => null);
    try {
      sorted.push({ file, destination: destinationOf(file.name, head, sorted.map(({ destination }) => destination)) });
    } catch (error) {
      refusals.push(error);
    }
  }
  sorted.sort((a, b) => DESTINATION_ORDER.indexOf(a.destination) - DESTINATION_ORDER.indexOf(b.destination));
  const taken = [];
  for (const { file, destination } of sorted) {
    const { take, input, says } = DESTINATIONS[destination];
    holdIn(input, file);
    const refusal = await take(file);
    if (refusal) refusals.push(refusal);
    else taken.push({ says, fileName: file.name });
  }
  say(() => [...taken.map(({ says, fileName }) => words(says, { fileName })), ...refusals.map(messageOf)].join(' '),
    refusals.length > 0);
}

// Nothing dropped opens in place of the page, wherever it lands and whatever it is.
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
});
document.addEventListener('drop', (event) => {
  event.preventDefault();
  const files = [...(event.dataTransfer?.files ?? [])];
  if (files.length > 0) takeFiles(files);
});
// A picture pasted becomes the icon; text pasted into a field stays text.
document.addEventListener('paste', (event) => {
  const files = [...(event.clipboardData?.files ?? [])];
  if (files.length === 0) return;
  event.preventDefault();
  takeFiles(files);
});

form.addEventListener('submit', (event) => {
  event.preventDefault();
  try {
    const branding = formBranding();
    const branded = brandProgram(programToBrand(), branding);
    download(branded, `${branding.name}.exe`, 'application/vnd.microsoft.portable-executable');
    say(() => words('branded', { fileName: `${branding.name}.exe`, size: branded.length }));
  } catch (error) {
    report(error);
  }
});

// The page in the chosen language: the document's, every element's words, what Explorer
// shows and what was said, with the address naming the language where it named one.
// Nothing else changes, and nothing is stored.
const languageChoice = document.getElementById('language');
languageChoice.append(...catalogues.map(({ tag, name }) => element('option', { value: tag, lang: tag }, name)));
function showLanguage() {
  document.documentElement.lang = catalogue.tag;
  languageChoice.value = catalogue.tag;
  for (const node of document.querySelectorAll('[data-words]')) node.textContent = wordsOf(catalogue, node.dataset.words, node.dataset);
  for (const [node, wordsNow] of worded) node.textContent = wordsNow();
  showIcon();
  showDetails();
  say(said.words, said.isError);
}
languageChoice.addEventListener('change', () => {
  catalogue = catalogueOf(catalogues.find(({ tag }) => tag === languageChoice.value), data);
  const address = new URL(location.href);
  address.searchParams.set(LANGUAGE_PARAMETER, catalogue.tag);
  try {
    history.replaceState(history.state, '', address);
  } catch {
    // A page opened from a file may not change its address in every browser: the choice stays on the page.
  }
  showLanguage();
});

// The first program is chosen to begin with, and fills the form.
const first = machines.querySelector('input');
first.checked = true;
first.dispatchEvent(new Event('change', { bubbles: true }));
showLanguage();
