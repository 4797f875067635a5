#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "library/widgets/edit_spinner.h"
#include "tests/widgets/numeric_edit_cases.h"
#include "tests/widgets/qt/modal_helper.h"

using namespace tessaly;

namespace {

int g_beeps = 0;
void CountBeep() {
  ++g_beeps;
}

using Changes = std::vector<std::pair<qint64, qint64>>;
using tessaly::testing::Box;

Box BoxOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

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

// Each column of an image as '#' where a pixel of the rows top..bottom differs from `background`,
// with the blank columns before the first ink and after the last left off.
QString InkColumns(const QImage& image, QRgb background, int left, int right, int top, int bottom) {
  QString ink;
  for (int x = left; x < right; ++x) {
    bool any = false;
    for (int y = top; y < bottom && !any; ++y) any = image.pixel(x, y) != background;
    ink += any ? u'#' : u'.';
  }
  const qsizetype first = ink.indexOf(u'#'), last = ink.lastIndexOf(u'#');
  return first < 0 ? QString() : ink.mid(first, last - first + 1);
}

// The ink of the field as painted, inside its frame, and that of its text drawn whole in its
// font: the same when no character is cut off or scrolled away.
std::pair<QString, QString> ShownAndWholeInk(QLineEdit* edit) {
  const QImage shown = edit->grab().toImage();
  const qreal scale = shown.devicePixelRatio();
  const QRgb base = edit->palette().color(QPalette::Base).rgb();
  // Clear of the frame: three pixels in from each side.
  const int inset = static_cast<int>(3 * scale);
  const QString shownInk =
      InkColumns(shown, base, inset, shown.width() - inset, inset, shown.height() - inset);
  QImage whole(shown.size() * 2, QImage::Format_RGB32);
  whole.setDevicePixelRatio(scale);
  whole.fill(base);
  {
    QPainter painter(&whole);
    painter.setFont(edit->font());
    painter.setPen(edit->palette().color(QPalette::Text));
    painter.drawText(QPointF(10, QFontMetrics(edit->font()).ascent() + 2), edit->text());
  }
  return {shownInk, InkColumns(whole, base, 0, whole.width(), 0, whole.height())};
}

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

