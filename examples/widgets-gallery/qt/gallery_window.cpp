/*
 * Builds one window of group boxes whose controls call the widget library's dialogs, numeric
 * edits, log viewer and form helpers. The constructor makes everything, down the left column and
 * then the right; after that the buttons' slots run one at a time from the event loop. Many slots
 * write their result into one shared answer label, and the log viewer is made on first use and
 * kept. Controls are made without a parent and get one when their layout is attached to a widget,
 * which then deletes them.
 */
#include "examples/widgets-gallery/qt/gallery_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "library/widgets/dialog.h"
#include "library/widgets/edit_spinner.h"
#include "library/widgets/qt/log_viewer.h"
#include "library/widgets/qt/accessible_role.h"
#include "library/widgets/win_misc_forms.h"

namespace tessaly {

namespace {

// Puts a new button into the grid, whose widget becomes its parent, and runs `action` at each
// click. The connection has no context object and lasts as long as the button, so whatever the
// action captures must live that long too.
QPushButton* AddButton(QGridLayout* grid, int row, int column, const QString& caption,
                       std::function<void()> action) {
  auto* button = new QPushButton(caption);
  QObject::connect(button, &QPushButton::clicked, std::move(action));
  grid->addWidget(button, row, column);
  return button;
}

// The quotes keep an accepted empty text, shown as "", apart from a cancelled prompt.
QString Answer(const std::string& text, bool cancelled) {
  return cancelled ? QStringLiteral("cancelled")
                   : QStringLiteral("\"%1\"").arg(QString::fromStdString(text));
}

// A numeric edit with a label beside it that follows its value.
void AddNumericRow(QFormLayout* form, const QString& caption, TEditInteger* edit) {
  auto* row = new QHBoxLayout;
  // The label starts from the value the edit holds at this moment, so callers finish setting up
  // the edit before they call.
  auto* value = new QLabel(QStringLiteral("value %1").arg(edit->Value()));
  // With the label as context object the connection ends when the label is destroyed, so the
  // lambda does not run on a dead pointer.
  QObject::connect(edit, &TEditInteger::ValueChanged, value, [value](qint64, qint64 now) {
    value->setText(QStringLiteral("value %1").arg(now));
  });
  row->addWidget(edit);
  row->addWidget(value, 1);
  // The caption names the field, for a screen reader as for the eye.
  auto* label = new QLabel(caption);
  // Set by hand because addRow makes a buddy itself only for a caption given as text with a widget
  // as its field; here the field is a layout.
  label->setBuddy(edit);
  form->addRow(label, row);
}

std::vector<std::string> SampleLog() {
  return {"2026/12/15 09:14:02 - Tessaly Debugger 1.0.0.1 started",
          "2026/12/15 09:14:02 - Log file can be written",
          "2026/12/15 09:14:02 - Notes folder accepts a file",
          "2026/12/15 09:14:03 - Tessaly.ini can be written",
          "2026/12/15 09:14:09 - _Brann : valid character Brann",
          "2026/12/15 09:14:09 - _Ilsa : WARNING - name in file is Ilse",
          "2026/12/15 09:14:09 - _Orlan : ERROR - Invalid block ID",
          "2026/12/15 09:14:10 - 3 characters validated, issues found"};
}

}  // namespace

// The slots capture `this` or raw pointers to widgets that this window owns. The buttons that run
// them belong to the same window, so no slot outlives what it points to.
GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Gallery"));
  setWindowTitle(QStringLiteral("Tessaly widgets gallery"));
  // A frame named by its title, as a main window is announced.
  qt::SetAccessibleRole(this, QAccessible::Window);
  // Being given `this`, it becomes the window's own layout, and widgets added to the layouts
  // nested in it become children of the window.
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  // Made before the first group because the slots below copy its pointer. It gets its place and
  // its parent only when the prompts' grid takes it.
  answer_ = new QLabel(QStringLiteral("Answers show here."));
  answer_->setObjectName(QStringLiteral("Answer"));
  QLabel* answer = answer_;

