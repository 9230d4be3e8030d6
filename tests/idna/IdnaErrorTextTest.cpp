// Errors in words, and the labels in error with their place in the input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

TEST(IdnaErrorText, EachBitHasItsCodeAndASentence) {
  EXPECT_EQ(IdnaErrorText(0), "");
  for (unsigned bit = 0; bit <= 24; ++bit) {
    const TIdnaErrors error = TIdnaErrors{1} << bit;
    // The conformance data's codes, then the e-mail bits, which it does not have.
    const std::string code = bit <= 22 ? IdnaErrorCodes(error) : bit == 23 ? "LOCAL" : "SMTPUTF8";
    const std::string text = IdnaErrorText(error);
    ASSERT_FALSE(code.empty()) << bit;
    EXPECT_EQ(text.substr(0, code.size() + 2), code + ": ") << bit;
    EXPECT_GT(text.size(), code.size() + 10) << bit;
    EXPECT_EQ(text.find(';'), std::string::npos) << bit;
  }
  EXPECT_EQ(IdnaErrorText(ieP4), "P4: not valid Punycode");
  EXPECT_EQ(IdnaErrorText(ieV6 | ieB1),
            "B1: a label in a name with right-to-left text must start with a letter; "
            "V6: a label must not start with a combining mark");
  EXPECT_EQ(IdnaErrorText(1u << 30), "");  // a bit that names nothing
  EXPECT_EQ(IdnaErrorCodes(ieSmtpUtf8 | ieLocalPart), "");
}

struct TLabelCase {
  std::string_view Name;
  bool ToAscii;
  bool Strict;
  std::vector<TIdnaLabelError> Labels;
};

const TLabelCase LabelCases[] = {
    {"a.xn--999999999a.b", true, false, {{1, 2, 14, ieP4}}},
    {"Ok.a\u3002xn--a", true, false, {{2, 7, 5, ieV7}}},  // the ideographic full stop
    {"\u0301x.b\uFF0E\u0301y",
     false,
     false,
     {{0, 0, 3, ieV6}, {2, 8, 3, ieV6}}},           // full-width full stop
    {"\u05D0.1a", true, false, {{1, 3, 2, ieB1}}},  // Bidi only in a Bidi name
    {"a..b", false, false, {{1, 2, 0, ieX4_2}}},
    {"a..b", true, true, {{1, 2, 0, ieA4_2}}},
    {"a_b.-c", true, true, {{0, 0, 3, ieU1}, {1, 4, 2, ieV3}}},
    {"a\xFF.b", true, false, {{0, 0, 2, ieV7 | ieA3}}},
};

TEST(IdnaLabels, EachLabelInErrorIsToldWithItsPlace) {
  for (const TLabelCase& test : LabelCases) {
    const TIdnaOptions options = test.Strict ? StrictIdnaOptions : TIdnaOptions{};
    TIdnaErrors errors = 0;
    std::vector<TIdnaLabelError> labels(3);  // cleared by the call
    TIdnaErrors plainErrors = 0;
    if (test.ToAscii) {
      EXPECT_EQ(IdnaToAscii(test.Name, errors, labels, options),
                IdnaToAscii(test.Name, plainErrors, options));
    } else {
      EXPECT_EQ(IdnaToUnicode(test.Name, errors, labels, options),
                IdnaToUnicode(test.Name, plainErrors, options));
    }
    EXPECT_EQ(errors, plainErrors) << test.Name;
    ASSERT_EQ(labels.size(), test.Labels.size()) << test.Name;
    for (std::size_t j = 0; j < labels.size(); ++j) {
      EXPECT_EQ(labels[j].Index, test.Labels[j].Index) << test.Name;
      EXPECT_EQ(labels[j].Offset, test.Labels[j].Offset) << test.Name;
      EXPECT_EQ(labels[j].Length, test.Labels[j].Length) << test.Name;
      EXPECT_EQ(IdnaErrorCodes(labels[j].Errors), IdnaErrorCodes(test.Labels[j].Errors))
          << test.Name;
    }
  }
}

TEST(IdnaLabels, ANameWithoutErrorsHasNoLabelsInError) {
  for (const std::string_view name : {"example.com", "B\u00FCcher.example", "xn--ls8h.la", ""}) {
    TIdnaErrors errors = 0;
    std::vector<TIdnaLabelError> labels(2);
    std::string result;
    AppendIdnaToAscii(result, name, errors, labels);
    EXPECT_TRUE(labels.empty()) << name;
    AppendIdnaToUnicode(result, name, errors, labels);
    EXPECT_EQ(labels.empty(), errors == 0) << name;
  }
}

TEST(IdnaLabels, TheNameLengthBelongsToNoLabel) {
  TIdnaErrors errors = 0;
  std::vector<TIdnaLabelError> labels;
  (void)IdnaToAscii(std::string(300, 'a'), errors, labels, StrictIdnaOptions);
  EXPECT_EQ(errors, TIdnaErrors{ieA4_1 | ieA4_2});
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].Errors, TIdnaErrors{ieA4_2});
}

}  // namespace