  // A field of MaxChars characters shows its widest text whole, as the Win32 field must.
  void widestTextIsWhollyVisible() {
    for (const auto& c : tessaly::testing::kWidestTextCases) {
      Form<TEditInteger> form;
      form.edit->SetKind(c.kind);
      form.edit->SetMaxChars(c.maxChars);
      form.edit->SetStringZero(c.stringZero);
      form.edit->SetValue(c.value);
      QVERIFY(form.Show());
      QCOMPARE(form.Shown(), QString::fromLatin1(c.shown));
      const auto [shown, whole] = ShownAndWholeInk(form.edit);
      QVERIFY2(
          shown == whole,
          qPrintable(
              QStringLiteral("%1: shown %2, whole %3").arg(QLatin1String(c.name), shown, whole)));
    }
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

  // Every way of pasting takes the same filtered text, wherever the caret is.
  void paste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("route");
    const char* routes[] = {"Ctrl+V", "Shift+Insert", "menu"};
    for (const auto& c : tessaly::testing::kPasteCases) {
      for (int route = 0; route < 3; ++route) {
        QTest::addRow("%s, %s", c.name, routes[route])
            << c.clipboard << c.shown << qint64(c.value) << route;
      }
    }
  }
  void paste() {
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(qint64, value);
    QFETCH(int, route);
    Form<TEditInteger> form;
    form.edit->SetValue(7);
    QVERIFY(form.Show());
    form.Focus();
    form.edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(clipboard);
    if (route == 0) QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    if (route == 1) QTest::keyClick(form.edit, Qt::Key_Insert, Qt::ShiftModifier);
    if (route == 2) {
      // The context menu's Paste, picked by its key once the menu is up.
      QTimer picker;
      picker.setInterval(10);
      connect(&picker, &QTimer::timeout, [&picker] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
          picker.stop();
          QTest::keyClick(menu, Qt::Key_P);
        }
      });
      picker.start();
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                              form.edit->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(form.edit, &event);
      QVERIFY(!picker.isActive());
    }
    QCOMPARE(form.Shown(), shown);
    QCOMPARE(form.edit->Value(), value);
  }

  void notations_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edited");
    for (const auto& c : tessaly::testing::kNotationCases) {
      QTest::newRow(c.name) << int(c.kind) << c.maxChars << qint64(c.value) << c.shown << c.typed
                            << c.edited;
    }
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
    spinner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spinner));
    TSpinButtons* panel = spinner.SpinButtons();
    for (const auto& c : tessaly::testing::kSpinnerGeometryCases) {
      spinner.setFixedSize(c.width, c.height);
      QCoreApplication::processEvents();
      const QString size = QStringLiteral("%1 x %2").arg(c.width).arg(c.height);
      QVERIFY2(BoxOf(panel->geometry()) == c.panel, qPrintable(size));
      QVERIFY2(BoxOf(panel->ButtonInc()->geometry()) == c.buttonInc, qPrintable(size));
      QVERIFY2(BoxOf(panel->ButtonDec()->geometry()) == c.buttonDec, qPrintable(size));
    }
    QCOMPARE(panel->ButtonInc()->toolTip(), QStringLiteral("Increment"));
    QCOMPARE(panel->ButtonDec()->toolTip(), QStringLiteral("Decrement"));
    QCOMPARE(panel->ButtonInc()->property("Tag").toInt(), 1);
    QCOMPARE(panel->ButtonDec()->property("Tag").toInt(), -1);
    QVERIFY(!panel->ButtonInc()->icon().isNull());
    QCOMPARE(spinner.GlyphIncrement().size(), QSize(11, 10));
    QCOMPARE(spinner.GlyphDecrement().size(), QSize(11, 10));
  }

  // The arrows take the theme's button text colour, also when the theme changes after the
  // spinner is made; the disabled picture takes the disabled text colour.
  void spinnerArrowsFollowThePalette() {
    TEditSpinner spinner;
    QPalette dark = spinner.palette();
    dark.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Active, QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x70, 0x60));
    spinner.setPalette(dark);
    const QColor clear(0, 0, 0, 0);
    for (QToolButton* button :
         {spinner.SpinButtons()->ButtonInc(), spinner.SpinButtons()->ButtonDec()}) {
      const QString name = button->objectName();
      const QImage normal = button->icon().pixmap(QSize(11, 10), QIcon::Normal).toImage();
      const QImage disabled = button->icon().pixmap(QSize(11, 10), QIcon::Disabled).toImage();
      // Row 5 crosses both arrows at their middle column.
      QVERIFY2(normal.pixelColor(5, 5) == QColor(0xEE, 0xEE, 0xEE), qPrintable(name));
      QVERIFY2(disabled.pixelColor(5, 5) == QColor(0x80, 0x70, 0x60), qPrintable(name));
      QVERIFY2(normal.pixelColor(0, 0) == clear, qPrintable(name));
    }

    // A picture of its own, normal and disabled side by side, keeps its other colours.
    QImage own(4, 1, QImage::Format_ARGB32);
    own.setPixelColor(0, 0, Qt::black);
    own.setPixelColor(1, 0, Qt::red);
    own.setPixelColor(2, 0, Qt::black);
    own.setPixelColor(3, 0, Qt::blue);
    spinner.SetNumGlyphs(2);
    spinner.SetGlyphIncrement(QPixmap::fromImage(own));
    const QIcon icon = spinner.SpinButtons()->ButtonInc()->icon();
    const QImage normal = icon.pixmap(QSize(2, 1), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(2, 1), QIcon::Disabled).toImage();
    QCOMPARE(normal.pixelColor(0, 0), QColor(0xEE, 0xEE, 0xEE));
    QCOMPARE(normal.pixelColor(1, 0), QColor(Qt::red));
    QCOMPARE(disabled.pixelColor(0, 0), QColor(0x80, 0x70, 0x60));
    QCOMPARE(disabled.pixelColor(1, 0), QColor(Qt::blue));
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
  }

  // Typed digits stay as typed; leaving the field pulls the value into the range.
  void spinnerTyping_data() {
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("typedValue");
    QTest::addColumn<qint64>("leftValue");
    QTest::addColumn<QString>("leftShown");
    for (const auto& c : tessaly::testing::kSpinnerTypingCases) {
      QTest::newRow(c.name) << qint64(c.min) << qint64(c.max) << qint64(c.start) << c.typed
                            << qint64(c.typedValue) << qint64(c.leftValue) << c.leftShown;
    }
  }
  void spinnerTyping() {
    QFETCH(qint64, min);
    QFETCH(qint64, max);
    QFETCH(qint64, start);
    QFETCH(QString, typed);
    QFETCH(qint64, typedValue);
    QFETCH(qint64, leftValue);
    QFETCH(QString, leftShown);
    Form<TEditSpinner> form;
    form.edit->SetMin(min);
    form.edit->SetMax(max);
    form.edit->SetValue(start);
    QVERIFY(form.Show());
    form.Focus();
    QTest::keyClicks(form.edit, typed);
    QCOMPARE(form.Shown(), typed);
    QCOMPARE(form.edit->Value(), typedValue);
    form.Leave();
    QCOMPARE(form.edit->Value(), leftValue);
    QCOMPARE(form.Shown(), leftShown);

    // A dialog accepted with the field still focused pulls the value the same way.
    form.Focus();
    QTest::keyClicks(form.edit, typed);
    form.edit->PullIntoRange();
    QCOMPARE(form.edit->Value(), leftValue);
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
