#!/usr/bin/env bash
# The punycode command's throughput on 1, 2, 4 and all processors (--jobs), on a generated
# file of names, with IDNA processing both ways; the speed-up is against --jobs 1.
#   bench/jobs-bench.sh [BUILD-DIR] [NAMES]     (defaults: build/default, 1000000)
set -euo pipefail
build=${1:-build/default}
count=${2:-1000000}
command=$build/cli/punycode
generator=$build/bench/throughput/PunyCodeThroughput
for program in "$command" "$generator"; do
  [ -x "$program" ] || { echo "jobs-bench.sh: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" generate "$count" >"$work/names.txt"
"$command" <"$work/names.txt" >"$work/ascii.txt" 2>/dev/null || true

# The fastest of five runs, in seconds: the all-processor row is the one that other work
# on the machine disturbs most.
best_time() {
  local input=$1 best="" start end seconds
  shift
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$command" "$@" <"$input" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    best=$(awk -v a="${best:-$seconds}" -v b="$seconds" 'BEGIN { print (b < a) ? b : a }')
  done
  echo "$best"
}

cores=$(nproc)
jobs=(1 2 4)
[ "$cores" -gt 4 ] && jobs+=("$cores")
echo "$count names, $(stat -c %s "$work/names.txt") bytes UTF-8"
echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '%-4s %6s %12s %10s %9s %11s\n' way jobs "names/s" "MB/s" speed-up "per thread"
for way in -a -u; do
  input=$work/names.txt
  [ "$way" = -u ] && input=$work/ascii.txt
  single=""
  for n in "${jobs[@]}"; do
    seconds=$(best_time "$input" "$way" --jobs "$n")
    single=${single:-$seconds}
    awk -v way="$way" -v n="$n" -v s="$seconds" -v one="$single" -v names="$count" \
        -v bytes="$(stat -c %s "$input")" 'BEGIN {
      printf "%-4s %6d %12.0f %10.1f %9.2f %11.2f\n", way, n, names / s, bytes / s / 1e6,
             one / s, one / s / n }'
  done
done
