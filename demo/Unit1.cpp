#include "Unit1.h"

#include <punycode/PunyCode.h>
#include <functional>
#include <iterator>
#include <string>

#include "Dialogs.h"

TForm1* Form1 = nullptr;

namespace {

// Ten Cyrillic capitals, a full stop and two more.
constexpr char16_t FirstSample[] = u"БИБЛИОТЕКА.РФ";
// Its second label is the encoding of the upper-case "РФ" above, which differs from that
// of the lower-case "рф" (xn--p1ai): the codec applies no case folding.
constexpr char SecondSample[] = "xn--c0aajzhsz.xn--s0ai";

static_assert(std::size(FirstSample) - 1 == 13);
static_assert(std::size(SecondSample) - 1 == 22);

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(QWidget* owner) : Vcl::TForm(owner) {
  setupUi(this);
  Loaded();
  Button1->OnClick = std::bind_front(&TForm1::Button1Click, this);
}

void TForm1::Button1Click(Vcl::TObject* /*Sender*/) {
  const std::string a = PunyCode::DomainToAscii(FirstSample);
  Vcl::ShowMessage(FromUtf8(a));
  const std::u16string w = PunyCode::DomainToUnicode(SecondSample);
  // Narrowed to UTF-8 rather than to a code page, so the Cyrillic survives everywhere.
  const std::string b = PunyCode::Utf16ToUtf8(w);
  Vcl::ShowMessage(FromUtf8(b));
}
