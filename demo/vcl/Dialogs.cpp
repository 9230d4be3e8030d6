#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "Forms.h"

namespace Vcl {

void ShowMessage(const QString& text) {
  // Owned by the active window, so that it stays above the form it speaks for; right
  // after an earlier dialog has closed there may be none yet, and the main form stands in.
  QWidget* owner = QApplication::activeWindow();
  if (owner == nullptr) owner = Application->MainForm();
  QMessageBox box(QMessageBox::NoIcon, Application->Title(), text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  // Some Qt styles put an icon on dialog buttons; the VCL's OK button has none.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.exec();
}

}  // namespace Vcl
