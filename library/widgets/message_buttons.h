#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/widgets/dialog.h"

// What the message window's buttons are and which of them Enter and Esc press, the same for every
// toolkit.
namespace tessaly {

struct MessageButton {
  TMsgDlgBtn kind;
  const char* name;     // the control's name, which the default-button rule compares
  const char* caption;  // the text shown, '&' before the accelerator
  TModalResult result;  // mrNone: pressing it leaves the window open (Help)
};

const MessageButton& MessageButtonOf(TMsgDlgBtn kind);

// One button per member of the set, in the order of TMsgDlgBtn.
std::vector<MessageButton> MessageButtonsOf(TMsgDlgButtons buttons);

// The button that has the focus, and so answers Enter, when the window opens. A requested default
// counts only when it is in the set and has a name to compare ("YES", "NO", "OK", "ABORT",
// "RETRY", "ALL", "NOTOALL", "YESTOALL", "HELP"): then the first button of that name, regardless
// of case. Otherwise the window's own choice, OK, else Yes, else Retry; none for other sets.
std::optional<TMsgDlgBtn> FocusedMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn requested);

// The button Esc presses: Cancel, else No, else OK; none, and the window closes as Cancel would,
// for other sets.
std::optional<TMsgDlgBtn> EscapeMessageButton(TMsgDlgButtons buttons);

// The caption a kind brings; empty for mtCustom, whose caption is the application's title.
std::string MessageKindCaption(TMsgDlgType type);
// What a screen reader calls the kind's picture: the confirmation's is the question mark, whose
// kind is captioned "Confirm". Empty for mtCustom, which has none.
std::string MessageKindPictureName(TMsgDlgType type);

}  // namespace tessaly
