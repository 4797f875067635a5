#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "library/widgets/edit_spinner.h"
#include "tests/widgets/qt/modal_helper.h"

using namespace tessaly;

namespace {

int g_beeps = 0;
void CountBeep() {
  ++g_beeps;
}

using Changes = std::vector<std::pair<qint64, qint64>>;

// A window holding the control under test and a second field to move the focus to.
template <typename Edit>
struct Form {
  Form() {
    auto* layout = new QVBoxLayout(&window);
    edit = new Edit(&window);
    other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->SetOnValueChange([this](TEditInteger* sender, int64_t was, int64_t now) {
      QCOMPARE(sender, edit);
      changes.emplace_back(was, now);
    });
  }
  bool Show() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    Leave();  // the first field took the focus on showing; start outside it
    return true;
  }
  void Focus() {
    edit->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }
  void Leave() {
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }
  QString Shown() const { return edit->QLineEdit::text(); }

  QWidget window;
  Edit* edit;
  QLineEdit* other;
  Changes changes;
};

}  // namespace

class NumericEditsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    tessaly::testing::QuietOffscreenNotices();
    TEditInteger::SetBeepFunction(&CountBeep);
  }
  void init() { g_beeps = 0; }

  void newControl() {
    TEditInteger edit;
    QCOMPARE(edit.QLineEdit::text(), QStringLiteral("    0"));
    QCOMPARE(edit.Value(), 0);
    QCOMPARE(edit.maxLength(), 5);
    QCOMPARE(edit.width(), 42);
    QVERIFY(QFontInfo(edit.font()).fixedPitch());
    QCOMPARE(edit.font().pointSize(), 9);
    QVERIFY(!edit.font().bold());
    QCOMPARE(QString::fromStdString(TEditInteger::Version()), QStringLiteral("1.1.3"));
    edit.SetFontBold(true);
    edit.SetFontSize(12);
    QVERIFY(edit.font().bold());
    QCOMPARE(edit.font().pointSize(), 12);
  }

  // MaxChars sets the width to N + 1 digits of the control's font (and the edit's limit); the
  // spinner adds room for its buttons.
  void widthFollowsMaxChars() {
    TEditInteger edit;
    const QFontMetrics metrics(edit.font());
    edit.SetMaxChars(8);
    QCOMPARE(edit.width(), metrics.horizontalAdvance(QString(9, u'0')));
    QCOMPARE(edit.maxLength(), 8);
    edit.SetAutoWidth(false);
    edit.SetMaxChars(3);
    QCOMPARE(edit.width(), metrics.horizontalAdvance(QString(9, u'0')));
    QCOMPARE(edit.maxLength(), 3);
    try {
      edit.SetMaxChars(19);
      QFAIL("no error raised");
    } catch (const tessaly::Error& e) {
      QCOMPARE(QString(e.what()), QStringLiteral("TEditInt.Length - Out of range 1..18"));
    }

    TEditSpinner spinner;
    QCOMPARE(spinner.width(), 61);
    spinner.SetMaxChars(9);
    const int digits = QFontMetrics(spinner.font()).horizontalAdvance(QString(10, u'0'));
    QCOMPARE(spinner.width(), digits + spinner.height() * 3 / 4 + 2);
  }

  void typingStepsAndLeaving() {
    Form<TEditInteger> form;
    form.edit->SetValue(42);
    QVERIFY(form.Show());
    form.Focus();
    // Entering strips the blanks and selects the whole text.
    QCOMPARE(form.Shown(), QStringLiteral("42"));
    QCOMPARE(form.edit->selectedText(), QStringLiteral("42"));
    QTest::keyClick(form.edit, Qt::Key_End);
    QTest::keyClicks(form.edit, "1x");
    QCOMPARE(form.Shown(), QStringLiteral("421"));
    QCOMPARE(g_beeps, 1);
    QTest::keyClick(form.edit, Qt::Key_Up);
    QCOMPARE(form.edit->Value(), 422);
    QTest::keyClick(form.edit, Qt::Key_Down);
    QTest::keyClick(form.edit, Qt::Key_Down);
    QCOMPARE(form.edit->Value(), 420);
    QTest::keyClick(form.edit, Qt::Key_Backspace);
    QCOMPARE(form.Shown(), QStringLiteral("42"));
    QTest::keyClick(form.edit, Qt::Key_Home);
    QTest::keyClick(form.edit, Qt::Key_Delete);
    QCOMPARE(form.Shown(), QStringLiteral("2"));
    // A digit in front of a minus sign would leave no number.
    QTest::keyClicks(form.edit, "-");
    QTest::keyClick(form.edit, Qt::Key_Home);
    QTest::keyClicks(form.edit, "7");
    QCOMPARE(form.Shown(), QStringLiteral("-2"));
    QCOMPARE(form.changes,
             (Changes{{42, 421}, {421, 422}, {422, 421}, {421, 420}, {420, 42}, {42, 2}, {2, -2}}));
    form.Leave();
    QCOMPARE(form.Shown(), QStringLiteral("   -2"));
    QCOMPARE(form.edit->Value(), -2);
  }

  // The clipboard's text is filtered to the notation and replaces the whole field; changes
  // made past the rules through the plain edit's functions are undone.
  void pasteAndOtherTextChanges() {
    Form<TEditInteger> form;
    QVERIFY(form.Show());
    form.Focus();
    QGuiApplication::clipboard()->setText(QStringLiteral("ab-1234"));
    QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Shown(), QStringLiteral("-1234"));
    QCOMPARE(form.edit->Value(), -1234);
    QGuiApplication::clipboard()->setText(QStringLiteral("12-34x5"));
    form.edit->setCursorPosition(2);
    QTest::keyClick(form.edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(form.Shown(), QStringLiteral("12345"));
    // Undo would bring back the earlier text behind the rules' back.
    QTest::keyClick(form.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.Shown(), QStringLiteral("12345"));

    static_cast<QLineEdit*>(form.edit)->setText(QStringLiteral("12a"));
    QCOMPARE(form.Shown(), QStringLiteral("12345"));
    QCOMPARE(form.edit->Value(), 12345);
    static_cast<QLineEdit*>(form.edit)->setText(QStringLiteral("77"));
    QCOMPARE(form.edit->Value(), 77);

    // Cut takes the selection out through the rules too.
    form.edit->setSelection(0, 1);
    QTest::keyClick(form.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(form.Shown(), QStringLiteral("7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
  }

  void notations_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edited");
    QTest::newRow("decimal") << int(nDecimal) << 5 << qint64(42) << "   42"
                             << "9f"
                             << "9";
    QTest::newRow("hex") << int(nHex) << 4 << qint64(255) << "  FF"
                         << "a9g"
                         << "A9";
    QTest::newRow("binary") << int(nBinary) << 8 << qint64(5) << "     101"
                            << "1021"
                            << "101";
  }
  void notations() {
    QFETCH(int, kind);
    QFETCH(int, maxChars);
    QFETCH(qint64, value);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, edited);
    Form<TEditInteger> form;
    form.edit->SetMaxChars(maxChars);
    form.edit->SetValue(value);
    form.edit->SetKind(static_cast<TEditIntegerKind>(kind));
    QCOMPARE(form.Shown(), shown);
    QVERIFY(form.Show());
    form.Focus();
    QTest::keyClicks(form.edit, typed);  // replaces the selected text
    QCOMPARE(form.Shown(), edited);
    QCOMPARE(g_beeps, 1);
  }

  // A refused value keeps the focus in the field and the field's leaving is not reported.
  void validationKeepsTheFocus() {
    Form<TEditInteger> form;
    QVERIFY(form.Show());
    int asked = 0;
    form.edit->SetOnValidate([&](TEditInteger*, int64_t value, bool& ok) {
      ++asked;
      ok = value < 100;
    });
    QSignalSpy finished(form.edit, &TEditInteger::Exited);
    form.Focus();
    QTest::keyClicks(form.edit, "500");
    form.Leave();
    QTRY_VERIFY(form.edit->hasFocus());
    QCOMPARE(asked, 1);
    QCOMPARE(finished.count(), 0);
    QTest::keyClicks(form.edit, "50");  // the re-entered field is all selected
    form.Leave();
    QVERIFY(form.other->hasFocus());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(form.edit->Value(), 50);
  }

  void spinnerButtonsFitItsHeight() {
    TEditSpinner spinner;
    spinner.setFixedSize(100, 40);
    spinner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spinner));
    TSpinButtons* panel = spinner.SpinButtons();
    QCOMPARE(panel->geometry(), QRect(100 - 30, 0, 30, 40));
    QCOMPARE(panel->ButtonInc()->geometry(), QRect(0, 0, 30, 19));
    QCOMPARE(panel->ButtonDec()->geometry(), QRect(0, 40 - 19, 30, 19));
    QCOMPARE(panel->ButtonInc()->toolTip(), QStringLiteral("Increment"));
    QCOMPARE(panel->ButtonDec()->toolTip(), QStringLiteral("Decrement"));
    QCOMPARE(panel->ButtonInc()->property("Tag").toInt(), 1);
    QCOMPARE(panel->ButtonDec()->property("Tag").toInt(), -1);
    spinner.setFixedSize(120, 27);
    QCoreApplication::processEvents();
    QCOMPARE(panel->geometry(), QRect(120 - 20, 0, 20, 27));
    QCOMPARE(panel->ButtonInc()->height(), 12);
    QVERIFY(!panel->ButtonInc()->icon().isNull());
  }

  // Each click steps by Increment within the range and reports its change once.
  void spinnerClicks() {
    Form<TEditSpinner> form;
    form.edit->SetMin(1);
    form.edit->SetMax(10);
    form.edit->SetIncrement(3);
    form.edit->SetValue(9);
    QVERIFY(form.Show());
    form.changes.clear();
    QToolButton* up = form.edit->SpinButtons()->ButtonInc();
    QToolButton* down = form.edit->SpinButtons()->ButtonDec();
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(form.edit->Value(), 10);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(form.edit->Value(), 10);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(form.edit->Value(), 7);
    QCOMPARE(form.changes, (Changes{{9, 10}, {10, 7}}));
    QCOMPARE(form.Shown(), QStringLiteral("    7"));

    // Typed values outside the range are pulled back.
    form.Leave();
    form.Focus();
    QTest::keyClicks(form.edit, "50");
    QCOMPARE(form.edit->Value(), 10);
    QCOMPARE(form.Shown(), QStringLiteral("10"));
  }

  // Held keys repeat as often as the keyboard repeats them; a held button repeats its step.
  void spinnerRepeat() {
    Form<TEditSpinner> form;
    form.edit->SetMax(1000);
    form.edit->SetIncrement(10);
    QVERIFY(form.Show());
    form.Focus();
    for (int i = 0; i < 4; ++i) {
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
      QApplication::sendEvent(form.edit, &repeat);
    }
    QCOMPARE(form.edit->Value(), 4);  // an editable spinner's keys step by one
    form.edit->setReadOnly(true);
    QTest::keyClick(form.edit, Qt::Key_Up);
    QCOMPARE(form.edit->Value(), 14);  // a read-only one's by Increment
    QTest::keyClicks(form.edit, "9");
    QCOMPARE(form.edit->Value(), 14);

    QToolButton* up = form.edit->SpinButtons()->ButtonInc();
    up->setAutoRepeatDelay(20);
    up->setAutoRepeatInterval(20);
    QTest::mousePress(up, Qt::LeftButton);
    QTRY_VERIFY(form.edit->Value() >= 44);
    QTest::mouseRelease(up, Qt::LeftButton);
    const int64_t released = form.edit->Value();
    QTest::qWait(100);
    QCOMPARE(form.edit->Value(), released);
    QVERIFY(form.edit->hasFocus());  // the buttons leave the focus in the field
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NumericEditsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "numeric_edits_test.moc"
