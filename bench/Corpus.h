// Benchmark inputs, generated from fixed seeds so that every run times the same labels.
#ifndef PUNYCODE_BENCH_CORPUS_H
#define PUNYCODE_BENCH_CORPUS_H

#include <cstdint>
#include <string>
#include <vector>

namespace PunyCodeBench {

struct TCorpus {
  std::string Name;
  std::vector<std::u16string> Labels;  // each holds at least one non-ASCII unit
};

// First "psl": the internationalised labels of the public suffix list (4.8 code points on
// average), each ten times, shuffled. Then "scripts", labels of seven scripts shuffled
// (about 11.5 units a label), and "short", the seven at 2 to 9 units (about 4.5, 3.6 of them
// non-ASCII); then each script on its own ("cyrillic", "greek", "cjk", "arabic",
// "devanagari", "latin", "mixed": ASCII with a run of another script). Last,
// "short-repeated": the short labels each RepeatedTimes in a row, as many as "short" holds,
// so that the branch predictor has learnt each label: the time without mispredicted
// branches.
inline constexpr std::uint32_t RepeatedTimes = 32;
[[nodiscard]] std::vector<TCorpus> LabelCorpora();

// Names of 2 to 4 labels: one to three labels of the corpus above (ASCII ones among
// them) and a top-level label, ASCII or not.
[[nodiscard]] std::vector<std::u16string> NameCorpus();

// Names of 2 to 4 ASCII labels, as most names are.
[[nodiscard]] std::vector<std::u16string> AsciiNameCorpus();

// One label of length units: "many" cycles through every non-ASCII 16-bit value in a
// shuffled order, "few" draws from eight values, six Cyrillic letters and two ASCII ones.
[[nodiscard]] std::u16string ScalingLabel(bool many, std::uint32_t length);

}  // namespace PunyCodeBench

#endif  // PUNYCODE_BENCH_CORPUS_H
