// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page's languages as Node reads them, for the build and the tests: each a file of
// src/languages/, so that adding a file adds a language.
import { readdirSync } from 'node:fs';

const folder = new URL('./src/languages/', import.meta.url);
const ENGLISH = 'en.js';

// [{ file, catalogue }] of every language: English first, which a reader gets where the
// page has none of theirs, then the others in their files' order.
export async function languageFiles() {
  const others = readdirSync(folder).filter((file) => file.endsWith('.js') && file !== ENGLISH).sort();
  return Promise.all([ENGLISH, ...others].map(async (file) =>
    ({ file, catalogue: (await import(new URL(file, folder))).default })));
}
