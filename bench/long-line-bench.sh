#!/usr/bin/env bash
# Times the punycode command on one long line read from a file and from a pipe: the two
# must cost the same, each in proportion to the line's length. The line is converted under
# --max-line=1G, then copied as it streams under --max-line=1M.
#   bench/long-line-bench.sh [BUILD-DIR] [MB]     (defaults: build/default, 100)
set -euo pipefail
build=${1:-build/default}
megabytes=${2:-100}
command=$build/cli/punycode
[ -x "$command" ] || { echo "long-line-bench.sh: $command is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$((megabytes * 1000000))
# One ASCII line, which the library copies whole, and one label of a Cyrillic letter.
python3 -c "import sys; sys.stdout.buffer.write(b'a' * $bytes + b'\n')" >"$work/ascii.txt"
python3 -c "import sys; sys.stdout.buffer.write('\u0436'.encode() * ($bytes // 2) + b'\n')" \
  >"$work/cyrillic.txt"

# Seconds and peak resident memory of the fastest of three runs of "$@" (a shell command).
measure() {
  local best="" start end seconds memory=""
  for _ in 1 2 3; do
    start=$(date +%s%N)
    if [ -x /usr/bin/time ]; then
      memory=$( (/usr/bin/time -f %M sh -c "$1" 2>&1 >/dev/null || true) | tail -n 1)
    else
      sh -c "$1" >/dev/null 2>&1 || true
    fi
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
      best_memory=$memory
    fi
  done
  echo "$best ${best_memory:-?}"
}

echo "one line of $megabytes MB; machine: $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '%-10s %-10s %8s %8s %8s %10s %6s\n' line how "file s" "pipe s" "MB/s" "peak MiB" "pipe/file"
for line in ascii cyrillic; do
  input=$work/$line.txt
  for limit in 1G 1M; do
    read -r file_s file_kb < <(measure "'$command' --max-line=$limit <'$input'")
    read -r pipe_s pipe_kb < <(measure "cat '$input' | '$command' --max-line=$limit")
    awk -v line="$line" -v limit="$limit" -v f="$file_s" -v p="$pipe_s" -v mb="$megabytes" \
      -v kb="$pipe_kb" 'BEGIN {
        what = (limit == "1G") ? "converted" : "streamed"
        memory = (kb == "?") ? "?" : sprintf("%.0f", kb / 1024)
        printf "%-10s %-10s %8.2f %8.2f %8.1f %10s %6.2f\n", line, what, f, p, mb / p, memory, p / f
      }'
  done
done
