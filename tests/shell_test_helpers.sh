# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# shellcheck shell=bash
# Sourced by the shell tests. Sourcing it makes $work, a fresh folder removed when the
# test exits; the test ends with exit "$failed".
#   fail MESSAGE...   says what is wrong; the test fails at its end
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "$*"
  # shellcheck disable=SC2034  # the test that sources this ends with exit "$failed"
  failed=1
}

# copy_checkout SOURCE_DIR COPY: the checkout's files as a clone would hold them with the
# changes not yet committed (new files in, deleted ones out, what git ignores, such as
# the build trees, left out), copied to COPY, with no .git. As git cannot give such a
# copy's zip the time of its commit, SOURCE_DATE_EPOCH gives it the last commit's.
copy_checkout() {
  local source_dir=$1 copy=$2
  mkdir -p "$copy"
  (cd "$source_dir" && git ls-files -z -co --exclude-standard |
     while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
     xargs -0 cp --parents -t "$copy")
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
}
