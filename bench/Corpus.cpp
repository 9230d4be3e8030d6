#include "Corpus.h"

#include <algorithm>
#include <random>
#include <utility>

namespace PunyCodeBench {
namespace {

// Draws straight from the engine: the distributions of <random> differ between standard
// libraries, the engine's sequence does not.
class TDraw {
 public:
  explicit TDraw(std::uint64_t seed) : Engine(seed) {}
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Engine() % bound); }
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) {
    return low + Below(high - low + 1);
  }

 private:
  std::mt19937_64 Engine;
};

struct TScript {
  const char* Name;
  std::vector<std::pair<char16_t, char16_t>> Ranges;  // inclusive
  std::uint32_t MinLength, MaxLength;
};

const std::vector<TScript>& Scripts() {
  static const std::vector<TScript> scripts = {
      {"cyrillic", {{0x430, 0x44F}, {0x451, 0x451}}, 4, 20},
      {"greek", {{0x3AC, 0x3CE}}, 4, 20},
      {"cjk", {{0x4E00, 0x9FA5}}, 2, 10},
      {"arabic", {{0x621, 0x63A}, {0x641, 0x64A}}, 4, 18},
      {"devanagari", {{0x905, 0x939}, {0x93E, 0x94D}}, 4, 18},
      {"latin", {{0xE0, 0xFF}, {0x101, 0x17F}}, 5, 22},
      {"mixed", {{0x430, 0x44F}, {0x3B1, 0x3C9}, {0x4E00, 0x4FFF}}, 6, 26},
  };
  return scripts;
}

char16_t FromRanges(const TScript& script, TDraw& draw) {
  const auto& range = script.Ranges[draw.Below(static_cast<std::uint32_t>(script.Ranges.size()))];
  return static_cast<char16_t>(draw.Between(range.first, range.second));
}

char16_t AsciiLetterOrDigit(TDraw& draw) {
  static constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  return static_cast<char16_t>(Characters[draw.Below(sizeof Characters - 1)]);
}

std::u16string MakeLabel(const TScript& script, std::uint32_t length, TDraw& draw) {
  std::u16string label;
  const std::string_view name = script.Name;
  if (name == "latin") {
    // Mostly ASCII letters, about one in six with a diacritic.
    for (std::uint32_t k = 0; k < length; ++k) {
      label += draw.Below(6) == 0 ? FromRanges(script, draw)
                                  : static_cast<char16_t>('a' + draw.Below(26));
    }
  } else if (name == "mixed") {
    // An ASCII word with a run of another script inside it, as in brand names.
    const std::uint32_t run = draw.Between(1, length / 2);
    const std::uint32_t start = draw.Below(length - run + 1);
    const auto& range = script.Ranges[draw.Below(static_cast<std::uint32_t>(script.Ranges.size()))];
    for (std::uint32_t k = 0; k < length; ++k) {
      label += k >= start && k < start + run
                   ? static_cast<char16_t>(draw.Between(range.first, range.second))
                   : AsciiLetterOrDigit(draw);
    }
  } else {
    for (std::uint32_t k = 0; k < length; ++k)
      label += FromRanges(script, draw);
  }
  if (std::all_of(label.begin(), label.end(), [](char16_t c) { return c < 0x80; })) {
    label[draw.Below(length)] = FromRanges(script, draw);
  }
  return label;
}

// Most labels are short; one in twenty is long, up to the 63 units of a DNS label.
std::uint32_t LabelLength(const TScript& script, TDraw& draw) {
  if (draw.Below(20) == 0) return draw.Between(script.MaxLength, 63);
  return draw.Between(script.MinLength, script.MaxLength - 4);
}

constexpr std::uint32_t LabelsPerScript = 1000;

}  // namespace

