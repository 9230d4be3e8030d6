#!/usr/bin/env bash
# Pipes a large generated file of names through the punycode command, both directions,
# and compares its rate with the library's own rate on the same lines in memory.
#   bench/throughput.sh [BUILD-DIR] [NAMES]     (defaults: build/default, 1000000)
set -euo pipefail
build=${1:-build/default}
count=${2:-1000000}
command=$build/cli/punycode
library=$build/bench/throughput/PunyCodeThroughput
for program in "$command" "$library"; do
  [ -x "$program" ] || { echo "throughput.sh: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$library" generate "$count" >"$work/names.txt"
# Every name in ASCII form; IDNA processing would copy those it finds in error (mixed
# scripts break the Bidi rule), and report each.
"$command" --raw <"$work/names.txt" >"$work/ascii.txt"

# The fastest of three runs, in MB of input a second.
command_rate() {
  local input=$1 best=0 start end rate
  shift
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$command" "$@" <"$input" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    rate=$(awk -v bytes="$(stat -c %s "$input")" -v ns=$((end - start)) \
      'BEGIN { printf "%.1f", bytes / (ns / 1e9) / 1e6 }')
    best=$(awk -v a="$best" -v b="$rate" 'BEGIN { print (b > a) ? b : a }')
  done
  echo "$best"
}

echo "$count names, $(stat -c %s "$work/names.txt") bytes UTF-8, $(stat -c %s "$work/ascii.txt") bytes ASCII"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '%-12s %12s %12s %8s\n' direction "command MB/s" "library MB/s" ratio
# IDNA processing (the default), then the plain conversion of --raw.
for direction in -a:names.txt -u:ascii.txt "--raw -a:names.txt" "--raw -u:ascii.txt"; do
  options=${direction%%:*}
  input=$work/${direction#*:}
  # shellcheck disable=SC2086  # the options are words
  ours=$(command_rate "$input" $options)
  # shellcheck disable=SC2086
  theirs=$("$library" measure $options "$input" 2>/dev/null)
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
  printf '%-12s %12s %12s %8s\n' "$options" "$ours" "$theirs" "$ratio"
  awk -v r="$ratio" 'BEGIN { exit !(r < 0.5) }' &&
    echo "throughput.sh: note: the command runs at under half the library's rate ($options)" >&2
done
exit 0
