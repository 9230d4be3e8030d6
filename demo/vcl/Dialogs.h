// The VCL's plain message dialog.
#ifndef PUNYCODE_VCL_DIALOGS_H
#define PUNYCODE_VCL_DIALOGS_H

#include <QString>

namespace Vcl {

// Shows text, as plain text, in an application-modal dialog with the application's
// title and one OK button; returns when the dialog has been closed.
void ShowMessage(const QString& text);

}  // namespace Vcl

#endif  // PUNYCODE_VCL_DIALOGS_H
