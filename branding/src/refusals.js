// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The words of every refusal (a BrandingError): the English catalogue, and the filling
// of its templates. A refusal is its code and its values; its words are the template of
// its code with each {placeholder} filled from the value of that name. A catalogue in
// another language words the same codes with the same placeholders, and so do its words
// for the values that are codes themselves.

const FILE_IN_THE_WAY = 'a file stands in its path where a folder should be';

// Its codes are the package's too: branding-error.js lists them for its types.
export const ENGLISH = {
  refusals: {
    // What the program is.
    notAWindowsProgram: 'This file is not a Windows program for x86, x64 or ARM64.',
    programBroken: 'This Windows program is broken: its headers cannot be read.',
    libraryNotProgram: 'This file is a library (a DLL), not a program: Windows does not start it as one.',
    notForTheDesktop: 'This file is {kind}, not a program for the Windows desktop.',
    unknownSubsystem:
      'This file is a program for an unknown system (subsystem {subsystem}), not a program for the Windows desktop.',
    signedProgram: 'This program is signed, and branding it would break its signature. '
      + 'Brand an unsigned copy first, then sign the branded program.',
    carriesSymbolTable: 'This program still carries its symbol table, which branding would break. '
      + 'Strip it (with strip, or link it with -s), then brand it.',
    // What the program holds.
    resourcesBroken: 'This program\'s resources cannot be read.',
    notOneOfOurs: 'This program has no version information or no manifest: it is not one of ours.',
    versionInfoBroken: 'This program\'s version information cannot be read.',
    manifestBroken: 'This program\'s manifest cannot be read.',
    manifestWithoutLevel: 'The program\'s manifest asks for no execution level.',
    programIconBroken: 'This program\'s icon cannot be read.',
    // The icon.
    notAnIcon: 'The icon must be an .ico or a .png file.',
    iconFileBroken: 'This .ico file is broken: it cannot be read.',
    pictureBroken: 'This PNG picture is broken: it cannot be read.',
    pictureTooLarge:
      'This picture is {width} × {height} pixels: an icon\'s picture may be at most {maxSide} pixels on a side.',
    // The values given.
    noFileName: 'Give the program a file name.',
    badFileNameCharacter: 'A file name cannot hold any of \\ / : * ? " < > | or control characters.',
    badFileNameEnd: 'A file name cannot end with a dot or a blank.',
    reservedFileName: '"{name}" is a name Windows keeps for a device: choose another.',
    badVersion: '"{version}" is no version: give one to four numbers from 0 to 65535, with dots between them, '
      + 'such as 2.1.0.0.',
    badLevel: '"{level}" is no level of rights: give {levels}.',
    badVersionLanguage: '"{language}" is no language of the version information: give {languages}.',
    // The page's form, and the files of the command line.
    noProgramChosen: 'Choose a program above, or open one.',
    fileUnreadable: 'The {file} "{path}" cannot be read: {reason}.',
    fileUnwritable: '"{path}" cannot be written: {reason}.',
    // Files dropped on the page, or pasted.
    droppedFileUnreadable: '{fileName} cannot be read.',
    droppedOneOfEach: '{fileName} is not taken: drop one program and one icon at a time.',
    droppedPictureRefused: '{fileName} is {picture}: the icon must be an .ico or a .png file.',
    droppedFileUnknown: '{fileName} is neither a program nor an icon: drop a program (.exe), an .ico or a .png file.',
  },
  // The words of the values that are codes, by their placeholder: the kind of program
  // that another subsystem's is (file-layout.js), and a system error's reason, by
  // Node's code of it.
  words: {
    kind: {
      nativeProgram: 'a driver or a native system program',
      os2Program: 'an OS/2 program',
      posixProgram: 'a POSIX program',
      windows9xDriver: 'a Windows 9x driver',
      windowsCeProgram: 'a Windows CE program',
      efiApplication: 'an EFI application',
      efiBootServiceDriver: 'an EFI boot service driver',
      efiRuntimeDriver: 'an EFI runtime driver',
      efiRomImage: 'an EFI ROM image',
      xboxProgram: 'an Xbox program',
      windowsBootApplication: 'a Windows boot application',
    },
    // The file that the command line's option names.
    file: { program: 'program', icon: 'icon' },
    picture: {
      jpeg: 'a JPEG picture',
      webp: 'a WebP picture',
    },
    reason: {
      ENOENT: 'there is no such file or folder',
      EACCES: 'permission denied',
      EISDIR: 'it is a folder',
      // mkdir says EEXIST of the last folder of a path where a file stands, ENOTDIR of another.
      EEXIST: FILE_IN_THE_WAY,
      ENOTDIR: FILE_IN_THE_WAY,
      ENAMETOOLONG: 'its name is too long',
    },
  },
  // A list of alternatives: "a, b or c".
  alternatives: { between: ', ', beforeLast: ' or ' },
};

// A placeholder of a template: {name}.
export const PLACEHOLDER = /\{(\w+)\}/g;

// The words of refusal CODE with its VALUES, from CATALOGUE's template. Throws an Error,
// a fault of ours, for a code that the catalogue lacks or a value that the template
// names and the refusal does not give.
export function wording(code, values, catalogue = ENGLISH) {
  if (!Object.hasOwn(catalogue.refusals, code)) throw new Error(`no refusal has the code ${code}`);
  return catalogue.refusals[code].replace(PLACEHOLDER, (_, name) => {
    if (!(name in values)) throw new Error(`the refusal ${code} gives no ${name}`);
    return valueWords(catalogue, name, values);
  });
}

// The names of the values that a template uses, in its order.
export const placeholders = (template) => [...template.matchAll(PLACEHOLDER)].map(([, name]) => name);

// The words of value NAME: a list as alternatives; a code that the catalogue words in
// its words; a system error's reason that it does not word in the system's own
// (systemMessage); anything else as it is.
function valueWords(catalogue, name, values) {
  const value = values[name];
  if (Array.isArray(value)) {
    const { between, beforeLast } = catalogue.alternatives;
    return value.length < 2 ? value.join('') : `${value.slice(0, -1).join(between)}${beforeLast}${value.at(-1)}`;
  }
  const words = catalogue.words[name];
  if (words && Object.hasOwn(words, value)) return words[value];
  if (name === 'reason') return String(values.systemMessage);
  return String(value);
}
