#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/publish-package against a gh and an npm that record what they are asked
# and answer as GitHub and npm would, in a table of cases: it publishes the release's
# tarball, with provenance, where npm can publish with trusted publishing, the tarball is
# the file its SHA-256 names and of the tag's version, and the tag names the commit that
# was built; as npm's latest unless a later version is, else as latest-MAJOR.MINOR. A
# version that npm holds already is done where it is this very tarball, refused where it
# is another; and an answer of npm other than "not found" publishes nothing.
# Usage: publish_package_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1
built=1111111111111111111111111111111111111111

mkdir -p "$work/bin"
# The fake gh: the tag names GH_TAG; the release's files are those in GH_RELEASE_FILES.
cat >"$work/bin/gh" <<'GH'
#!/usr/bin/env bash
echo "gh $*" >>"$CALLS"
case "$1 $2" in
  "api repos/example/launcher/git/ref/tags/v1.2.3") echo "$GH_TAG commit" ;;
  "release download") cp "$GH_RELEASE_FILES"/* "${*: -1}/" ;;
esac
GH
# The fake npm: its version is NPM_VERSION; it holds the version NPM_HOLDS (an integrity,
# or E404, or another error) and names NPM_LATEST its latest.
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
[ "$1" = --version ] && { echo "$NPM_VERSION"; exit 0; }
echo "npm $*" >>"$CALLS"
case "$1 $3" in
  "view dist.integrity")
    case $NPM_HOLDS in
      E404) echo "npm error code E404" >&2; exit 1 ;;
      ENOTFOUND) echo "npm error code ENOTFOUND" >&2; exit 1 ;;
      *) echo "$NPM_HOLDS" ;;
    esac ;;
  "view dist-tags.latest") echo "$NPM_LATEST" ;;
esac
NPM
chmod +x "$work/bin/gh" "$work/bin/npm"

# release_files NAME VERSION: a release's tarball of that version, with its SHA-256, in $work/NAME.
release_files() {
  mkdir -p "$work/$1/package"
  echo "{\"name\": \"brand-launcher\", \"version\": \"$2\"}" >"$work/$1/package/package.json"
  tar -czf "$work/$1/brand-launcher-1.2.3.tgz" -C "$work/$1" package && rm -r "$work/$1/package"
  (cd "$work/$1" && sha256sum brand-launcher-1.2.3.tgz >brand-launcher-1.2.3.tgz.sha256)
}
release_files sound 1.2.3
release_files other-version 1.0.0
release_files changed 1.2.3 && echo "another package" >"$work/changed/brand-launcher-1.2.3.tgz"
integrity=sha512-$(openssl dgst -sha512 -binary "$work/sound/brand-launcher-1.2.3.tgz" | base64 -w 0)

tag_read="gh api repos/example/launcher/git/ref/tags/v1.2.3 --jq .object.sha + \" \" + .object.type"
download="gh release download v1.2.3 --pattern *.tgz --pattern *.tgz.sha256 --dir FOLDER"
views="npm view brand-launcher@1.2.3 dist.integrity; npm view brand-launcher dist-tags.latest"
publish="npm publish FOLDER/brand-launcher-1.2.3.tgz --provenance --access public --tag"
# Each case: what, npm's version, the tag's commit, the release's files, what npm holds of
# the version, its latest, the status, what it says (its last line), what it asks.
while IFS='|' read -r what npm_version tag files holds latest status said calls; do
  export CALLS=$work/calls NPM_VERSION=$npm_version GH_TAG=$tag GH_RELEASE_FILES=$work/$files \
    NPM_HOLDS=$holds NPM_LATEST=$latest
  : >"$CALLS"
  PATH=$work/bin:$PATH GITHUB_REF_NAME=v1.2.3 GITHUB_SHA=$built GH_REPO=example/launcher \
    "$source_dir/scripts/release/publish-package" >"$work/out" 2>"$work/err"
  actual_status=$?
  [ "$actual_status" -eq "$status" ] || fail "$what: status $actual_status, not $status: $(cat "$work/out" "$work/err")"
  # What it printed as its result, or else the last line it said on standard error.
  last=$(cat "$work/out")
  [ -n "$last" ] || last=$(tail -n 1 "$work/err")
  [ "$last" = "$said" ] || fail "$what: it said \"$last\", not \"$said\""
  expected=$(sed "s|TAG|$tag_read|; s|DOWNLOAD|$download|; s|VIEWS|$views|; s|PUBLISH|$publish|; s|; |\n|g" <<<"$calls")
  actual=$(sed -E 's|--dir .*|--dir FOLDER|; s| /tmp/[^ ]*/| FOLDER/|' "$CALLS")
  [ "$actual" = "$expected" ] || fail "$what: it asked:" $'\n'"$actual" $'\n'"instead of:" $'\n'"$expected"
done <<CASES
the next version|11.5.1|$built|sound||1.2.2|0|brand-launcher@1.2.3|TAG; DOWNLOAD; VIEWS; PUBLISH latest
no version yet, on a later npm|11.10.0|$built|sound|E404|1.0.0|0|brand-launcher@1.2.3|TAG; DOWNLOAD; VIEWS; PUBLISH latest
an older line's fix|11.6.2|$built|sound||1.10.0|0|brand-launcher@1.2.3|TAG; DOWNLOAD; VIEWS; PUBLISH latest-1.2
published already, this very tarball|11.6.2|$built|sound|$integrity|1.2.3|0|publish-package: npm holds brand-launcher 1.2.3 already, this very tarball|TAG; DOWNLOAD; npm view brand-launcher@1.2.3 dist.integrity
published already, another tarball|11.6.2|$built|sound|sha512-other|1.2.3|1|publish-package: npm holds another brand-launcher 1.2.3 already, which can never be replaced|TAG; DOWNLOAD; npm view brand-launcher@1.2.3 dist.integrity
no answer from npm|11.6.2|$built|sound|ENOTFOUND||1|publish-package: npm cannot say what it holds of brand-launcher@1.2.3|TAG; DOWNLOAD; npm view brand-launcher@1.2.3 dist.integrity
npm 10.9.2|10.9.2|$built|sound|||1|publish-package: trusted publishing needs npm 11.5.1 or later, and this is npm 10.9.2|
npm 11.5.0|11.5.0|$built|sound|||1|publish-package: trusted publishing needs npm 11.5.1 or later, and this is npm 11.5.0|
a tarball with other bytes|11.6.2|$built|changed|||1|publish-package: brand-launcher-1.2.3.tgz is not the file that its SHA-256 names|TAG; DOWNLOAD
a tarball of another version|11.6.2|$built|other-version|||1|publish-package: brand-launcher-1.2.3.tgz is brand-launcher 1.0.0, not the tag's version, 1.2.3|TAG; DOWNLOAD
the tag moved|11.6.2|2222222222222222222222222222222222222222|sound|||1|publish-package: nothing is published|TAG
CASES
[ "$failed" -ne 0 ] || echo "publish-package: publishes the release's attested tarball once, with npm 11.5.1 or later, as latest only where no later version is"
exit "$failed"