  auto* messages = new QGroupBox(QStringLiteral("Message dialogs"));
  auto* messageGrid = new QGridLayout(messages);
  // The focus starts on the first control, as on Windows.
  AddButton(messageGrid, 0, 0, QStringLiteral("Error"),
            [this] { Dialog::Error("The save file cannot be opened.", true, this); })
      ->setFocus();
  AddButton(messageGrid, 0, 1, QStringLiteral("Information"),
            [this] { Dialog::Information("The log file is empty.", true, this); });
  AddButton(messageGrid, 1, 0, QStringLiteral("Warning"),
            [this] { Dialog::Warning("The character's name does not match.", true, this); });
  AddButton(messageGrid, 1, 1, QStringLiteral("Confirm"), [this, answer] {
    const bool yes = Dialog::Confirm("Run the test again?", true, false, false, this);
    answer->setText(yes ? QStringLiteral("Confirm: Yes") : QStringLiteral("Confirm: No"));
  });
  // The answer shows the bare number of the modal result, not the name of the button pressed.
  AddButton(messageGrid, 2, 0, QStringLiteral("Custom"), [this, answer] {
    const TModalResult r =
        Dialog::Custom("Retry reading the file?", mtError, {mbAbort, mbRetry, mbIgnore}, mbRetry,
                       "Read failed", false, kSoundError, this);
    answer->setText(QStringLiteral("Custom: modal result %1").arg(r));
  });
  AddButton(messageGrid, 2, 1, QStringLiteral("Custom (Cancel)"), [this, answer] {
    const TModalResult r =
        Dialog::Custom("Delete the old log files?", mtConfirmation, {mbOK, mbCancel}, mbCancel,
                       "Old logs", false, kSoundQuestion, this);
    answer->setText(QStringLiteral("Custom: modal result %1").arg(r));
  });
  left->addWidget(messages);

  auto* prompts = new QGroupBox(QStringLiteral("Input dialogs"));
  auto* promptGrid = new QGridLayout(prompts);
  // The flag is read after the call, so a cancelled prompt shows the word "cancelled" and not the
  // returned text.
  AddButton(promptGrid, 0, 0, QStringLiteral("Get text"), [this, answer] {
    bool cancelled = false;
    const std::string s = Dialog::GetText(
        "Character", "Name of the character to look for:", cancelled, "Brann", this);
    answer->setText(QStringLiteral("GetText: ") + Answer(s, cancelled));
  });
  AddButton(promptGrid, 0, 1, QStringLiteral("Get text (400 px)"), [this, answer] {
    bool cancelled = false;
    const std::string s = Dialog::GetText("Save folder", "Folder that holds main/:", cancelled,
                                          "/home/player/save", this, 400);
    answer->setText(QStringLiteral("GetText: ") + Answer(s, cancelled));
  });
  // Only the length reaches the label, not the text typed: a key of six ASCII letters gives
  // "GetPassword: 6 characters".
  AddButton(promptGrid, 1, 0, QStringLiteral("Get password"), [this, answer] {
    bool cancelled = false;
    const std::string s =
        Dialog::GetPassword("Log key", "Key of the enciphered log:", cancelled, this);
    answer->setText(QStringLiteral("GetPassword: %1 characters%2")
                        .arg(s.size())
                        .arg(cancelled ? QStringLiteral(", cancelled") : QString()));
  });
  // On cancel the returned number is ignored and only the flag decides the answer.
  AddButton(promptGrid, 1, 1, QStringLiteral("Get integer"), [this, answer] {
    bool cancelled = false;
    const int n =
        Dialog::GetInteger("Level", "Character level (1 to 100):", cancelled, 50, 1, 100, this);
    answer->setText(cancelled ? QStringLiteral("GetInteger: cancelled")
                              : QStringLiteral("GetInteger: %1").arg(n));
  });
  // The same call as "Get text" but for the length of the prompt, which shows how the dialog lays
  // out a long one.
  AddButton(promptGrid, 2, 0, QStringLiteral("Long prompt"), [this, answer] {
    bool cancelled = false;
    const std::string s = Dialog::GetText(
        "Character",
        "Name of the character to look for, as the game shows it on the character selection "
        "screen; the folder of its save file holds the same name after an underscore:",
        cancelled, "Brann", this);
    answer->setText(QStringLiteral("GetText: ") + Answer(s, cancelled));
  });
  // Row 3 lies below the prompt buttons, and the label spans both columns. This also gives the
  // label its parent.
  promptGrid->addWidget(answer, 3, 0, 1, 2);
  left->addWidget(prompts);

