// The windows as assistive technology sees them through Qt's accessibility interfaces (what
// AT-SPI hands a screen reader on Linux): each window's role and name, a name for every control
// the keyboard reaches, each field named by its own label, the reading order the same as the tab
// order, and a report pane whose caret the keyboard moves.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "app/desktop/qt/fdebug.h"
#include "examples/widgets-gallery/qt/gallery_window.h"
#include "library/widgets/dialog.h"
#include "library/widgets/qt/log_viewer.h"
#include "tests/support/session_folders.h"
#include "tests/support/temp_dir.h"
#include "tests/widgets/qt/modal_helper.h"

using tessaly::Dialog;
using tessaly::testing::WhenModalShown;

namespace {

struct Folders : tessaly::testing::SessionFolders {
  tessaly::app::SessionEnvironment Environment() const {
    return SessionFolders::Environment("/opt/tessaly/tessaly-debugger");
  }
};

using Check = std::function<void(QWidget* window)>;

// A window of the table: how to open it (calling the check while it is shown), the role it is
// announced with, and the fields no label precedes, by object name, with the name each is given.
struct WindowCase {
  const char* name;
  std::function<void(const Check&)> open;
  QAccessible::Role role;
  QMap<QString, QString> unlabelled;
};

void OpenModal(const std::function<void()>& call, const Check& check) {
  auto watch = WhenModalShown([&](QWidget* w) {
    check(w);
    w->close();
  });
  call();
  QVERIFY2(watch->Ran(), "the window never showed");
}

const WindowCase kWindows[] = {
    {"main window",
     [](const Check& check) {
       Folders f;
       tessaly::app::TFDebug w(f.Environment());
       w.show();
       QVERIFY(QTest::qWaitForWindowExposed(&w));
       check(&w);
     },
     QAccessible::Window,
     {{"meDebug", "Report"}}},
    {"widgets gallery",
     [](const Check& check) {
       tessaly::GalleryWindow w;
       w.show();
       QVERIFY(QTest::qWaitForWindowExposed(&w));
       check(&w);
     },
     QAccessible::Window,
     {}},
    {"log viewer",
     [](const Check& check) {
       tessaly::TLogViewer w;
       w.setWindowTitle(QStringLiteral("TessalyDebug.log"));
       w.SetLines({"one line", "another line"});
       w.show();
       QVERIFY(QTest::qWaitForWindowExposed(&w));
       check(&w);
     },
     QAccessible::Window,
     {{"Memo", "Log"}}},
    {"Get text",
     [](const Check& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetText("Character", "Name of the character:", cancelled, "Brann");
           },
           check);
     },
     QAccessible::Dialog,
     {}},
    {"Get password",
     [](const Check& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetPassword("Log key", "Key of the log:", cancelled);
           },
           check);
     },
     QAccessible::Dialog,
     {}},
    {"Get integer",
     [](const Check& check) {
       OpenModal(
           [] {
             bool cancelled = false;
             Dialog::GetInteger("Level", "Character level:", cancelled, 50, 1, 100);
           },
           check);
     },
     QAccessible::Dialog,
     {}},
    {"message",
     [](const Check& check) {
       OpenModal([] { Dialog::Error("The save file cannot be opened.", false); }, check);
     },
     QAccessible::AlertMessage,
     {}},
};

bool TakesTab(const QWidget* w, const QWidget* window) {
  return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window);
}

QString Describe(const QWidget* w) {
  return QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
}

// The controls the keyboard reaches, in the order a screen reader walks the window.
void ReadingOrder(QAccessibleInterface* node, const QWidget* window, QList<QWidget*>& out) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (!child) continue;
    auto* w = qobject_cast<QWidget*>(child->object());
    if (w && TakesTab(w, window)) out << w;
    ReadingOrder(child, window, out);
  }
}

QList<QWidget*> TabOrder(QWidget* window) {
  QList<QWidget*> order;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (window->isAncestorOf(w) && TakesTab(w, window)) order << w;
  return order;
}

