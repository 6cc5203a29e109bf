#!/usr/bin/env bash
# Signs the launcher at build time with a code-signing certificate from a throwaway
# certificate authority. The signature verifies against that authority and fails with
# one byte changed; the signed program still starts its batch; two signed builds give
# the same bytes; the password shows in no file and no verbose build log. A wrong or
# missing password, or a file that holds no certificate, fails the build with a message
# and leaves no program behind, and so does the build after it. Make and Ninja both:
# each handles a failed step after the link in its own way.
# Usage: signed_build_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "$*"
  failed=1
}

# Characters that a shell, printf or CMake would otherwise make something of.
export PFX_PASSWORD="pass $RANDOM %s \$HOME \${x} ' \" ;"
{
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 \
    -subj "/CN=Throwaway Test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign
  openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Example Ltd."
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n' > signer.ext
  printf 'extendedKeyUsage=codeSigning\n' >> signer.ext
  openssl x509 -req -in signer.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.crt
  openssl pkcs12 -export -inkey signer.key -in signer.crt -certfile ca.crt \
    -passout env:PFX_PASSWORD -out signer.pfx
} >openssl.log 2>&1 || { cat openssl.log; exit 1; }

# build GENERATOR TREE PKCS12 PASSWORD: the launcher alone, its verbose log in TREE.log.
trees=()
build() {
  local generator=$1
  shift
  trees+=("$1" "$1.log")
  cmake -G "$generator" -S "$source_dir" -B "$1" -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLAUNCHER_SIGN_PKCS12="$2" >"$1.log" 2>&1 &&
    LAUNCHER_SIGN_PASSWORD=$3 cmake --build "$1" --target launcher -v >>"$1.log" 2>&1
}

build "Unix Makefiles" first signer.pfx "$PFX_PASSWORD" || { cat first.log; exit 1; }
program=first/launcher.exe
osslsigncode verify -CAfile ca.crt -in "$program" >verify.log 2>&1 ||
  { cat verify.log; fail "the program's signature does not verify"; }

# One byte of the code, which the signature covers (the headers take the first 1024).
cp "$program" changed.exe
byte=$(od -An -tu1 -j1024 -N1 changed.exe)
printf "\\$(printf %o $((byte ^ 1)))" | dd of=changed.exe bs=1 seek=1024 conv=notrunc 2>/dev/null
cmp -s "$program" changed.exe && fail "the copy did not change"
osslsigncode verify -CAfile ca.crt -in changed.exe >/dev/null 2>&1 &&
  fail "a copy with one byte changed still verifies"

mkdir app
cp "$program" app/launcher.exe
printf '@echo off\r\necho started> "%%~dp0started.txt"\r\n' >app/Start.bat
(cd app && wine ./launcher.exe)
status=$?
[ "$status" -eq 0 ] || fail "the signed program ended with status $status"
grep -q started app/started.txt 2>/dev/null || fail "the signed program did not start its batch"

sleep 1 # a signing time taken from the clock would now differ
build "Unix Makefiles" second signer.pfx "$PFX_PASSWORD" || { cat second.log; exit 1; }
cmp "$program" second/launcher.exe || fail "two signed builds differ"

# refused GENERATOR NAME PKCS12 PASSWORD
refused() {
  local attempt tree="$2 with $1"
  for attempt in first next; do
    build "$1" "$tree" "$3" "$4" && fail "$tree: the $attempt build succeeded"
    grep -q "Cannot sign" "$tree.log" || { cat "$tree.log"; fail "$tree: no message says why"; }
    [ ! -e "$tree/launcher.exe" ] || fail "$tree: the $attempt build left a program behind"
  done
}
for generator in "Unix Makefiles" Ninja; do
  refused "$generator" wrong-password signer.pfx "not $PFX_PASSWORD"
  refused "$generator" no-password signer.pfx ""
  refused "$generator" not-a-pkcs12-file ca.crt "$PFX_PASSWORD"
done

# The wrong password holds the right one.
leaks=$(grep -rlF -- "$PFX_PASSWORD" "${trees[@]}")
[ -z "$leaks" ] || fail "the password shows in: $leaks"
exit "$failed"
