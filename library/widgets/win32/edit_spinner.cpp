#include "library/widgets/edit_spinner.h"

#include "library/widgets/spinner_edit_model.h"
#include "library/widgets/win32/embedded_icons.h"

namespace tessaly {

TSpinButtons::TSpinButtons(TEditSpinner* AOwner) : TPanelControl(AOwner->Handle()), owner_(AOwner) {
  FButtonInc = AddButton(std::make_unique<win32::SpeedButton>(Handle(), "Increment", +1));
  FButtonDec = AddButton(std::make_unique<win32::SpeedButton>(Handle(), "Decrement", -1));
  FButtonInc->SetGlyph(win32::Glyph::FromXpm(win32::icons::spin_inc_xpm()), 1);
  FButtonDec->SetGlyph(win32::Glyph::FromXpm(win32::icons::spin_dec_xpm()), 1);
  FButtonInc->OnClick = [this] { SpinClick(FButtonInc); };
  FButtonDec->OnClick = [this] { SpinClick(FButtonDec); };
  FitToOwner();
}

void TSpinButtons::FitToOwner() {
  const int height = owner_->Height();
  const int width = height * 3 / 4;
  // Over the spinner's right edge, its border included.
  SetBounds(owner_->Width() - width, 0, width, height);
  const int buttonHeight = height / 2 - 1;
  FButtonInc->SetBounds(0, 0, width, buttonHeight);
  FButtonDec->SetBounds(0, height - buttonHeight, width, buttonHeight);
  // The text stays clear of the buttons; the margin counts from inside the border.
  const int margin = width - GetSystemMetrics(SM_CXEDGE);
  SendMessageW(owner_->Handle(), EM_SETMARGINS, EC_RIGHTMARGIN,
               MAKELPARAM(0, margin > 0 ? margin : 0));
}

void TSpinButtons::SpinClick(TSpeedButton* Sender) {
  owner_->SpinClick(Sender->Tag());
}

TEditSpinner::TEditSpinner(HWND AOwner)
    : TEditInteger(std::make_unique<SpinnerEditModel>(), AOwner) {
  spin_buttons_ = std::make_unique<TSpinButtons>(this);
  glyph_increment_ = spin_buttons_->ButtonInc()->GlyphShown();
  glyph_decrement_ = spin_buttons_->ButtonDec()->GlyphShown();
  SetBounds(Bounds().left, Bounds().top, 61, Height());
}

void TEditSpinner::ShowGlyphs() {
  spin_buttons_->ButtonInc()->SetGlyph(glyph_increment_, glyph_num_);
  spin_buttons_->ButtonDec()->SetGlyph(glyph_decrement_, glyph_num_);
}

void TEditSpinner::FitWidth(int maxChars) {
  TEditInteger::FitWidth(maxChars);
  // Room for the buttons.
  SetBounds(Bounds().left, Bounds().top, Height() * 3 / 4 + Width() + 2, Height());
}

}  // namespace tessaly
