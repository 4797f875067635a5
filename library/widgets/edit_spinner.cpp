#include "library/widgets/edit_spinner.h"

#include "library/widgets/spinner_edit_model.h"

namespace tessaly {

TEditSpinner::~TEditSpinner() {
  // Emptied before the panel goes, so that nothing reaches it half destroyed.
  spin_buttons_.reset();
}

SpinnerEditModel& TEditSpinner::Spinner() {
  return static_cast<SpinnerEditModel&>(Model());
}
const SpinnerEditModel& TEditSpinner::Spinner() const {
  return static_cast<const SpinnerEditModel&>(Model());
}

std::int64_t TEditSpinner::Min() const {
  return Spinner().Min;
}
void TEditSpinner::SetMin(std::int64_t AMin) {
  Spinner().Min = AMin;
}
std::int64_t TEditSpinner::Max() const {
  return Spinner().Max;
}
void TEditSpinner::SetMax(std::int64_t AMax) {
  Spinner().Max = AMax;
}
int TEditSpinner::Increment() const {
  return Spinner().Increment;
}
void TEditSpinner::SetIncrement(int AIncrement) {
  Spinner().Increment = AIncrement;
}

void TEditSpinner::PullIntoRange() {
  Apply([&] { Spinner().PullIntoRange(); });
}

void TEditSpinner::SpinClick(int ADirection) {
  Apply([&] { Spinner().SpinClick(ADirection); });
}

void TEditSpinner::SetGlyphIncrement(const TGlyph& AGlyph) {
  glyph_increment_ = AGlyph;
  ShowGlyphs();
}
void TEditSpinner::SetGlyphDecrement(const TGlyph& AGlyph) {
  glyph_decrement_ = AGlyph;
  ShowGlyphs();
}
void TEditSpinner::SetNumGlyphs(int ANumGlyphs) {
  glyph_num_ = ANumGlyphs;
  ShowGlyphs();
}

void TEditSpinner::Resized() {
  if (spin_buttons_) spin_buttons_->FitToOwner();
}

}  // namespace tessaly
