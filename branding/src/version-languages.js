// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The languages that a branded copy's version information may be written in: Explorer
// shows it as the Language of the file's details. Each is { tag, id, name }: its BCP 47
// tag, which names it in brand.mjs's option, brand()'s key and the action's input, and
// keys its name in other languages, so it stays as it is; its Windows language id
// (LANGID), which the version resource, its string table ("0411" of "041104B0") and its
// Translation hold; and its English name, as Windows names it. The first, the builds'
// own, is the default.
// The ids are [MS-LCID] "Windows Language Code Identifier (LCID) Reference":
//   https://learn.microsoft.com/openspecs/windows_protocols/ms-lcid/70feba9f-294e-491e-b6eb-56532684c37f
//   (its table of tags and ids: .../ms-lcid/a9eac961-e77d-41a6-90a5-ce1a8b0cdb9c)
// The languages are among Windows' own display languages, "Available language packs for
// Windows", the ones most programs ship in:
//   https://learn.microsoft.com/windows-hardware/manufacture/desktop/available-language-packs-for-windows
export const VERSION_LANGUAGES = Object.freeze([
  { tag: 'en-US', id: 0x0409, name: 'English (United States)' },
  { tag: 'en-GB', id: 0x0809, name: 'English (United Kingdom)' },
  { tag: 'zh-CN', id: 0x0804, name: 'Chinese (Simplified, China)' },
  { tag: 'zh-TW', id: 0x0404, name: 'Chinese (Traditional, Taiwan)' },
  { tag: 'ja-JP', id: 0x0411, name: 'Japanese (Japan)' },
  { tag: 'ko-KR', id: 0x0412, name: 'Korean (Korea)' },
  { tag: 'de-DE', id: 0x0407, name: 'German (Germany)' },
  { tag: 'fr-FR', id: 0x040c, name: 'French (France)' },
  // es-ES is the modern sort's id; 0x040a is the traditional sort's.
  { tag: 'es-ES', id: 0x0c0a, name: 'Spanish (Spain)' },
  { tag: 'es-MX', id: 0x080a, name: 'Spanish (Mexico)' },
  { tag: 'it-IT', id: 0x0410, name: 'Italian (Italy)' },
  { tag: 'pt-BR', id: 0x0416, name: 'Portuguese (Brazil)' },
  { tag: 'pt-PT', id: 0x0816, name: 'Portuguese (Portugal)' },
  { tag: 'ru-RU', id: 0x0419, name: 'Russian (Russia)' },
  { tag: 'pl-PL', id: 0x0415, name: 'Polish (Poland)' },
  { tag: 'tr-TR', id: 0x041f, name: 'Turkish (Türkiye)' },
  { tag: 'nl-NL', id: 0x0413, name: 'Dutch (Netherlands)' },
  { tag: 'sv-SE', id: 0x041d, name: 'Swedish (Sweden)' },
].map((language) => Object.freeze(language)));

// The tags, in the list's order.
export const VERSION_LANGUAGE_TAGS = Object.freeze(VERSION_LANGUAGES.map((language) => language.tag));

// The language of TAG, or undefined for a tag that is not in the list.
export const versionLanguageOfTag = (tag) => VERSION_LANGUAGES.find((language) => language.tag === tag);

// The language of a Windows language id, or undefined for one that is not in the list.
export const versionLanguageOfId = (id) => VERSION_LANGUAGES.find((language) => language.id === id);
