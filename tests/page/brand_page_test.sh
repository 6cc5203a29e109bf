#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Brands one machine's program with brand.html from the unpacked release zip, in
# Chromium (tests/page/drive_brand_page.mjs: every field, the icon from a PNG or an ICO,
# the download opened and branded again, the zip's own program file branded alike,
# every bad input), then reads the download back with the end-to-end suite: its version
# strings, versions, execution level, icon, manifest and the build's PE facts. The
# download starts its batch on every Windows the build runs on, and, signed, verifies.
# brand.mjs beside the page brands the download again into a version language, which
# the suite reads back with the same strings.
# Usage: brand_page_test.sh SOURCE_DIR E2E_TESTS_EXE ZIP_FOLDER PROGRAM x86|x64|arm64 png|ico TAG WINDOWS...
#   ZIP_FOLDER: the unpacked zip's folder, with brand.html; PROGRAM: the program's path in it
#   TAG: the version language, such as ja-JP
#   WINDOWS: win32, win64 or arm64, the prefixes the build is tested in
set -uo pipefail
source_dir=$1
e2e_tests=$2
zip_folder=$3
program=$zip_folder/$4
machine=$5
icon_kind=$6
version_language=$7
shift 7
source "$source_dir/scripts/lib/wine-env"
source "$(dirname "$0")/../build/throwaway_certificate.sh"
source "$(dirname "$0")/../build/build_test_helpers.sh"
cd "$work" || exit 1

export PFX_PASSWORD=throwaway
make_throwaway_certificate || exit 1
# sign PROGRAM: signs it in place with the throwaway certificate.
sign() {
  LAUNCHER_SIGN_PASSWORD=$PFX_PASSWORD cmake -D OSSLSIGNCODE="$(command -v osslsigncode)" \
    -D PKCS12=signer.pfx -D PROGRAM="$1" -P "$source_dir/cmake/sign_program.cmake"
}
cp "$program" signed.exe
sign signed.exe || fail "the zip's program cannot be signed"

icon=$source_dir/tests/fixtures/tool.ico
png=()
if [ "$icon_kind" = png ]; then
  icon=$source_dir/tests/fixtures/wide-logo.png
  png=(--icon-png)
fi
mkdir out
node "$source_dir/tests/page/drive_brand_page.mjs" --page "$zip_folder/brand.html" --machine "$machine" \
  --program "$program" --icon "$icon" "${png[@]}" --signed signed.exe \
  --not-a-program "$zip_folder/Start.bat" --out out ||
  fail "$machine: brand.html does not brand the program as it should"
[ -f out/branded.exe ] || { echo "brand.html made no program"; exit 1; }
expected_icon=$icon
[ "$icon_kind" = png ] && expected_icon=$work/out/icon.ico

# What the driver filled in.
expected=(
  "--expect-string=ProductName=Acme \"Quoted\" Tool"
  "--expect-string=CompanyName=Ünïcode & Söhne 日本"
  "--expect-string=FileDescription=Starts Acme; 100% batch"
  "--expect-string=LegalCopyright=© 2026 Acme Ltd."
  "--expect-string=OriginalFilename=Acme Tool 日本.exe"
  "--expect-string=InternalName=Acme Tool 日本"
  --expect-version=2.3.4.5 --expect-level=requireAdministrator
  --expect-icon="$(windows_path "$expected_icon")"
)
cp out/branded.exe "Acme Tool 日本.exe"
check_branded "$e2e_tests" "$work/Acme Tool 日本.exe" "$machine" "$@" -- "${expected[@]}"

# The download in another version language, by brand.mjs alone: the same strings, under
# that language, read on the first Windows (the file's language, whichever reads it); its
# code is the download's, which ran above.
mkdir "$version_language"
node "$zip_folder/brand.mjs" --program out/branded.exe --version-language "$version_language" \
  --out "$version_language/Acme Tool 日本.exe" >/dev/null ||
  fail "brand.mjs does not brand the download in $version_language"
check_branded "$e2e_tests" "$work/$version_language/Acme Tool 日本.exe" "$machine" --no-run "$1" -- \
  "${expected[@]}" --expect-version-language="$version_language"

# Brand first, then sign: the signature covers the resources.
cp out/branded.exe signed-branded.exe
sign signed-branded.exe || fail "the branded program cannot be signed"
osslsigncode verify -CAfile ca.crt -in signed-branded.exe >verify.log 2>&1 ||
  { cat verify.log; fail "the signed branded program does not verify"; }
exit "$failed"
