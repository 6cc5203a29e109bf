#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The GitHub Action at the repository's root: its inputs are brand.mjs's options, all
# handed to scripts/action/brand.mjs as JSON; and that script, given the inputs as a
# workflow gives them (every input, empty where not set) and the package as it ships
# (its tarball, or unpacked), writes the program that brand.mjs writes for the same
# options, prints its path and writes it as the output path, in the form that takes any
# path. Values that look like options arrive as given; the workflow's other BRAND_*
# variables are not inputs; the output's folder is made. Bad input fails it, with
# nothing written and brand.mjs's words; so does a checkout with no version, and an
# action whose version npm does not hold says so in one line.
# Usage: action_test.sh SOURCE_DIR BRAND_MJS TARBALL
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1 brand_mjs=$(realpath "$2") tarball=$3
action=$source_dir/action.yml
fixtures=$source_dir/tests/fixtures
script=scripts/action/brand.mjs

# The inputs, and the options of brand.mjs but --help.
inputs=$(sed -n '/^inputs:/,/^[a-z]/s/^  \([a-z-]*\):$/\1/p' "$action" | sort)
command_line=$(node "$brand_mjs" --help | sed -n 's/^  --\([a-z-]*\).*/\1/p' | grep -vx help | sort)
if [ -z "$inputs" ] || [ "$inputs" != "$command_line" ]; then
  fail "the action's inputs are not brand.mjs's options:" $'\n'"$inputs" $'\n'"$command_line"
fi
# shellcheck disable=SC2016  # the workflow's expressions, as written
grep -qxF '        BRAND_INPUTS: ${{ toJSON(inputs) }}' "$action" ||
  fail "the action does not hand the script its inputs as JSON"
# shellcheck disable=SC2016  # the step's line, as written
grep -qxF '      run: node "$GITHUB_ACTION_PATH/'"$script"'"' "$action" ||
  fail "the action's step does not run $script in Node"

# The package as it ships: its tarball in a folder, and unpacked.
mkdir -p "$work/tarball" "$work/unpacked"
cp "$tarball" "$work/tarball/"
tar -xzf "$tarball" -C "$work/unpacked" --strip-components=1

# The fake npm, for the cases that leave the package to npm: it records what it is asked,
# and has no version of any package.
mkdir "$work/bin"
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
echo "$*" >>"$NPM_CALLS"
echo "npm error code ETARGET" >&2
echo "npm error notarget No matching version found" >&2
exit 1
NPM
chmod +x "$work/bin/npm"
export NPM_CALLS=$work/npm-calls
: >"$NPM_CALLS"

# brand CASE STATUS PACKAGE INPUT=VALUE... [-- VARIABLE=VALUE...]: the script of the
# checkout $checkout, run in a folder of the case's own with every input set as given
# and the others empty, the package as PACKAGE says (tarball, unpacked or npm), and the
# environment's other variables; ends with STATUS.
checkout=$source_dir
brand() {
  local case=$1 status=$2 package=$3 given=() environment=() path=$PATH
  shift 3
  while [ $# -gt 0 ] && [ "$1" != -- ]; do given+=("$1"); shift; done
  [ $# -eq 0 ] || { shift; environment=("$@"); }
  case $package in
    tarball) environment+=("LAUNCHER_PACKAGE=$work/tarball") ;;
    unpacked) environment+=("LAUNCHER_PACKAGE=$work/unpacked") ;;
    npm) path=$work/bin:$PATH ;;
  esac
  local json
  # shellcheck disable=SC2016  # JavaScript
  json=$(node -e '
    const [inputs, ...given] = process.argv.slice(1);
    const json = Object.fromEntries(inputs.split("\n").map((input) => [input, ""]));
    for (const pair of given) json[pair.slice(0, pair.indexOf("="))] = pair.slice(pair.indexOf("=") + 1);
    console.log(JSON.stringify(json));' "$inputs" "${given[@]}")
  mkdir -p "$work/$case"
  : >"$work/$case.output"
  (cd "$work/$case" && env -u LAUNCHER_PACKAGE PATH="$path" BRAND_INPUTS="$json" \
     GITHUB_OUTPUT="$work/$case.output" "${environment[@]}" node "$checkout/$script" \
     >"$work/$case.out" 2>"$work/$case.err")
  local actual=$?
  [ "$actual" -eq "$status" ] ||
    { fail "$case: the script ended with $actual, not $status:" "$(cat "$work/$case.err")"; return 1; }
}

# The step's output path as GitHub reads it: path<<DELIMITER, the value's lines, DELIMITER.
output_path() {
  node -e '
    const lines = require("fs").readFileSync(process.argv[1], "utf8").split("\n");
    const delimiter = /^path<<(.+)$/.exec(lines[0])?.[1];
    const end = lines.indexOf(delimiter, 1);
    if (!delimiter || end < 0 || lines.slice(end + 1).join("") !== "") process.exit(1);
    process.stdout.write(lines.slice(1, end).join("\n"));' "$1"
}

