#!/usr/bin/env bash
# Without a display the program must print one line on stderr saying that no window can
# be opened and why, print nothing on stdout, and exit with code 1 (not abort).
# Usage: NoDisplay.sh DEMO-BINARY
set -uo pipefail

demo=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect DESCRIPTION PATTERN-OF-THE-REASON ENVIRONMENT...
expect() {
  local what=$1 reason=$2
  shift 2
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 30 "$demo" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] ||
    ! grep -Eq "^PunyCodeDemo: no window can be opened: $reason\$" "$work/err"; then
    echo "FAIL ($what): exit code $status, $lines stderr lines:" >&2
    sed 's/^/  /' "$work/err" "$work/out" >&2
    failures=$((failures + 1))
  else
    echo "ok ($what): $(cat "$work/err")"
  fi
}

expect "no display variable" ".*DISPLAY.*"
# A display number that no server can be listening on.
expect "unreachable X display" ".*display :65000.*" DISPLAY=:65000
expect "unknown platform plugin" '.*"nosuchplatform".*' QT_QPA_PLATFORM=nosuchplatform

[ "$failures" -eq 0 ]
