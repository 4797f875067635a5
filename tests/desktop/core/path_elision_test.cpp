/*
 * Checks how a path is shortened to a pixel width by putting three dots in its middle. Whole
 * folders are left out first; when even the first and last do not fit, single characters are
 * dropped instead. The width comes from a measuring function passed in, so the tests use a fixed 7
 * pixels per character and need no real font.
 */
#include "app/desktop/core/path_elision.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tessaly::app {
namespace {

// Every character 7 pixels wide, counted in code points, as a fixed-pitch font would draw them.
int SevenPerCharacter(std::string_view text) {
  int characters = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte Cyrillic letter
  // counts once, as 7 pixels.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return 7 * characters;
}

int Width(std::string_view text) {
  return SevenPerCharacter(text);
}

const std::string kDocuments = "C:\\users\\player\\Documents\\My Games\\Grim Dawn\\save\\";

TEST(PathElision, FoldersLeftOutOfTheMiddleAtTheirBoundaries) {
  struct Case {
    const char* name;
    std::string path;
    // In pixels. kDocuments is 50 characters, 350 pixels; at 349 the folder Documents gives way to
    // the dots, leaving 44 characters, 308 pixels.
    int width;
    std::string shown;
  } cases[] = {
      {"fits exactly", kDocuments, Width(kDocuments), kDocuments},
      {"one folder too many", kDocuments, Width(kDocuments) - 1,
       "C:\\users\\player\\...\\My Games\\Grim Dawn\\save\\"},
      {"the last folders grow first", kDocuments, Width("C:\\...\\Grim Dawn\\save\\"),
       "C:\\...\\Grim Dawn\\save\\"},
      {"first and last only", kDocuments, Width("C:\\...\\save\\") + 6, "C:\\...\\save\\"},
      {"a Linux path keeps its root", "/home/player/.steam/steam/userdata/1/219990/remote/save/",
       Width("/home/.../remote/save/"), "/home/.../remote/save/"},
      {"the delimiter the path uses", "Z:/games/saves/main/", Width("Z:/.../main/"),
       "Z:/.../main/"},
      {"no trailing delimiter", "C:\\a\\bb\\ccc\\dddd", Width("C:\\...\\ccc\\dddd"),
       "C:\\...\\ccc\\dddd"},
      {"not even first and last: characters from the middle", kDocuments,
       Width("C:\\...\\save\\") - 1, "C:\\u...ave\\"},
      {"too few folders to leave one out", "C:\\savegames\\", Width("C:\\sa...es\\"),
       "C:\\s...mes\\"},
      {"folder names in other scripts stay whole characters",
       "C:\\Users\\Jörg\\Документы\\My Games\\Grim Dawn\\save\\", 
       Width("C:\\Users\\Jörg\\...\\Grim Dawn\\save\\"), "C:\\Users\\Jörg\\...\\Grim Dawn\\save\\"},
      {"a character cut in its middle never", "C:\\Документы\\", Width("C:\\Д...\\"),
       "C:...ты\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = ElidePathMiddle(c.path, c.width, SevenPerCharacter);
    EXPECT_EQ(shown, c.shown);
    // Checks the table too: an expected text wider than its own case allows would pass the
    // comparison above.
    EXPECT_LE(Width(shown), c.width);
  }
}

// Whatever the room, what is shown fits it and keeps both ends of the path.
TEST(PathElision, EveryWidthFitsAndKeepsBothEnds) {
  // Five characters, 35 pixels, is the least that holds the dots and one character of each end;
  // the last width leaves room to spare.
  for (int width = Width("C:..."); width <= Width(kDocuments) + 7; ++width) {
    SCOPED_TRACE(width);
    const std::string shown = ElidePathMiddle(kDocuments, width, SevenPerCharacter);
    EXPECT_LE(Width(shown), width);
    EXPECT_EQ(shown.front(), 'C');
    EXPECT_EQ(shown.back(), '\\');
  }
}

}  // namespace
}  // namespace tessaly::app
