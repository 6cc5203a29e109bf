#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/lint on a small checkout: clean as it is (a workflow, a script found by its #!
# line, the file it sources found by its shell directive, and a broken script in an
# ignored folder), and failing, with the file and the fault named, once each file is
# broken: a workflow that breaks GitHub's schema, a permission value that does not exist,
# faults in a script, in a file that is only sourced and in a new .sh file, and a script
# with CR LF line ends.
# Usage: lint_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "$0")/../shell_test_helpers.sh"

base=$work/base
mkdir -p "$base/.github/workflows" "$base/bin" "$base/build"
git -C "$base" init --quiet
cat >"$base/.github/workflows/build.yml" <<'EOF'
name: Build
on: [push]
permissions:
  contents: read
  id-token: write
  attestations: write
jobs:
  build:
    runs-on: ubuntu-latest
    steps:
      - run: bin/build
EOF
cat >"$base/bin/build" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
source "$(dirname "$0")/common"
greet "$@"
EOF
cat >"$base/bin/common" <<'EOF'
# shellcheck shell=bash
greet() { echo "hello $*"; }
EOF
echo 'build/' >"$base/.gitignore"
cat >"$base/build/ignored" <<'EOF'
#!/bin/sh
echo $1
EOF

# lint CHECKOUT: scripts/lint's output and status.
lint() {
  output=$("$source_dir/scripts/lint" "$1" 2>&1)
  status=$?
}

lint "$base"
[ "$status" -eq 0 ] || fail "the clean checkout fails the lint: $output"
grep -q 'lint: 1 workflows and actions, and 2 shell scripts, clean' <<<"$output" ||
  fail "the clean checkout's lint did not find its workflow and its two scripts: $output"

# broken WHAT FILE EXPECTED: the lint of the checkout with FILE's content read from the
# input fails, and says EXPECTED.
broken() {
  local what=$1 file=$2 expected=$3 checkout=$work/broken
  rm -rf "$checkout"
  cp -a "$base" "$checkout"
  mkdir -p "$(dirname "$checkout/$file")"
  cat >"$checkout/$file"
  lint "$checkout"
  if [ "$status" -eq 0 ]; then
    fail "$what: the lint passes"
  elif ! grep -qF "$expected" <<<"$output"; then
    fail "$what: the lint does not say \"$expected\": $output"
  fi
}

broken "a job whose steps are misspelt" .github/workflows/build.yml \
  "build.yml does not follow GitHub's schema" <<'EOF'
name: Build
on: [push]
jobs:
  build:
    runs-on: ubuntu-latest
    stepz:
      - run: bin/build
EOF
broken "a permission given a value that does not exist" .github/workflows/build.yml \
  "build.yml does not follow GitHub's schema" <<'EOF'
name: Build
on: [push]
permissions:
  attestations: wirte
jobs:
  build:
    runs-on: ubuntu-latest
    steps:
      - run: bin/build
EOF
broken "an action whose step names no shell" action.yml \
  "action.yml does not follow GitHub's schema" <<'EOF'
name: Build
description: Builds it
runs:
  using: composite
  steps:
    - run: bin/build
EOF
broken "an unquoted argument in a script" bin/build "In bin/build line 3:" <<'EOF'
#!/usr/bin/env bash
source "$(dirname "$0")/common"
greet $1
EOF
broken "a fault in a file that is only sourced" bin/common "In bin/common line 2:" <<'EOF'
# shellcheck shell=bash
greet() { echo hello $1; }
EOF
broken "a fault in a new .sh file" tools/release.sh "In tools/release.sh line 1:" <<'EOF'
cd $1
EOF
broken "a script with CR LF line ends" bin/build "SC1017" \
  < <(printf '#!/usr/bin/env bash\r\necho hello\r\n')
exit "$failed"
