#include "library/widgets/message_buttons.h"

#include "base/text.h"

namespace tessaly {

namespace {

// Indexed by TMsgDlgBtn.
constexpr MessageButton kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrNone},
    {mbClose, "Close", "&Close", mrClose},
};

// Cancel, Ignore and Close have no name to compare, so asking for them keeps the window's own
// choice.
const char* ComparedName(TMsgDlgBtn kind) {
  switch (kind) {
    case mbYes:
      return "YES";
    case mbNo:
      return "NO";
    case mbOK:
      return "OK";
    case mbAbort:
      return "ABORT";
    case mbRetry:
      return "RETRY";
    case mbAll:
      return "ALL";
    case mbNoToAll:
      return "NOTOALL";
    case mbYesToAll:
      return "YESTOALL";
    case mbHelp:
      return "HELP";
    default:
      return nullptr;
  }
}

std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> kinds) {
  for (TMsgDlgBtn kind : kinds) {
    if (buttons.Contains(kind)) return kind;
  }
  return std::nullopt;
}

}  // namespace

const MessageButton& MessageButtonOf(TMsgDlgBtn kind) {
  return kButtons[kind];
}

std::vector<MessageButton> MessageButtonsOf(TMsgDlgButtons buttons) {
  std::vector<MessageButton> shown;
  for (const MessageButton& b : kButtons) {
    if (buttons.Contains(b.kind)) shown.push_back(b);
  }
  return shown;
}

std::optional<TMsgDlgBtn> FocusedMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn requested) {
  if (buttons.Contains(requested)) {
    if (const char* wanted = ComparedName(requested)) {
      for (const MessageButton& b : MessageButtonsOf(buttons)) {
        if (text::EqualIgnoringAsciiCase(b.name, wanted)) return b.kind;
      }
    }
  }
  return FirstOf(buttons, {mbOK, mbYes, mbRetry});
}

std::optional<TMsgDlgBtn> EscapeMessageButton(TMsgDlgButtons buttons) {
  return FirstOf(buttons, {mbCancel, mbNo, mbOK});
}

std::string MessageKindCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return {};
}

std::string MessageKindPictureName(TMsgDlgType type) {
  return type == mtConfirmation ? "Question" : MessageKindCaption(type);
}

}  // namespace tessaly
