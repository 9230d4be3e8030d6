// Times the codec on realistic labels and on long ones, and the domain layer on whole
// names. Each codec row has a twin on the straightforward in-place path, the baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <punycode/PunyCode.h>
#include "Corpus.h"
#include "codec/Paths.h"

namespace {

using namespace PunyCode;
using namespace PunyCode::Detail;
using PunyCodeBench::TCorpus;

// What a row times: the public routines, or the straightforward in-place loops that their
// paths are held to.
enum TWay : std::uint8_t { wyChosen, wyInPlace };

template <class TLabel>
TPunycodeStatus Encode(TWay way, const TLabel& label, std::uint32_t& length,
                       char* output = nullptr) {
  const auto size = static_cast<std::uint32_t>(label.size());
  return way == wyChosen ? PunycodeEncode(size, label.data(), length, output)
                         : EncodeVia(cpEncodeInPlace, size, label.data(), length, output);
}

template <class TUnit = char16_t>
TPunycodeStatus Decode(TWay way, const std::string& text, std::uint32_t& length,
                       TUnit* output = nullptr) {
  const auto size = static_cast<std::uint32_t>(text.size());
  return way == wyChosen ? PunycodeDecode(size, text.data(), length, output)
                         : DecodeVia(cpDecodeInPlace, size, text.data(), length, output);
}

// Labels (or names) and input bytes per second, and the time per label (or name).
void Count(benchmark::State& state, std::size_t items, std::size_t bytes) {
  // Called after the timed loop, when iterations() holds the final number of passes. One iteration
  // is a pass over the whole corpus, so the totals are passes times corpus size: 200 passes over
  // 7000 labels make 1,400,000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // The time per label or name: an inverted rate, printed in ns, stored in seconds.
  state.counters["time/item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

template <class TLabel>
std::size_t UnitBytes(const std::vector<TLabel>& labels) {
  std::size_t bytes = 0;
  for (const auto& label : labels)
    bytes += sizeof(label[0]) * label.size();
  return bytes;
}

std::size_t TextBytes(const std::vector<std::string>& texts) {
  std::size_t bytes = 0;
  for (const auto& text : texts)
    bytes += text.size();
  return bytes;
}

// Prepares decoder input outside the timed loops. A failure ends the process, because the decode
// rows would otherwise have no valid text to run on.
std::string EncodeOrDie(const std::u16string& label) {
  std::uint32_t length = 0;
  if (Encode(wyChosen, label, length) != pcSuccess) {
    std::fprintf(stderr, "PunyCodeBench: a corpus label does not encode\n");
    std::exit(1);
  }
  // The text gets exactly the measured size, and length still holds that size as the capacity for
  // the writing call.
  std::string text(length, '\0');
  (void)Encode(wyChosen, label, length, text.data());
  return text;
}

// Measure, then write into a buffer of the measured length: the two calls of the domain layer.
template <class TLabel>
void EncodePairs(benchmark::State& state, const std::vector<TLabel>& labels, TWay way) {
  std::string buffer;
  for (const auto& label : labels)
    buffer.resize(std::max(buffer.size(), 8 * label.size() + 8));
  for (auto _ : state) {
    for (const auto& label : labels) {
      std::uint32_t length = 0;
      if (Encode(way, label, length) != pcSuccess ||
          Encode(way, label, length, buffer.data()) != pcSuccess) {
        state.SkipWithError("encoding failed");
        return;
      }
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  Count(state, labels.size(), UnitBytes(labels));
}

// One writing call into a buffer that is large enough, no measuring first.
template <class TLabel>
void EncodeOnce(benchmark::State& state, const std::vector<TLabel>& labels, TWay way) {
  std::string buffer(512, '\0');
  for (auto _ : state) {
    for (const auto& label : labels) {
      auto length = static_cast<std::uint32_t>(buffer.size());
      if (Encode(way, label, length, buffer.data()) != pcSuccess) {
        state.SkipWithError("encoding failed");
        return;
      }
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  Count(state, labels.size(), UnitBytes(labels));
}

// One call with the text's length as capacity, which always suffices, as the domain layer
// decodes.
void DecodeOnce(benchmark::State& state, const std::vector<std::string>& texts, TWay way) {
  // Grown to the longest text before the loop, so that the capacity passed for any one text never
  // exceeds the buffer.
  std::u16string buffer;
  for (const auto& text : texts)
    buffer.resize(std::max(buffer.size(), text.size()));
  for (auto _ : state) {
    for (const auto& text : texts) {
      auto length = static_cast<std::uint32_t>(text.size());
      if (Decode(way, text, length, buffer.data()) != pcSuccess) {
        state.SkipWithError("decoding failed");
        return;
      }
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  Count(state, texts.size(), TextBytes(texts));
}

template <class TUnit = char16_t>
void DecodePairs(benchmark::State& state, const std::vector<std::string>& texts, TWay way) {
  std::basic_string<TUnit> buffer;
  for (const auto& text : texts)
    buffer.resize(std::max(buffer.size(), text.size()));
  for (auto _ : state) {
    for (const auto& text : texts) {
      std::uint32_t length = 0;
      if (Decode(way, text, length, static_cast<TUnit*>(nullptr)) != pcSuccess ||
          Decode(way, text, length, buffer.data()) != pcSuccess) {
        state.SkipWithError("decoding failed");
        return;
      }
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  Count(state, texts.size(), TextBytes(texts));
}

// Unlike the label rows, no output buffer is reused between names, so the time includes whatever
// the conversion spends on producing its result.
void NamesToAscii(benchmark::State& state, const std::vector<std::u16string>& names) {
  for (auto _ : state) {
    for (const auto& name : names)
      benchmark::DoNotOptimize(DomainToAscii(name));
  }
  Count(state, names.size(), UnitBytes(names));
}

void NamesToUnicode(benchmark::State& state, const std::vector<std::string>& names) {
  for (auto _ : state) {
    for (const auto& name : names)
      benchmark::DoNotOptimize(DomainToUnicode(name));
  }
  Count(state, names.size(), TextBytes(names));
}

// The word becomes part of the row's name, which --benchmark_filter matches, so changing it breaks
// existing filters.
const char* WayName(TWay way) {
  return way == wyChosen ? "chosen" : "inplace";
}

// The in-place baseline is quadratic; past these lengths one call takes seconds.
std::uint32_t InPlaceLimit(bool many, bool encode) {
  // With few distinct values the baseline encoder is allowed a hundred times the length, while the
  // decoder's limit is the same for both kinds. With lengths growing tenfold from 1000, "many"
  // gets in-place encode rows at 1000 and 10,000 and decode rows up to 100,000.
  if (many) return encode ? 10'000 : 100'000;
  return encode ? 1'000'000 : 100'000;
}

struct TScaleInput {
  std::vector<std::u16string> Labels;  // one label
  std::vector<std::u32string> Wide;    // the same in 32-bit units, once WideScaleInput asks
  std::vector<std::string> Texts;      // its Punycode text
};

// Code points in 32-bit units; the corpora's labels hold no surrogates.
std::u32string Widen(const std::u16string& label) {
  return std::u32string(label.begin(), label.end());
}

TScaleInput& ScaleInput(bool many, std::uint32_t length) {
  static std::map<std::pair<bool, std::uint32_t>, TScaleInput> inputs;
  TScaleInput& input = inputs[{many, length}];
  if (input.Labels.empty()) {
    input.Labels.push_back(PunyCodeBench::ScalingLabel(many, length));
    input.Texts.push_back(EncodeOrDie(input.Labels.front()));
  }
  return input;
}

const std::vector<std::u32string>& WideScaleInput(bool many, std::uint32_t length) {
  TScaleInput& input = ScaleInput(many, length);
  if (input.Wide.empty()) input.Wide.push_back(Widen(input.Labels.front()));
  return input.Wide;
}

void RegisterAll() {
  static const std::vector<TCorpus> corpora = PunyCodeBench::LabelCorpora();
  static std::vector<std::vector<std::string>> texts;
  texts.reserve(corpora.size());
  for (const TCorpus& corpus : corpora) {
    auto& corpusTexts = texts.emplace_back();
    for (const auto& label : corpus.Labels)
      corpusTexts.push_back(EncodeOrDie(label));
  }
  // The psl labels in 32-bit units, one call and a pair, for the char32_t routines.
  static std::vector<std::u32string> wide;
  for (const auto& label : corpora.front().Labels)
    wide.push_back(Widen(label));
  for (const TWay way : {wyChosen, wyInPlace}) {
    const std::string suffix = corpora.front().Name + "/" + WayName(way);
    benchmark::RegisterBenchmark(("LabelEncodeOnce32/" + suffix).c_str(),
                                 [way](benchmark::State& state) { EncodeOnce(state, wide, way); });
    benchmark::RegisterBenchmark(("LabelEncode32/" + suffix).c_str(),
                                 [way](benchmark::State& state) { EncodePairs(state, wide, way); });
  }
  for (const TWay way : {wyChosen, wyInPlace}) {
    for (std::size_t k = 0; k < corpora.size(); ++k) {
      const std::string suffix = corpora[k].Name + "/" + WayName(way);
      const auto& labels = corpora[k].Labels;
      const auto& corpusTexts = texts[k];
      benchmark::RegisterBenchmark(
          ("LabelEncode/" + suffix).c_str(),
          [&labels, way](benchmark::State& state) { EncodePairs(state, labels, way); });
      benchmark::RegisterBenchmark(
          ("LabelDecode/" + suffix).c_str(),
          [&corpusTexts, way](benchmark::State& state) { DecodePairs(state, corpusTexts, way); });
      // One call too, on the corpora whose single-call figure the README quotes.
      if (corpora[k].Name == "psl" || corpora[k].Name == "scripts" || corpora[k].Name == "short" ||
          corpora[k].Name == "cjk") {
        benchmark::RegisterBenchmark(
            ("LabelEncodeOnce/" + suffix).c_str(),
            [&labels, way](benchmark::State& state) { EncodeOnce(state, labels, way); });
        benchmark::RegisterBenchmark(
            ("LabelDecodeOnce/" + suffix).c_str(),
            [&corpusTexts, way](benchmark::State& state) { DecodeOnce(state, corpusTexts, way); });
      }
    }
  }

  static const std::vector<std::u16string> names = PunyCodeBench::NameCorpus();
  static std::vector<std::string> asciiNames;
  for (const auto& name : names)
    asciiNames.push_back(DomainToAscii(name));
  benchmark::RegisterBenchmark("DomainToAscii/names",
                               [](benchmark::State& state) { NamesToAscii(state, names); });
  benchmark::RegisterBenchmark("DomainToUnicode/names",
                               [](benchmark::State& state) { NamesToUnicode(state, asciiNames); });
  // Names of ASCII labels only, against a plain conversion of the same names.
  static const std::vector<std::u16string> basicNames = PunyCodeBench::AsciiNameCorpus();
  static std::vector<std::string> basicNarrow;
  for (const auto& name : basicNames)
    basicNarrow.push_back(Utf16ToUtf8(name));
  benchmark::RegisterBenchmark("DomainToAscii/ascii-names",
                               [](benchmark::State& state) { NamesToAscii(state, basicNames); });
  benchmark::RegisterBenchmark("DomainToUnicode/ascii-names",
                               [](benchmark::State& state) { NamesToUnicode(state, basicNarrow); });
  benchmark::RegisterBenchmark("Utf16ToUtf8/ascii-names", [](benchmark::State& state) {
    for (auto _ : state) {
      for (const auto& name : basicNames)
        benchmark::DoNotOptimize(Utf16ToUtf8(name));
    }
    Count(state, basicNames.size(), UnitBytes(basicNames));
  });

  // One label of 10^3 to 10^6 units per call, made when its first benchmark runs, so that
  // a filtered run does not pay for the long ones.
  for (const bool many : {true, false}) {
    for (std::uint32_t length = 1000; length <= 1'000'000; length *= 10) {
      for (const TWay way : {wyChosen, wyInPlace}) {
        const std::string suffix =
            std::string(many ? "many/" : "few/") + WayName(way) + "/" + std::to_string(length);
        if (way == wyChosen || length <= InPlaceLimit(many, true)) {
          benchmark::RegisterBenchmark(("ScaleEncode/" + suffix).c_str(),
                                       [many, length, way](benchmark::State& state) {
                                         EncodePairs(state, ScaleInput(many, length).Labels, way);
                                       })
              ->Unit(benchmark::kMillisecond);
        }
        if (way == wyChosen || length <= InPlaceLimit(many, false)) {
          benchmark::RegisterBenchmark(("ScaleDecode/" + suffix).c_str(),
                                       [many, length, way](benchmark::State& state) {
                                         DecodePairs(state, ScaleInput(many, length).Texts, way);
                                       })
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
  // The few-values labels of 1,000 and 10,000 units through the char32_t routines.
  for (const std::uint32_t length : {1000u, 10'000u}) {
    const std::string suffix = "few/chosen/" + std::to_string(length);
    benchmark::RegisterBenchmark(("Scale32Encode/" + suffix).c_str(), [length](
                                                                          benchmark::State& state) {
      EncodePairs(state, WideScaleInput(false, length), wyChosen);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Scale32Decode/" + suffix).c_str(), [length](
                                                                          benchmark::State& state) {
      DecodePairs<char32_t>(state, ScaleInput(false, length).Texts, wyChosen);
    })->Unit(benchmark::kMillisecond);
  }

  // One huge label of every non-ASCII 16-bit value, 0.1 to 10 million units (its text 0.3 to
  // 30 MB): the placement's cost per unit should not grow with the length.
  for (const std::uint32_t length : {100'000u, 1'000'000u, 10'000'000u}) {
    benchmark::RegisterBenchmark(("HugeEncode/" + std::to_string(length)).c_str(),
                                 [length](benchmark::State& state) {
                                   EncodePairs(state, ScaleInput(true, length).Labels, wyChosen);
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("HugeDecode/" + std::to_string(length)).c_str(),
                                 [length](benchmark::State& state) {
                                   DecodePairs(state, ScaleInput(true, length).Texts, wyChosen);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so a leftover argument is an error. Checking before
  // RegisterAll ends such a run before the corpora are built and encoded.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
