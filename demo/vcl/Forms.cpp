#include "Forms.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QFont>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Dialogs.h"

namespace Vcl {
namespace {

// Without a display Qt prints a few warnings and then aborts with a core dump. While
// the connection is being opened its messages are held back instead, so that a failure
// becomes one line and exit code 1, and a success prints them as Qt would have.
struct THeldMessage {
  QtMsgType Type;
  QByteArray Category;
  QString Text;
};
std::mutex HeldMutex;
std::vector<THeldMessage> HeldMessages;

[[noreturn]] void NoWindow(const QString& reason) {
  std::fprintf(stderr, "%s: no window can be opened: %s\n", program_invocation_short_name,
               reason.toLocal8Bit().constData());
  std::fflush(stderr);
  // Qt may be half started; none of it must run at exit.
  std::_Exit(1);
}

QString FirstLine(const QString& text) {
  return text.section(u'\n', 0, 0).trimmed();
}

// The platform plugin's own complaint ("could not connect to display :5") says why;
// the fatal message that follows it only says that no plugin could be started.
QString StartUpFailure(const QString& fatalText) {
  std::lock_guard lock(HeldMutex);
  for (const THeldMessage& message : HeldMessages)
    if (message.Category.startsWith("qt.qpa")) return FirstLine(message.Text);
  return FirstLine(fatalText);
}

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) NoWindow(StartUpFailure(text));
  std::lock_guard lock(HeldMutex);
  HeldMessages.push_back({type, QByteArray(context.category), text});
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

TApplication ApplicationObject;

}  // namespace

TApplication* const Application = &ApplicationObject;

TForm::TForm(QWidget* owner) : QWidget(owner) {}

void TForm::Loaded() {
  const QVariant left = property("Left");
  const QVariant top = property("Top");
  if (left.isValid() && top.isValid()) move(left.toInt(), top.toInt());
  // A positive VCL height counts the cell with its leading; only the usual negative
  // form maps exactly onto a pixel size.
  const int fontHeight = property("FontHeight").toInt();
  if (fontHeight < 0) {
    QFont described = font();
    described.setPixelSize(-fontHeight);
    setFont(described);
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && Application->MainForm() == this) QCoreApplication::quit();
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
  // Past main, Qt's own globals may already be gone, so destroying the platform here
  // could crash; a program that forgot Finalize leaks it instead.
  (void)Platform.release();
}

void TApplication::Initialize() {
  if (Platform) return;
  // Qt would pick its X11 plugin anyway and fail with a less telling message.
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    NoWindow("neither DISPLAY nor WAYLAND_DISPLAY names a display");

  // Qt keeps references to both for the application's lifetime. Only the program's
  // name is passed: the program takes no arguments, and Qt's options do not apply.
  static int argumentCount = 1;
  static char* arguments[] = {program_invocation_name, nullptr};
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartUpMessage);
  Platform = std::make_unique<QApplication>(argumentCount, arguments);
  qInstallMessageHandler(previous);

  std::vector<THeldMessage> held;
  {
    std::lock_guard lock(HeldMutex);
    held.swap(HeldMessages);
  }
  for (const THeldMessage& message : held)
    previous(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()),
             message.Text);
  // As in the VCL, the main form's closing ends the program, not the last window's.
  Platform->setQuitOnLastWindowClosed(false);
}

void TApplication::Run() {
  Initialize();
  if (MainFormValue != nullptr) {
    MainFormValue->show();
    Platform->exec();
  }
  Finalize();
}

void TApplication::Finalize() {
  // No widget may outlive the platform's application object.
  for (auto release = FormReleases.rbegin(); release != FormReleases.rend(); ++release)
    (*release)();
  FormReleases.clear();
  MainFormValue = nullptr;
  Platform.reset();
}

QString TApplication::Title() const {
  return Platform ? QCoreApplication::applicationName() : QString();
}

void TApplication::HandleException(const std::exception* error) {
  ShowMessage(error != nullptr ? QString::fromLocal8Bit(error->what())
                               : QStringLiteral("An unknown exception occurred."));
}

void TApplication::AddForm(TForm* form, std::function<void()> release) {
  FormReleases.push_back(std::move(release));
  if (MainFormValue == nullptr) MainFormValue = form;
}

}  // namespace Vcl
