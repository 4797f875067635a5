#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>

#include "library/widgets/integer_edit_model.h"

namespace tessaly::qt {

// The Qt edit under the numeric controls: a QLineEdit whose every change of the text goes
// through the rules of a numeric edit model. It hands the model the keys, the clipboard and the
// focus changes, shows what the model makes of them, and reports the model's events to the
// control built on it.
class NumericLineEdit : public QLineEdit, protected NumericEditView {
  Q_OBJECT

 public:
  ~NumericLineEdit() override;

  // The font size a control is created with, in points.
  static constexpr int kFontSize = 9;
  // The desktop's beep.
  static void DesktopBeep();

 signals:
  void ValueChanged(qint64 AValueWas, qint64 AValueNow);
  // The focus left the field and validation, if any, took the value.
  void Exited();

 protected:
  NumericLineEdit(std::unique_ptr<IntegerEditModel> model, QWidget* parent);

  IntegerEditModel& Model() { return *model_; }
  const IntegerEditModel& Model() const { return *model_; }
  // Runs a step of the rules with the control's current selection and read-only state; an error
  // it raises from a user's action is reported rather than thrown into the event loop.
  void Apply(const std::function<void()>& step);
  // The width of n "0" characters in the control's font.
  int DigitsWidth(int n) const;
  // Courier New (or the desktop's fixed-pitch font) at `size` points.
  void ApplyFont(bool bold, int size);

  // The model's events, and the edit's size changing.
  virtual void RaiseValueChange(std::int64_t was, std::int64_t now);
  virtual void RaiseValidate(std::int64_t value, bool& ok) = 0;
  virtual void Resized() {}

  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // NumericEditView (the beep is the control's).
  void ShowText(const std::string& text, int selStart, int selLength) override;
  void MaxLengthChanged(int maxLength) override;
  void FitWidth(int maxChars) override;
  void KeepFocus() override;

 private:
  void PasteClipboard(bool selectionClipboard = false);
  void CutSelection();
  void TextChangedOutside(const QString& text);

  std::unique_ptr<IntegerEditModel> model_;
  bool showing_ = false;
};

}  // namespace tessaly::qt
