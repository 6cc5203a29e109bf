#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/publish-release against a gh that records what it is asked and answers
# as GitHub would, in a table of cases: with no release of the tag, it makes a draft with
# the files and then publishes it; with a draft of an earlier run, it attaches the files
# anew and publishes it; with a release already published, it changes nothing, and
# succeeds only where the release holds these very files (a run again of an unsigned
# release), naming each file that differs otherwise. A release is never published before
# its files are attached, nor made the latest where a later version is published; an
# answer of gh other than "release not found", or a tag that names another commit than
# the one built, publishes nothing.
# Usage: publish_release_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1
built=1111111111111111111111111111111111111111

mkdir -p "$work/bin" "$work/dist"
echo zip >"$work/dist/launcher-1.2.3-windows.zip"
echo sum >"$work/dist/launcher-1.2.3-windows.zip.sha256"
# The fake gh. GH_TAG: what the tag names ("SHA commit", or "SHA tag" for an annotated
# tag, whose object names the built commit). GH_RELEASE: none, draft, published, or an
# error. GH_PUBLISHED: the folder of a published release's files. GH_RELEASES: the
# published releases' tags.
cat >"$work/bin/gh" <<'GH'
#!/usr/bin/env bash
echo "$*" >>"$GH_CALLS"
case "$1 $2" in
  "api repos/example/launcher/git/ref/tags/v1.2.3") echo "$GH_TAG" ;;
  "api repos/example/launcher/git/tags/"*) echo 1111111111111111111111111111111111111111 ;;
  "release view")
    case $GH_RELEASE in
      none) echo "release not found" >&2; exit 1 ;;
      draft) echo true ;;
      published) echo false ;;
      *) echo "$GH_RELEASE" >&2; exit 1 ;;
    esac ;;
  "release download") cp "$GH_PUBLISHED"/* "$5/" ;;
  "release list") [ -z "$GH_RELEASES" ] || tr ' ' '\n' <<<"$GH_RELEASES" ;;
esac
GH
chmod +x "$work/bin/gh"
# The files of a published release: the same, one changed, or one left out and one more.
mkdir "$work/same" "$work/changed" "$work/others"
cp "$work/dist"/* "$work/same/"
cp "$work/dist"/* "$work/changed/" && echo other >"$work/changed/launcher-1.2.3-windows.zip"
cp "$work/dist/launcher-1.2.3-windows.zip" "$work/others/" && echo more >"$work/others/notes.txt"

files="$work/dist/launcher-1.2.3-windows.zip $work/dist/launcher-1.2.3-windows.zip.sha256"
read_tag="api repos/example/launcher/git/ref/tags/v1.2.3 --jq .object.sha + \" \" + .object.type"
view="release view v1.2.3 --json isDraft --jq .isDraft"
list="release list --exclude-drafts --limit 1000 --json tagName --jq .[].tagName"
# Each case: what, the tag, the release, its files, the published tags, the status, what
# it says (on its last line), and what gh is asked after the tag is read.
while IFS='|' read -r what tag release published releases status said calls; do
  export GH_CALLS=$work/calls GH_TAG=$tag GH_RELEASE=$release GH_PUBLISHED=$work/$published GH_RELEASES=$releases
  : >"$GH_CALLS"
  PATH=$work/bin:$PATH GITHUB_REF_NAME=v1.2.3 GITHUB_SHA=$built GH_REPO=example/launcher \
    "$source_dir/scripts/release/publish-release" "$work/dist" >"$work/out" 2>"$work/err"
  actual_status=$?
  [ "$actual_status" -eq "$status" ] ||
    fail "$what: status $actual_status, not $status: $(cat "$work/out" "$work/err")"
  last=$(tail -n 1 "$work/err")
  [ "$status" -ne 0 ] || last=$(cat "$work/out")
  [ "$last" = "$said" ] || fail "$what: it said \"$last\", not \"$said\""
  expected=$(printf '%s\n' "$read_tag" ${calls:+"$calls"} | sed "s|FILES|$files|g; s|VIEW|$view|; s|LIST|$list|; s|; |\n|g")
  # The folder it downloads into is its own.
  [ "$(sed -E 's/(--dir) .*/\1 FOLDER/' "$GH_CALLS")" = "$expected" ] ||
    fail "$what: gh was asked:" $'\n'"$(cat "$GH_CALLS")" $'\n'"instead of:" $'\n'"$expected"
done <<CASES
the first release|$built commit|none|same||0|https://github.com/example/launcher/releases/tag/v1.2.3|VIEW; release create v1.2.3 --draft --verify-tag --title v1.2.3 --generate-notes FILES; LIST; release edit v1.2.3 --draft=false --latest=true
a draft of an earlier run|$built commit|draft|same|v1.2.2 v1.2.0|0|https://github.com/example/launcher/releases/tag/v1.2.3|VIEW; release upload v1.2.3 FILES --clobber; LIST; release edit v1.2.3 --draft=false --latest=true
an annotated tag|tagobject tag|none|same||0|https://github.com/example/launcher/releases/tag/v1.2.3|api repos/example/launcher/git/tags/tagobject --jq .object.sha; VIEW; release create v1.2.3 --draft --verify-tag --title v1.2.3 --generate-notes FILES; LIST; release edit v1.2.3 --draft=false --latest=true
an older line's fix|$built commit|none|same|v1.3.0 v1.2.2|0|https://github.com/example/launcher/releases/tag/v1.2.3|VIEW; release create v1.2.3 --draft --verify-tag --title v1.2.3 --generate-notes FILES; LIST; release edit v1.2.3 --draft=false --latest=false
later by its numbers, not its letters|$built commit|none|same|v1.10.0|0|https://github.com/example/launcher/releases/tag/v1.2.3|VIEW; release create v1.2.3 --draft --verify-tag --title v1.2.3 --generate-notes FILES; LIST; release edit v1.2.3 --draft=false --latest=false
published, with these very files|$built commit|published|same|v1.2.3|0|https://github.com/example/launcher/releases/tag/v1.2.3|VIEW; release download v1.2.3 --dir FOLDER
published, with a file changed|$built commit|published|changed|v1.2.3|1|publish-release: the release v1.2.3 is published already, with other files, which stay as they are: its launcher-1.2.3-windows.zip has another SHA-256|VIEW; release download v1.2.3 --dir FOLDER
published, with other files|$built commit|published|others|v1.2.3|1|publish-release: the release v1.2.3 is published already, with other files, which stay as they are: launcher-1.2.3-windows.zip.sha256 is not in it; it holds notes.txt, which this run did not make|VIEW; release download v1.2.3 --dir FOLDER
no answer from GitHub|$built commit|HTTP 502: Bad Gateway|same||1|publish-release: gh cannot say whether v1.2.3 has a release|VIEW
the tag moved|2222222222222222222222222222222222222222 commit|none|same||1|publish-release: nothing is published|
CASES
[ "$failed" -ne 0 ] || echo "publish-release: a draft first, its files, then published, the latest only where no later one is; a published release is left alone"
exit "$failed"
