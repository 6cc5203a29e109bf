// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page's form around branding.js: the fields that the build names, the program
// chosen or opened, a PNG turned into an icon's images through a canvas, and the download.
import {
  BrandingError, ICON_SIZES, brandProgram, iconFromImages, isPng, readIconFile, readProgram,
} from './branding.js';

const data = JSON.parse(document.getElementById('page-data').textContent);
const form = document.getElementById('branding');
const status = document.getElementById('status');
const MACHINE_LABELS = { x86: '32-bit (x86), for every Windows', x64: '64-bit (x64)', arm64: 'Windows on ARM (ARM64)' };

const state = { program: null, programError: null, icon: null, iconError: null };
let lastUrl = null;

function say(message, isError = false) {
  status.textContent = message;
  status.classList.toggle('error', isError);
}

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  node.append(...children);
  return node;
}

const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

// An object URL for bytes; the one made before is let go.
function objectUrl(bytes, type) {
  if (lastUrl) URL.revokeObjectURL(lastUrl);
  lastUrl = URL.createObjectURL(new Blob([bytes], { type }));
  return lastUrl;
}

function download(bytes, fileName, type) {
  const link = element('a', { href: URL.createObjectURL(new Blob([bytes], { type })), download: fileName });
  document.body.append(link);
  link.click();
  link.remove();
}

// The choice of machine, one for each program the page carries.
const machines = document.getElementById('machines');
for (const { machine } of data.programs) {
  const id = `machine-${machine}`;
  machines.append(element('div', {},
    element('input', { type: 'radio', name: 'machine', id, value: machine }),
    ' ', element('label', { for: id }, MACHINE_LABELS[machine])));
}

// The branding fields, as cmake/Branding.cmake lists them.
const fieldset = document.getElementById('fields');
const previews = element('div', { class: 'previews', id: 'icon-previews' });
const saveIcon = element('a', { id: 'save-icon', hidden: '' }, 'Save this icon as an .ico file');
for (const field of data.fields) {
  const id = field.option;
  if (field.kind === 'level') {
    const group = element('fieldset', { id }, element('legend', {}, field.name));
    for (const { level, sentence } of data.levels) {
      const levelId = `level-${level}`;
      group.append(element('div', {},
        element('input', { type: 'radio', name: 'level', id: levelId, value: level, 'aria-describedby': `${levelId}-sentence` }),
        ' ', element('label', { for: levelId }, level)),
      element('p', { class: 'level-sentence', id: `${levelId}-sentence` }, sentence));
    }
    fieldset.append(group);
    continue;
  }
  const input = field.kind === 'icon'
    ? element('input', { type: 'file', id, accept: '.ico,.png,image/png,image/x-icon' })
    : element('input', { type: 'text', id, name: id });
  const box = element('div', { class: 'field' }, element('label', { for: id }, field.name), input);
  if (field.kind === 'version') box.append(element('small', {}, 'One to four numbers from 0 to 65535, such as 2.1.0.0'));
  if (field.kind === 'icon') box.append(previews, saveIcon);
  fieldset.append(box);
}

const control = (kind) => data.fields.filter((field) => field.kind === kind)
  .map((field) => ({ field, input: document.getElementById(field.option) }));

function showIcon(icon) {
  previews.replaceChildren();
  if (!icon) return;
  const url = URL.createObjectURL(new Blob([icon], { type: 'image/x-icon' }));
  for (const size of [16, 32, 48]) {
    previews.append(element('figure', {},
      element('img', { src: url, width: size, height: size, alt: `The icon at ${size} pixels` }),
      element('figcaption', {}, `${size} px`)));
  }
}

