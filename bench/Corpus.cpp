// The benchmarks' corpora of names: public-suffix-list labels, scripts, CJK, long labels.
#include "Corpus.h"

#include <punycode/PunyCode.h>

#include <algorithm>
#include <random>
#include <string_view>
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

// The internationalised labels of the public suffix list as it stood when this was written
// (top-level labels, and second-level ones such as Japanese prefectures and Norwegian
// municipalities), in their Unicode form.
constexpr std::string_view SuffixText =
    "中国 中國 香港 台湾 台灣 新加坡 澳門 澳门 한국 рф рус укр срб "
    "бг қаз мкд мон бел ею ελ ευ გე հայ ישראל ایران "
    "امارات السعودية مصر عمان قطر البحرين الاردن "
    "الجزائر المغرب تونس سودان سورية فلسطين موريتانيا "
    "پاکستان ڀارت بھارت عراق مليسيا بارت ලංකා "
    "இலங்கை இந்தியா சிங்கப்பூர் భారత్ "
    "ಭಾರತ ഭാരതം ভারত ভাৰত বাংলা ਭਾਰਤ "
    "ભારત ଭାରତ भारत भारतम् भारोत ไทย "
    "ศึกษา ธุรกิจ รัฐบาล ทหาร เน็ต "
    "องค์กร 中信 中文网 企业 佛山 信息 健康 八卦 公司 公益 商城 "
    "商店 商标 嘉里 嘉里大酒店 在线 大众汽车 大拿 天主教 娱乐 家電 "
    "工行 广东 微博 慈善 我爱你 手机 招聘 政务 政府 新闻 时尚 书籍 "
    "机构 淡马锡 游戏 点看 珠宝 移动 组织机构 网址 网店 网站 网络 "
    "联通 谷歌 购物 通販 集团 電訊盈科 飞利浦 食品 餐厅 香格里拉 "
    "诺基亚 亚马逊 닷넷 닷컴 삼성 みんな グーグル クラウド コム "
    "ストア セール ファッション ポイント アマゾン москва онлайн "
    "сайт дети орг ком католик संगठन कॉम नेट קום "
    "ابوظبي اتصالات ارامكو العليان بازار بيتك شبكة عرب "
    "كاثوليك موقع همراه كوم 個人 教育 組織 網絡 箇人 敎育 个人 "
    "组织 組织 網络 组織 網路 商業 北海道 青森 岩手 宮城 秋田 山形 "
    "福島 茨城 栃木 群馬 埼玉 千葉 東京 神奈川 新潟 富山 石川 福井 "
    "山梨 長野 岐阜 静岡 愛知 三重 滋賀 京都 大阪 兵庫 奈良 和歌山 "
    "鳥取 島根 岡山 広島 山口 徳島 香川 愛媛 高知 福岡 佐賀 長崎 熊本 "
    "大分 宮崎 鹿児島 沖縄 ålesund ålgård åmli åmot årdal ås åseral åsnes "
    "øksnes ørland ørskog ørsta østre-toten øvre-eiker øyer øygarden øystre-slidre "
    "bådåddjå bærum båtsfjord bievát bømlo davvenjárga fræna frøya gáivuotna gálsá "
    "gáŋgaviika hábmer hámmárfeasta hápmir hobøl kåfjord kárášjohka láhppi lærdal "
    "lødingen lørenskog måsøy mátta-várjjat mosjøen målselv nååmesjevuemie nærøy "
    "porsáŋgu råde råholt rælingen røros rømskog røst røyken røyrvik sálat skånland "
    "snåsa snåase sømna søndre-land sør-aurdal sør-fron sør-odal sør-varanger sørfold "
    "sørreisa sørum tjøme træna tønsberg unjárga vågå vågan vågsøy værøy várggát "
    "vegårshei våler ákŋoluokta áltá báhcavuotna báhccavuotna báidár bearalváhki "
    "aurskog-høland bjarkøy hå kvitsøy kvæfjord kvænangen høyanger høylandet hægebostad "
    "mjøndalen rådøy rørvik lindås sandøy berlevåg evenášši rødøy lurøy meløy "
    "gildeskål bodø hamarøy skjåk fåberg gjøvik holtålen klæbu stjørdal meråker "
    "inderøy averøy herøy førde jølster radøy osterøy askøy karmøy tysvær finnøy "
    "rennesøy søgne risør kragerø bø nøtterøy våle trøgstad oppegård krødsherad ål "
    "flå ráisa loabát ráhkkerávju møre-og-romsdal sør-trøndelag nord-trøndelag "
    "trøndelag østfold vestvågøy tromsø vardø brønnøy andøy dyrøy tranøy karlsøy "
    "skjervøy vadsø løten hønefoss dønna åfjord sandnessjøen موبايلي คอม";

std::vector<std::u16string> SuffixLabels() {
  std::vector<std::u16string> labels;
  for (std::size_t start = 0; start < SuffixText.size();) {
    const std::size_t stop = std::min(SuffixText.find(' ', start), SuffixText.size());
    labels.push_back(PunyCode::Utf8ToUtf16(SuffixText.substr(start, stop - start)));
    start = stop + 1;
  }
  return labels;
}

constexpr std::uint32_t SuffixRounds = 10;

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
  // Each suffix label SuffixRounds times, shuffled, so that no order can be learnt.
  TCorpus suffixes{"psl", {}};
  const std::vector<std::u16string> suffixLabels = SuffixLabels();
  for (std::uint32_t round = 0; round < SuffixRounds; ++round) {
    suffixes.Labels.insert(suffixes.Labels.end(), suffixLabels.begin(), suffixLabels.end());
  }
  for (std::size_t k = suffixes.Labels.size(); k > 1; --k) {
    std::swap(suffixes.Labels[k - 1], suffixes.Labels[draw.Below(static_cast<std::uint32_t>(k))]);
  }
  corpora.insert(corpora.begin(), std::move(brief));
  corpora.insert(corpora.begin(), std::move(all));
  corpora.insert(corpora.begin(), std::move(suffixes));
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
    static constexpr char16_t Few[] = u"ab\u0430\u0431\u0432\u0433\u0434\u0435";
    for (std::uint32_t k = 0; k < length; ++k)
      label += Few[draw.Below(8)];
  }
  return label;
}

}  // namespace PunyCodeBench
