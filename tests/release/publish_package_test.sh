#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/release/publish-package against an npm that records what it is asked: it
# publishes the tarball, with provenance, where npm can publish with trusted publishing
# and the tarball is the file its SHA-256 names; else it publishes nothing and says why.
# Usage: publish_package_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source_dir=$1

mkdir -p "$work/bin"
# The fake npm: its version is NPM_VERSION; anything else it is asked is recorded.
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
[ "$1" = --version ] && { echo "$NPM_VERSION"; exit 0; }
echo "$*" >>"$NPM_CALLS"
NPM
chmod +x "$work/bin/npm"

while IFS='|' read -r case version tarball said; do
  dist=$work/$case
  mkdir -p "$dist"
  echo "the package" >"$dist/brand-launcher-1.2.3.tgz"
  (cd "$dist" && sha256sum brand-launcher-1.2.3.tgz >brand-launcher-1.2.3.tgz.sha256)
  [ "$tarball" = sound ] || echo "another package" >"$dist/brand-launcher-1.2.3.tgz"
  export NPM_CALLS=$work/$case.calls NPM_VERSION=$version
  : >"$NPM_CALLS"
  PATH=$work/bin:$PATH "$source_dir/scripts/release/publish-package" "$dist" >"$work/$case.out" 2>&1
  status=$?
  if [ -z "$said" ]; then
    [ "$status" -eq 0 ] || fail "$case: status $status: $(cat "$work/$case.out")"
    [ "$(cat "$NPM_CALLS")" = "publish $dist/brand-launcher-1.2.3.tgz --provenance --access public" ] ||
      fail "$case: npm was asked: $(cat "$NPM_CALLS")"
  else
    [ "$status" -ne 0 ] || fail "$case: it succeeded"
    [ ! -s "$NPM_CALLS" ] || fail "$case: npm was asked: $(cat "$NPM_CALLS")"
    grep -qF "publish-package: $said" "$work/$case.out" ||
      fail "$case: it did not say \"$said\": $(cat "$work/$case.out")"
  fi
done <<CASES
npm-11.5.1|11.5.1|sound|
npm-11.10.0|11.10.0|sound|
npm-10.9.2|10.9.2|sound|trusted publishing needs npm 11.5.1 or later, and this is npm 10.9.2
npm-11.5.0|11.5.0|sound|trusted publishing needs npm 11.5.1 or later, and this is npm 11.5.0
changed-bytes|11.6.2|changed|brand-launcher-1.2.3.tgz is not the file that its SHA-256 names
CASES
[ "$failed" -ne 0 ] || echo "publish-package: publishes the attested tarball with npm 11.5.1 or later, and nothing else"
exit "$failed"
