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

# copy_checkout SOURCE_DIR COPY: the files of the checkout that git knows of, committed or
# new, copied to COPY, with no build tree and no .git: a fresh checkout of the work at
# hand. Its zip's time, which git would give, is the last commit's.
copy_checkout() {
  local source_dir=$1 copy=$2
  mkdir -p "$copy"
  (cd "$source_dir" && git ls-files -z -co --exclude-standard | xargs -0 cp --parents -t "$copy")
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
}
