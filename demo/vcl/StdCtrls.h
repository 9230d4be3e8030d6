// The standard controls of the VCL that the demonstration uses.
#ifndef PUNYCODE_VCL_STDCTRLS_H
#define PUNYCODE_VCL_STDCTRLS_H

#include <QPushButton>
#include <functional>

#include "Forms.h"

namespace Vcl {

// A push button with the VCL's OnClick event.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TButton(QWidget* owner = nullptr);

  // Called with the button as Sender on every click. An exception it throws goes to
  // the application object here, before it could unwind through Qt's event delivery,
  // which is not written for that.
  std::function<void(TObject* Sender)> OnClick;

 protected:
  void Click();
};

}  // namespace Vcl

#endif  // PUNYCODE_VCL_STDCTRLS_H
