#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <type_traits>
#include <vector>

#include "base/errors.h"
#include "library/widgets/dialog.h"
#include "library/widgets/message_layout.h"
#include "library/widgets/qt/dialog_units.h"
#include "library/widgets/qt/wrapped_text.h"
#include "tests/support/recorded_beeps.h"
#include "tests/widgets/message_dialog_cases.h"
#include "tests/widgets/qt/modal_helper.h"

using tessaly::Dialog;
using tessaly::testing::RecordBeep;
using tessaly::testing::RecordedBeeps;
using tessaly::testing::WhenModalShown;
using namespace tessaly;  // the message kinds, buttons and results

Q_DECLARE_METATYPE(tessaly::TMsgDlgType)
Q_DECLARE_METATYPE(tessaly::TMsgDlgBtn)
Q_DECLARE_METATYPE(tessaly::TMsgDlgButtons)

namespace {

QString FocusName(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus ? focus->objectName() : QString();
}

QStringList ButtonNames(QWidget* window) {
  QStringList names;
  for (QObject* child : window->children())
    if (auto* b = qobject_cast<QPushButton*>(child)) names << b->objectName();
  return names;
}

QRect ToQRect(const PixelRect& r) {
  return QRect(r.x, r.y, r.width, r.height);
}

// The shared layout's answer for a shown message window, from what Qt measures of its font, icon,
// screen, captions and text.
MessageLayout ExpectedLayout(QWidget* w) {
  MessageMeasures m;
  m.units = AverageCharSize(w->font());
  // The icon is as large as the picture shown.
  if (const auto* image = w->findChild<QLabel*>("Image")) {
    const QSize picture = image->pixmap().deviceIndependentSize().toSize();
    m.icon = {picture.width(), picture.height()};
  }
  m.workAreaWidth = w->screen()->availableGeometry().width();
  for (QObject* child : w->children()) {
    if (auto* b = qobject_cast<QPushButton*>(child)) {
      m.captionWidths.push_back(b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width());
    }
  }
  const QLabel* message = w->findChild<QLabel*>("Message");
  m.text = [message](int width) {
    const QSize s = LayOutWrappedText(message->text(), message->font(), width);
    return PixelSize{s.width(), s.height()};
  };
  return LayOutMessage(m);
}

// A theme whose message icons are smaller than the size its metric asks for, as icon themes
// without large pictures are; the application's own style again when it goes.
class SmallIconsStyle : public QProxyStyle {
 public:
  SmallIconsStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    original_ = QApplication::style()->name();
  }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_MessageBoxIconSize) return 48;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which < SP_MessageBoxInformation || which > SP_MessageBoxQuestion)
      return QProxyStyle::standardIcon(which, option, widget);
    QPixmap picture(20, 20);
    picture.fill(Qt::red);
    return QIcon(picture);
  }
  QString original_;
};

struct StyleScope {
  explicit StyleScope(bool smallIcons) {
    if (!smallIcons) return;
    auto* style = new SmallIconsStyle;
    original = style->original_;
    QApplication::setStyle(style);
  }
  ~StyleScope() {
    if (!original.isEmpty()) QApplication::setStyle(original);
  }
  QString original;
};

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  QVERIFY2(button, name);
  button->click();
}

}  // namespace

class DialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tessaly::testing::QuietOffscreenNotices(); }

  void init() {
    RecordedBeeps().clear();
    Dialog::SetBeepFunction(&RecordBeep);
  }

  void cannotBeCreated() {
    const char* expected =
        "Dialog.Create - Cannot create an instance, class contains static functions only. Usage "
        "Example : s := Dialog.Version";
    static_assert(!std::is_default_constructible_v<Dialog>);
    static_assert(!std::is_copy_constructible_v<Dialog>);
    try {
      Dialog::Create();
      QFAIL("no error raised");
    } catch (const tessaly::Error& e) {
      QCOMPARE(QString::fromStdString(e.what()), QString::fromLatin1(expected));
    }
    QCOMPARE(QString::fromStdString(Dialog::Version()), QStringLiteral("1.0.1"));
  }

  // Enter presses the focused button, so the default decides the answer.
  void confirmEnterAnswersTheDefault_data() {
    QTest::addColumn<bool>("defaultToYes");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("answer");
    QTest::newRow("default No") << false << "No" << false;
    QTest::newRow("default Yes") << true << "Yes" << true;
  }
  void confirmEnterAnswersTheDefault() {
    QFETCH(bool, defaultToYes);
    QFETCH(QString, focus);
    QFETCH(bool, answer);
    QString seenFocus, seenCaption;
    QStringList seenButtons;
    auto ran = WhenModalShown([&](QWidget* w) {
      seenFocus = FocusName(w);
      seenCaption = w->windowTitle();
      seenButtons = ButtonNames(w);
      QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    });
    const bool result = Dialog::Confirm("Delete it?", false, defaultToYes, false);
    QVERIFY(ran->Ran());
    QCOMPARE(seenFocus, focus);
    QCOMPARE(seenCaption, QStringLiteral("Confirm"));
    QCOMPARE(seenButtons, (QStringList{"Yes", "No"}));
    QCOMPARE(result, answer);
  }

  // The close box is never a Yes.
  void confirmClosedByCloseBoxIsFalse() {
    auto ran = WhenModalShown([](QWidget* w) { w->close(); });
    QVERIFY(!Dialog::Confirm("Go on?", false, true, false));
    QVERIFY(ran->Ran());
  }

  void confirmWarningTypeShowsWarningKind() {
    QString caption;
    int kind = -1;
    QStringList buttons;
    auto ran = WhenModalShown([&](QWidget* w) {
      caption = w->windowTitle();
      kind = w->property("dlgType").toInt();
      buttons = ButtonNames(w);
      Click(w, "Yes");
    });
    QVERIFY(Dialog::Confirm("Overwrite?", false, false, true));
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QStringLiteral("Warning"));
    QCOMPARE(kind, int(mtWarning));
    QCOMPARE(buttons, (QStringList{"Yes", "No"}));
  }

  // Which button holds the focus for a requested default: Cancel, Ignore and Close are never
  // compared, and a default outside the set is ignored; both leave OK, else Yes, else Retry.
  void customDefaultButtonRule_data() {
    QTest::addColumn<TMsgDlgButtons>("buttons");
    QTest::addColumn<TMsgDlgBtn>("requested");
    QTest::addColumn<QString>("focus");
    QTest::newRow("OK/Cancel, Cancel keeps OK")
        << TMsgDlgButtons{mbOK, mbCancel} << mbCancel << "OK";
    QTest::newRow("OK/Cancel, OK") << TMsgDlgButtons{mbOK, mbCancel} << mbOK << "OK";
    QTest::newRow("Abort/Retry/Ignore, Abort")
        << TMsgDlgButtons{mbAbort, mbRetry, mbIgnore} << mbAbort << "Abort";
    QTest::newRow("Abort/Retry/Ignore, Ignore keeps Retry")
        << TMsgDlgButtons{mbAbort, mbRetry, mbIgnore} << mbIgnore << "Retry";
    QTest::newRow("Yes/No/Close, Close keeps Yes")
        << TMsgDlgButtons{mbYes, mbNo, mbClose} << mbClose << "Yes";
    QTest::newRow("not in set is ignored") << TMsgDlgButtons{mbYes, mbNo} << mbOK << "Yes";
    QTest::newRow("YesToAll is not taken for Yes")
        << TMsgDlgButtons{mbYes, mbYesToAll, mbNoToAll} << mbYesToAll << "YesToAll";
    QTest::newRow("NoToAll") << TMsgDlgButtons{mbYes, mbNo, mbNoToAll} << mbNoToAll << "NoToAll";
    QTest::newRow("All") << TMsgDlgButtons{mbOK, mbAll} << mbAll << "All";
    QTest::newRow("Help") << TMsgDlgButtons{mbOK, mbHelp} << mbHelp << "Help";
  }
  void customDefaultButtonRule() {
    QFETCH(TMsgDlgButtons, buttons);
    QFETCH(TMsgDlgBtn, requested);
    QFETCH(QString, focus);
    QString seen;
    auto ran = WhenModalShown([&](QWidget* w) {
      seen = FocusName(w);
      w->close();
    });
    Dialog::Custom("Pick one", mtCustom, buttons, requested, "", false, 0);
    QVERIFY(ran->Ran());
    QCOMPARE(seen, focus);
  }

  void customOkCancelWithDefaultCancelAnswersOkOnEnter() {
    auto ran =
        WhenModalShown([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
    const TModalResult r =
        Dialog::Custom("Proceed?", mtConfirmation, {mbOK, mbCancel}, mbCancel, "", false, 0);
    QVERIFY(ran->Ran());
    QCOMPARE(r, mrOk);
  }

  // Every button closes with its own result, Help excepted.
  void customReturnsTheButtonsResult_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    const std::pair<const char*, int> rows[] = {
        {"Yes", 6},    {"No", 7},   {"OK", 1},       {"Cancel", 2},    {"Abort", 3}, {"Retry", 4},
        {"Ignore", 5}, {"All", 12}, {"NoToAll", 13}, {"YesToAll", 14}, {"Close", 8}};
    for (const auto& [name, result] : rows) QTest::newRow(name) << QString(name) << result;
  }
  void customReturnsTheButtonsResult() {
    QFETCH(QString, button);
    QFETCH(int, result);
    const TMsgDlgButtons all{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                             mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
    bool helpKeptItOpen = false;
    auto ran = WhenModalShown([&](QWidget* w) {
      Click(w, "Help");
      helpKeptItOpen = w->isVisible();
      Click(w, button.toLatin1().constData());
    });
    QCOMPARE(Dialog::Custom("All of them", mtInformation, all, mbOK, "", false, 0, nullptr, 7),
             result);
    QVERIFY(ran->Ran());
    QVERIFY(helpKeptItOpen);
  }

  void captions_data() {
    QTest::addColumn<TMsgDlgType>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("warning") << mtWarning << ""
                             << "Warning" << true;
    QTest::newRow("error") << mtError << ""
                           << "Error" << true;
    QTest::newRow("information") << mtInformation << ""
                                 << "Information" << true;
    QTest::newRow("confirmation") << mtConfirmation << ""
                                  << "Confirm" << true;
    QTest::newRow("custom takes the application title") << mtCustom << ""
                                                        << "Dialog Tests" << false;
    QTest::newRow("given caption replaces") << mtError << "Save failed"
                                            << "Save failed" << true;
    QTest::newRow("given caption on custom") << mtCustom << "Mine"
                                             << "Mine" << false;
  }
  void captions() {
    QFETCH(TMsgDlgType, type);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(bool, hasIcon);
    QString seen;
    bool icon = false;
    auto ran = WhenModalShown([&](QWidget* w) {
      seen = w->windowTitle();
      icon = w->findChild<QLabel*>("Image") != nullptr;
      Click(w, "OK");
    });
    Dialog::Custom("Text", type, {mbOK}, mbOK, caption.toStdString(), false, 0);
    QVERIFY(ran->Ran());
    QCOMPARE(seen, shown);
    QCOMPARE(icon, hasIcon);
  }

  void messageFunctionsShowTheirKind_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Error") << 0 << "Error";
    QTest::newRow("Information") << 1 << "Information";
    QTest::newRow("Warning") << 2 << "Warning";
  }
  void messageFunctionsShowTheirKind() {
    QFETCH(int, which);
    QFETCH(QString, caption);
    QString seenCaption, seenText;
    QStringList buttons;
    auto ran = WhenModalShown([&](QWidget* w) {
      seenCaption = w->windowTitle();
      seenText = w->findChild<QLabel*>("Message")->text();
      buttons = ButtonNames(w);
      Click(w, "OK");
    });
    const std::string text = "Line one\r\nLine two";
    if (which == 0) Dialog::Error(text, false);
    if (which == 1) Dialog::Information(text, false);
    if (which == 2) Dialog::Warning(text, false);
    QVERIFY(ran->Ran());
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QString::fromStdString(text));
    QCOMPARE(buttons, QStringList{"OK"});
  }

  void sounds_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("doBeep");
    QTest::addColumn<QList<unsigned>>("expected");
    QTest::newRow("Error") << 0 << true << QList<unsigned>{16};
    QTest::newRow("Information") << 1 << true << QList<unsigned>{64};
    QTest::newRow("Warning") << 2 << true << QList<unsigned>{48};
    QTest::newRow("Confirm") << 3 << true << QList<unsigned>{32};
    QTest::newRow("Custom plays its kind") << 4 << true << QList<unsigned>{77};
    QTest::newRow("Error silent") << 0 << false << QList<unsigned>{};
    QTest::newRow("Confirm silent") << 3 << false << QList<unsigned>{};
    QTest::newRow("Custom silent") << 4 << false << QList<unsigned>{};
  }
  void sounds() {
    QFETCH(int, which);
    QFETCH(bool, doBeep);
    QFETCH(QList<unsigned>, expected);
    // The sound comes before the window.
    QList<unsigned> beforeShown;
    auto ran = WhenModalShown([&](QWidget* w) {
      beforeShown = QList<unsigned>(RecordedBeeps().begin(), RecordedBeeps().end());
      w->close();
    });
    switch (which) {
      case 0:
        Dialog::Error("e", doBeep);
        break;
      case 1:
        Dialog::Information("i", doBeep);
        break;
      case 2:
        Dialog::Warning("w", doBeep);
        break;
      case 3:
        Dialog::Confirm("c", doBeep, true, false);
        break;
      case 4:
        Dialog::Custom("x", mtCustom, {mbOK}, mbOK, "", doBeep, 77);
        break;
    }
    QVERIFY(ran->Ran());
    QCOMPARE(beforeShown, expected);
    QCOMPARE(QList<unsigned>(RecordedBeeps().begin(), RecordedBeeps().end()), expected);
  }

  // A word wider than the screen wraps inside itself, and the box stays on the work area.
  void longWordWrapsInsideTheScreen() {
    const QString word(600, u'x');
    QRect frame, area;
    int textHeight = 0, lineHeight = 0;
    QString shown;
    auto ran = WhenModalShown([&](QWidget* w) {
      frame = w->frameGeometry();
      area = w->screen()->availableGeometry();
      auto* message = w->findChild<QLabel*>("Message");
      shown = message->text();
      textHeight = message->height();
      lineHeight = message->fontMetrics().lineSpacing();
      Click(w, "OK");
    });
    Dialog::Error(word.toStdString(), false);
    QVERIFY(ran->Ran());
    QVERIFY2(
        area.contains(frame),
        qPrintable(QStringLiteral("box %1 wide, screen %2").arg(frame.width()).arg(area.width())));
    QVERIFY(textHeight >= 2 * lineHeight);
    QCOMPARE(shown, word);
  }

  // The window is laid out by the shared rule: the same rectangles, icon and buttons included.
  void geometryFollowsTheSharedLayout_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("smallIcons");
    int i = 0;
    for (const auto& c : tessaly::testing::kMessageDialogCases) {
      QTest::newRow(c.name) << i << false;
      if (c.type != mtCustom) QTest::addRow("%s, icon smaller than asked", c.name) << i << true;
      ++i;
    }
  }
  void geometryFollowsTheSharedLayout() {
    QFETCH(int, index);
    QFETCH(bool, smallIcons);
    const StyleScope style(smallIcons);
    const auto& c = tessaly::testing::kMessageDialogCases[index];
    MessageLayout expected;
    QSize client;
    QRect icon, text;
    QList<QRect> buttons;
    bool hasIcon = false;
    auto ran = WhenModalShown([&](QWidget* w) {
      expected = ExpectedLayout(w);
      client = w->size();
      if (auto* image = w->findChild<QLabel*>("Image")) {
        hasIcon = true;
        icon = image->geometry();
      }
      text = w->findChild<QLabel*>("Message")->geometry();
      for (QObject* child : w->children())
        if (auto* b = qobject_cast<QPushButton*>(child)) buttons << b->geometry();
      w->close();
    });
    Dialog::Custom(c.message, c.type, c.buttons, c.defaultButton, "", false, 0);
    QVERIFY2(ran->Ran(), c.name);
    QCOMPARE(hasIcon, c.type != mtCustom);
    QCOMPARE(client, QSize(expected.client.width, expected.client.height));
    if (hasIcon) QCOMPARE(icon, ToQRect(expected.icon));
    QCOMPARE(text, ToQRect(expected.text));
    QCOMPARE(buttons.size(), qsizetype(expected.buttons.size()));
    for (qsizetype i = 0; i < buttons.size(); ++i)
      QCOMPARE(buttons[i], ToQRect(expected.buttons[size_t(i)]));
  }

  // Centred over the given window when its centre lies on the screen's positive side, otherwise
  // and without a window centred on the screen.
  void placement_data() {
    QTest::addColumn<bool>("withWindow");
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<bool>("overWindow");
    QTest::newRow("over the window") << true << QPoint(120, 90) << true;
    QTest::newRow("left edge off, centre still on") << true << QPoint(-100, 40) << true;
    QTest::newRow("centre left of the screen") << true << QPoint(-300, 40) << false;
    QTest::newRow("centre above the screen") << true << QPoint(50, -250) << false;
    QTest::newRow("no window") << false << QPoint() << false;
  }
  void placement() {
    QFETCH(bool, withWindow);
    QFETCH(QPoint, windowPos);
    QFETCH(bool, overWindow);
    QWidget owner;
    owner.resize(400, 300);
    owner.move(windowPos);
    if (withWindow) {
      owner.show();
      QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    const QRect ownerFrame = owner.frameGeometry();
    QRect dialogFrame;
    QWidget* dialogParent = nullptr;
    auto ran = WhenModalShown([&](QWidget* w) {
      dialogFrame = w->frameGeometry();
      dialogParent = w->parentWidget();
      Click(w, "OK");
    });
    Dialog::Information("Where am I?", false, withWindow ? &owner : nullptr);
    QVERIFY(ran->Ran());
    if (overWindow) {
      const int x = ownerFrame.left() + ownerFrame.width() / 2;
      const int y = ownerFrame.top() + ownerFrame.height() / 2;
      QCOMPARE(dialogFrame.topLeft(),
               QPoint(x - dialogFrame.width() / 2, y - dialogFrame.height() / 2));
    } else {
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      QVERIFY2(qAbs(dialogFrame.center().x() - screen.center().x()) <= 1 &&
                   qAbs(dialogFrame.center().y() - screen.center().y()) <= 1,
               qPrintable(QStringLiteral("dialog at %1,%2 %3x%4")
                              .arg(dialogFrame.x())
                              .arg(dialogFrame.y())
                              .arg(dialogFrame.width())
                              .arg(dialogFrame.height())));
    }
    // Over a given window it stays above that window, wherever it is placed.
    QCOMPARE(dialogParent, withWindow ? &owner : nullptr);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Dialog Tests");
  DialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialog_test.moc"
