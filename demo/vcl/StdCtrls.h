// The standard controls of the VCL that the demonstration uses.
#ifndef PUNYCODE_VCL_STDCTRLS_H
#define PUNYCODE_VCL_STDCTRLS_H

#include <QPushButton>

namespace Vcl {

// A push button; its clicked() signal is the VCL's OnClick.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TButton(QWidget* owner = nullptr) : QPushButton(owner) {}
};

}  // namespace Vcl

#endif  // PUNYCODE_VCL_STDCTRLS_H