  auto* logs = new QGroupBox(QStringLiteral("Log viewer"));
  auto* logRow = new QHBoxLayout(logs);
  auto* showLog = new QPushButton(QStringLiteral("Show a sample log"));
  QObject::connect(showLog, &QPushButton::clicked, this, [this] {
    // Made at the first click and then reused, so a second click fills and raises the same window.
    // It has no parent here; the unique_ptr owns it.
    if (!viewer_) viewer_ = std::make_unique<TLogViewer>();
    viewer_->setWindowTitle(QStringLiteral("TessalyDebug.log"));
    viewer_->SetLines(SampleLog());
    viewer_->show();
    viewer_->raise();
  });
  logRow->addWidget(showLog);
  logRow->addStretch(1);
  left->addWidget(logs);
  // Takes the spare height, so that the groups stay together at the top of the column.
  left->addStretch(1);

  auto* edits = new QGroupBox(QStringLiteral("Numeric edits"));
  auto* editForm = new QFormLayout(edits);
  auto* decimal = new TEditInteger;
  decimal->SetMaxChars(8);
  decimal->SetValue(-1250);
  AddNumericRow(editForm, QStringLiteral("Decimal"), decimal);
  auto* hex = new TEditInteger;
  hex->SetKind(nHex);
  hex->SetMaxChars(8);
  // The label beside the edit is always decimal, so this row reads "value 12648430".
  hex->SetValue(0xC0FFEE);
  AddNumericRow(editForm, QStringLiteral("Hexadecimal"), hex);
  auto* hexZeros = new TEditInteger;
  hexZeros->SetKind(nHex);
  hexZeros->SetMaxChars(4);
  hexZeros->SetStringZero(true);
  // 255 is FF, two digits short of the four allowed, which leaves places for the zero fill.
  hexZeros->SetValue(255);
  AddNumericRow(editForm, QStringLiteral("Hex, zero filled"), hexZeros);
  auto* binary = new TEditInteger;
  binary->SetKind(nBinary);
  binary->SetMaxChars(12);
  // 42 is 101010 in binary, six of the twelve characters allowed.
  binary->SetValue(42);
  AddNumericRow(editForm, QStringLiteral("Binary"), binary);
  // No value is set, so the edit keeps the one it was made with. The label reads Value() and not
  // the edit's text, so it shows a number even where the edit shows nothing.
  auto* blank = new TEditInteger;
  blank->SetShowZero(false);
  blank->SetAllowNegative(false);
  AddNumericRow(editForm, QStringLiteral("No zero, no minus"), blank);
  // The key and paste handling do not consult ReadOnly: Up and Down still step it.
  auto* readOnly = new TEditInteger;
  readOnly->SetValue(1234);
  readOnly->setReadOnly(true);
  AddNumericRow(editForm, QStringLiteral("Read only"), readOnly);
  right->addWidget(edits);

