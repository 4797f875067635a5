// The toolkit-free half of Dialog: the sound, the message functions and the prompts' answers; the
// windows are the toolkit's.
#include "library/widgets/dialog.h"

#include "base/errors.h"

namespace tessaly {

namespace {

Dialog::BeepFunction g_beep = nullptr;  // nullptr: the toolkit's own beep

}  // namespace

Dialog Dialog::Create() {
  throw ::tessaly::Error(
      "Dialog.Create - Cannot create an instance, class contains static functions only. Usage "
      "Example : s := Dialog.Version");
}

std::string Dialog::Version() {
  return "1.0.1";
}

Dialog::BeepFunction Dialog::SetBeepFunction(BeepFunction f) {
  BeepFunction old = g_beep ? g_beep : &ToolkitBeep;
  g_beep = f;
  return old;
}

void Dialog::Beep(unsigned kind) {
  (g_beep ? g_beep : &ToolkitBeep)(kind);
}

void Dialog::Error(const std::string& AMessageStr, bool ADoBeep, TWindowHandle ACenterInForm) {
  if (ADoBeep) Beep(kSoundError);
  ShowMessageDialog(AMessageStr, mtError, {mbOK}, mbOK, "", 0, ACenterInForm);
}

void Dialog::Information(const std::string& AMessageStr, bool ADoBeep,
                         TWindowHandle ACenterInForm) {
  if (ADoBeep) Beep(kSoundInformation);
  ShowMessageDialog(AMessageStr, mtInformation, {mbOK}, mbOK, "", 0, ACenterInForm);
}

void Dialog::Warning(const std::string& AMessageStr, bool ADoBeep, TWindowHandle ACenterInForm) {
  if (ADoBeep) Beep(kSoundWarning);
  ShowMessageDialog(AMessageStr, mtWarning, {mbOK}, mbOK, "", 0, ACenterInForm);
}

bool Dialog::Confirm(const std::string& AMessageStr, bool ADoBeep, bool ADefaultToYes,
                     bool AWarningType, TWindowHandle ACenterInForm) {
  if (ADoBeep) Beep(kSoundQuestion);
  const TModalResult r =
      ShowMessageDialog(AMessageStr, AWarningType ? mtWarning : mtConfirmation, {mbYes, mbNo},
                        ADefaultToYes ? mbYes : mbNo, "", 0, ACenterInForm);
  return r == mrYes;
}

TModalResult Dialog::Custom(const std::string& AMessageStr, TMsgDlgType ADlgType,
                            TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                            const std::string& ACaption, bool ADoBeep, unsigned ABeepKind,
                            TWindowHandle ACenterInForm, int AHelpContext) {
  if (ADoBeep) Beep(ABeepKind);
  return ShowMessageDialog(AMessageStr, ADlgType, AButtons, ADefaultButton, ACaption, AHelpContext,
                           ACenterInForm);
}

// The prompts' answers and the cancelled cases are the same for every toolkit; only the window
// differs.
std::string Dialog::GetText(const std::string& ACaption, const std::string& APrompt,
                            bool& ACancelled, const std::string& AText, TWindowHandle ACenterInForm,
                            int AWidth) {
  ACancelled = false;
  std::string s = AText;
  if (InputTextDialog(ACaption, APrompt, s, ACenterInForm, false, AWidth)) return s;
  ACancelled = true;
  return AText;
}

int Dialog::GetInteger(const std::string& ACaption, const std::string& APrompt, bool& ACancelled,
                       int AValue, int AMinValue, int AMaxValue, TWindowHandle ACenterInForm) {
  ACancelled = false;
  int n = AValue;
  if (InputIntegerDialog(ACaption, APrompt, n, AMinValue, AMaxValue, ACenterInForm)) return n;
  ACancelled = true;
  return AValue;
}

std::string Dialog::GetPassword(const std::string& ACaption, const std::string& APrompt,
                                bool& ACancelled, TWindowHandle ACenterInForm) {
  ACancelled = false;
  std::string s;
  if (InputTextDialog(ACaption, APrompt, s, ACenterInForm, true, 0)) return s;
  ACancelled = true;
  return {};
}

}  // namespace tessaly