QString Names(const QList<QWidget*>& widgets) {
  QStringList names;
  for (const QWidget* w : widgets) names << Describe(w);
  return names.join(", ");
}

QString LabelOf(QWidget* field, QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() == field) return label->text().remove('&');
  return {};
}

bool IsTextField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// What a screen reader would get wrong in the window, one line each.
QStringList Faults(QWidget* window, const WindowCase& c) {
  QStringList faults;
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
  if (frame->role() != c.role)
    faults << QStringLiteral("window role %1, not %2").arg(frame->role()).arg(c.role);
  if (frame->text(QAccessible::Name) != window->windowTitle())
    faults << QStringLiteral("window named \"%1\"").arg(frame->text(QAccessible::Name));

  QList<QWidget*> reading;
  ReadingOrder(frame, window, reading);
  const QList<QWidget*> tabbing = TabOrder(window);
  if (reading != tabbing)
    faults << "reading order " + Names(reading) + " is not the tab order " + Names(tabbing);

  for (QWidget* w : tabbing) {
    const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    if (name.isEmpty()) faults << Describe(w) + " has no name";
    if (!IsTextField(w)) continue;
    const QString label = LabelOf(w, window);
    const QString expected = label.isEmpty() ? c.unlabelled.value(w->objectName()) : label;
    if (expected.isEmpty()) {
      faults << Describe(w) + " has no label";
    } else if (name != expected) {
      faults << QStringLiteral("%1 named \"%2\", not \"%3\"").arg(Describe(w), name, expected);
    }
  }
  return faults;
}

}  // namespace

class AccessibleWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tessaly::testing::QuietOffscreenNotices(); }

  void everyControlIsNamedAndReadInTabOrder_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(std::size(kWindows)); ++i)
      QTest::newRow(kWindows[i].name) << i;
  }
  void everyControlIsNamedAndReadInTabOrder() {
    QFETCH(int, index);
    const WindowCase& c = kWindows[index];
    bool checked = false;
    c.open([&](QWidget* window) {
      checked = true;
      const QStringList faults = Faults(window, c);
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    });
    QVERIFY(checked);
  }

  // A screen reader follows the pane's caret: Ctrl+End and Ctrl+Home move it, as its text
  // interface reports.
  void reportPaneCaretFollowsTheKeyboard() {
    Folders f;
    tessaly::app::TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(!w.meDebug->toPlainText().isEmpty());
    w.meDebug->setFocus();
    QTRY_VERIFY(w.meDebug->hasFocus());
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(w.meDebug)->textInterface();
    QVERIFY(text);
    QTest::keyClick(w.meDebug, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), text->characterCount());
    QTest::keyClick(w.meDebug, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), 0);
  }

  // The message's picture is named for what it shows; a custom message has none.
  void messagePicturesAreNamed_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("picture");
    QTest::newRow("error") << static_cast<int>(tessaly::mtError) << "Error";
    QTest::newRow("warning") << static_cast<int>(tessaly::mtWarning) << "Warning";
    QTest::newRow("information") << static_cast<int>(tessaly::mtInformation) << "Information";
    QTest::newRow("confirmation") << static_cast<int>(tessaly::mtConfirmation) << "Question";
    QTest::newRow("custom") << static_cast<int>(tessaly::mtCustom) << QString();
  }
  void messagePicturesAreNamed() {
    QFETCH(int, kind);
    QFETCH(QString, picture);
    QStringList graphics;
    QAccessible::Role role = QAccessible::NoRole;
    auto watch = WhenModalShown([&](QWidget* w) {
      QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
      role = window->role();
      for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Graphic)
          graphics << window->child(i)->text(QAccessible::Name);
      w->close();
    });
    Dialog::Custom("Go on?", static_cast<tessaly::TMsgDlgType>(kind), {tessaly::mbOK},
                   tessaly::mbOK, "", false, 0);
    QVERIFY(watch->Ran());
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(graphics, picture.isEmpty() ? QStringList() : QStringList{picture});
  }
};

QTEST_MAIN(AccessibleWindowsTest)
#include "accessible_windows_test.moc"
