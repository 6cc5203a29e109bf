#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Runs the commands that the docs give, as written: each is taken from its doc, so that
# doc and command cannot drift apart, and run where a reader would run it, with the files
# it names put there. Then checks what it made.
#   branded-build  README.md's branded build, in a copy of the checkout: the zip holds
#                  the three programs, each for its machine, under the branded name,
#                  with the icon and the version information asked for; its brand.mjs
#                  holds the branded programs too. scripts/package run again without
#                  the options packs our own programs.
#   signing        HACKING.md's signing recipe, in a copy of the checkout, with a
#                  certificate of a throwaway authority and the password typed in: each
#                  program of the zip is signed, and the zip's brand.mjs brands each.
#   brand-mjs      each brand.mjs example of README.md and of the user guide
#                  (zip/README.txt), beside BRAND_MJS, as in the unpacked zip: each
#                  writes the program it says, with every string of the version
#                  information given, none left at ours.
#   pipelines      every sh and js example of README.md's "In pipelines" and of the npm
#                  package's README (branding/npm/README.md), each in an empty folder of its
#                  own with the files it names and the package's TARBALL installed,
#                  offline, and no output folder made for it: each writes the program
#                  it says, likewise.
# Usage: doc_commands_test.sh SOURCE_DIR branded-build|signing|brand-mjs|pipelines
#          [BRAND_MJS [TARBALL]]
set -uo pipefail
source "$(dirname "$0")/../build/build_test_helpers.sh"
source "$(dirname "$0")/../../scripts/lib/pe"
source "$(dirname "$0")/../../scripts/lib/build-facts"
source_dir=$1
case_name=$2
brand_mjs=${3:-}
tarball=${4:-}
fixtures=$source_dir/tests/fixtures

