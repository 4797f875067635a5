#pragma once

#include <QPoint>
#include <string>

class QWidget;

namespace tessaly {

// The system utilities that work on the program's own forms, controls and panels (Qt widgets);
// the GUI-free ones are in WinMisc. Static functions only.
class WinMiscForms {
 public:
  WinMiscForms() = delete;
  WinMiscForms(const WinMiscForms&) = delete;
  WinMiscForms& operator=(const WinMiscForms&) = delete;

  // AControlXY is a point in the coordinates of the control's parent. Inside the control's
  // geometry (left and top edges included, right and bottom excluded) it is converted to screen
  // coordinates through the parent, or returned unchanged for a control without parent;
  // otherwise (-1, -1).
  static QPoint ScreenCoords(const QWidget* AWinControl, QPoint AControlXY);
  // AScreenXY inside the control's screen rectangle (same edge rule) converted to the parent's
  // coordinates, or unchanged without parent; otherwise (-1, -1).
  static QPoint ClientCoords(const QWidget* AWinControl, QPoint AScreenXY);

  // Suspends all drawing of the form until FormUnlock. One form is locked at a time: while one
  // is, locking another does nothing.
  static void FormLock(QWidget* AForm);
  static void FormUnlock();

  // Takes the caption (the window manager's frame) off the form, when it has one, and puts it
  // back. The form's outer height shrinks or grows by the caption while its content keeps its
  // size; a second call of the same kind changes nothing.
  static void RemoveFormCaption(QWidget* AForm);
  static void RestoreFormCaption(QWidget* AForm);

  // Makes the panel paint its own background colour rather than show its parent's.
  static void EnablePanelColor(QWidget* APanel);

  // When AShowMessage is true, shows AUserMessage in an error message window with an OK button,
  // centred on the screen; then asks the application to quit and throws Error(AUserMessage).
  [[noreturn]] static void HaltApplication(const std::string& AUserMessage, bool AShowMessage);
};

}  // namespace tessaly
