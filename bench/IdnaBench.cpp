// Times IDNA processing, UTS #46 and IDNA2008, on whole names, appended into one reused buffer
// as a caller converting many names would: public-suffix-list names that hold non-ASCII,
// "www.<label>.<tld>" names of mixed scripts, and ASCII names beside a plain copy of their
// bytes; and the display decision on the same names, with either preset, beside ToUnicode, and
// their skeletons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

// The names of a list, one space apart.
std::vector<std::string> Names(std::string_view list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t stop = std::min(list.find(' ', start), list.size());
    names.emplace_back(list.substr(start, stop - start));
    start = stop + 1;
  }
  return names;
}

// Suffixes of the public suffix list that hold non-ASCII: top-level labels and the
// registries' second levels under them (1 to 3 labels).
const std::vector<std::string> PslNames = Names(
    "рф бел укр срб мкд қаз мон рус москва онлайн сайт орг ком дети католик 中国 中國 香港 "
    "台湾 台灣 新加坡 澳門 한국 닷컴 닷넷 삼성 日本 コム みんな ストア クラウド ไทย ລາວ ලංකා "
    "இந்தியா சிங்கப்பூர் "
    "ভারত বাংলা ভাৰত ଭାରତ ਭਾਰਤ ભારત భారత్ ಭಾರತ ഭാരതം भारत भारतम् भारोत संगठन कॉम नेट "
    "بھارت ایران السعودية مصر عمان الاردن امارات الجزائر المغرب تونس سورية فلسطين قطر "
    "البحرين موقع شبكة ابوظبي عرب پاکستان ευ ελ გე հայ ישראל קום 政府 公司 网络 在线 中文网 移动 "
    "集团 商标 游戏 企业 信息 购物 八卦 网址 手机 广东 公司.香港 個人.香港 政府.香港 教育.香港 "
    "組織.香港 網絡.香港 个人.香港 组织.香港 "
    "网络.香港 公司.cn 網路.tw 組織.tw 商業.tw ac.ไทย co.ไทย or.ไทย com.ලංකා org.ලංකා edu.ලංකා "
    "ак.срб пр.срб упр.срб обр.срб од.срб орг.срб ac.ایران co.ایران id.ایران "
    "sch.ایران xn--p1ai blogspot.рф aju.br bø.nordland.no båtsfjord.no øksnes.no "
    "ålesund.no müller.de ñandú.es güzel.com.tr ελλάδα.gr ελ.gr россия.рф 北海道.jp "
    "青森.jp 岩手.jp 宮城.jp 秋田.jp 山形.jp 福島.jp 茨城.jp 栃木.jp 群馬.jp 埼玉.jp 千葉.jp "
    "東京.jp 神奈川.jp "
    "新潟.jp 富山.jp 石川.jp 福井.jp 山梨.jp 長野.jp 岐阜.jp 静岡.jp 愛知.jp 三重.jp 滋賀.jp "
    "京都.jp 大阪.jp "
    "兵庫.jp 奈良.jp 和歌山.jp 鳥取.jp 島根.jp 岡山.jp 広島.jp 山口.jp 徳島.jp 香川.jp 愛媛.jp "
    "高知.jp 福岡.jp "
    "佐賀.jp 長崎.jp 熊本.jp 大分.jp 宮崎.jp 鹿児島.jp 沖縄.jp ålesund.no bø.telemark.no lærdal.no "
    "hægebostad.no målselv.no mosjøen.no nærøy.no rødøy.no sørfold.no tønsberg.no "
    "vågå.no østre-toten.no øystre-slidre.no åfjord.no åmli.no ålgård.no åsnes.no "
    "bærum.no fræna.no frøya.no kåfjord.no lødingen.no måsøy.no råholt.no sømna.no "
    "aurskog-høland.no bievát.no čáhcesuolo.no kárášjohka.no láhppi.no muosát.no "
    "porsáŋgu.no unjárga.no");

