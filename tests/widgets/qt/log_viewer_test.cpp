#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QtTest>
#include <atomic>
#include <thread>

#include "library/files/files.h"
#include "library/logging/log_writer.h"
#include "library/system/win_misc.h"
#include "library/widgets/desktop_services.h"
#include "library/widgets/dialog.h"
#include "library/widgets/qt/log_viewer.h"
#include "tests/support/recorded_beeps.h"
#include "tests/support/temp_dir.h"
#include "tests/widgets/qt/modal_helper.h"

using tessaly::TLogViewer;
using tessaly::testing::RecordBeep;
using tessaly::testing::RecordedBeeps;
using tessaly::testing::TempDir;
using tessaly::testing::WhenModalShown;

namespace {

QStringList MemoLines(const TLogViewer& v) {
  return v.Memo->toPlainText().split('\n');
}

void PlaceCaret(TLogViewer& v, int position) {
  QTextCursor c = v.Memo->textCursor();
  c.setPosition(position);
  v.Memo->setTextCursor(c);
}

QStringList FileLines(const std::filesystem::path& path) {
  const std::string bytes = tessaly::testing::ReadFileBytes(path);
  QStringList lines = QString::fromStdString(bytes).split("\r\n");
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

class LogViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tessaly::testing::QuietOffscreenNotices(); }

  void init() {
    RecordedBeeps().clear();
    tessaly::Dialog::SetBeepFunction(&RecordBeep);
  }

