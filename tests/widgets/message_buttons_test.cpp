#include "library/widgets/message_buttons.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

std::vector<std::string> Names(TMsgDlgButtons set) {
  std::vector<std::string> names;
  for (const MessageButton& b : MessageButtonsOf(set)) names.emplace_back(b.name);
  return names;
}

TEST(MessageButtons, OnePerMemberInKindOrder) {
  EXPECT_EQ(Names({mbCancel, mbHelp, mbYes, mbNoToAll}),
            (std::vector<std::string>{"Yes", "Cancel", "NoToAll", "Help"}));
  EXPECT_TRUE(MessageButtonsOf({}).empty());
  EXPECT_EQ(MessageButtonOf(mbYesToAll).result, mrYesToAll);
  EXPECT_STREQ(MessageButtonOf(mbNoToAll).caption, "N&o to All");
  EXPECT_EQ(MessageButtonOf(mbHelp).result, mrNone);  // Help leaves the window open
}

// Enter presses the focused button: the requested default where it is in the set and has a name
// to compare, otherwise OK, else Yes, else Retry.
TEST(MessageButtons, FocusedButton) {
  struct Case {
    TMsgDlgButtons set;
    TMsgDlgBtn requested;
    std::optional<TMsgDlgBtn> focused;
  } cases[] = {
      {{mbYes, mbNo}, mbNo, mbNo},
      {{mbYes, mbNo}, mbYes, mbYes},
      {{mbOK, mbCancel}, mbCancel, mbOK},  // Cancel is never compared
      {{mbAbort, mbRetry, mbIgnore}, mbIgnore, mbRetry},
      {{mbAbort, mbRetry, mbIgnore}, mbAbort, mbAbort},
      {{mbYes, mbNo, mbClose}, mbClose, mbYes},
      {{mbYes, mbNo}, mbOK, mbYes},  // not in the set
      {{mbYes, mbYesToAll}, mbYesToAll, mbYesToAll},
      {{mbOK, mbAll}, mbAll, mbAll},
      {{mbOK, mbHelp}, mbHelp, mbHelp},
      {{mbOK, mbYes, mbRetry}, mbCancel, mbOK},
      {{mbIgnore, mbClose}, mbClose, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.set.Bits() << ", requested " << c.requested);
    EXPECT_EQ(FocusedMessageButton(c.set, c.requested), c.focused);
  }
}

TEST(MessageButtons, EscapePressesCancelElseNoElseOk) {
  EXPECT_EQ(EscapeMessageButton({mbYes, mbNo, mbCancel, mbOK}), mbCancel);
  EXPECT_EQ(EscapeMessageButton({mbYes, mbNo, mbOK}), mbNo);
  EXPECT_EQ(EscapeMessageButton({mbOK, mbHelp}), mbOK);
  EXPECT_EQ(EscapeMessageButton({mbAbort, mbRetry, mbIgnore}), std::nullopt);
}

TEST(MessageButtons, KindCaptions) {
  EXPECT_EQ(MessageKindCaption(mtWarning), "Warning");
  EXPECT_EQ(MessageKindCaption(mtError), "Error");
  EXPECT_EQ(MessageKindCaption(mtInformation), "Information");
  EXPECT_EQ(MessageKindCaption(mtConfirmation), "Confirm");
  EXPECT_EQ(MessageKindCaption(mtCustom), "");
}

}  // namespace
}  // namespace tessaly
