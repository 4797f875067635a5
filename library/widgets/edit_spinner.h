#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>

#include "library/widgets/edit_integer.h"

class QToolButton;

namespace tessaly {

class SpinnerEditModel;
class TEditSpinner;

// The pair of step buttons at a spinner's right edge: the upper one steps up (Tag +1), the lower
// one down (Tag -1). Three quarters of the spinner's height wide, each button just under half
// its height. A button held down repeats its step.
class TSpinButtons : public QWidget {
  Q_OBJECT

 public:
  explicit TSpinButtons(TEditSpinner* AOwner);

  QToolButton* ButtonInc() const { return FButtonInc; }
  QToolButton* ButtonDec() const { return FButtonDec; }
  // Places the panel at the owner's right edge and sizes the buttons to its height.
  void FitToOwner();

 protected:
  QToolButton* FButtonInc;
  QToolButton* FButtonDec;

 private:
  void SpinClick(QToolButton* Sender);
  TEditSpinner* owner_;
};

// The numeric edit with a pair of step buttons and an optional range (in force while Min or Max
// is not 0): a click steps by Increment, and values outside the range, typed or set, are pulled
// back into it.
class TEditSpinner : public TEditInteger {
  Q_OBJECT

 public:
  explicit TEditSpinner(QWidget* AOwner = nullptr);

  std::int64_t Min() const;
  void SetMin(std::int64_t AMin);
  std::int64_t Max() const;
  void SetMax(std::int64_t AMax);
  int Increment() const;
  void SetIncrement(int AIncrement);

  // The button pictures; NumGlyphs pictures side by side in one bitmap (normal, disabled).
  QPixmap GlyphIncrement() const { return glyph_increment_; }
  void SetGlyphIncrement(const QPixmap& AGlyph);
  QPixmap GlyphDecrement() const { return glyph_decrement_; }
  void SetGlyphDecrement(const QPixmap& AGlyph);
  int NumGlyphs() const { return glyph_num_; }
  void SetNumGlyphs(int ANumGlyphs);

  TSpinButtons* SpinButtons() const { return spin_buttons_; }
  // What a click on the upper (+1) or lower (-1) button does.
  void SpinClick(int ADirection);

 protected:
  void FitWidth(int maxChars) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  SpinnerEditModel& Spinner();
  const SpinnerEditModel& Spinner() const;
  void ShowGlyphs();

  TSpinButtons* spin_buttons_ = nullptr;
  QPixmap glyph_increment_;
  QPixmap glyph_decrement_;
  int glyph_num_ = 1;
};

}  // namespace tessaly