  auto* spin = new QGroupBox(QStringLiteral("Spin edit"));
  auto* spinForm = new QFormLayout(spin);
  auto* spinner = new TEditSpinner;
  spinner->SetMaxChars(4);
  spinner->SetMin(1);
  spinner->SetMax(100);
  // Ten steps of 5 lead from 50 to exactly 100, the upper bound. Downwards the steps reach 5, and
  // the next would give 0, below the lower bound of 1, so the two ends are met differently.
  spinner->SetIncrement(5);
  spinner->SetValue(50);
  AddNumericRow(spinForm, QStringLiteral("1 to 100, step 5"), spinner);
  auto* freeSpinner = new TEditSpinner;
  freeSpinner->SetMaxChars(6);
  freeSpinner->SetValue(0);
  AddNumericRow(spinForm, QStringLiteral("No range"), freeSpinner);
  // Read only, its Up and Down keys step by Increment, as its buttons do.
  auto* readOnlySpinner = new TEditSpinner;
  readOnlySpinner->SetMaxChars(4);
  // Only the upper bound is set; the lower one stays as the spinner was made.
  readOnlySpinner->SetMax(1000);
  readOnlySpinner->SetIncrement(10);
  readOnlySpinner->SetValue(100);
  readOnlySpinner->setReadOnly(true);
  AddNumericRow(spinForm, QStringLiteral("Read only"), readOnlySpinner);
  right->addWidget(spin);
  right->addWidget(
      new QLabel(QStringLiteral("Up and Down step the value; paste keeps only\n"
                                "the characters of the field's notation.")));

  // The form helpers, on the gallery's own window.
  auto* forms = new QGroupBox(QStringLiteral("Form helpers"));
  auto* formGrid = new QGridLayout(forms);
  AddButton(formGrid, 0, 0, QStringLiteral("Remove caption"), [this, answer] {
    WinMiscForms::RemoveFormCaption(this);
    answer->setText(QStringLiteral("RemoveFormCaption: the content keeps its size"));
  });
  AddButton(formGrid, 0, 1, QStringLiteral("Restore caption"),
            [this] { WinMiscForms::RestoreFormCaption(this); });
  // The answer is set after the lock, so this button also shows what becomes of a change made
  // while drawing is locked.
  AddButton(formGrid, 1, 0, QStringLiteral("Lock drawing"), [this, answer] {
    WinMiscForms::FormLock(this);
    answer->setText(QStringLiteral("FormLock: this line shows once unlocked"));
  });
  AddButton(formGrid, 1, 1, QStringLiteral("Unlock drawing"), [] { WinMiscForms::FormUnlock(); });
  // A panel that shows its parent's background until it is given its own.
  auto* panel = new QWidget;
  // The palette is copied, changed and set back. A plain QWidget does not fill itself with its
  // Window colour unless autoFillBackground is on, so the colour stays unseen for now.
  QPalette blue = panel->palette();
  blue.setColor(QPalette::Window, QColor(0xC8, 0xDC, 0xF0));
  panel->setPalette(blue);
  panel->setMinimumSize(112, 48);
  // Spans rows 2 and 3 of the first column, beside the two buttons of the second.
  formGrid->addWidget(panel, 2, 0, 2, 1);
  AddButton(formGrid, 2, 1, QStringLiteral("Panel colour"), [answer, panel] {
    WinMiscForms::EnablePanelColor(panel);
    // geometry() measures from the panel's parent, the group box, so this corner is in the
    // parent's coordinates, not the panel's own, where it would be (0, 0).
    const QPoint corner = panel->geometry().topLeft();
    const PixelPoint screen = WinMiscForms::ScreenCoords(panel, {corner.x(), corner.y()});
    answer->setText(QStringLiteral("Panel at (%1, %2) on the screen paints its own colour")
                        .arg(screen.x)
                        .arg(screen.y));
  });
  AddButton(formGrid, 3, 1, QStringLiteral("Halt"), [] {
    // The Error is caught inside the slot because Qt does not support exceptions that leave a slot
    // through the event loop.
    try {
      WinMiscForms::HaltApplication("The gallery stops here.", true);
    } catch (const Error&) {
      // The quit request ends the event loop.
    }
  });
  right->addWidget(forms);
  right->addStretch(1);
}

// Defined here, where TLogViewer is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete the viewer.
GalleryWindow::~GalleryWindow() = default;

}  // namespace tessaly
