#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/release-files on a fresh copy of the checkout, as the release workflow
# runs it when a service signs: the programs to sign, then the zip with them signed here
# by a throwaway certificate, which it must accept, packing the signed programs, beside
# the npm package's tarball as built, each with a SHA-256 that sha256sum -c accepts. It
# must refuse, naming every fault and writing nothing, a set where a program is missing,
# unsigned, signed but not the program built here, or no program at all (for the reason
# that scripts/lib/pe gives).
# Usage: release_files_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source "$(dirname "$0")/../build/throwaway_certificate.sh"
source_dir=$1
checkout=$work/checkout
release_files=$checkout/scripts/release/release-files

copy_checkout "$source_dir" "$checkout"
"$release_files" --programs "$work/programs" >"$work/programs.out" 2>"$work/programs.log" ||
  { cat "$work/programs.log"; fail "the programs to sign were not made"; exit 1; }
# What the build says goes to standard error (scripts/package's), and nothing to the output.
[ ! -s "$work/programs.out" ] || fail "--programs printed: $(head -n 3 "$work/programs.out")"
if ! grep -q 'Built target launcher' "$work/programs.log" || ! grep -q '^CPack: ' "$work/programs.log"; then
  fail "the build's and CPack's output is not on standard error"
fi
mapfile -t programs < <(cd "$work/programs" && find . -name '*.exe' -printf '%P\n' | sort)
[ "${#programs[@]}" -eq 3 ] || { fail "three programs to sign, not: ${programs[*]}"; exit 1; }

export PFX_PASSWORD=throwaway
(cd "$work" && make_throwaway_certificate) || exit 1
# sign FILE SIGNED: FILE signed as a signing service would sign it.
sign() {
  rm -f "$2"
  osslsigncode sign -pkcs12 "$work/signer.pfx" -pass "$PFX_PASSWORD" -h sha256 \
    -in "$1" -out "$2" >/dev/null
}
# signed_set NAME: a set of the programs, each signed, in $work/NAME.
signed_set() {
  local set=$work/$1 program
  for program in "${programs[@]}"; do
    mkdir -p "$(dirname "$set/$program")"
    sign "$work/programs/$program" "$set/$program"
  done
}

# The sound set: the zip holds exactly the signed programs.
signed_set signed
written=$("$release_files" "$work/release" "$work/signed" 2>"$work/release.log") ||
  { cat "$work/release.log"; fail "a set of the built programs, signed, was refused"; }
zip=$(sed -n 1p <<<"$written") tarball=$(sed -n 2p <<<"$written")
if [ -f "$zip" ] && [ -f "$tarball" ]; then
  (cd "$work/release" && sha256sum --check --strict --quiet ./*.sha256) ||
    fail "sha256sum does not accept the SHA-256 files: $(ls "$work/release")"
  cmp -s "$tarball" "$checkout/build/${tarball##*/}" || fail "${tarball##*/} is not the built one"
  mkdir "$work/unpacked"
  (cd "$work/unpacked" && unzip -q "$zip")
  for program in "${programs[@]}"; do
    cmp -s "$work/unpacked/$(basename "$zip" .zip)/$program" "$work/signed/$program" ||
      fail "the zip's $program is not the signed one"
  done
fi

# Broken sets, each refused with every fault named, and nothing written: one program
# missing, one unsigned and one signed but changed; and one machine's program, signed,
# in the place of another's, beside files that are no program.
signed_set broken
rm "$work/broken/${programs[0]}"
cp "$work/programs/${programs[1]}" "$work/broken/${programs[1]}"
cp "$work/programs/${programs[2]}" "$work/other.exe"
printf 'x' | dd of="$work/other.exe" bs=1 seek=$(($(stat -c %s "$work/other.exe") - 1)) \
  conv=notrunc status=none
sign "$work/other.exe" "$work/broken/${programs[2]}"
signed_set swapped && cp "$work/signed/${programs[1]}" "$work/swapped/${programs[0]}"
# Files that are no program: a text, and a signed program cut short after its DOS header.
echo 'not a program' >"$work/swapped/${programs[1]}"
head -c 64 "$work/signed/${programs[2]}" >"$work/swapped/${programs[2]}"

# refused SET FAULT...: release-files refuses SET, naming each FAULT, and writes nothing.
refused() {
  local set=$1 fault out=$work/out-$1
  shift
  if "$release_files" "$out" "$work/$set" >"$work/$set.out" 2>"$work/$set.log"; then
    fail "$set: accepted"
  fi
  for fault in "$@"; do
    grep -qxF "release-files: $work/$set$fault" "$work/$set.log" ||
      fail "$set: not refused for this: $fault" "$(tail -n 5 "$work/$set.log")"
  done
  [ ! -e "$out" ] || fail "$set: refused, but wrote $(ls "$out")"
}
refused broken " holds no ${programs[0]}" "/${programs[1]} is not signed" \
  "/${programs[2]} is not the program built here, signature aside"
refused swapped "/${programs[0]} is not the program built here, signature aside" \
  "/${programs[1]} is no Windows program: it does not start with a DOS header (MZ)" \
  "/${programs[2]} is no Windows program: its DOS header points to no PE signature"
[ "$failed" -ne 0 ] || echo "release-files: accepts ${programs[*]} signed, refuses each broken set"
exit "$failed"
