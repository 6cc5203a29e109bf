#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Brands a copy of a built program with rcedit, as a user of the released zip does on
# Windows, and reads the copy back with the end-to-end suite: its version strings,
# the file and product versions, the execution level, the icon, the manifest's
# declaration, supported Windows and code page, and the build's PE facts. The branded
# copy starts its batch on every Windows the build runs on (Wine never prompts for
# requireAdministrator); branding it again gives the same bytes; signed after branding,
# its signature verifies. rcedit runs as its own kind: rcedit.exe in the 32-bit prefix
# for a 32-bit program, rcedit-x64.exe in the 64-bit prefix for a 64-bit one, x64 or
# ARM64 (Windows 11 on ARM runs x64 programs). A manifest without its XML declaration
# makes rcedit crash: that fails the run with rcedit's status, at once.
# Usage: rcedit_branding_test.sh SOURCE_DIR E2E_TESTS_EXE PROGRAM x86|x64|arm64 WINDOWS...
#   WINDOWS: win32, win64 or arm64, the prefixes the build is tested in
set -uo pipefail
source_dir=$1
e2e_tests=$2
program=$3
machine=$4
shift 4
source "$source_dir/scripts/lib/wine-env"
source "$(dirname "$0")/throwaway_certificate.sh"
source "$(dirname "$0")/build_test_helpers.sh"
cd "$work" || exit 1

# Characters outside ASCII, and ones that a command line must quote. rcedit rewrites each
# string it is not given with one more NUL at its end, so the internal name is given too:
# then branding again changes nothing.
strings=(
  ProductName 'Acme "Quoted" Tool'
  CompanyName 'Ünïcode & Söhne 日本'
  FileDescription 'Starts Acme; 100% batch'
  LegalCopyright '© 2026 Acme Ltd.'
  OriginalFilename 'Acme Tool.exe'
  InternalName 'Acme Tool'
)
version=2.3.4.5
level=requireAdministrator
icon=$source_dir/tests/fixtures/tool.ico

options=(--set-icon "$(windows_path "$icon")")
expected=(--expect-icon="$(windows_path "$icon")")
for ((i = 0; i < ${#strings[@]}; i += 2)); do
  options+=(--set-version-string "${strings[i]}" "${strings[i + 1]}")
  expected+=("--expect-string=${strings[i]}=${strings[i + 1]}")
done
options+=(--set-file-version "$version" --set-product-version "$version"
          --set-requested-execution-level "$level")
expected+=(--expect-version="$version" --expect-level="$level")

rcedit=$rcedit_dir/bin/rcedit.exe
rcedit_windows=win32
if [ "$machine" != x86 ]; then
  rcedit=$rcedit_dir/bin/rcedit-x64.exe
  rcedit_windows=win64
fi
# brand FILE OPTION...: rcedit's exit status. Without Wine's crash debugger, which would
# wait on its window, a crash ends rcedit at once.
brand() {
  WINEPREFIX=$(wine_prefix "$rcedit_windows") WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d" \
    wine "$rcedit" "$@"
}

cp "$program" "Acme Tool.exe"
brand "Acme Tool.exe" "${options[@]}"
status=$?
[ "$status" -eq 0 ] || { echo "rcedit ended with status $status"; exit "$status"; }

check_branded "$e2e_tests" "$work/Acme Tool.exe" "$machine" "$@" -- "${expected[@]}"

cp "Acme Tool.exe" again.exe
brand again.exe "${options[@]}" || fail "rcedit failed on the branded program"
cmp "Acme Tool.exe" again.exe || fail "branding the branded program again changed it"

# Brand first, then sign: the signature covers the resources.
export PFX_PASSWORD=throwaway
make_throwaway_certificate || exit 1
cp "Acme Tool.exe" signed.exe
LAUNCHER_SIGN_PASSWORD=$PFX_PASSWORD cmake -D OSSLSIGNCODE="$(command -v osslsigncode)" \
  -D PKCS12=signer.pfx -D PROGRAM=signed.exe -P "$source_dir/cmake/sign_program.cmake" ||
  fail "the branded program cannot be signed"
osslsigncode verify -CAfile ca.crt -in signed.exe >verify.log 2>&1 ||
  { cat verify.log; fail "the signed branded program does not verify"; }

# The same manifest without its declaration: its first bytes turned into blanks.
declaration='<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
cp "$program" undeclared.exe
LC_ALL=C sed -i "s/$declaration/${declaration//?/ }/" undeclared.exe
cmp -s "$program" undeclared.exe && fail "the program holds no declaration to remove"
brand undeclared.exe "${options[@]}" 2>/dev/null &&
  fail "rcedit took a manifest without its declaration; it no longer needs one"
exit "$failed"
