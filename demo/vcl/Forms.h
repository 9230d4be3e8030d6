// The application object and the form base class: the part of the VCL that the
// demonstration needs, laid over Qt Widgets.
#ifndef PUNYCODE_VCL_FORMS_H
#define PUNYCODE_VCL_FORMS_H

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QCloseEvent;

namespace Vcl {

using TObject = QObject;

// A top-level window. Closing the application's main form ends the message loop.
class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(QWidget* owner = nullptr);

 protected:
  // Applies what a Designer form description can state only as dynamic properties,
  // because uic drops or cannot express it: "Left" and "Top", the position of a
  // top-level form, and "FontHeight", the VCL's font height (negative: the character
  // height in pixels). Call it right after setupUi.
  void Loaded();
  void closeEvent(QCloseEvent* event) override;
};

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Opens the connection to the display. Where no window can be opened it prints one
  // line on stderr saying why and ends the program with exit code 1. Command-line
  // arguments are not passed on: the program has none, nor do Qt's options apply.
  void Initialize();

  // Creates a form of class TFormClass owned by the application and stores it in
  // *reference; the first form created becomes the main form.
  template <class TFormClass>
  void CreateForm(TFormClass** reference) {
    *reference = new TFormClass(nullptr);
    AddForm(*reference, [reference] {
      delete *reference;
      *reference = nullptr;
    });
  }

  // Shows the main form and dispatches events until it is closed, then releases
  // everything (see Finalize).
  void Run();

  // Destroys the forms that CreateForm made (setting their references to null) and then
  // the connection to the display. Run calls it at its end; a program that never runs
  // the loop calls it before it returns from main.
  void Finalize();

  [[nodiscard]] TForm* MainForm() const noexcept { return MainFormValue; }
  // The caption of message dialogs: the program's file name, as the VCL's default title.
  [[nodiscard]] QString Title() const;

  // Shows the message of an exception that left an event handler (null: not a
  // std::exception), as the VCL does; the message loop then goes on.
  void HandleException(const std::exception* error);

 private:
  void AddForm(TForm* form, std::function<void()> release);

  std::unique_ptr<QApplication> Platform;
  TForm* MainFormValue = nullptr;
  std::vector<std::function<void()>> FormReleases;
};

extern TApplication* const Application;

}  // namespace Vcl

#endif  // PUNYCODE_VCL_FORMS_H
