#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# A checkout of the commit made as Git for Windows makes it (core.autocrlf=true) holds
# the same bytes as one made with no line-end conversion: .gitattributes keeps the
# scripts, the fixtures and the batch files exact on the Windows runners. As a control,
# the same checkout with every text file left to Git's conversion differs. It checks the
# commit, not the changes not yet committed.
# Usage: windows_checkout_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "$0")/../shell_test_helpers.sh"
commit=$(git -C "$source_dir" rev-parse HEAD) || exit 1

# checkout NAME AUTOCRLF: the commit, checked out in $work/NAME.
checkout() {
  git clone --quiet --no-local --no-checkout "$source_dir" "$work/$1" &&
    git -C "$work/$1" -c core.autocrlf="$2" checkout --quiet --detach "$commit"
}
checkout exact false || exit 1
checkout windows true || exit 1
git clone --quiet --no-local --no-checkout "$source_dir" "$work/control" || exit 1
# The repository's own attributes give way to these.
echo '* text=auto' >"$work/control/.git/info/attributes"
git -C "$work/control" -c core.autocrlf=true checkout --quiet --detach "$commit" || exit 1

if ! diff -r --brief --exclude=.git "$work/exact" "$work/windows"; then
  fail "the files above differ in a checkout made with core.autocrlf=true"
fi
if diff -r --brief --exclude=.git "$work/exact" "$work/control" >/dev/null; then
  fail "the control checkout, with Git's conversion, has the same bytes: the comparison shows nothing"
fi
exit "$failed"