# same_as_brand_mjs CASE PATH OPTION...: the case wrote PATH, and said so, as brand.mjs
# writes it with these options (but --out), as CI's action job checks it on GitHub.
same_as_brand_mjs() {
  local case=$1 path=$2
  shift 2
  [ "$(cat "$work/$case.out")" = "$path" ] || fail "$case: printed $(cat "$work/$case.out"), not $path"
  [ "$(output_path "$work/$case.output")" = "$path" ] ||
    fail "$case: the step's output is not path=$path:" "$(cat "$work/$case.output")"
  node "$source_dir/tests/action/same_as_brand_mjs.mjs" "$work/$case/$path" "$brand_mjs" "$@" >/dev/null ||
    fail "$case: $path is not what brand.mjs writes for the same options"
}

fields=("file-name=My Tool" "product-name=My Tool" "file-description=Starts My Tool"
        "company=Example Ltd." "copyright=© 2026 Example Ltd." file-version=2.1.0
        product-version=2.1 rights=highestAvailable version-language=zh-TW)
options=(--file-name "My Tool" --product-name "My Tool" --file-description "Starts My Tool"
         --company "Example Ltd." --copyright "© 2026 Example Ltd." --file-version 2.1.0
         --product-version 2.1 --rights highestAvailable --version-language zh-TW)

brand every-field 0 tarball machine=x64 "icon=$fixtures/logo-on-transparency.png" "${fields[@]}" &&
  same_as_brand_mjs every-field "My Tool.exe" --machine x64 --icon "$fixtures/logo-on-transparency.png" \
    "${options[@]}"
# A program of the user's own, the x86 one named otherwise, into a folder with a blank in
# its name that is not there yet.
node "$brand_mjs" --machine x86 --file-name Own --out "$work/own.exe" >/dev/null
brand own-program 0 unpacked "program=$work/own.exe" "icon=$fixtures/tool.ico" "out=out dir/tool.exe" \
  "file-name=Tool" &&
  same_as_brand_mjs own-program "out dir/tool.exe" --program "$work/own.exe" \
    --icon "$fixtures/tool.ico" --file-name Tool
# Values that an option parser would take for options, and the workflow's own variables
# named like the old inputs, which are not inputs.
brand option-like 0 unpacked machine=arm64 company=-beta "file-description=--help" -- \
  BRAND_FILE_NAME=Stray BRAND_PRODUCT_NAME=Stray BRAND_OUT=stray.exe &&
  same_as_brand_mjs option-like launcher.exe --machine arm64 --company=-beta --file-description=--help
[ ! -e "$work/option-like/stray.exe" ] || fail "option-like: a BRAND_ variable became an input"

brand bad-version 1 tarball machine=arm64 file-version=1.2.3.4.5 out=bad.exe
[ ! -e "$work/bad-version/bad.exe" ] || fail "bad-version: a program was written"
[ ! -s "$work/bad-version.output" ] || fail "bad-version: an output was written: $(cat "$work/bad-version.output")"
said=$(cd "$work" && node "$brand_mjs" --machine arm64 --file-version 1.2.3.4.5 --out bad.exe 2>&1)
[ "$(cat "$work/bad-version.err")" = "$said" ] ||
  fail "bad-version: it did not say what brand.mjs says, $said: $(cat "$work/bad-version.err")"

# The action at a version that npm does not hold: npm is asked for that version, and the
# script says so in one line.
version=$(node --input-type=module -e "
  import { readProject } from '$source_dir/scripts/lib/project.mjs';
  console.log(readProject('$source_dir').version);")
brand not-on-npm 1 npm machine=x64
grep -q " brand-launcher@$version\$" "$NPM_CALLS" || fail "not-on-npm: npm was not asked for brand-launcher@$version: $(cat "$NPM_CALLS")"
[ "$(cat "$work/not-on-npm.err")" = "brand-launcher $version, the action's version, is not on npm yet: use the action at a release whose package is." ] ||
  fail "not-on-npm: it said:" "$(cat "$work/not-on-npm.err")"

# A checkout whose project() names no version: refused before npm is asked for anything.
checkout=$work/no-version
mkdir -p "$checkout/scripts/action" "$checkout/scripts/lib" "$checkout/branding/npm"
cp "$source_dir/$script" "$checkout/scripts/action/"
cp "$source_dir/scripts/lib/project.mjs" "$checkout/scripts/lib/"
cp "$source_dir/branding/npm/package.json" "$checkout/branding/npm/"
sed 's/^  VERSION .*$//' "$source_dir/CMakeLists.txt" >"$checkout/CMakeLists.txt"
: >"$NPM_CALLS"
brand no-version 1 npm machine=x64
[ ! -s "$NPM_CALLS" ] || fail "no-version: npm was asked: $(cat "$NPM_CALLS")"
grep -q "names no version of three numbers" "$work/no-version.err" || fail "no-version: it said:" "$(cat "$work/no-version.err")"
[ "$failed" -ne 0 ] || echo "the action: its inputs are brand.mjs's options, and it brands as brand.mjs does"
exit "$failed"