std::vector<TCorpus> LabelCorpora() {
  std::vector<TCorpus> corpora;
  TCorpus all{"scripts", {}};
  TCorpus brief{"short", {}};
  TDraw draw(0x50C0DE);
  for (const TScript& script : Scripts()) {
    TCorpus corpus{script.Name, {}};
    for (std::uint32_t k = 0; k < LabelsPerScript; ++k) {
      corpus.Labels.push_back(MakeLabel(script, LabelLength(script, draw), draw));
      const std::uint32_t shortLength = draw.Between(2, draw.Below(3) == 0 ? 9 : 6);
      brief.Labels.push_back(MakeLabel(script, shortLength, draw));
    }
    all.Labels.insert(all.Labels.end(), corpus.Labels.begin(), corpus.Labels.end());
    corpora.push_back(std::move(corpus));
  }
  // Shuffled, so the branch predictor cannot learn one script at a time.
  for (TCorpus* corpus : {&all, &brief}) {
    for (std::size_t k = corpus->Labels.size(); k > 1; --k) {
      std::swap(corpus->Labels[k - 1], corpus->Labels[draw.Below(static_cast<std::uint32_t>(k))]);
    }
  }
  TCorpus repeated{"short-repeated", {}};
  for (std::size_t k = 0; repeated.Labels.size() < brief.Labels.size(); ++k) {
    repeated.Labels.insert(repeated.Labels.end(), RepeatedTimes, brief.Labels[k]);
  }
  repeated.Labels.resize(brief.Labels.size());
  corpora.insert(corpora.begin(), std::move(brief));
  corpora.insert(corpora.begin(), std::move(all));
  corpora.push_back(std::move(repeated));
  return corpora;
}

std::vector<std::u16string> NameCorpus() {
  static const std::vector<std::u16string> topLevel = {u"com",
                                                       u"org",
                                                       u"net",
                                                       u"de",
                                                       u"\u0440\u0444",
                                                       u"\u4E2D\u56FD",
                                                       u"\u03B5\u03BB",
                                                       u"\u092D\u093E\u0930\u0924",
                                                       u"\u0645\u0635\u0631",
                                                       u"jp"};
  static const std::vector<std::u16string> asciiLabels = {u"www", u"mail",    u"shop",
                                                          u"api", u"example", u"static"};
  const std::vector<TCorpus> corpora = LabelCorpora();
  const std::vector<std::u16string>& labels = corpora.front().Labels;
  TDraw draw(0xD0AA1);
  std::vector<std::u16string> names;
  for (std::uint32_t k = 0; k < 2000; ++k) {
    std::u16string name;
    const std::uint32_t count = draw.Between(1, 3);
    for (std::uint32_t j = 0; j < count; ++j) {
      name += draw.Below(3) == 0
                  ? asciiLabels[draw.Below(static_cast<std::uint32_t>(asciiLabels.size()))]
                  : labels[draw.Below(static_cast<std::uint32_t>(labels.size()))];
      name += u'.';
    }
    name += topLevel[draw.Below(static_cast<std::uint32_t>(topLevel.size()))];
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::u16string> AsciiNameCorpus() {
  static const std::vector<std::u16string> topLevel = {u"com", u"org", u"net", u"de", u"jp"};
  TDraw draw(0xA5C11);
  std::vector<std::u16string> names;
  for (std::uint32_t k = 0; k < 2000; ++k) {
    std::u16string name;
    const std::uint32_t count = draw.Between(1, 3);
    for (std::uint32_t j = 0; j < count; ++j) {
      const std::uint32_t length = draw.Between(2, 14);
      for (std::uint32_t c = 0; c < length; ++c)
        name += AsciiLetterOrDigit(draw);
      name += u'.';
    }
    name += topLevel[draw.Below(static_cast<std::uint32_t>(topLevel.size()))];
    names.push_back(std::move(name));
  }
  return names;
}

std::u16string ScalingLabel(bool many, std::uint32_t length) {
  TDraw draw(many ? 0x3A47 : 0xF3E);
  std::u16string label;
  label.reserve(length);
  if (many) {
    std::vector<char16_t> values;
    for (std::uint32_t c = 0x80; c <= 0xFFFF; ++c)
      values.push_back(static_cast<char16_t>(c));
    while (label.size() < length) {
      for (std::size_t k = values.size(); k > 1; --k) {
        std::swap(values[k - 1], values[draw.Below(static_cast<std::uint32_t>(k))]);
      }
      label.append(values.begin(),
                   values.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                        values.size(), length - label.size())));
    }
  } else {
    static constexpr char16_t Few[] = u"ab\u0430\u0431\u0432\u0433";
    for (std::uint32_t k = 0; k < length; ++k)
      label += Few[draw.Below(6)];
  }
  return label;
}

}  // namespace PunyCodeBench
