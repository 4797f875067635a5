#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <cmath>
#include <functional>

#include "library/widgets/dialog.h"
#include "library/widgets/edit_spinner.h"
#include "tests/widgets/input_dialog_cases.h"
#include "tests/widgets/qt/modal_helper.h"

using tessaly::Dialog;
using tessaly::TEditSpinner;
using tessaly::testing::PromptClose;
using tessaly::testing::WhenModalShown;

namespace {

// Dialog units of the application's font, measured here as the layout rule states them.
struct Units {
  Units() {
    const QFontMetrics metrics(QApplication::font());
    x = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
        52;
    y = metrics.height();
  }
  int H(int n) const { return static_cast<int>(std::lround(n * x / 4.0)); }
  int V(int n) const { return static_cast<int>(std::lround(n * y / 8.0)); }
  int x, y;
};

struct Layout {
  QSize client;
  QRect prompt, entry, ok, cancel;
  int maxLength = 0;
  bool fixedPitch = false;
  QString shown;
  Qt::WindowFlags flags;
  QLineEdit::EchoMode echo = QLineEdit::Normal;
  bool okIsDefault = false;
  QString entryName;  // as a screen reader names the field
};

Layout Measure(QWidget* w) {
  Layout l;
  l.client = w->size();
  l.flags = w->windowFlags();
  l.prompt = w->findChild<QLabel*>("Prompt")->geometry();
  QLineEdit* entry = w->findChild<QLineEdit*>("Entry");
  if (!entry) entry = w->findChild<TEditSpinner*>("Spinner");
  l.entry = entry->geometry();
  l.maxLength = entry->maxLength();
  l.fixedPitch = QFontInfo(entry->font()).fixedPitch();
  l.shown = entry->displayText();
  l.echo = entry->echoMode();
  l.ok = w->findChild<QPushButton*>("Ok")->geometry();
  l.cancel = w->findChild<QPushButton*>("Cancel")->geometry();
  l.okIsDefault = w->findChild<QPushButton*>("Ok")->isDefault();
  if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(entry))
    l.entryName = named->text(QAccessible::Name);
  return l;
}

QWidget* Focus(QWidget* w) {
  return w->focusWidget() ? w->focusWidget() : w;
}

void Close(QWidget* w, PromptClose how) {
  switch (how) {
    case PromptClose::Enter:
      QTest::keyClick(Focus(w), Qt::Key_Return);
      break;
    case PromptClose::Escape:
      QTest::keyClick(Focus(w), Qt::Key_Escape);
      break;
    case PromptClose::OkButton:
      w->findChild<QPushButton*>("Ok")->click();
      break;
    case PromptClose::CancelButton:
      w->findChild<QPushButton*>("Cancel")->click();
      break;
    case PromptClose::CloseBox:
      w->close();
      break;
  }
}

}  // namespace

class InputDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tessaly::testing::QuietOffscreenNotices();
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
  }

  void textLayout_data() {
    QTest::addColumn<int>("width");
    for (const auto& c : tessaly::testing::kTextGeometryCases) QTest::newRow(c.name) << c.width;
  }
  void textLayout() {
    QFETCH(int, width);
    const Units u;
    Layout l;
    auto ran = WhenModalShown([&](QWidget* w) {
      l = Measure(w);
      w->close();
    });
    bool cancelled = false;
    Dialog::GetText("Name", "Your name:", cancelled, "Ann", nullptr, width);
    QVERIFY(ran->Ran());
    QCOMPARE(l.client.width(), width ? width : u.H(180));
    QCOMPARE(l.prompt.topLeft(), QPoint(u.H(8), u.V(8)));
    QCOMPARE(l.entry.topLeft(), QPoint(u.H(8), l.prompt.bottom() + 1 + 5));
    QCOMPARE(l.entry.width(), width ? width - 40 : u.H(164));
    QCOMPARE(l.maxLength, width ? 32767 : 255);
    QCOMPARE(l.fixedPitch, width != 0);
    QCOMPARE(l.ok, QRect(u.H(38), l.entry.bottom() + 1 + 15, u.H(50), u.V(14)));
    QCOMPARE(l.cancel, QRect(u.H(92), l.ok.top(), u.H(50), u.V(14)));
    QCOMPARE(l.client.height(), l.cancel.bottom() + 1 + 13);
    QVERIFY(l.okIsDefault);
    QCOMPARE(l.shown, QStringLiteral("Ann"));
    QCOMPARE(l.entryName, QStringLiteral("Your name:"));
    QVERIFY(l.flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(l.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  }

  // A long prompt wraps inside 164 units and pushes the field and buttons down.
  void longPromptWraps() {
    const Units u;
    Layout shortOne, longOne;
    for (Layout* into : {&shortOne, &longOne}) {
      auto ran = WhenModalShown([&](QWidget* w) {
        *into = Measure(w);
        w->close();
      });
      bool cancelled = false;
      const std::string prompt =
          into == &shortOne ? tessaly::testing::kShortPrompt : tessaly::testing::kLongPrompt;
      Dialog::GetText("Wrap", prompt, cancelled);
      QVERIFY(ran->Ran());
    }
    QVERIFY(longOne.prompt.width() <= u.H(164));
    QVERIFY(longOne.prompt.height() >= 2 * shortOne.prompt.height());
    QCOMPARE(longOne.entry.top() - shortOne.entry.top(),
             longOne.prompt.height() - shortOne.prompt.height());
    QCOMPARE(longOne.client.height() - shortOne.client.height(),
             longOne.prompt.height() - shortOne.prompt.height());
  }

  // Enter confirms, Esc, Cancel and the close box cancel.
  void textResults_data() {
    QTest::addColumn<int>("index");
    int i = 0;
    for (const auto& c : tessaly::testing::kTextPromptCases) QTest::newRow(c.name) << i++;
  }
  void textResults() {
    QFETCH(int, index);
    const auto& c = tessaly::testing::kTextPromptCases[index];
    auto ran = WhenModalShown([&](QWidget* w) {
      if (*c.typed) QTest::keyClicks(Focus(w), c.typed);  // replaces the selected text
      Close(w, c.how);
    });
    bool wasCancelled = !c.cancelled;
    const std::string text = Dialog::GetText("Name", "Your name:", wasCancelled, "Ann");
    QVERIFY(ran->Ran());
    QCOMPARE(QString::fromStdString(text), QString(c.result));
    QCOMPARE(wasCancelled, c.cancelled);
  }

  void password_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  void password() {
    QFETCH(bool, confirm);
    Layout l;
    auto ran = WhenModalShown([&](QWidget* w) {
      QTest::keyClicks(Focus(w), "s3cret");
      l = Measure(w);
      QTest::keyClick(Focus(w), confirm ? Qt::Key_Return : Qt::Key_Escape);
    });
    bool cancelled = confirm;
    const std::string text = Dialog::GetPassword("Log in", "Password:", cancelled);
    QVERIFY(ran->Ran());
    QCOMPARE(l.shown, QStringLiteral("XXXXXX"));
    QVERIFY(l.fixedPitch);
    QCOMPARE(l.maxLength, 255);
    QCOMPARE(QString::fromStdString(text), confirm ? QStringLiteral("s3cret") : QString());
    QCOMPARE(cancelled, !confirm);
  }

  void integerLayout() {
    const Units u;
    Layout l;
    int spinnerHeight = 0, digits = 0;
    auto ran = WhenModalShown([&](QWidget* w) {
      l = Measure(w);
      auto* spinner = w->findChild<TEditSpinner*>("Spinner");
      spinnerHeight = spinner->height();
      digits = QFontMetrics(spinner->font()).horizontalAdvance(QString(10, u'0'));
      w->close();
    });
    bool cancelled = false;
    Dialog::GetInteger("Count", "How many?", cancelled, 5, 1, 10);
    QVERIFY(ran->Ran());
    QCOMPARE(l.client.width(), u.H(120));
    QCOMPARE(l.prompt.topLeft(), QPoint(u.H(8), u.V(8)));
    QCOMPARE(l.entry.topLeft(), QPoint(l.client.width() / 2 - 40, l.prompt.bottom() + 1 + 5));
    QCOMPARE(l.entry.width(), digits + spinnerHeight * 3 / 4 + 2);
    QCOMPARE(l.maxLength, 9);
    QCOMPARE(l.ok, QRect(u.H(8), l.entry.bottom() + 1 + 15, u.H(50), u.V(14)));
    QCOMPARE(l.cancel, QRect(u.H(62), l.ok.top(), u.H(50), u.V(14)));
    QCOMPARE(l.client.height(), l.cancel.bottom() + 1 + 13);
    QCOMPARE(l.shown.trimmed(), QStringLiteral("5"));
    QCOMPARE(l.entryName, QStringLiteral("How many?"));
    QVERIFY(l.okIsDefault);
  }

  // The range is the absolute values of the bounds; 0 and 0 is no range at all.
  void integerResults_data() {
    QTest::addColumn<int>("index");
    int i = 0;
    for (const auto& c : tessaly::testing::kIntegerPromptCases) QTest::newRow(c.name) << i++;
  }
  void integerResults() {
    QFETCH(int, index);
    const auto& c = tessaly::testing::kIntegerPromptCases[index];
    auto ran = WhenModalShown([&](QWidget* w) {
      if (*c.typed) QTest::keyClicks(Focus(w), c.typed);
      Close(w, c.how);
    });
    bool wasCancelled = !c.cancelled;
    const int n =
        Dialog::GetInteger("Count", "How many?", wasCancelled, c.value, c.minValue, c.maxValue);
    QVERIFY(ran->Ran());
    QCOMPARE(n, c.result);
    QCOMPARE(wasCancelled, c.cancelled);
  }

  // Over a window whose centre lies on the screen, else centred on the screen; the text
  // prompts stay above that window.
  void placement_data() {
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<bool>("overWindow");
    QTest::addColumn<bool>("integer");
    for (const auto& c : tessaly::testing::kPromptPlacementCases) {
      QTest::newRow(c.name) << QPoint(c.windowAt.x, c.windowAt.y) << c.overWindow << c.integer;
    }
  }
  void placement() {
    QFETCH(QPoint, windowPos);
    QFETCH(bool, overWindow);
    QFETCH(bool, integer);
    QWidget owner;
    owner.resize(400, 300);
    owner.move(windowPos);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QRect ownerFrame = owner.frameGeometry();
    QRect frame;
    QWidget* parent = nullptr;
    auto ran = WhenModalShown([&](QWidget* w) {
      frame = w->frameGeometry();
      parent = w->parentWidget();
      w->close();
    });
    bool cancelled = false;
    if (integer) {
      Dialog::GetInteger("Count", "How many?", cancelled, 1, 0, 9, &owner);
    } else {
      Dialog::GetText("Name", "Your name:", cancelled, "", &owner);
    }
    QVERIFY(ran->Ran());
    if (overWindow) {
      const QPoint centre(ownerFrame.left() + ownerFrame.width() / 2,
                          ownerFrame.top() + ownerFrame.height() / 2);
      QCOMPARE(frame.topLeft(), centre - QPoint(frame.width() / 2, frame.height() / 2));
    } else {
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
      QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    }
    QCOMPARE(parent, integer ? nullptr : &owner);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InputDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "input_dialogs_test.moc"
