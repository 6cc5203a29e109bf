# Sourced by the build tests: runs a built program beside a Start.bat that records that
# it ran.
# check_starts_batch NAME PROGRAM RUNNER...: copies PROGRAM into a fresh folder as
#   launcher.exe and runs it there with RUNNER (wine, or scripts/arm64-wine for the ARM64
#   program); calls fail (the test's own) with NAME unless it ended with status 0 and its
#   batch ran.
check_starts_batch() {
  local name=$1 program=$2 app status
  shift 2
  app=$(mktemp -d)
  cp "$program" "$app/launcher.exe"
  printf '@echo off\r\necho started> "%%~dp0started.txt"\r\n' >"$app/Start.bat"
  (cd "$app" && "$@" ./launcher.exe)
  status=$?
  [ "$status" -eq 0 ] || fail "$name: the program ended with status $status"
  grep -q started "$app/started.txt" 2>/dev/null || fail "$name: the program did not start its batch"
  rm -rf "$app"
}