# doc_block FILE HEADING INDEX [LANGUAGE]: the INDEX-th block of commands in FILE's
# section HEADING (its heading line as written), on its own. In Markdown a block is a
# fenced block of LANGUAGE (sh unless given)
# and a section ends at the next heading of its level; in the user guide, a block is a
# run of lines indented by two spaces after a blank line, whose line ends are CR LF and
# whose Command Prompt lines go on after a ^, and a section ends at the next heading,
# the line above a row of dashes.
doc_block() {
  tr -d '\r' <"$1" | awk -v heading="$2" -v index_wanted="$3" -v fence='```'"${4:-sh}" '
    function level(line) { return match(line, /^#+ /) ? RLENGTH - 1 : 0 }
    $0 == heading { inside = 1; heading_level = level($0); previous = ""; next }
    !inside { next }
    heading_level && !fenced && level($0) && level($0) <= heading_level { exit }
    !heading_level && /^---+$/ && previous != "" { exit }
    heading_level && /^```/ {
      if (taking) exit
      fenced = !fenced
      if ($0 == fence && ++blocks == index_wanted) taking = 1
      next
    }
    heading_level && taking { print; next }
    !heading_level && /^  / && (previous == "" || in_block) {
      if (!in_block && ++blocks == index_wanted) taking = 1
      in_block = 1
      if (taking) { line = substr($0, 3); sub(/ \^$/, " \\", line); print line }
      previous = $0; next
    }
    !heading_level && taking { exit }
    { in_block = 0; previous = $0 }'
}

# run_doc_block FILE HEADING INDEX [LANGUAGE [PRELUDE]]: runs that block in the current
# folder: sh (unless LANGUAGE is given) in bash, after PRELUDE (shell code), stopping at
# its first failing command; js as example.mjs there, by node. Its standard output in
# out.log, its standard error in run.log.
run_doc_block() {
  local block language=${4:-sh} command
  block=$(doc_block "$1" "$2" "$3" "$language")
  [ -n "$block" ] || { fail "$1 has no $language block $3 under \"$2\""; return 1; }
  echo "== $1, \"$2\", $language block $3:"
  printf '%s\n' "$block"
  case $language in
    sh) printf '%s\n%s\n' "${5:-}" "$block" >"$work/block.sh"
        command=(bash -e "$work/block.sh") ;;
    js) printf '%s\n' "$block" >example.mjs
        command=(node example.mjs) ;;
    *) fail "no way to run a $language block"; return 1 ;;
  esac
  "${command[@]}" 2>"$work/run.log" >"$work/out.log" ||
    { cat "$work/run.log"; fail "$1: $language block $3 under \"$2\" failed"; return 1; }
}

# holds [--whole] FILE TEXT...: whether FILE holds each TEXT in UTF-16, as a program's
# version information does; says which it lacks. With --whole, each as a whole string
# there, between the null that ends its key (or padding) and its own, so that a company
# is not found in the copyright that names it.
holds() {
  # shellcheck disable=SC2016  # a template literal of JavaScript
  node -e '
    const whole = process.argv[1] === "--whole";
    const [file, ...texts] = process.argv.slice(whole ? 2 : 1);
    const bytes = require("fs").readFileSync(file);
    const sought = (text) => Buffer.from(whole ? `\0${text}\0` : text, "utf16le");
    const missing = texts.filter((text) => !bytes.includes(sought(text)));
    if (missing.length) console.log(`${file} lacks: ${missing.join(", ")}`);
    process.exit(missing.length ? 1 : 0);' -- "$@"
}

# holds_icon PROGRAM ICO: whether PROGRAM holds each image of the .ico file ICO.
holds_icon() {
  node -e '
    const fs = require("fs");
    const [program, ico] = process.argv.slice(1).map((file) => fs.readFileSync(file));
    const count = ico.readUInt16LE(4);
    for (let entry = 6; entry < 6 + 16 * count; entry += 16) {
      const image = ico.subarray(ico.readUInt32LE(entry + 12), ico.readUInt32LE(entry + 12) + ico.readUInt32LE(entry + 8));
      if (!program.includes(image)) process.exit(1);
    }' "$1" "$2" || { echo "$1 lacks an image of $2"; return 1; }
}

# Our own strings, which a branded program must no longer hold.
ours=("Launcher contributors" "Starts the Start.bat beside it")
# lacks_ours PROGRAM
lacks_ours() {
  local text
  for text in "${ours[@]}"; do
    if holds "$1" "$text" >/dev/null; then
      echo "$1 still holds \"$text\""
      return 1
    fi
  done
}

# unpack_zip ZIP DIR: the zip's one folder as DIR.
unpack_zip() {
  mkdir "$work/unpacked" && (cd "$work/unpacked" && unzip -q "$1") &&
    mv "$work/unpacked"/* "$2" && rmdir "$work/unpacked"
}

# unpack_printed_zip BUILD NAME: the zip whose path the example printed last, unpacked
# into $work/release, once it is BUILD's zip of the program NAME at the build's version.
unpack_printed_zip() {
  local zip version
  zip=$(tail -n 1 "$work/out.log")
  version=$(build_fact "$1" version) || { fail "the build says no version"; return 1; }
  [ "$zip" = "$1/$2-$version-windows.zip" ] || { fail "it printed \"$zip\", not the zip of $2's path"; return 1; }
  unpack_zip "$zip" "$work/release" || { fail "cannot unpack $zip"; return 1; }
}

# check_programs DIR NAME: DIR holds NAME for x86 at its top, and for x64 and arm64 in
# their folders, each for its machine; those it holds are in programs.
check_programs() {
  local entry machine file
  programs=()
  for entry in "x86 $2" "x64 x64/$2" "arm64 arm64/$2"; do
    read -r machine file <<<"$entry"
    [ -f "$1/$file" ] || { fail "the zip has no $file"; continue; }
    [ "$(pe_machine "$1/$file")" = "$machine" ] ||
      fail "$file is for $(pe_machine "$1/$file"), not $machine"
    programs+=("$1/$file")
  done
}

branded_build() {
  local checkout=$work/checkout zip program machine
  copy_checkout "$source_dir" "$checkout"
  mkdir "$checkout/art"
  cp "$fixtures/tool.ico" "$checkout/art/tool.ico"
  cd "$checkout" || return
  run_doc_block README.md "### In a build" 1 || return
  unpack_printed_zip "$checkout/build" "My Tool" || return
  check_programs "$work/release" "My Tool.exe"
  for program in "${programs[@]}"; do
    holds "$program" "My Tool" "Example Ltd." "© 2026 Example Ltd." "My Tool.exe" || fail "$program"
    holds_icon "$program" art/tool.ico || fail "$program: not the icon asked for"
    lacks_ours "$program" || fail "$program"
  done
  # The page's twin brands the programs it holds, which are branded alike: a field not
  # given keeps the program's own.
  for machine in x86 x64 arm64; do
    node "$work/release/brand.mjs" --machine "$machine" --product-version 2.0 \
      --out "$work/again-$machine.exe" >"$work/brand.log" 2>&1 ||
      { cat "$work/brand.log"; fail "brand.mjs does not brand its $machine program"; continue; }
    holds "$work/again-$machine.exe" "Example Ltd." "My Tool.exe" ||
      fail "brand.mjs holds another $machine program than the zip's"
  done
  # The options were for that zip alone: without them, the next is ours again.
  zip=$(scripts/package 2>"$work/run.log") || { cat "$work/run.log"; fail "scripts/package failed"; return; }
  [ "$zip" = "$checkout/build/launcher-$(build_fact build version)-windows.zip" ] ||
    fail "without options, scripts/package made \"$zip\""
  rm -rf "$work/release"
  unpack_zip "$zip" "$work/release" || { fail "cannot unpack $zip"; return; }
  check_programs "$work/release" launcher.exe
  for program in "${programs[@]}"; do
    holds "$program" "Launcher contributors" || fail "$program keeps the branding of the run before"
  done
}

signing() {
  local checkout=$work/checkout zip program machine
  copy_checkout "$source_dir" "$checkout"
  (cd "$work" && PFX_PASSWORD="throwaway $(openssl rand -hex 6)" && export PFX_PASSWORD &&
     source "$source_dir/tests/build/throwaway_certificate.sh" &&
     make_throwaway_certificate && printf '%s\n' "$PFX_PASSWORD" >password.txt) ||
    { fail "no throwaway certificate"; return; }
  # The recipe's certificate lies in a home of the test's own; Wine's and set-up's
  # folder stays where it is.
  export LAUNCHER_WINE_PREFIXES=${LAUNCHER_WINE_PREFIXES:-$HOME/.cache/launcher-wine}
  export HOME=$work/home
  mkdir -p "$HOME/keys"
  cp "$work/signer.pfx" "$HOME/keys/example.pfx"
  cd "$checkout" || return
  # The password, typed in.
  run_doc_block HACKING.md "## Signing" 1 <"$work/password.txt" || return
  unpack_printed_zip "$checkout/build" launcher || return
  check_programs "$work/release" launcher.exe
  for program in "${programs[@]}"; do
    osslsigncode verify -CAfile "$work/ca.crt" -in "$program" >"$work/verify.log" 2>&1 ||
      { cat "$work/verify.log"; fail "$program: its signature does not verify"; }
  done
  # brand.html and brand.mjs hold the programs unsigned, which they brand.
  for machine in x86 x64 arm64; do
    node "$work/release/brand.mjs" --machine "$machine" --company "Example Ltd." \
      --out "$work/branded-$machine.exe" >"$work/brand.log" 2>&1 ||
      { cat "$work/brand.log"; fail "the zip's brand.mjs does not brand its $machine program"; continue; }
    [ "$(pe_certificate_table_size "$work/branded-$machine.exe")" = 0 ] ||
      fail "the $machine program that brand.mjs holds is signed"
    holds "$work/branded-$machine.exe" "Example Ltd." || fail "brand.mjs did not brand"
  done
}

# check_example DOC EXAMPLE PROGRAM TEXT...: DOC's EXAMPLE wrote PROGRAM, an x64 program
# whose version information holds each TEXT as a whole string, and none of ours; returns
# 1 where not.
check_example() {
  local doc=$1 example=$2 program=$3 status=0
  shift 3
  [ -f "$program" ] || { fail "$doc: example $example wrote no $program"; return 1; }
  [ "$(pe_machine "$program")" = x64 ] || { fail "$program is no x64 program"; status=1; }
  holds --whole "$program" "$@" || { fail "$doc: example $example"; status=1; }
  lacks_ours "$program" || { fail "$doc: example $example"; status=1; }
  return "$status"
}

brand_mjs() {
  [ -f "$brand_mjs" ] || { fail "no brand.mjs at \"$brand_mjs\""; return; }
  (cd "$work" && PFX_PASSWORD=$(openssl rand -hex 6) && export PFX_PASSWORD &&
     source "$source_dir/tests/build/throwaway_certificate.sh" &&
     make_throwaway_certificate && printf '%s' "$PFX_PASSWORD" >password.txt) ||
    { fail "no throwaway certificate"; return; }
  # What the pipeline's signing step is given; and no network here: its time stamp is
  # left out.
  local prelude
  prelude=$(cat <<PRELUDE
PFX_FILE='$work/signer.pfx' PFX_PASSWORD_FILE='$work/password.txt'
osslsigncode() {
  local arguments=()
  while [ \$# -gt 0 ]; do
    if [ "\$1" = -ts ]; then shift 2; continue; fi
    arguments+=("\$1")
    shift
  done
  command osslsigncode "\${arguments[@]}"
}
PRELUDE
)
  # Each example: its doc, section and block, then the programs it writes.
  local example doc heading index written folder=0 program
  for example in "README.md|### On the command line|1|My Tool.exe" \
                 "zip/README.txt|Branding it|1|My Tool.exe" \
                 "zip/README.txt|Branding it|2|dist/My Tool.exe:dist/My Tool.signed.exe"; do
    IFS='|' read -r doc heading index written <<<"$example"
    # The unpacked zip, as brand.mjs's folder, and as launcher/ in the pipeline's.
    folder=$((folder + 1))
    mkdir -p "$work/$folder/art" "$work/$folder/launcher"
    cp "$brand_mjs" "$work/$folder/brand.mjs"
    cp "$brand_mjs" "$work/$folder/launcher/brand.mjs"
    cp "$fixtures/detailed-picture.png" "$work/$folder/My Tool.png"
    cp "$fixtures/wide-logo.png" "$work/$folder/art/tool.png"
    (cd "$work/$folder" && run_doc_block "$source_dir/$doc" "$heading" "$index" sh "$prelude") ||
      { fail "$doc: example $index failed"; continue; }
    IFS=: read -r -a written <<<"$written"
    for program in "${written[@]}"; do
      check_example "$doc" "$index" "$work/$folder/$program" "My Tool" "Example Ltd."
    done
  done
  # The pipeline's signed copy.
  osslsigncode verify -CAfile "$work/ca.crt" -in "$work/$folder/dist/My Tool.signed.exe" \
    >"$work/verify.log" 2>&1 || { cat "$work/verify.log"; fail "the pipeline's copy is not signed"; }
}

pipelines() {
  [ -f "$tarball" ] || { fail "no npm package at \"$tarball\""; return; }
  # What each document's examples brand: texts the version information then holds.
  local readme="My Tool:Example Ltd.:© 2026 Example Ltd.:My Tool.exe"
  local package="Acme Tool:Acme Ltd.:© 2026 Acme Ltd.:tool.exe"
  # Each example: its doc, section, language and block, the program it writes, and those
  # texts. Each names art/tool.png, and no other file.
  local examples=(
    "README.md|### In pipelines|js|1|dist/My Tool.exe|$readme"
    "branding/npm/README.md|## From the command line|sh|1|dist/tool.exe|$package"
    "branding/npm/README.md|## From JavaScript|js|1|dist/tool.exe|$package"
  )
  local example doc heading language index written texts listed name folder runs=0
  # Every sh and js block of their sections is one of them: the block after those listed
  # is none.
  for example in "${examples[@]}"; do
    IFS='|' read -r doc heading _ <<<"$example"
    for language in sh js; do
      listed=$(printf '%s\n' "${examples[@]}" | grep -cF "$doc|$heading|$language|")
      [ -z "$(doc_block "$source_dir/$doc" "$heading" $((listed + 1)) "$language")" ] ||
        fail "$doc has a $language block $((listed + 1)) under \"$heading\" that no test runs"
    done
  done
  for example in "${examples[@]}"; do
    IFS='|' read -r doc heading language index written texts <<<"$example"
    IFS=: read -r -a texts <<<"$texts"
    name="$doc, \"$heading\", $language block $index"
    runs=$((runs + 1))
    folder=$work/example-$runs
    mkdir -p "$folder/art"
    cp "$fixtures/wide-logo.png" "$folder/art/tool.png"
    npm install --offline --no-audit --no-fund --prefix "$folder" "$tarball" >"$work/npm.log" 2>&1 ||
      { cat "$work/npm.log"; fail "the package does not install"; return; }
    (cd "$folder" && npm_config_offline=true run_doc_block "$source_dir/$doc" "$heading" "$index" "$language") ||
      { fail "$name failed"; continue; }
    # The package README's JavaScript example says on standard error what it refused.
    [ "$language" = sh ] || [ ! -s "$work/run.log" ] || { cat "$work/run.log"; fail "$name printed an error"; }
    check_example "$doc" "$language block $index" "$folder/$written" "${texts[@]}" &&
      echo "$name wrote $written, branded as it says."
  done
}

case $case_name in
  branded-build) branded_build ;;
  signing) signing ;;
  brand-mjs) brand_mjs ;;
  pipelines) pipelines ;;
  *) echo "usage: doc_commands_test.sh SOURCE_DIR branded-build|signing|brand-mjs|pipelines [BRAND_MJS [TARBALL]]"
     exit 2 ;;
esac
exit "$failed"
