#pragma once

#include "library/widgets/dialog.h"

namespace tessaly::testing {

// The message windows whose geometry each toolkit's window test checks against the shared layout.
struct MessageDialogCase {
  const char* name;
  const char* message;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  TMsgDlgBtn defaultButton;
};

inline constexpr char kLongMessage[] =
    "The character folder could not be read because another program holds its save file open. "
    "Close the game and any save editor, then run the test again; if the message comes back, "
    "copy the folder somewhere else and point the viewer at the copy.";

inline constexpr char kLongWord[] =
    "C:\\Users\\Player\\Documents\\My_Games\\Grim_Dawn\\save\\main\\_Somebody_With_A_Very_Long_"
    "Name\\player.gdc.backup.copy.of.a.copy.of.the.original";

inline const MessageDialogCase kMessageDialogCases[] = {
    {"one line, OK", "Saved.", mtInformation, {mbOK}, mbOK},
    {"two lines, Yes and No", "Line one\r\nLine two", mtConfirmation, {mbYes, mbNo}, mbNo},
    {"long text wraps", kLongMessage, mtWarning, {mbOK, mbCancel}, mbOK},
    {"long word broken", kLongWord, mtError, {mbAbort, mbRetry, mbIgnore}, mbRetry},
    {"no icon, six buttons",
     "Pick one",
     mtCustom,
     {mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll, mbHelp},
     mbYes},
};

}  // namespace tessaly::testing