  // Each Find Next selects the next occurrence in the chosen direction; when there is none the
  // dialog closes and the last selection stays.
  void findSequence_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("caret");  // -1: the end of the text
    QTest::addColumn<bool>("down");  // the direction before the find command
    QTest::addColumn<QList<int>>("starts");
    const QString twice = "alpha Beta\ngamma beta delta";
    QTest::newRow("down from the start") << twice << "BETA" << 0 << true << QList<int>{6, 17};
    QTest::newRow("caret at the end turns the search up")
        << twice << "beta" << -1 << true << QList<int>{17, 6};
    QTest::newRow("down finds overlapping") << "aaa"
                                            << "aa" << 0 << true << QList<int>{0, 1};
    QTest::newRow("up finds overlapping") << "aaa"
                                          << "aa" << -1 << true << QList<int>{1, 0};
    QTest::newRow("down from the caret includes an occurrence there")
        << "one two one two one"
        << "one" << 8 << true << QList<int>{8, 16};
    QTest::newRow("up from the caret finds only earlier ones")
        << "one two one two one"
        << "one" << 8 << false << QList<int>{0};
    QTest::newRow("accented letters keep their case")
        << QString::fromUtf8("été ÉTÉ") << QString::fromUtf8("été") << 0 << true << QList<int>{0};
    QTest::newRow("accented capital matches itself")
        << QString::fromUtf8("été ÉTÉ") << QString::fromUtf8("ÉtÉ") << 0 << true << QList<int>{4};
    QTest::newRow("no plain E for an accented one")
        << QString::fromUtf8("été ÉTÉ") << "ETE" << 0 << true << QList<int>{};
  }
  void findSequence() {
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(int, caret);
    QFETCH(bool, down);
    QFETCH(QList<int>, starts);
    TLogViewer v;
    v.Memo->setPlainText(text);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTRY_VERIFY(!v.Bootstrap->isActive());  // its caret placement is done
    PlaceCaret(v, caret < 0 ? int(text.size()) : caret);
    v.FindDialog1->SetSearchDown(down);
    v.Find1Click();
    QVERIFY(v.FindDialog1->isVisible());
    v.FindDialog1->SetFindText(term);
    for (int start : starts) {
      v.FindDialog1->btnFindNext->click();
      QVERIFY(v.FindDialog1->isVisible());
      const QTextCursor c = v.Memo->textCursor();
      QCOMPARE(c.selectionStart(), start);
      QCOMPARE(c.selectedText().size(), term.size());
    }
    const QTextCursor last = v.Memo->textCursor();
    v.FindDialog1->btnFindNext->click();
    QVERIFY(!v.FindDialog1->isVisible());
    QCOMPARE(v.Memo->textCursor().selectionStart(), last.selectionStart());
    QCOMPARE(v.Memo->textCursor().selectionEnd(), last.selectionEnd());
  }

  // The search works on the text taken when the find command started.
  void findUsesTheTextOfTheFindCommand() {
    TLogViewer v;
    v.Memo->setPlainText("first line");
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    PlaceCaret(v, 0);
    v.Find1Click();
    v.Memo->setPlainText("needle first line");
    PlaceCaret(v, 0);
    v.FindDialog1->SetFindText("needle");
    v.FindDialog1->btnFindNext->click();
    QVERIFY(!v.FindDialog1->isVisible());
  }

  void findAfterUpStartsDownAtTheSelection() {
    TLogViewer v;
    v.Memo->setPlainText("x beta y beta z");
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTRY_VERIFY(!v.Bootstrap->isActive());
    PlaceCaret(v, 15);
    v.Find1Click();
    QVERIFY(!v.FindDialog1->SearchDown());
    v.FindDialog1->SetFindText("beta");
    v.FindDialog1->btnFindNext->click();
    QCOMPARE(v.Memo->textCursor().selectionStart(), 9);
    v.FindDialog1->SetSearchDown(true);
    v.FindDialog1->btnFindNext->click();
    QCOMPARE(v.Memo->textCursor().selectionStart(), 9);
    v.FindDialog1->btnFindNext->click();
    QVERIFY(!v.FindDialog1->isVisible());
  }

  void findCommandKeepsDirectionAndPlacesTheDialog() {
    TLogViewer v;
    v.Memo->setPlainText("some text");
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTRY_VERIFY(!v.Bootstrap->isActive());
    PlaceCaret(v, 4);
    v.Find1Click();
    QVERIFY(v.FindDialog1->SearchDown());
    QCOMPARE(v.FindDialog1->pos(), v.MemoScreenOrigin() + QPoint(20, 20));
    v.FindDialog1->CloseDialog();
    v.FindDialog1->SetSearchDown(false);
    PlaceCaret(v, 0);
    v.Find1Click();
    QVERIFY(!v.FindDialog1->SearchDown());
  }

  void caretGoesToTheEndAfterShowing() {
    TLogViewer v;
    v.SetLines({"one", "two", "three"});
    v.show();
    QTRY_COMPARE(v.Memo->textCursor().position(), int(QString("one\ntwo\nthree").size()));
    QTRY_VERIFY(v.Memo->hasFocus());
    QVERIFY(!v.Memo->textCursor().hasSelection());
  }

  void ctrlASelectsEverything() {
    TLogViewer v;
    v.SetLines({"first", "second"});
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    PlaceCaret(v, 2);
    QTest::keyClick(v.Memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(v.Memo->textCursor().selectionStart(), 0);
    QCOMPARE(v.Memo->textCursor().selectionEnd(), int(QString("first\nsecond").size()));
  }

  void copyTakesOnlyASelection() {
    TLogViewer v;
    v.SetLines({"first", "second"});
    QApplication::clipboard()->setText("before");
    PlaceCaret(v, 3);
    v.Copy1Click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    v.Memo->selectAll();
    v.btnCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond"));
  }

  // The menu item keeps the check mark and decides the wrapping; the tool button only shows its
  // own pressed state.
  void wordWrapToggles() {
    TLogViewer v;
    QCOMPARE(v.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(v.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(v.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    v.WordWrap1->trigger();
    QVERIFY(v.WordWrap1->isChecked());
    QVERIFY(!v.WordWrap2->isChecked());
    QCOMPARE(v.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(v.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(v.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    v.WordWrap2->trigger();
    QVERIFY(!v.WordWrap1->isChecked());
    QVERIFY(v.WordWrap2->isChecked());
    QCOMPARE(v.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(v.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    v.WordWrap2->trigger();
    QVERIFY(v.WordWrap1->isChecked());
    QVERIFY(!v.WordWrap2->isChecked());
    QCOMPARE(v.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  // The window's shortcuts work while the read-only pane has the focus, which would otherwise
  // take Ctrl+X and Ctrl+W as editing keys.
  void shortcutsReachTheCommands() {
    TLogViewer v;
    v.SetLines({"a line"});
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTRY_VERIFY(v.Memo->hasFocus());

    QTest::keyClick(v.Memo, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(v.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    v.Memo->selectAll();
    QApplication::clipboard()->setText("before");
    QTest::keyClick(v.Memo, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a line"));

    QTest::keyClick(v.Memo, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(v.FindDialog1->isVisible());
    v.FindDialog1->CloseDialog();
    v.Memo->setFocus();

    QTest::keyClick(v.Memo, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!v.isVisible());
  }

  // The design's client area, 792 x 546, lies below the menu bar, which a desktop draws outside
  // it; the tool bar, the pane and the status bar share it.
  void clientAreaLiesBelowTheMenuBar() {
    TLogViewer v;
    if (v.logicalDpiX() != 96) QSKIP("the design sizes are checked at 96 dots per inch");
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    if (v.menuBar()->isNativeMenuBar()) QSKIP("the desktop draws the menu bar outside the window");
    QCOMPARE(v.width(), 792);
    QCOMPARE(v.height() - v.menuBar()->height(), 546);
    QCOMPARE(v.menuBar()->geometry().bottom() + 1, v.Toolbar->geometry().top());
    QCOMPARE(v.StatusBar1->geometry().bottom(), v.height() - 1);
  }

  // The tool buttons show their hints as tool tips; the status bar stays empty, also while the
  // pointer rests on one of them.
  void toolHintsLeaveTheStatusBarEmpty() {
    TLogViewer v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const std::pair<QAction*, QString> hints[] = {{v.btnCopy, "Copy Text to Clipboard"},
                                                  {v.FindBtn, "Find Text"},
                                                  {v.WordWrap2, "Toggle Word Wrapping"}};
    for (const auto& [action, hint] : hints) {
      QCOMPARE(action->toolTip(), hint);
      QWidget* button = v.Toolbar->widgetForAction(action);
      QVERIFY(button);
      QTest::mouseMove(button);  // a hover would put a status tip there
      QCOMPARE(v.StatusBar1->currentMessage(), QString());
    }
  }

  void memoUsesAFixedPitchFont() {
    TLogViewer v;
    QVERIFY(QFontInfo(v.Memo->font()).fixedPitch());
    QVERIFY(v.Memo->isReadOnly());
  }

  // Once the desktop services are in, a failed shell open asked to show its error does so in
  // the error dialog; without the request nothing is shown.
  void shellOpenErrorGoesToTheErrorDialog() {
    tessaly::InstallDesktopServices();
    QString caption, text;
    auto ran = WhenModalShown([&](QWidget* w) {
      caption = w->windowTitle();
      text = w->findChild<QLabel*>("Message")->text();
      w->findChild<QPushButton*>("OK")->click();
    });
    QVERIFY(!tessaly::Files::ShellOpen("", "", false));
    QVERIFY(!ran->Ran());
    QVERIFY(!tessaly::Files::ShellOpen("", "", true));
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("The specified file was not found"));
    tessaly::Files::SetErrorDialog({});
  }

  // The desktop services also give WinMisc its dialogs and the clipboard.
  void winMiscMessagesAndClipboardGoToTheDesktop() {
    tessaly::InstallDesktopServices();
    tessaly::WinMisc::CopyToClipboard("Grüße");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("Grüße"));

    QString caption, text;
    bool hasIcon = true;
    const auto read = [&](QWidget* w) {
      caption = w->windowTitle();
      text = w->findChild<QLabel*>("Message")->text();
      hasIcon = w->findChild<QLabel*>("Image") != nullptr;
      w->findChild<QPushButton*>("OK")->click();
    };
    auto ran = WhenModalShown(read);
    const std::string message = tessaly::WinMisc::ErrToStr(2, true);
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QStringLiteral("Error"));
    QCOMPARE(text, QString::fromStdString("Windows Error 2\r\n" + message));

    std::vector<std::string> lines;
    ran = WhenModalShown(read);
    tessaly::WinMisc::ExecConsolePipe("/nonexistent/tessaly-program", lines);
    QVERIFY(ran->Ran());
    QVERIFY(lines.empty());
    QCOMPARE(text, QString::fromStdString("Unable to CreateProcess() - " + message));
    QCOMPARE(caption, QApplication::applicationName());
    QVERIFY(!hasIcon);

    tessaly::WinMisc::SetErrorDialog({});
    tessaly::WinMisc::SetMessageBox({});
    tessaly::WinMisc::SetProcessMessages({});
    tessaly::WinMisc::SetClipboard({});
  }

  // ViewLog through the Qt host.

  void encryptedLogShowsCipherAndPlainLines() {
    TempDir dir;
    tessaly::TLogViewerHost host([](const std::string&) {
      qWarning("an encrypted log must not go to the desktop");
      return true;
    });
    tessaly::TLogWriter writer(Env(dir, &host));
    writer.SetLogName("viewed");
    writer.SetEncrypted(true);
    writer.Write("secret one");
    writer.SetEncrypted(false);
    writer.Write("plain two");
    writer.SetEncrypted(true);
    writer.Write("secret three");

    const auto logPath = dir / "viewed.log";
    const QStringList raw = FileLines(logPath);
    QCOMPARE(raw.size(), 3);
    QVERIFY(!raw[0].contains("secret") && !raw[2].contains("secret"));

    QString caption;
    QStringList shown;
    auto ran = WhenModalShown([&](QWidget* w) {
      auto* viewer = qobject_cast<TLogViewer*>(w);
      QVERIFY(viewer);
      caption = viewer->windowTitle();
      shown = MemoLines(*viewer);
      viewer->close();
    });
    writer.ViewLog(tessaly::lfCurrent);
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QString("tessaly-test : Current %1 (Decrypted)")
                          .arg(QString::fromStdString(logPath.string())));
    QCOMPARE(shown.size(), 3);
    QVERIFY2(shown[0].endsWith(" - secret one"), qPrintable(shown[0]));
    QCOMPARE(shown[1], raw[1]);
    QVERIFY(shown[1].endsWith(" - plain two"));
    QVERIFY2(shown[2].endsWith(" - secret three"), qPrintable(shown[2]));
  }

  // A plain log goes to the desktop; when no program takes it, the viewer shows it as it is.
  void plainLogGoesToTheDesktopFirst_data() {
    QTest::addColumn<bool>("desktopTakesIt");
    QTest::addColumn<int>("mode");
    QTest::newRow("desktop opens the log") << true << int(tessaly::lfCurrent);
    QTest::newRow("viewer shows the log") << false << int(tessaly::lfCurrent);
    QTest::newRow("viewer shows the archive") << false << int(tessaly::lfArchive);
  }
  void plainLogGoesToTheDesktopFirst() {
    QFETCH(bool, desktopTakesIt);
    QFETCH(int, mode);
    const auto fileMode = static_cast<tessaly::TLogFileMode>(mode);
    TempDir dir;
    std::vector<std::string> opened;
    tessaly::TLogViewerHost host([&](const std::string& path) {
      opened.push_back(path);
      return desktopTakesIt;
    });
    tessaly::TLogWriter writer(Env(dir, &host));
    writer.SetLogName("plain");
    const std::string ext = fileMode == tessaly::lfArchive ? ".olg" : ".log";
    const auto path = dir.WriteFile("plain" + ext, "2024/01/02 03:04:05 - hello\r\nsecond\r\n");

    QString caption;
    QStringList shown;
    auto ran = WhenModalShown([&](QWidget* w) {
      caption = w->windowTitle();
      shown = MemoLines(*qobject_cast<TLogViewer*>(w));
      w->close();
    });
    writer.ViewLog(fileMode);
    QCOMPARE(opened, std::vector<std::string>{path.string()});
    if (desktopTakesIt) {
      QVERIFY(!ran->Ran());  // no viewer was shown
      return;
    }
    QVERIFY(ran->Ran());
    const QString kind = fileMode == tessaly::lfArchive ? "Archive" : "Current";
    QCOMPARE(caption,
             QString("tessaly-test : %1 %2").arg(kind, QString::fromStdString(path.string())));
    QCOMPARE(shown, (QStringList{"2024/01/02 03:04:05 - hello", "second"}));
  }

  void missingLogGivesTheInformationMessage() {
    TempDir dir;
    bool opened = false;
    tessaly::TLogViewerHost host([&](const std::string&) { return opened = true; });
    tessaly::TLogWriter writer(Env(dir, &host));
    writer.SetLogName("absent");
    QString caption, text;
    auto ran = WhenModalShown([&](QWidget* w) {
      caption = w->windowTitle();
      text = w->findChild<QLabel*>("Message")->text();
      w->findChild<QPushButton*>("OK")->click();
    });
    writer.ViewLog(tessaly::lfArchive);
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QStringLiteral("Information"));
    QCOMPARE(text, QString("Log File %1 currently does not exist.")
                       .arg(QString::fromStdString((dir / "absent.olg").string())));
    QVERIFY(RecordedBeeps().empty());
    QVERIFY(!opened);
  }

  // Other threads' log lines wait while the viewer is open.
  void logLockIsHeldWhileTheViewerIsShown() {
    TempDir dir;
    tessaly::TLogViewerHost host([](const std::string&) { return false; });
    tessaly::TLogWriter writer(Env(dir, &host));
    writer.SetLogName("locked");
    dir.WriteFile("locked.log", "line\r\n");
    std::atomic<int> lockedWhileShown{-1};
    auto ran = WhenModalShown([&](QWidget* w) {
      std::thread other([&] {
        const bool got = tessaly::LogLock().try_lock();
        if (got) tessaly::LogLock().unlock();
        lockedWhileShown = got ? 0 : 1;
      });
      other.join();
      w->close();
    });
    writer.ViewLog(tessaly::lfCurrent);
    QVERIFY(ran->Ran());
    QCOMPARE(lockedWhileShown.load(), 1);
    QVERIFY(tessaly::LogLock().try_lock());
    tessaly::LogLock().unlock();
  }

  // The writer keeps one viewer and refills it on every showing.
  void viewerIsReusedAndRefilled() {
    TempDir dir;
    tessaly::TLogViewerHost host([](const std::string&) { return false; });
    tessaly::TLogWriter writer(Env(dir, &host));
    writer.SetLogName("again");
    dir.WriteFile("again.log", "first\r\n");
    QWidget* firstWindow = nullptr;
    QStringList firstLines;
    auto ran = WhenModalShown([&](QWidget* w) {
      firstWindow = w;
      firstLines = MemoLines(*qobject_cast<TLogViewer*>(w));
      w->close();
    });
    writer.ViewLog(tessaly::lfCurrent);
    QVERIFY(ran->Ran());
    dir.WriteFile("again.log", "second\r\nthird\r\n");
    QWidget* secondWindow = nullptr;
    QStringList secondLines;
    ran = WhenModalShown([&](QWidget* w) {
      secondWindow = w;
      secondLines = MemoLines(*qobject_cast<TLogViewer*>(w));
      w->close();
    });
    writer.ViewLog(tessaly::lfCurrent);
    QVERIFY(ran->Ran());
    QCOMPARE(firstLines, QStringList{"first"});
    QCOMPARE(secondLines, (QStringList{"second", "third"}));
    QCOMPARE(secondWindow, firstWindow);
  }

 private:
  static tessaly::TLogWriter::Environment Env(const TempDir& dir, tessaly::LogViewerHost* host) {
    tessaly::TLogWriter::Environment env;
    env.exePath = dir / "tessaly-test.bin";
    env.viewerHost = host;
    return env;
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  LogViewerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "log_viewer_test.moc"
