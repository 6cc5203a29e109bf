#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/kit/windows-test runs the suite with the console host as the user's default
# terminal, and gives the user's own setting back as it was, whether the suite passes,
# fails or the run is interrupted: Windows Terminal, one value alone, and no setting at
# all. Its emulator here notes the setting each time the suite starts, and interrupts the
# run where a case asks. Run in the 32-bit prefix, with a few of the suite's tests.
# Usage: console_host_test.sh SOURCE_DIR KIT
#   KIT  a kit that scripts/kit/test-kit made
set -uo pipefail
shopt -s nullglob
source_dir=$1 kit=$2
source "$(dirname "$0")/../shell_test_helpers.sh"

export run_in_wine=$source_dir/tests/run-in-wine
export startup_key='HKCU\Console\%%Startup'
export work run_end
console_host='{B23D10C0-E52E-411E-9D5B-C09FDF709C7D}'
terminal_console='{2EACA947-7F5F-4CFA-BA87-8F7FBEEFBE69}'
terminal_terminal='{E12CFF52-A866-4C77-9A90-F570A7AA2C6B}'
windows_decides='{00000000-0000-0000-0000-000000000000}'

# setting: what reg shows of the key, or that there is none.
setting() {
  local shown
  shown=$("$run_in_wine" reg query "$startup_key" 2>/dev/null) || { echo "no key"; return; }
  tr -d '\r' <<<"$shown" | grep .
}

cat >"$work/emulator" <<'EOF'
#!/usr/bin/env bash
if [[ $1 == */launcher_e2e_tests.exe ]]; then
  "$run_in_wine" reg query "$startup_key" | tr -d '\r' | grep -E '^ +Delegation' \
    >"$(mktemp "$work/during.XXXX")"
  if [ "$run_end" = interrupted ]; then kill -TERM "$PPID"; exit 143; fi
fi
exec "$run_in_wine" "$@"
EOF
chmod +x "$work/emulator"
during_run="    DelegationConsole    REG_SZ    $console_host
    DelegationTerminal    REG_SZ    $console_host"

# The last case leaves the prefix with no setting, as set-up made it.
while IFS='|' read -r -u 3 run_end report values; do
  echo "== $run_end, with the setting: $report"
  "$run_in_wine" reg delete "$startup_key" /f >/dev/null 2>&1
  for value in $values; do
    "$run_in_wine" reg add "$startup_key" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null ||
      fail "cannot set $value"
  done
  before=$(setting)
  suite_arguments=(--gtest_filter='VersionInformationTest.*')
  [ "$run_end" != fails ] || suite_arguments+=(--expect-version=0.0.0.0)
  rm -f "$work"/during.*
  "$source_dir/scripts/kit/windows-test" "$kit" --emulator "$work/emulator" -- \
    "${suite_arguments[@]}" >"$work/log" 2>&1
  status=$?
  cat "$work/log"
  case $run_end in
    passes) [ "$status" -eq 0 ] || fail "windows-test failed, with $status" ;;
    fails) [ "$status" -eq 1 ] || fail "windows-test ended with $status, not 1" ;;
    interrupted) [ "$status" -eq 143 ] || fail "windows-test ended with $status, not 143" ;;
  esac
  expected="Console host for this run: the console host $console_host (the user's setting, restored after: $report)"
  grep -qxF "$expected" "$work/log" || fail "the log lacks: $expected"
  noted=("$work"/during.*)
  [ ${#noted[@]} -gt 0 ] || fail "the suite never ran"
  for file in "${noted[@]}"; do
    [ "$(cat "$file")" = "$during_run" ] || fail "while the suite ran, the setting was: $(cat "$file")"
  done
  after=$(setting)
  [ "$after" = "$before" ] || fail "the setting was not restored: before, $before; after, $after"
done 3<<EOF
passes|DelegationConsole $terminal_console, DelegationTerminal $terminal_terminal|DelegationConsole=$terminal_console DelegationTerminal=$terminal_terminal
interrupted|DelegationConsole $windows_decides|DelegationConsole=$windows_decides
fails|none|
EOF
exit "$failed"
