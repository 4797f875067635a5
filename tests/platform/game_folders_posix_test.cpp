#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"

namespace tessaly::platform {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(GameFolders, SteamFoldersAreUnderHome) {
  testing::ScopedEnvironment home("HOME", "/home/player");
  EXPECT_EQ(SteamFolders(),
            (Paths{"/home/player/.steam/steam", "/home/player/.local/share/Steam",
                   "/home/player/.var/app/com.valvesoftware.Steam/.local/share/Steam",
                   "/home/player/snap/steam/common/.local/share/Steam"}));
  EXPECT_EQ(DocumentsFolders(), Paths{"/home/player/Documents"});
  testing::ScopedEnvironment noHome("HOME", std::nullopt);
  EXPECT_EQ(SteamFolders(), Paths{});
  EXPECT_EQ(DocumentsFolders(), Paths{});
}

TEST(GameFolders, WinePrefixesComeFromTheEnvironmentThenHome) {
  const struct {
    std::optional<std::string> prefix, home;
    Paths prefixes;
  } cases[] = {
      {"/games/gd-prefix", "/home/p", {"/games/gd-prefix", "/home/p/.wine"}},
      {std::nullopt, "/home/p", {"/home/p/.wine"}},
      {"/home/p/.wine", "/home/p", {"/home/p/.wine"}},
      {"relative/prefix", "/home/p", {"/home/p/.wine"}},
      {"/games/gd-prefix", std::nullopt, {"/games/gd-prefix"}},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment prefix("WINEPREFIX", c.prefix);
    testing::ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(WinePrefixes(), c.prefixes) << c.prefix.value_or("(unset)");
  }
}

TEST(GameFolders, CacheFolderFollowsXdgRules) {
  const struct {
    std::optional<std::string> xdg, home;
    const char* folder;
  } cases[] = {
      {"/var/cache/p", "/home/p", "/var/cache/p/tessaly-debugger"},
      {std::nullopt, "/home/p", "/home/p/.cache/tessaly-debugger"},
      {"", "/home/p", "/home/p/.cache/tessaly-debugger"},
      {"relative/cache", "/home/p", "/home/p/.cache/tessaly-debugger"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment xdg("XDG_CACHE_HOME", c.xdg);
    testing::ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(UserCacheFolder(), std::filesystem::path(c.folder)) << c.folder;
  }
}

}  // namespace
}  // namespace tessaly::platform
