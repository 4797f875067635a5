#include <QAccessible>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include "app/desktop/qt/fdebug.h"
#include "app/desktop/qt/viewer_choice.h"
#include "character/item_names.h"
#include "library/files/files.h"
#include "tests/support/held_catalogue.h"
#include "tests/support/save_writer.h"
#include "tests/support/session_folders.h"
#include "tests/support/temp_dir.h"
#include "tests/widgets/qt/modal_helper.h"

using tessaly::app::SessionEnvironment;
using tessaly::app::TFDebug;
using tessaly::testing::ReadFileBytes;
using tessaly::testing::SaveFile;
using tessaly::testing::TempDir;
using tessaly::testing::WhenModalShown;

namespace {

QString Q(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}
QString Quoted(const QString& s) {
  return '"' + s + '"';
}

QStringList PaneLines(const TFDebug& w) {
  return w.meDebug->toPlainText().split('\n');
}

struct Folders : tessaly::testing::SessionFolders {
  QString ViewerText() const { return Q(viewer) + '/'; }
  QString SaveText() const { return Q(saves) + '/'; }
  SessionEnvironment Environment() const {
    return SessionFolders::Environment("/opt/tessaly/tessaly-debugger");
  }
};

const QString kReady = "READY TO RUN DEBUG TEST ...";

// What a widget shows each time it paints.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget, std::function<QString()> shown) : shown_(std::move(shown)) {
    widget->installEventFilter(this);
  }
  QStringList painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted << shown_();
    return false;
  }

 private:
  std::function<QString()> shown_;
};

class KeptFolder : public tessaly::app::RememberedFolder {
 public:
  std::string Load() const override { return folder; }
  void Save(const std::string& f) override { folder = f; }
  std::string folder;
};

}  // namespace

class FDebugTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tessaly::testing::QuietOffscreenNotices(); }

  void startUpShowsTheChecksAndIsReady() {
    Folders f;
    TFDebug w(f.Environment());
    QCOMPARE(w.btnRun->isEnabled(), true);  // before the first showing
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const QString notes = f.ViewerText() + "Notes/";
    const QString ini = f.ViewerText() + "Tessaly.ini";
    QCOMPARE(PaneLines(w), (QStringList{
                               "Checking access to log file",
                               "Log file initialised - OK",
                               "Checking access to Notes directory " + Quoted(notes),
                               "Create,Write and Delete " + Quoted(notes + "TestNote.txt"),
                               "Notes directory access - OK",
                               "Checking access to INI file " + Quoted(ini),
                               "INI file access - OK",
                               "",
                               kReady,
                           }));
    QCOMPARE(w.StatusPanel0->text(), QString::fromStdString(tessaly::Files::VersionStr("", true)));
    QVERIFY(!w.StatusPanel0->text().isEmpty());
    QCOMPARE(w.StatusPanel1->text(),
             " Logging to file " + Quoted(f.ViewerText() + "TessalyDebug.log"));
    QCOMPARE(w.lbSavePath->text(), f.SaveText());
    QVERIFY(w.btnRun->isEnabled());
    QVERIFY(w.btnPath->isEnabled());
    QVERIFY(w.btnClose->isEnabled());
    QVERIFY(w.pnButtons->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("Tessaly Debugger"));

    // The start-up ran once: showing the window again adds nothing.
    w.hide();
    w.show();
    QCOMPARE(PaneLines(w).size(), 9);
    const std::string log = ReadFileBytes(f.viewer / "TessalyDebug.log");
    QVERIFY(log.find(" - Tessaly Debugger - starting application\r\n") != std::string::npos);
  }

  // A failed check disables both working buttons for good; Close still works.
  void failedCheckBlocksTheWorkingButtons_data() {
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<bool>("labelSet");
    // A regular file where the Notes folder should be: it cannot be created, as root too.
    QTest::newRow("Notes folder") << "Notes"
                                  << "ERROR : " << false;
    // A folder where the INI file should be: it cannot be written, as root too.
    QTest::newRow("INI file") << "Tessaly.ini" << kReady << true;
  }
  void failedCheckBlocksTheWorkingButtons() {
    QFETCH(QString, blocker);
    QFETCH(QString, lastLine);
    QFETCH(bool, labelSet);
    TempDir dir;
    const auto viewer = dir / "viewer";
    if (blocker == "Notes")
      dir.WriteFile("viewer/Notes", "not a folder");
    else
      dir.MakeDir("viewer/" + blocker.toStdString());

    TFDebug w(SessionEnvironment{viewer, "/opt/tessaly/tessaly-debugger"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.Session().Blocked());
    QVERIFY(!w.btnRun->isEnabled());
    QVERIFY(!w.btnPath->isEnabled());
    QVERIFY(w.btnClose->isEnabled());
    QVERIFY2(PaneLines(w).last().startsWith(lastLine), qPrintable(w.meDebug->toPlainText()));
    if (labelSet) {
      QCOMPARE(w.lbSavePath->text(), QStringLiteral("/"));
    } else {
      QCOMPARE(w.lbSavePath->text(), QString(28, u' '));
    }
    w.btnClose->click();
    QVERIFY(!w.isVisible());
  }

  // The session's lines after the verdict reach the pane: a save folder the game wrote later.
  void newerSaveFolderIsNamedAfterTheVerdict() {
    Folders f;
    f.dir.WriteFile("saves/main/_Vessa/player.gdc", SaveFile("Vessa"));
    std::filesystem::last_write_time(
        f.saves / "main/_Vessa/player.gdc",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    f.dir.WriteFile("docs/My Games/Grim Dawn/save/main/_Vessa/player.gdc", "x");
    SessionEnvironment env = f.Environment();
    env.savePlaces->documents = {f.dir / "docs"};
    TFDebug w(std::move(env));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnRun->click();
    const QStringList lines = PaneLines(w);
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines[lines.size() - 3], QString("Tessaly.exe should execute OK with no issues"));
    QCOMPARE(lines[lines.size() - 2], QString());
    QVERIFY2(lines.last().startsWith("NOTE : The game last saved in " +
                                     Q(f.dir / "docs/My Games/Grim Dawn/save") + " (Documents, "),
             qPrintable(lines.last()));
  }

  // The run disables the panel and clears the pane, lets the window paint that, reports, enables
  // the panel again and replaces the log by the report.
  void runReportsAndRewritesTheLog() {
    Folders f;
    f.dir.WriteFile("saves/main/_Vessa/player.gdc", SaveFile("Vessa"));
    f.dir.WriteFile("saves/main/_Other/player.gdc", SaveFile("Vessa"));
    f.dir.WriteFile("saves/main/notes.txt", "x");

    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Runs inside the run's one round of pending events, the moment the window is painted.
    int seen = 0;
    bool panelEnabledThen = true;
    QString paneThen = "unset";
    QTimer::singleShot(0, &w, [&] {
      ++seen;
      panelEnabledThen = w.pnButtons->isEnabled();
      paneThen = w.meDebug->toPlainText();
    });
    w.btnRun->click();
    QCOMPARE(seen, 1);
    QVERIFY(!panelEnabledThen);
    QCOMPARE(paneThen, QString());
    QVERIFY(w.pnButtons->isEnabled());
    QVERIFY(w.btnRun->isEnabled());

    const QString main = f.SaveText() + "main/";
    const QStringList expected{
        "Looking for character directories in " + Quoted(main),
        "    notes.txt : ***IGNORED*** : not a valid Grim Dawn character directory! ATTR = 0x20",
        "    _Other OK",
        "    _Vessa OK",
        "2 Valid Grim Dawn character directories found",
        "1 Entries ignored",
        "Checking header read of the character player.gdc files",
        "    _Other : Vessa - Blademaster : WARNING Name does not match standard directory naming",
        "    _Vessa : Vessa - Blademaster",
        "",
        "1/2 Characters have been validated as genuine Grim Dawn characters",
        "Tessaly.exe may have issues - please resolve above errors or investigate warnings",
    };
    QCOMPARE(PaneLines(w), expected);

    // The log now holds the report alone, as one entry.
    const std::string whole = w.WholeText();
    QCOMPARE(QString::fromStdString(whole), expected.join("\r\n") + "\r\n");
    const std::string log = ReadFileBytes(f.viewer / "TessalyDebug.log");
    std::smatch stamp;
    QVERIFY(std::regex_search(log, stamp, std::regex(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d - )")));
    QCOMPARE(QString::fromStdString(log.substr(stamp.length())),
             QString::fromStdString(whole + "\r\n"));
  }

  // A slow game folder: the start-up report is painted, and a run goes through, while the game's
  // files are still read; the session takes the game's names once they are there.
  void startUpReportIsPaintedWhileTheGamesFilesAreRead() {
    Folders f;
    f.dir.WriteFile("saves/main/_Vessa/player.gdc", SaveFile("Vessa"));
    const std::string item = "records/items/held/ring.dbr";
    tessaly::game_data::CatalogueChoice game;
    game.text = item + "=Held Ring\n";
    tessaly::testing::HeldCatalogue held(game);

    TFDebug w(f.Environment(), held.Source());
    PaintWatch pane(w.meDebug->viewport(), [&w] { return PaneLines(w).last(); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!pane.painted.isEmpty());
    QVERIFY2(!held.Returned(), "the window waited for the game's files");
    QCOMPARE(pane.painted.first(), kReady);

    w.btnRun->click();
    QCOMPARE(PaneLines(w).last(), QStringLiteral("Tessaly.exe should execute OK with no issues"));
    QVERIFY2(!held.Returned(), "the run waited for the game's files");
    QCOMPARE(w.Session().Items()->GetDesc(item), item);

    held.Release();
    QTRY_COMPARE(QString::fromStdString(w.Session().Items()->GetDesc(item)),
                 QStringLiteral("Held Ring"));
  }

  // At start, a picked folder without Tessaly.exe is refused in a warning box and the folder
  // dialog is asked again, starting there; the folder that holds the viewer is taken and kept.
  void viewerFolderWithoutTheViewerIsRefused() {
    TempDir dir;
    dir.MakeDir("home");
    dir.MakeDir("program");
    dir.WriteFile("viewer/Tessaly.exe", "");
    const std::string home = (dir / "home").string();
    const std::string viewer = (dir / "viewer").string();
    KeptFolder last;

    QString caption, message;
    auto ran = WhenModalShown([&](QWidget* modal) {
      caption = modal->windowTitle();
      if (auto* label = modal->findChild<QLabel*>("Message")) message = label->text();
      auto* ok = modal->findChild<QPushButton*>();
      QVERIFY(ok);
      ok->click();
    });
    struct Asked {
      std::string title, start;
      bool refusedBefore;
    };
    std::vector<Asked> asked;
    const auto pick = [&](const std::string& title, const std::string& start) {
      asked.push_back({title, start, ran->Ran()});
      return std::optional<std::string>(asked.size() == 1 ? home : viewer);
    };
    const auto chosen =
        tessaly::app::ChooseViewerFolderInWindows("", dir / "program", last, home, pick);
    QVERIFY(ran->Ran());
    QCOMPARE(caption, QStringLiteral("Warning"));
    QCOMPARE(message, QString::fromStdString(tessaly::app::NoViewerMessage(home)));
    QVERIFY(message.startsWith("There is no Tessaly.exe in " + QString::fromStdString(home)));
    QCOMPARE(asked.size(), size_t(2));
    QCOMPARE(asked[0].title, std::string(tessaly::app::kViewerFolderTitle));
    QVERIFY(!asked[0].refusedBefore);
    QVERIFY(asked[1].refusedBefore);
    QCOMPARE(asked[1].start, home);
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->string(), viewer);
    QCOMPARE(last.folder, viewer);
    QVERIFY(!std::filesystem::exists(dir / "home" / "Notes"));
  }

  // The folder dialog opens with its title in the current save folder; a confirmed choice
  // changes the label, a cancel keeps the previous choice.
  void savePathChoice() {
    Folders f;
    f.dir.MakeDir("other");
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QString title, startDir;
    auto ran = WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      startDir = dialog->directory().absolutePath();
      dialog->setDirectory(Q(f.dir / "other"));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    w.btnPath->click();
    QVERIFY(ran->Ran());
    QCOMPARE(title, QStringLiteral("Select the GRIM DAWN Save Directory"));
    QCOMPARE(startDir, Q(f.saves));
    QCOMPARE(w.lbSavePath->text(), Q(f.dir / "other") + '/');
    QCOMPARE(QString::fromStdString(w.Session().MainPath()), Q(f.dir / "other") + "/main/");

    ran = WhenModalShown([&](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    w.btnPath->click();
    QVERIFY(ran->Ran());
    QCOMPARE(w.lbSavePath->text(), Q(f.dir / "other") + '/');
  }

  // A save folder named on the command line is taken like a confirmed choice.
  void useSaveFolder() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.UseSaveFolder("/srv/saves"));
    QCOMPARE(w.lbSavePath->text(), QStringLiteral("/srv/saves/"));
    w.SetPathEnabled(false);
    QVERIFY(!w.UseSaveFolder("/elsewhere"));
    QCOMPARE(w.lbSavePath->text(), QStringLiteral("/srv/saves/"));
  }

  // The report pane as the session sees it: lines in, lines out.
  void paneTextRoundTrip() {
    Folders f;
    TFDebug w(f.Environment());
    w.ClearLines();
    QCOMPARE(w.WholeText(), std::string());
    w.AppendLine("");
    QCOMPARE(w.WholeText(), std::string("\r\n"));
    w.AppendLine("two\r\nparts");
    w.AppendLine("last");
    QCOMPARE(QString::fromStdString(w.WholeText()), QString("\r\ntwo\r\nparts\r\nlast\r\n"));
    w.ClearLines();
    w.AppendLine("only");
    QCOMPARE(w.WholeText(), std::string("only\r\n"));
  }

  void layoutAndTabOrder() {
    Folders f;
    TFDebug w(f.Environment());
    if (w.logicalDpiX() != 96) QSKIP("the design sizes are checked at 96 dots per inch");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The design's size where the screen has room for it (placement has a test of its own).
    w.resize(849, 578);
    QTRY_COMPARE(w.size(), QSize(849, 578));
    // The status bar is as high as a line of its font needs, at least the designed 19 pixels;
    // the pane gives way.
    const int status = w.StatusBar1->height();
    QVERIFY(status >= 19);
    QCOMPARE(w.meDebug->geometry(), QRect(3, 3, 843, 525 - status));
    QCOMPARE(w.pnButtons->geometry(), QRect(0, 531 - status, 849, 47));
    QCOMPARE(w.StatusBar1->geometry(), QRect(0, 578 - status, 849, status));
    QCOMPARE(w.btnRun->geometry(), QRect(6, 7, 91, 30));
    QCOMPARE(w.btnPath->geometry(), QRect(112, 7, 143, 30));
    QCOMPARE(w.btnClose->geometry(), QRect(763, 7, 75, 30));
    QCOMPARE(w.lbSavePath->pos(), QPoint(262, 14));
    QCOMPARE(w.StatusPanel0->width(), 100);
    QCOMPARE(w.btnRun->iconSize(), QSize(20, 20));
    QVERIFY(w.meDebug->isReadOnly());

    // Close stays at the right edge when the window grows.
    w.resize(1000, 600);
    QTRY_COMPARE(w.btnClose->geometry(), QRect(914, 7, 75, 30));
    QCOMPARE(w.meDebug->geometry(), QRect(3, 3, 994, 547 - status));

    // The panel's buttons come first, then the pane.
    QTRY_VERIFY(w.btnRun->hasFocus());
    QTest::keyClick(w.btnRun, Qt::Key_Tab);
    QVERIFY(w.btnPath->hasFocus());
    QTest::keyClick(w.btnPath, Qt::Key_Tab);
    QVERIFY(w.btnClose->hasFocus());
    QTest::keyClick(w.btnClose, Qt::Key_Tab);
    QVERIFY(w.meDebug->hasFocus());
  }

  // Enter on a focused button presses it, as Space does; a run gives the focus back to the
  // button that started it.
  void enterPressesTheFocusedButton() {
    Folders f;
    f.dir.WriteFile("saves/main/_Vessa/player.gdc", SaveFile("Vessa"));
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.btnRun->hasFocus());
    QTest::keyClick(w.btnRun, Qt::Key_Return);
    QCOMPARE(PaneLines(w).value(0),
             "Looking for character directories in " + Quoted(f.SaveText() + "main/"));
    QVERIFY(w.btnRun->hasFocus());

    auto ran = WhenModalShown([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    QTest::keyClick(w.btnRun, Qt::Key_Tab);
    QTest::keyClick(w.btnPath, Qt::Key_Enter);
    QVERIFY(ran->Ran());
  }

  // A save path too long for the room beside Close loses its middle, never its ends, and never
  // runs under the button; the tooltip has it whole, and a wider window shows more of it.
  // The label as painted against its text drawn in its font and colours: the same pixels, the
  // first and the last glyph inside the label.
  static void ExpectLabelPaintedWhole(QLabel* label) {
    const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(painted.size(), QImage::Format_RGB32);
    expected.fill(label->palette().color(QPalette::Window));
    {
      QPainter p(&expected);
      p.setFont(label->font());
      label->style()->drawItemText(
          &p, label->contentsRect(),
          QStyle::visualAlignment(label->layoutDirection(), label->alignment()), label->palette(),
          true, label->text(), QPalette::WindowText);
    }
    int differing = 0, first = -1, last = -1;
    const QRgb background = expected.pixel(0, 0);
    for (int x = 0; x < painted.width(); ++x) {
      for (int y = 0; y < painted.height(); ++y) {
        differing += painted.pixel(x, y) != expected.pixel(x, y);
        if (painted.pixel(x, y) != background) {
          if (first < 0) first = x;
          last = x;
        }
      }
    }
    QCOMPARE(differing, 0);
    QVERIFY2(first >= 0, "nothing painted");
    QVERIFY(last < painted.width());
    QVERIFY(last >= painted.width() - 3);  // the text ends where the label does
    // Drawn in a label narrower than the text, both pictures would lose the same glyphs.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
  }

  void savePathLabelIsPaintedWhole() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QString& path :
         {QStringLiteral("/home/player/.steam/steam/userdata/1/219990/remote/save/"),
          "/home/player/" + QString("deep/").repeated(40) + "save/"}) {
      w.SetSavePathLabel(path.toStdString());
      ExpectLabelPaintedWhole(w.lbSavePath);
    }
  }

  void longSavePathIsShortenedInTheMiddle() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString path = "/home/player/" + QString("deep/").repeated(40) + "save/";
    w.SetSavePathLabel(path.toStdString());
    QCOMPARE(w.lbSavePath->toolTip(), path);
    const QString shown = w.lbSavePath->text();
    QVERIFY2(shown.startsWith("/home/player/") && shown.endsWith("/deep/save/") &&
                 shown.contains("/.../"),
             qPrintable(shown));
    QVERIFY(w.lbSavePath->geometry().right() < w.btnClose->x());

    w.resize(1600, 600);
    QTRY_COMPARE(w.btnClose->x(), 1600 - (849 - 763) * w.logicalDpiX() / 96);
    QVERIFY(w.lbSavePath->text().size() > shown.size());
    QVERIFY(w.lbSavePath->geometry().right() < w.btnClose->x());

    w.SetSavePathLabel("/srv/saves/");
    QCOMPARE(w.lbSavePath->text(), QStringLiteral("/srv/saves/"));
  }

  // The pane can be read line by line from the keyboard, and is named for a screen reader.
  void paneIsReadByKeyboard() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(w.meDebug);
    QVERIFY(pane);
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("Report"));
    w.meDebug->setFocus();
    QTRY_VERIFY(w.meDebug->hasFocus());
    QTest::keyClick(w.meDebug, Qt::Key_End, Qt::ControlModifier);
    const int end = w.meDebug->textCursor().position();
    QVERIFY(end > 0);
    QTest::keyClick(w.meDebug, Qt::Key_Up);
    QVERIFY(w.meDebug->textCursor().position() < end);
    QTest::keyClick(w.meDebug, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.meDebug->textCursor().position(), 0);
    QVERIFY(w.meDebug->isReadOnly());
  }

  // The window opens centred on its screen and inside the work area; on a screen too small for
  // the design it is made smaller, never below its least size.
  void opensInsideTheWorkArea() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    const QSize design(849 * w.logicalDpiX() / 96, 578 * w.logicalDpiX() / 96);
    QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                              .arg(w.frameGeometry().x())
                                                              .arg(w.frameGeometry().y())
                                                              .arg(w.frameGeometry().width())
                                                              .arg(w.frameGeometry().height())
                                                              .arg(area.width())
                                                              .arg(area.height())));
    const int sides = w.frameGeometry().width() - w.width();
    QCOMPARE(w.frameGeometry().width(), std::min(design.width() + sides, area.width()));
    QVERIFY(w.width() >= w.minimumWidth() && w.height() >= w.minimumHeight());
    QVERIFY(std::abs(w.frameGeometry().center().x() - area.center().x()) <= 1);
  }

  // However small the window is made, Close stays clear of the other buttons.
  void windowHasAMinimumSize() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(100, 100);
    QTRY_VERIFY(w.btnClose->x() > w.btnPath->geometry().right());
    QVERIFY(w.meDebug->height() > 0);
  }

  // The panels hold a whole line of their font: underscores and descenders are not cut off.
  void statusPanelsHoldAWholeLine() {
    Folders f;
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (QLabel* panel : {w.StatusPanel0, w.StatusPanel1})
      QVERIFY2(panel->contentsRect().height() >= panel->fontMetrics().height(),
               qPrintable(QString::number(panel->contentsRect().height())));
  }

  // main/ picked as the save folder: the pane names the folder meant.
  void saveFolderOneLevelTooDeepIsPointedOut() {
    Folders f;
    f.dir.MakeDir("saves/main/_Ann");
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.UseSaveFolder((f.saves / "main").string()));
    QCOMPARE(PaneLines(w).last(),
             "WARNING : " + Q(f.saves / "main") +
                 " looks like the main folder, not a save folder (the save folder is the one "
                 "that holds main/); the save folder is probably " +
                 Q(f.saves));
  }

  // A folder whose name is not UTF-8 is listed with the odd byte shown escaped, not dropped.
  void folderNamedInAnotherEncodingIsListed() {
    Folders f;
    f.dir.MakeDir("saves/main/_Caf\xE9");
    TFDebug w(f.Environment());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnRun->click();
    QVERIFY2(PaneLines(w).contains(
                 "    _Caf\\xE9 : ***IGNORED*** : the player.gdc file is missing! ATTR = 0x10"),
             qPrintable(w.meDebug->toPlainText()));
  }

  void statusPanelsAreSunken() {
    Folders f;
    TFDebug w(f.Environment());
    for (QLabel* panel : {w.StatusPanel0, w.StatusPanel1}) {
      QCOMPARE(panel->frameShadow(), QFrame::Sunken);
      QVERIFY(panel->frameWidth() > 0);
    }
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FDebugTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fdebug_test.moc"
