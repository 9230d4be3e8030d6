// The demonstration's form and its click, in-process on Qt's offscreen platform.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <stdexcept>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Unit1.h"

namespace {

// What a test saw of one modal dialog when it appeared.
struct TSeenDialog {
  QString Text;
  QString Title;
  QStringList Buttons;
  int VisibleDialogs = 0;
  bool ApplicationModal = false;
  bool ClosedByItsButton = false;
};

// Watches for modal dialogs and closes each by clicking its only button. A modal dialog
// blocks the code that opened it, so this is armed before that code runs. Past its
// deadline it closes whatever it finds by force, so a broken dialog cannot hang the test.
class TDialogCloser : public QObject {
 public:
  explicit TDialogCloser(int deadlineMs = 10000) : DeadlineMs(deadlineMs) {
    Clock.start();
    connect(&Timer, &QTimer::timeout, this, &TDialogCloser::Poll);
    Timer.start(10);
  }

  std::vector<TSeenDialog> Seen;
  bool PastDeadline = false;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (Clock.elapsed() > DeadlineMs) {
      PastDeadline = true;
      modal->close();
      return;
    }
    TSeenDialog seen;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) seen.Text = box->text();
    seen.Title = modal->windowTitle();
    seen.ApplicationModal = modal->windowModality() == Qt::ApplicationModal;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<QDialog*>(window) != nullptr && window->isVisible()) ++seen.VisibleDialogs;
    QAbstractButton* onlyButton = nullptr;
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
      if (!button->isVisible()) continue;
      seen.Buttons << button->text().remove(u'&');
      onlyButton = button;
    }
    if (seen.Buttons.size() == 1) {
      QTest::mouseClick(onlyButton, Qt::LeftButton);
      seen.ClosedByItsButton = !modal->isVisible();
    }
    if (modal->isVisible()) modal->close();
    Seen.push_back(seen);
  }

  QTimer Timer;
  QElapsedTimer Clock;
  int DeadlineMs;
};

const QString FirstText = QStringLiteral("xn--c0abaqnbpf2a4b.xn--s0ai");
const QString SecondText = QStringLiteral("КАТАЛОГ.РФ");

}  // namespace

class TDemoTest : public QObject {
  Q_OBJECT
 private slots:
  void FormMatchesItsDescription();
  void ButtonTakesTheFocusFirst();
  void ClickShowsTwoDialogsInTurn();
  void ShowMessageShowsPlainText_data();
  void ShowMessageShowsPlainText();
  void ExceptionFromHandlerIsShownAndSurvived();
};

void TDemoTest::FormMatchesItsDescription() {
  TForm1 form;
  QCOMPARE(form.metaObject()->className(), "TForm1");
  QCOMPARE(form.objectName(), QStringLiteral("Form1"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
  QCOMPARE(form.pos(), QPoint(370, 244));
  QCOMPARE(form.size(), QSize(379, 173));
  QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(form.font().pixelSize(), 11);

  auto* button = form.findChild<Vcl::TButton*>(QStringLiteral("Button1"));
  QVERIFY(button != nullptr);
  QCOMPARE(button, form.Button1);
  QCOMPARE(button->geometry(), QRect(56, 32, 153, 41));
  QCOMPARE(button->text(), QStringLiteral("Button1"));
  QCOMPARE(button->font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(button->font().pixelSize(), 11);

  // Showing the form must not move it: the position is applied once, at creation.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.pos(), QPoint(370, 244));
  QCOMPARE(form.size(), QSize(379, 173));
}

void TDemoTest::ButtonTakesTheFocusFirst() {
  TForm1 form;
  QVERIFY(form.Button1->focusPolicy() & Qt::TabFocus);
  QCOMPARE(form.nextInFocusChain(), form.Button1);
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.Button1, 5000);
}

void TDemoTest::ClickShowsTwoDialogsInTurn() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  TDialogCloser closer;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(!closer.PastDeadline);

  const QString expected[] = {FirstText, SecondText, FirstText, SecondText};
  QCOMPARE(closer.Seen.size(), std::size(expected));
  for (std::size_t i = 0; i < closer.Seen.size(); ++i) {
    const TSeenDialog& seen = closer.Seen[i];
    QCOMPARE(seen.Text, expected[i]);
    QCOMPARE(seen.Buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.VisibleDialogs, 1);
    QVERIFY(seen.ApplicationModal);
    QVERIFY(seen.ClosedByItsButton);
  }
  QVERIFY(form.isVisible());
}

void TDemoTest::ShowMessageShowsPlainText_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("ascii") << QStringLiteral("xn--p1ai");
  QTest::newRow("markup stays text") << QStringLiteral("<b>not bold</b> & <i>not italic</i>");
  QTest::newRow("two lines") << QStringLiteral("first\nsecond");
  QTest::newRow("empty") << QString();
}

void TDemoTest::ShowMessageShowsPlainText() {
  QFETCH(QString, text);
  TDialogCloser closer;
  Qt::TextFormat format = Qt::RichText;
  QTimer::singleShot(0, [&format] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      format = box->textFormat();
  });
  Vcl::ShowMessage(text);
  QVERIFY(!closer.PastDeadline);
  QCOMPARE(closer.Seen.size(), std::size_t{1});
  QCOMPARE(closer.Seen[0].Text, text);
  QCOMPARE(closer.Seen[0].Title, Vcl::Application->Title());
  QVERIFY(!Vcl::Application->Title().isEmpty());
  QCOMPARE(closer.Seen[0].Buttons, QStringList{QStringLiteral("OK")});
  QVERIFY(closer.Seen[0].ClosedByItsButton);
  QCOMPARE(format, Qt::PlainText);
}

void TDemoTest::ExceptionFromHandlerIsShownAndSurvived() {
  Vcl::TForm form;
  Vcl::TButton button(&form);
  int clicks = 0;
  Vcl::TObject* sender = nullptr;
  button.OnClick = [&](Vcl::TObject* Sender) {
    ++clicks;
    sender = Sender;
    if (clicks == 1) throw std::runtime_error("sample failure");
    throw 42;
  };
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  TDialogCloser closer;
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  QVERIFY(!closer.PastDeadline);
  QCOMPARE(clicks, 2);
  QCOMPARE(sender, &button);
  QCOMPARE(closer.Seen.size(), std::size_t{2});
  QCOMPARE(closer.Seen[0].Text, QStringLiteral("sample failure"));
  QCOMPARE(closer.Seen[1].Text, QStringLiteral("An unknown exception occurred."));
  for (const TSeenDialog& seen : closer.Seen)
    QVERIFY(seen.ClosedByItsButton);
}

// The tests run on the demonstration's own application object, as the program does.
int main(int argc, char** argv) {
  Vcl::Application->Initialize();
  TDemoTest test;
  const int failures = QTest::qExec(&test, argc, argv);
  Vcl::Application->Finalize();
  return failures;
}

#include "DemoTest.moc"
