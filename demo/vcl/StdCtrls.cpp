/*
 * Runs OnClick on Qt's clicked signal, ignores clicks while no handler is set, and passes
 * exceptions to the application object.
 */
#include "StdCtrls.h"

#include <exception>

namespace Vcl {

TButton::TButton(QWidget* owner) : QPushButton(owner) {
  connect(this, &QPushButton::clicked, this, &TButton::Click);
}

void TButton::Click() {
  if (!OnClick) return;
  try {
    OnClick(this);
  } catch (const std::exception& error) {
    Application->HandleException(&error);
  } catch (...) {
    Application->HandleException(nullptr);
  }
}

}  // namespace Vcl