// Names of mixed scripts of the form that users type.
const std::vector<std::string> WwwNames = Names(
    "www.bücher.de www.пример.рф www.例子.中国 www.مثال.مصر www.उदाहरण.भारत "
    "www.παράδειγμα.ελ www.例え.テスト www.실례.한국 www.דוגמה.ישראל www.ตัวอย่าง.ไทย "
    "www.münchen.de www.zürich.ch www.café.fr www.españa.es www.köln.de "
    "www.wrocław.pl www.přiklad.cz www.україна.укр www.београд.срб www.қазақстан.қаз "
    "www.монгол.мон www.தமிழ்.இந்தியா www.বাংলাদেশ.বাংলা www.الرياض.السعودية "
    "www.تهران.ایران www.香港.香港 www.台北.台灣 www.東京.日本 www.서울.한국 www.ລາວ.ລາວ "
    "www.ශ්\u200Dරීලංකා.ලංකා www.ελλάδα.ευ www.საქართველო.გე www.հայաստան.հայ "
    "www.faß.de "
    "www.ꯃꯅꯤꯄꯨꯔ.भारत www.☕.ws www.😀.ws www.bücher-café.de www.nærbø.no");

// Names of 2 to 4 labels as most are: ASCII only, one with capitals.
const std::vector<std::string> AsciiNames = Names(
    "example.com www.example.com mail.google.com en.wikipedia.org www.bbc.co.uk "
    "docs.python.org api.github.com news.ycombinator.com www.Amazon.de "
    "cdn.jsdelivr.net static.xx.fbcdn.net login.microsoftonline.com "
    "s3.eu-west-1.amazonaws.com www.debian.org ftp.gnu.org Stackoverflow.COM "
    "www.nytimes.com i.imgur.com www.gov.uk a.b.c.example");

// Names of 2 to 4 labels with an IDN label among ASCII ones.
const std::vector<std::string> MixedNames = Names(
    "bücher.example www.müller.de mail.пример.рф shop.例子.中国 blog.café.fr "
    "www.ñandú.com.ar static.ελλάδα.gr api.zürich.ch a.b.köln.de www.ईमेल.भारत");

std::size_t Bytes(const std::vector<std::string>& names) {
  std::size_t bytes = 0;
  for (const auto& name : names)
    bytes += name.size();
  return bytes;
}

