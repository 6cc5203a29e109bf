#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/publish-release against a gh that records what it is asked and answers
# as GitHub would: with no release of the tag, it makes a draft with the files and then
# publishes it; with a draft of an earlier run, it attaches the files anew and publishes
# it; with a release already published, it changes nothing and fails. A release is never
# published before its files are attached.
# Usage: publish_release_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1

mkdir -p "$work/bin" "$work/dist"
touch "$work/dist/launcher-1.2.3-windows.zip" "$work/dist/launcher-1.2.3-windows.zip.sha256"
# The fake gh: "release view" answers as GH_RELEASE says (none, draft or published).
cat >"$work/bin/gh" <<'GH'
#!/usr/bin/env bash
echo "$*" >>"$GH_CALLS"
case "$1 $2 ${GH_RELEASE:-none}" in
  "release view none") echo "release not found" >&2; exit 1 ;;
  "release view draft") echo true ;;
  "release view published") echo false ;;
esac
GH
chmod +x "$work/bin/gh"

files="$work/dist/launcher-1.2.3-windows.zip $work/dist/launcher-1.2.3-windows.zip.sha256"
while IFS='|' read -r release status calls; do
  export GH_CALLS=$work/calls-$release GH_RELEASE=$release
  : >"$GH_CALLS"
  PATH=$work/bin:$PATH GITHUB_REF_NAME=v1.2.3 GH_REPO=example/launcher \
    "$source_dir/scripts/release/publish-release" "$work/dist" >"$work/out" 2>&1
  actual_status=$?
  [ "$actual_status" -eq "$status" ] ||
    fail "$release: status $actual_status, not $status: $(cat "$work/out")"
  expected=$(printf '%s\n' "release view v1.2.3 --json isDraft --jq .isDraft" \
    ${calls:+"${calls//FILES/$files}"} | tr ';' '\n' | sed 's/^ *//')
  [ "$(cat "$GH_CALLS")" = "$expected" ] ||
    fail "$release: gh was asked:" "$(cat "$GH_CALLS")" "instead of:" "$expected"
done <<CASES
none|0|release create v1.2.3 --draft --verify-tag --title v1.2.3 --generate-notes FILES; release edit v1.2.3 --draft=false
draft|0|release upload v1.2.3 FILES --clobber; release edit v1.2.3 --draft=false
published|1|
CASES
[ "$failed" -ne 0 ] || echo "publish-release: a draft first, its files, then published; a published release is left alone"
exit "$failed"