// The form, filled with a program's branding.
function fill(program) {
  const branding = readProgram(program);
  for (const { input } of control('name')) input.value = branding.name;
  for (const { field, input } of control('text')) input.value = branding.strings[field.versionString] ?? '';
  const [fileVersion, productVersion] = control('version');
  fileVersion.input.value = branding.fileVersion;
  productVersion.input.value = branding.productVersion;
  const level = document.getElementById(`level-${branding.level}`);
  if (level) level.checked = true;
  for (const { input } of control('icon')) input.value = '';
  state.icon = null;
  state.iconError = null;
  saveIcon.hidden = true;
  showIcon(branding.icon);
  state.program = program;
}

function useProgram(load) {
  try {
    fill(load());
    state.programError = null;
    say('');
  } catch (error) {
    state.program = null;
    state.programError = error;
    report(error);
  }
}

function report(error) {
  if (error instanceof BrandingError) say(error.message, true);
  else say(`Something went wrong: ${error.message}`, true);
}

machines.addEventListener('change', (event) => {
  document.getElementById('program-file').value = '';
  const { base64 } = data.programs.find((p) => p.machine === event.target.value);
  useProgram(() => bytesOf(base64));
});

document.getElementById('program-file').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  for (const radio of machines.querySelectorAll('input')) radio.checked = false;
  const bytes = new Uint8Array(await file.arrayBuffer());
  useProgram(() => bytes);
});

// A picture's images at each of the icon's sizes, centred on transparency where it is
// not square: RGBA pixels, and the largest as PNG.
async function imagesOfPicture(bytes) {
  let picture;
  try {
    picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  } catch {
    throw new BrandingError('This PNG picture is broken: it cannot be read.');
  }
  const images = [];
  for (const size of ICON_SIZES) {
    const canvas = element('canvas', { width: size, height: size });
    const context = canvas.getContext('2d');
    const scale = size / Math.max(picture.width, picture.height);
    const width = Math.max(1, Math.round(picture.width * scale));
    const height = Math.max(1, Math.round(picture.height * scale));
    context.drawImage(picture, Math.floor((size - width) / 2), Math.floor((size - height) / 2), width, height);
    if (size >= 256) {
      const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      images.push({ size, png: new Uint8Array(await png.arrayBuffer()) });
    } else {
      images.push({ size, rgba: context.getImageData(0, 0, size, size).data });
    }
  }
  return images;
}

for (const { input } of control('icon')) {
  input.addEventListener('change', async () => {
    const file = input.files[0];
    state.icon = null;
    state.iconError = null;
    saveIcon.hidden = true;
    if (!file) return;
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (isPng(bytes)) {
        state.icon = iconFromImages(await imagesOfPicture(bytes));
        saveIcon.href = objectUrl(state.icon, 'image/x-icon');
        saveIcon.download = `${file.name.replace(/\.png$/i, '')}.ico`;
        saveIcon.hidden = false;
      } else {
        readIconFile(bytes);
        state.icon = bytes;
      }
      showIcon(state.icon);
      say('');
    } catch (error) {
      state.iconError = error;
      showIcon(null);
      report(error);
    }
  });
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  try {
    if (!state.program) throw state.programError ?? new BrandingError('Choose a program above, or open one.');
    if (state.iconError) throw state.iconError;
    const [fileVersion, productVersion] = control('version').map(({ input }) => input.value);
    const strings = {};
    for (const { field, input } of control('text')) strings[field.versionString] = input.value;
    const name = control('name')[0].input.value;
    const branding = {
      name, strings, fileVersion, productVersion,
      level: form.querySelector('input[name="level"]:checked')?.value ?? data.levels[0].level,
      icon: state.icon,
    };
    const branded = brandProgram(state.program, branding);
    download(branded, `${name}.exe`, 'application/vnd.microsoft.portable-executable');
    say(`${name}.exe is branded: ${branded.length} bytes.`);
  } catch (error) {
    report(error);
  }
});

// The first program is chosen to begin with, and fills the form.
const first = machines.querySelector('input');
first.checked = true;
first.dispatchEvent(new Event('change', { bubbles: true }));
