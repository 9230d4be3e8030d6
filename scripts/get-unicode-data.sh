#!/usr/bin/env bash
# Lays out the Unicode 17.0.0 data files that the table generator and the conformance tests
# read, from the Unicode Consortium's public folders, and checks each against its checksum.
#   scripts/get-unicode-data.sh DIR [BASE]
# BASE is the release folder, https://www.unicode.org/Public/17.0.0 unless given (a file://
# address serves a local mirror); the licence is read from BASE/../../license.txt. DIR gets
# the layout the build expects: the UCD files at its top, then extracted/, idna/, security/.
# Point the build at it with -DPUNYCODE_UNICODE_DATA=DIR, or use ../shared/unicode/17.0.0.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/get-unicode-data.sh DIR [BASE]" >&2
  exit 2
fi
dir=$1
base=${2:-https://www.unicode.org/Public/17.0.0}
base=${base%/}
case "$base" in
  https://* | file://*) ;;
  *) echo "get-unicode-data.sh: BASE must be an https:// or file:// address: $base" >&2; exit 2 ;;
esac

# The files and their SHA-256 sums: what the committed tables were generated from.
files=(
  "ucd/ArabicShaping.txt ArabicShaping.txt 39afa01e680e27d0fd10b67a9b27be13fbaa3d0efecfb5be45991de9a0d267d0"
  "ucd/CompositionExclusions.txt CompositionExclusions.txt 2f239196ef3b5b61db5cc476e9bd80f534d15aa1b74e1be1dea5d042a344c85f"
  "ucd/DerivedCoreProperties.txt DerivedCoreProperties.txt 24c7fed1195c482faaefd5c1e7eb821c5ee1fb6de07ecdbaa64b56a99da22c08"
  "ucd/DerivedNormalizationProps.txt DerivedNormalizationProps.txt 71fd6a206a2c0cdd41feb6b7f656aa31091db45e9cedc926985d718397f9e488"
  "ucd/NormalizationTest.txt NormalizationTest.txt 5019ffd530751a741900c849c0e010332f142a3612234639bd200b82138a87db"
  "ucd/PropList.txt PropList.txt 130dcddcaadaf071008bdfce1e7743e04fdfbc910886f017d9f9ac931d8c64dd"
  "ucd/PropertyValueAliases.txt PropertyValueAliases.txt 64e9a5f76f7a1e8b5a47d6a1f9a26522a251208f5276bdfa1559dac7cf2e827a"
  "ucd/ScriptExtensions.txt ScriptExtensions.txt ec2107e58825a1586acee8e0911ce18260394ac8b87e535ca325f1ccbeb06bc6"
  "ucd/Scripts.txt Scripts.txt 9f5e50d3abaee7d6ce09480f325c706f485ae3240912527e651954d2d6b035bf"
  "ucd/UnicodeData.txt UnicodeData.txt 2e1efc1dcb59c575eedf5ccae60f95229f706ee6d031835247d843c11d96470c"
  "ucd/extracted/DerivedBidiClass.txt extracted/DerivedBidiClass.txt 4867b4b7f0731ed1bfcd34cc6251211ff1542541fce0734b6fbda139ee80b3a4"
  "ucd/extracted/DerivedCombiningClass.txt extracted/DerivedCombiningClass.txt 191463abfbd202703c6fd6776a92a23ac44ec65e0476a7f95aa91ca492cef29b"
  "ucd/extracted/DerivedGeneralCategory.txt extracted/DerivedGeneralCategory.txt d62e5bab70ca74f099343f71224fa051cb1fdd61a1ab45c0488c44cfc0b6102e"
  "ucd/extracted/DerivedJoiningType.txt extracted/DerivedJoiningType.txt f39ebe974825d6736aee15582250307aa532b2cfab3caf3f86bd23fddc9c5c4d"
  "idna/Idna2008.txt idna/Idna2008.txt e4a7526a8a37539c0defa4da25f5dbf77d0212a14d4762d455cadea608a8921c"
  "idna/IdnaMappingTable.txt idna/IdnaMappingTable.txt 87f05505dc026fdb2bff16132bdc68a8014675836882a9a2b1844540ad3be382"
  "idna/IdnaTestV2.txt idna/IdnaTestV2.txt beb5d0be20e896189b03209a82fdc34f06351502bbd4b8e2523583fc2954d9cf"
  "security/IdentifierStatus.txt security/IdentifierStatus.txt 617228a16da13850bf8af28b6cd08f5e9b6595d2eb60404fe6eee2c85b4e4a35"
  "security/IdentifierType.txt security/IdentifierType.txt 924ac63faa97ed73420d6ac48d08279d90968c7da0502ab701e08bfbb9683c22"
  "security/confusables.txt security/confusables.txt 091c7f82fc39ef208faf8f94d29c244de99254675e09de163160c810d13ef22a"
  "security/intentional.txt security/intentional.txt 33738217c15c1a0df0b7a2cc0a0b50b27ebdca119ca11253440ec0102f05626b"
  "../../license.txt unicode-license.txt fe5c62b543e287981db198f2acfa0ca732d12591a1024536dc8fd85dacd77104"
)

mkdir -p "$dir/extracted" "$dir/idna" "$dir/security"
for entry in "${files[@]}"; do
  read -r from to sum <<<"$entry"
  # Only the two schemes above, also across redirects: the address is the caller's.
  if ! curl --fail --silent --show-error --location --proto '=https,file' \
       --proto-redir '=https' --output "$dir/$to.part" "$base/$from"; then
    echo "get-unicode-data.sh: could not fetch $base/$from" >&2
    exit 1
  fi
  if ! echo "$sum  $dir/$to.part" | sha256sum --check --status; then
    rm -f "$dir/$to.part"
    echo "get-unicode-data.sh: $base/$from is not the 17.0.0 file the tables were made from" >&2
    exit 1
  fi
  mv "$dir/$to.part" "$dir/$to"
done
echo "get-unicode-data.sh: ${#files[@]} files in $dir"