void Count(benchmark::State& state, const std::vector<std::string>& names) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(names)));
  state.counters["time/item"] = benchmark::Counter(
      static_cast<double>(names.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The names' ASCII forms, as ToUnicode meets them; every corpus name must process cleanly.
std::vector<std::string> AsciiForms(const std::vector<std::string>& names) {
  std::vector<std::string> forms;
  for (const auto& name : names) {
    TIdnaErrors errors = 0;
    forms.push_back(IdnaToAscii(name, errors));
    if (errors != 0) {
      std::fprintf(stderr, "PunyCodeBench: %s: %s\n", name.c_str(), IdnaErrorCodes(errors).c_str());
      std::exit(1);
    }
  }
  return forms;
}

template <void (*Append)(std::string&, std::string_view, TIdnaErrors&, const TIdnaOptions&)>
void Process(benchmark::State& state, const std::vector<std::string>& names) {
  std::string result;
  result.reserve(1024);
  const TIdnaOptions options;
  for (auto _ : state) {
    for (const auto& name : names) {
      result.clear();
      TIdnaErrors errors;
      Append(result, name, errors, options);
      benchmark::DoNotOptimize(result.data());
      benchmark::DoNotOptimize(errors);
    }
  }
  Count(state, names);
}

// IDNA2008 in one mode, the same way.
template <TIdna2008Mode Mode>
void Process2008(benchmark::State& state, const std::vector<std::string>& names) {
  std::string result;
  result.reserve(1024);
  const TIdna2008Options options{Mode, /*MapFirst=*/false};
  for (auto _ : state) {
    for (const auto& name : names) {
      result.clear();
      TIdna2008Errors errors;
      AppendIdna2008ToAscii(result, name, errors, options);
      benchmark::DoNotOptimize(result.data());
      benchmark::DoNotOptimize(errors);
    }
  }
  Count(state, names);
}

// What processing an ASCII name is measured against: its bytes appended as they are.
void Copy(benchmark::State& state, const std::vector<std::string>& names) {
  std::string result;
  result.reserve(1024);
  for (auto _ : state) {
    for (const auto& name : names) {
      result.clear();
      result.append(name);
      benchmark::DoNotOptimize(result.data());
    }
  }
  Count(state, names);
}

void IdnaToAsciiRow(benchmark::State& state, const std::vector<std::string>* names) {
  Process<AppendIdnaToAscii>(state, *names);
}
void IdnaToUnicodeRow(benchmark::State& state, const std::vector<std::string>* names) {
  Process<AppendIdnaToUnicode>(state, *names);
}
void Idna2008ToAsciiRegistrationRow(benchmark::State& state,
                                    const std::vector<std::string>* names) {
  Process2008<imRegistration>(state, *names);
}
void Idna2008ToAsciiLookupRow(benchmark::State& state, const std::vector<std::string>* names) {
  Process2008<imLookup>(state, *names);
}
void CopyRow(benchmark::State& state, const std::vector<std::string>* names) {
  Copy(state, *names);
}

// One label of length distinct-looking CJK characters (20,000 values in a scattered order),
// and its ASCII form, made when its first row runs.
const std::pair<std::string, std::string>& HugeLabel(std::uint32_t length) {
  static std::map<std::uint32_t, std::pair<std::string, std::string>> labels;
  auto& label = labels[length];
  if (label.first.empty()) {
    std::u32string points;
    points.reserve(length);
    for (std::uint32_t j = 0; j < length; ++j)
      points += static_cast<char32_t>(0x4E00 + (std::uint64_t{j} * 7919) % 20000);
    label.first = Utf32ToUtf8(points);
    TIdnaErrors errors = 0;
    label.second = IdnaToAscii(label.first, errors);
  }
  return label;
}

// IDNA processing of one huge label, whose time should grow as its length.
void HugeIdnaRow(benchmark::State& state, bool toAscii, std::uint32_t length) {
  const auto& [unicode, ascii] = HugeLabel(length);
  const std::string& name = toAscii ? unicode : ascii;
  for (auto _ : state) {
    TIdnaErrors errors;
    std::string result = toAscii ? IdnaToAscii(name, errors) : IdnaToUnicode(name, errors);
    benchmark::DoNotOptimize(result.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * name.size()));
}

// The display decision on names as ToUnicode meets them, into one reused buffer.
void Display(benchmark::State& state, const std::vector<std::string>& names,
             const TDisplayOptions& options) {
  std::string result;
  result.reserve(1024);
  for (auto _ : state) {
    for (const auto& name : names) {
      result.clear();
      TDisplayReasons reasons;
      AppendIdnaToDisplay(result, name, reasons, options);
      benchmark::DoNotOptimize(result.data());
      benchmark::DoNotOptimize(reasons);
    }
  }
  Count(state, names);
}

void DisplayDefaultRow(benchmark::State& state, const std::vector<std::string>* names) {
  Display(state, *names, DefaultDisplayOptions);
}
void DisplayStrictRow(benchmark::State& state, const std::vector<std::string>* names) {
  Display(state, *names, StrictDisplayOptions);
}
// Known names of the shape people trust, count of them; built once per count, when first used.
const TKnownNames& KnownNamesOf(std::size_t count) {
  static std::vector<std::unique_ptr<TKnownNames>> built;
  for (const auto& known : built)
    if (known->size() == count) return *known;
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t k = 0; k < count; ++k)
    names.push_back("site" + std::to_string(k) + (k % 2 == 0 ? ".com" : ".b\u00FCcher.de"));
  built.push_back(std::make_unique<TKnownNames>(names));
  return *built.back();
}

// The strict decision with known names: the cost must not grow with their number.
void DisplayKnownRow(benchmark::State& state, const std::vector<std::string>* names) {
  TDisplayOptions options = StrictDisplayOptions;
  options.KnownNames = &KnownNamesOf(static_cast<std::size_t>(state.range(0)));
  Display(state, *names, options);
}

void SkeletonRow(benchmark::State& state, const std::vector<std::string>* names) {
  for (auto _ : state) {
    for (const auto& name : *names) {
      std::string skeleton = Skeleton(name);
      benchmark::DoNotOptimize(skeleton.data());
    }
  }
  Count(state, *names);
}

const std::vector<std::string> PslAscii = AsciiForms(PslNames);
const std::vector<std::string> WwwAscii = AsciiForms(WwwNames);
const std::vector<std::string> MixedAscii = AsciiForms(MixedNames);

// The rows, registered before main runs, beside the codec's.
const bool Registered = [] {
  const struct {
    const char* Corpus;
    const std::vector<std::string>* Names;  // as ToASCII meets them
    const std::vector<std::string>* Ascii;  // as ToUnicode meets them
  } corpora[] = {{"psl-names", &PslNames, &PslAscii},
                 {"www-names", &WwwNames, &WwwAscii},
                 {"mixed-names", &MixedNames, &MixedAscii},
                 {"ascii-names", &AsciiNames, &AsciiNames}};
  for (const auto& corpus : corpora) {
    const std::string suffix = std::string("/") + corpus.Corpus;
    benchmark::RegisterBenchmark(("IdnaToAsciiRow" + suffix).c_str(), IdnaToAsciiRow, corpus.Names);
    benchmark::RegisterBenchmark(("IdnaToUnicodeRow" + suffix).c_str(), IdnaToUnicodeRow,
                                 corpus.Ascii);
    benchmark::RegisterBenchmark(("Idna2008ToAsciiRegistrationRow" + suffix).c_str(),
                                 Idna2008ToAsciiRegistrationRow, corpus.Names);
    benchmark::RegisterBenchmark(("Idna2008ToAsciiLookupRow" + suffix).c_str(),
                                 Idna2008ToAsciiLookupRow, corpus.Names);
  }
  benchmark::RegisterBenchmark("CopyRow/ascii-names", CopyRow, &AsciiNames);
  for (const bool toAscii : {true, false}) {
    for (const std::uint32_t length : {100'000u, 1'000'000u, 10'000'000u}) {
      benchmark::RegisterBenchmark(
          (std::string(toAscii ? "HugeIdnaToAscii/" : "HugeIdnaToUnicode/") +
           std::to_string(length))
              .c_str(),
          [toAscii, length](benchmark::State& state) { HugeIdnaRow(state, toAscii, length); })
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const auto& corpus : corpora) {
    const std::string suffix = std::string("/") + corpus.Corpus;
    benchmark::RegisterBenchmark(("IdnaToDisplayDefaultRow" + suffix).c_str(), DisplayDefaultRow,
                                 corpus.Ascii);
    benchmark::RegisterBenchmark(("IdnaToDisplayStrictRow" + suffix).c_str(), DisplayStrictRow,
                                 corpus.Ascii);
    benchmark::RegisterBenchmark(("SkeletonRow" + suffix).c_str(), SkeletonRow, corpus.Names);
  }
  benchmark::RegisterBenchmark("IdnaToDisplayKnownRow/www-names", DisplayKnownRow, &WwwAscii)
      ->Arg(1000)
      ->Arg(1000000);
  return true;
}();

}  // namespace

// The corpora, for the rows of the URL benchmarks.
const std::vector<std::string>& IdnaBenchPslNames() {
  return PslNames;
}
const std::vector<std::string>& IdnaBenchAsciiNames() {
  return AsciiNames;
}
