#!/usr/bin/env bash
# scripts/get-unicode-data.sh against a file:// mirror of the Consortium's layout made from
# the data folder: it must lay the folder out again byte for byte, and refuse an altered file.
#   GetUnicodeDataTest.sh SCRIPT DATA SCRATCH
set -euo pipefail
script=$1 data=$2 scratch=$3
rm -rf "$scratch"
mirror=$scratch/mirror
release=$mirror/Public/17.0.0
mkdir -p "$release/ucd/extracted" "$release/idna" "$release/security"
for file in "$data"/*.txt; do
  [ "$(basename "$file")" = unicode-license.txt ] || cp "$file" "$release/ucd/"
done
cp "$data"/extracted/*.txt "$release/ucd/extracted/"
cp "$data"/idna/*.txt "$release/idna/"
cp "$data"/security/*.txt "$release/security/"
cp "$data/unicode-license.txt" "$mirror/license.txt"

"$script" "$scratch/laid-out" "file://$release" >/dev/null
diff -r "$data" "$scratch/laid-out"

echo "# altered" >>"$release/security/confusables.txt"
if "$script" "$scratch/refused" "file://$release" 2>"$scratch/stderr"; then
  echo "an altered confusables.txt was accepted" >&2
  exit 1
fi
grep -q "is not the 17.0.0 file" "$scratch/stderr"
echo "laid out and checked"
