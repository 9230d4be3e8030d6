// The demonstration's only window.
#ifndef PUNYCODE_DEMO_UNIT1_H
#define PUNYCODE_DEMO_UNIT1_H

#include "Forms.h"
#include "StdCtrls.h"
#include "ui_Unit1.h"

// Its layout is the form description Unit1.ui; the button comes from there.
class TForm1 : public Vcl::TForm, private Ui::TForm1 {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* owner = nullptr);

  // Shows the ASCII-compatible form of one fixed name, then the Unicode form of
  // another, each in a message dialog that must be closed before the handler goes on.
  void Button1Click(Vcl::TObject* Sender);

  using Ui::TForm1::Button1;
};

extern TForm1* Form1;

#endif  // PUNYCODE_DEMO_UNIT1_H
