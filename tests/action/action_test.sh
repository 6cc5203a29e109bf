#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The GitHub Action at the repository's root: its inputs are brand.mjs's options, each
# handed to scripts/action/brand under its own name; and that script, given the inputs as
# a workflow gives them (every input, empty where not set) and the package's tarball as
# it ships, writes the program that brand.mjs writes for the same options, prints its
# path and writes it as the output path. Bad input fails it, with nothing written.
# Usage: action_test.sh SOURCE_DIR BRAND_MJS TARBALL
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1 brand_mjs=$2
export LAUNCHER_PACKAGE_TARBALL=$3
action=$source_dir/action.yml
fixtures=$source_dir/tests/fixtures

# The inputs, and the options of brand.mjs but --help.
inputs=$(sed -n '/^inputs:/,/^[a-z]/s/^  \([a-z-]*\):$/\1/p' "$action" | sort)
command_line=$(node "$brand_mjs" --help | sed -n 's/^  --\([a-z-]*\).*/\1/p' | grep -vx help | sort)
if [ -z "$inputs" ] || [ "$inputs" != "$command_line" ]; then
  fail "the action's inputs are not brand.mjs's options:" $'\n'"$inputs" $'\n'"$command_line"
fi
# variable_of INPUT: the variable that hands INPUT to the script (BRAND_FILE_NAME for file-name).
variable_of() { echo "BRAND_$(tr 'a-z-' 'A-Z_' <<<"$1")"; }
for input in $inputs; do
  variable=$(variable_of "$input")
  grep -qxF "        $variable: \${{ inputs.$input }}" "$action" ||
    fail "the action hands its input $input to the script as no $variable"
done

# brand CASE STATUS OPTION=VALUE...: the script run in a folder of the case's own, with
# every input set as the options say and the others empty; ends with STATUS.
brand() {
  local case=$1 status=$2 assignment
  shift 2
  local environment=()
  for input in $inputs; do environment+=("$(variable_of "$input")="); done
  for assignment in "$@"; do
    environment+=("$(variable_of "${assignment%%=*}")=${assignment#*=}")
  done
  mkdir -p "$work/$case"
  : >"$work/$case.output"
  (cd "$work/$case" && env "${environment[@]}" GITHUB_OUTPUT="$work/$case.output" \
    "$source_dir/scripts/action/brand" >"$work/$case.out" 2>"$work/$case.err")
  local actual=$?
  [ "$actual" -eq "$status" ] ||
    { fail "$case: the script ended with $actual, not $status:" "$(cat "$work/$case.err")"; return 1; }
}

# same_as_brand_mjs CASE PATH OPTION...: the case wrote PATH, and said so, as brand.mjs
# writes it with these options.
same_as_brand_mjs() {
  local case=$1 path=$2
  shift 2
  mkdir -p "$work/$case.expected"
  (cd "$work/$case.expected" && node "$brand_mjs" "$@" >/dev/null) || { fail "$case: brand.mjs failed"; return; }
  [ "$(cat "$work/$case.out")" = "$path" ] || fail "$case: printed $(cat "$work/$case.out"), not $path"
  [ "$(cat "$work/$case.output")" = "path=$path" ] ||
    fail "$case: the step's output is $(cat "$work/$case.output"), not path=$path"
  cmp -s "$work/$case/$path" "$work/$case.expected/$path" ||
    fail "$case: $path is not what brand.mjs writes for the same options"
}

fields=("file-name=My Tool" "product-name=My Tool" "file-description=Starts My Tool"
        "company=Example Ltd." "copyright=© 2026 Example Ltd." file-version=2.1.0
        product-version=2.1 rights=highestAvailable)
options=(--file-name "My Tool" --product-name "My Tool" --file-description "Starts My Tool"
         --company "Example Ltd." --copyright "© 2026 Example Ltd." --file-version 2.1.0
         --product-version 2.1 --rights highestAvailable)

brand every-field 0 machine=x64 "icon=$fixtures/logo-on-transparency.png" "${fields[@]}" &&
  same_as_brand_mjs every-field "My Tool.exe" --machine x64 --icon "$fixtures/logo-on-transparency.png" \
    "${options[@]}"
# A program of the user's own: the x86 one, named otherwise.
node "$brand_mjs" --machine x86 --file-name Own --out "$work/own.exe" >/dev/null
mkdir -p "$work/own-program/out dir" "$work/own-program.expected/out dir"
brand own-program 0 "program=$work/own.exe" "icon=$fixtures/tool.ico" "out=out dir/tool.exe" \
  "file-name=Tool" &&
  same_as_brand_mjs own-program "out dir/tool.exe" --program "$work/own.exe" \
    --icon "$fixtures/tool.ico" --out "out dir/tool.exe" --file-name Tool
brand bad-version 1 machine=arm64 file-version=1.2.3.4.5 out=bad.exe
[ ! -e "$work/bad-version/bad.exe" ] || fail "bad-version: a program was written"
[ ! -s "$work/bad-version.output" ] || fail "bad-version: an output was written: $(cat "$work/bad-version.output")"
said=$(cd "$work" && node "$brand_mjs" --machine arm64 --file-version 1.2.3.4.5 --out bad.exe 2>&1)
grep -qxF "$said" "$work/bad-version.err" ||
  fail "bad-version: it did not say what brand.mjs says, $said: $(cat "$work/bad-version.err")"
[ "$failed" -ne 0 ] || echo "the action: its inputs are brand.mjs's options, and it brands as brand.mjs does"
exit "$failed"
