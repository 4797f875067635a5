#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "library/widgets/window_handle.h"

namespace tessaly {

// Kind of message: selects the icon and, when no caption is given, the caption.
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Kind of button. The order matters: it is the bit order of TMsgDlgButtons.
enum TMsgDlgBtn : std::uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};

// A set of button kinds, one bit per kind in a 16-bit word.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ |= Bit(b);
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ & Bit(b)) != 0; }
  constexpr std::uint16_t Bits() const { return bits_; }

 private:
  static constexpr std::uint16_t Bit(TMsgDlgBtn b) { return static_cast<std::uint16_t>(1u << b); }
  std::uint16_t bits_ = 0;
};

// The integer a modal window closes with (the Windows dialog result codes).
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

// Sound kinds played before a message (the Windows message-beep codes).
inline constexpr unsigned kSoundError = 16;
inline constexpr unsigned kSoundQuestion = 32;
inline constexpr unsigned kSoundWarning = 48;
inline constexpr unsigned kSoundInformation = 64;

// Modal message windows shown one consistent way: an optional sound, then a message window with
// icon, caption, buttons and a default button, placed over a given window or on the screen.
// Static functions only: the constructors are deleted, and `Create`, the one way to ask for an
// instance, always throws the refusal message.
class Dialog {
 public:
  Dialog() = delete;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  [[noreturn]] static Dialog Create();

  static std::string Version();

  static void Error(const std::string& AMessageStr, bool ADoBeep,
                    TWindowHandle ACenterInForm = nullptr);
  static void Information(const std::string& AMessageStr, bool ADoBeep,
                          TWindowHandle ACenterInForm = nullptr);
  static void Warning(const std::string& AMessageStr, bool ADoBeep,
                      TWindowHandle ACenterInForm = nullptr);
  // True when the user answered Yes.
  static bool Confirm(const std::string& AMessageStr, bool ADoBeep, bool ADefaultToYes,
                      bool AWarningType, TWindowHandle ACenterInForm = nullptr);
  static TModalResult Custom(const std::string& AMessageStr, TMsgDlgType ADlgType,
                             TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                             const std::string& ACaption, bool ADoBeep, unsigned ABeepKind,
                             TWindowHandle ACenterInForm = nullptr, int AHelpContext = 0);

  // Asks for a line of text; AText when cancelled. AWidth 0 gives the standard width and at
  // most 255 characters; another width is the window's client width, in pixels, with a
  // fixed-pitch field of any length.
  static std::string GetText(const std::string& ACaption, const std::string& APrompt,
                             bool& ACancelled, const std::string& AText = "",
                             TWindowHandle ACenterInForm = nullptr, int AWidth = 0);
  // Asks for a hidden line of text, shown as "X"s; empty when cancelled.
  static std::string GetPassword(const std::string& ACaption, const std::string& APrompt,
                                 bool& ACancelled, TWindowHandle ACenterInForm = nullptr);
  // Asks for a whole number in a spinner whose range is the absolute values of AMinValue and
  // AMaxValue (no range when both are 0); AValue when cancelled.
  static int GetInteger(const std::string& ACaption, const std::string& APrompt, bool& ACancelled,
                        int AValue, int AMinValue, int AMaxValue,
                        TWindowHandle ACenterInForm = nullptr);

  // Plays a sound of the given kind. The desktop's beep has no kinds, so the default ignores it;
  // tests install their own to see which kind was asked for. Returns the previous function.
  using BeepFunction = void (*)(unsigned kind);
  static BeepFunction SetBeepFunction(BeepFunction f);

 private:
  static TModalResult ShowMessageDialog(const std::string& AMessageStr, TMsgDlgType ADlgType,
                                        TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton,
                                        const std::string& ACaption, int AHelpContext,
                                        TWindowHandle ACenterInForm);
  static void Beep(unsigned kind);
  // The toolkit's own sound: the backend's part, with ShowMessageDialog and the input windows.
  static void ToolkitBeep(unsigned kind);
  static bool InputTextDialog(const std::string& ACaption, const std::string& APrompt,
                              std::string& AText, TWindowHandle ACenterInForm, bool APassword,
                              int AWidth);
  static bool InputIntegerDialog(const std::string& ACaption, const std::string& APrompt,
                                 int& AValue, int AMinValue, int AMaxValue,
                                 TWindowHandle ACenterInForm);
};

}  // namespace tessaly
