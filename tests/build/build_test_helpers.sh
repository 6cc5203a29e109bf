# Sourced by the build tests: what they share. Sourcing it makes $work, a fresh folder
# removed when the test exits. The test sets source_dir (the checkout), and ends with
# exit "$failed" where it uses fail.
#   fail MESSAGE...                         says what is wrong; the test fails at its end
#   configure PRESET TREE [CMAKE_OPTION...] configures the preset's build in TREE
#   starts_its_batch WHAT PROGRAM [RUNNER...]
#                                           runs PROGRAM beside a one-line Start.bat with
#                                           RUNNER (wine unless given; scripts/arm64-wine
#                                           for an ARM64 program); fails, naming WHAT,
#                                           unless the batch ran and the program ended
#                                           with 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "$*"
  failed=1
}

configure() {
  local preset=$1 tree=$2
  shift 2
  cmake -S "$source_dir" --preset "$preset" -B "$tree" "$@"
}

starts_its_batch() {
  local what=$1 program=$2
  shift 2
  local runner=("${@:-wine}") folder
  folder=$(mktemp -d "$work/app.XXXXXX")
  cp "$program" "$folder/launcher.exe"
  printf '@echo off\r\necho started> "%%~dp0started.txt"\r\n' >"$folder/Start.bat"
  (cd "$folder" && "${runner[@]}" ./launcher.exe)
  local status=$?
  [ "$status" -eq 0 ] || fail "$what: the program ended with status $status"
  grep -q started "$folder/started.txt" 2>/dev/null || fail "$what: the program did not start its batch"
}
