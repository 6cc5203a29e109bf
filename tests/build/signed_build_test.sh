#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Signs the launcher at build time, in every build that the given presets make, with a
# code-signing certificate from a throwaway certificate authority. The signature
# verifies against that authority and fails with one byte changed; two signed builds
# give the same bytes; the signed program still starts its batch; the password shows in
# no file and no
# verbose build log. A wrong or missing password, or a file that holds no certificate,
# fails the build with a message and leaves no program behind, and so does the build
# after it: under Make and Ninja, which each handle a failed step after the link in
# their own way.
# Usage: signed_build_test.sh SOURCE_DIR PRESET...
set -uo pipefail
source "$(dirname "$0")/build_test_helpers.sh"
source_dir=$1
shift
presets=("$@")
source "$(dirname "$0")/throwaway_certificate.sh"
cd "$work" || exit 1

# A token to look for, whatever a generator's escaping makes of the rest: characters
# that a shell, printf or CMake would otherwise make something of.
token=$(openssl rand -hex 12)
export PFX_PASSWORD="$token %s \$HOME \${x} ' \" ;"
make_throwaway_certificate || exit 1

# build PRESET TREE PKCS12 PASSWORD [CMAKE_OPTION...]: the launcher alone, its verbose
# log in TREE.log. The password is in the environment from the configure step on.
trees=()
build() {
  local preset=$1 tree=$2 pkcs12=$3
  export LAUNCHER_SIGN_PASSWORD=$4
  shift 4
  trees+=("$tree" "$tree.log")
  configure "$preset" "$tree" "$@" -DBUILD_TESTING=OFF -DLAUNCHER_SIGN_PKCS12="$pkcs12" \
    >"$tree.log" 2>&1 &&
    cmake --build "$tree" --target launcher -v >>"$tree.log" 2>&1
}

[ "${#presets[@]}" -gt 0 ] || { echo "no presets given"; exit 1; }
for preset in "${presets[@]}"; do
  build "$preset" "$preset" signer.pfx "$PFX_PASSWORD" ||
    { cat "$preset.log"; fail "$preset: the signed build failed"; continue; }
  program=$preset/launcher.exe
  osslsigncode verify -CAfile ca.crt -in "$program" >verify.log 2>&1 ||
    { cat verify.log; fail "$preset: the program's signature does not verify"; }

  # One byte of the code, which the signature covers (the headers take the first 1024).
  cp "$program" changed.exe
  byte=$(od -An -tu1 -j1024 -N1 changed.exe)
  # shellcheck disable=SC2059  # the format is the byte's octal escape
  printf "\\$(printf %o $((byte ^ 1)))" | dd of=changed.exe bs=1 seek=1024 conv=notrunc 2>/dev/null
  cmp -s "$program" changed.exe && fail "$preset: the copy did not change"
  osslsigncode verify -CAfile ca.crt -in changed.exe >/dev/null 2>&1 &&
    fail "$preset: a copy with one byte changed still verifies"

  sleep 1 # a signing time taken from the clock would now differ
  build "$preset" "$preset again" signer.pfx "$PFX_PASSWORD" ||
    { cat "$preset again.log"; fail "$preset: the second signed build failed"; continue; }
  cmp "$program" "$preset again/launcher.exe" || fail "$preset: two signed builds differ"
done

# The default build runs in this Wine prefix, and the ARM64 one in arm64 Wine.
starts_its_batch "signed" default/launcher.exe
if [ -f clang-cl-arm64/launcher.exe ]; then
  starts_its_batch "clang-cl-arm64, signed" clang-cl-arm64/launcher.exe \
    "$source_dir/scripts/wine/arm64-wine"
fi

# refused GENERATOR NAME PKCS12 PASSWORD
refused() {
  local attempt tree="$2 with $1"
  for attempt in first next; do
    build default "$tree" "$3" "$4" -G "$1" &&
      fail "$tree: the $attempt build succeeded"
    grep -q "Cannot sign" "$tree.log" || { cat "$tree.log"; fail "$tree: no message says why"; }
    [ ! -e "$tree/launcher.exe" ] || fail "$tree: the $attempt build left a program behind"
  done
}
for generator in "Unix Makefiles" Ninja; do
  refused "$generator" wrong-password signer.pfx "not $PFX_PASSWORD"
  refused "$generator" no-password signer.pfx ""
  refused "$generator" not-a-pkcs12-file ca.crt "$PFX_PASSWORD"
done

# The wrong password holds the token too.
leaks=$(grep -rlF -- "$token" "${trees[@]}")
[ -z "$leaks" ] || fail "the password shows in: $leaks"
exit "$failed"
