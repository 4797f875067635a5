// The command-line program naming items from the player's own game files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "tests/app/cli_fixture.h"
#include "tests/support/game_data_writer.h"

namespace tessaly::app {
namespace {

using tessaly::testing::RecordDatabaseWriter;
using tessaly::testing::StringField;
using tessaly::testing::TextArchiveWriter;
using ::testing::HasSubstr;

const auto* const kIsolated = ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);

// The demo, and a game whose texts name the demo's items otherwise than the built-in catalogue.
class CliGameTest : public CliDemoTest {
 protected:
  void SetUp() override {
    CliDemoTest::SetUp();
    WriteGame("game");
  }
  void WriteGame(const std::string& folder) {
    dir_.WriteFile(folder + "/database/database.arz",
                   RecordDatabaseWriter()
                       .Add("records/items/gearhead/d001_head.dbr", "ArmorProtective_Head",
                            {StringField("itemNameTag", "tagHead001")})
                       .Add("records/items/gearweapons/swords1h/a00_sword001.dbr",
                            "WeaponMelee_Sword", {StringField("itemNameTag", "tagSword001")})
                       .Bytes());
    dir_.WriteFile(folder + "/resources/Text_EN.arc",
                   TextArchiveWriter()
                       .Add("tags_items.txt", "tagHead001=^wIron Coif\ntagSword001=Rusty Shiv\n")
                       .Bytes());
  }
  std::string Game() const { return (dir_ / "game").string(); }
};

TEST_F(CliGameTest, DetailsNameItemsFromTheGame) {
  const auto r = RunProgram(Args({"--details", "--game-dir", Game()}));
  EXPECT_THAT(r.out, HasSubstr("\nItem names: item names from the game in " + Game()));
  const auto vessa = r.out.substr(r.out.find("\n_Vessa\n"));
  EXPECT_THAT(vessa, HasSubstr("Head                : Iron Coif\n"));
  EXPECT_THAT(vessa, HasSubstr("Weapon 1            : Rusty Shiv\n"));
  // Records the game does not have keep their paths: the game's catalogue replaces the built-in.
  EXPECT_THAT(vessa, HasSubstr("Relic               : records/items/gearrelic/b001_relic.dbr\n"));
}

TEST_F(CliGameTest, JsonNamesItemsBesideTheirRecords) {
  const auto j =
      nlohmann::json::parse(RunProgram(Args({"--json", "--details", "--game-dir", Game()})).out);
  EXPECT_THAT(j["itemNames"].get<std::string>(), HasSubstr("item names from the game in "));
  bool sawHead = false;
  for (const auto& c : j["characters"])
    for (const auto& item : c.value("equipment", nlohmann::json::array()))
      if (item["record"] == "records/items/gearhead/d001_head.dbr") {
        EXPECT_EQ(item["name"], "Iron Coif");
        sawHead = true;
      }
  EXPECT_TRUE(sawHead);
}

// A viewer inside the game's folder finds the game without the option. A second run takes the
// names from the cache while the game's files keep their sizes and times, and rebuilds it once
// they change.
TEST_F(CliGameTest, ViewerInsideTheGameFolderFindsItAndCaches) {
  WriteGame("viewer-game");
  std::filesystem::rename(dir_ / "viewer", dir_ / "viewer-game" / "Tessaly");
  const std::vector<std::string> args = {"--viewer-dir", (dir_ / "viewer-game/Tessaly").string(),
                                         "--save-dir", (dir_ / "saves").string(), "--details"};
  const auto first = RunProgram(args);
  EXPECT_THAT(first.out, HasSubstr("Item names: item names from the game in " +
                                   (dir_ / "viewer-game").string() + " (cached in "));
  EXPECT_THAT(first.out, HasSubstr("Weapon 1            : Rusty Shiv\n"));

  // The game updated in place: another archive of the same size, given back its time.
  const auto archive = dir_ / "viewer-game/resources/Text_EN.arc";
  const auto time = std::filesystem::last_write_time(archive);
  const auto size = std::filesystem::file_size(archive);
  dir_.WriteFile("viewer-game/resources/Text_EN.arc",
                 TextArchiveWriter()
                     .Add("tags_items.txt", "tagHead001=^wIron Coif\ntagSword001=Dusty Shiv\n")
                     .Bytes());
  ASSERT_EQ(std::filesystem::file_size(archive), size);
  std::filesystem::last_write_time(archive, time);
  EXPECT_THAT(RunProgram(args).out, HasSubstr("Weapon 1            : Rusty Shiv\n"));

  std::filesystem::last_write_time(archive, time + std::chrono::seconds(2));
  EXPECT_THAT(RunProgram(args).out, HasSubstr("Weapon 1            : Dusty Shiv\n"));
}

TEST_F(CliGameTest, ExportCatalogueWritesTheLines) {
  const auto file = dir_ / "catalogue.txt";
  const auto r = RunProgram({"--game-dir", Game(), "--export-catalogue", file.string()});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(tessaly::testing::ReadFileBytes(file),
            "records/items/gearhead/d001_head.dbr=Iron Coif\n"
            "records/items/gearweapons/swords1h/a00_sword001.dbr=Rusty Shiv\n");
  EXPECT_THAT(r.err, HasSubstr("item names from the game in " + Game()));
}

// Without a game the built-in catalogue is exported, and the note says where the program looked.
TEST_F(CliGameTest, ExportWithoutGameWritesTheBuiltInCatalogue) {
  const auto file = dir_ / "catalogue.txt";
  const auto r =
      RunProgram({"--viewer-dir", (dir_ / "viewer").string(), "--export-catalogue", file.string()});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_THAT(tessaly::testing::ReadFileBytes(file),
              HasSubstr("records/items/gearrelic/b001_relic.dbr=Calamity"));
  EXPECT_THAT(r.err, HasSubstr("no game found (looked in " + dir_.Path().string()));
}

TEST_F(CliGameTest, DamagedGameFilesLeaveTheBuiltInNames) {
  dir_.WriteFile("game/resources/Text_EN.arc", "ARC");
  const auto r = RunProgram(Args({"--details", "--game-dir", Game()}));
  EXPECT_THAT(r.out, HasSubstr("Text_EN.arc: the header at offset 0 runs past the end (3 bytes)"));
  EXPECT_THAT(r.out, HasSubstr("Relic               : Calamity\n"));
}

// The usage error says what the named path is: a folder without the game, nothing, or a file.
TEST_F(CliGameTest, GameFolderWithoutTheGameIsBadUsage) {
  dir_.WriteFile("a file", "not a folder");
  const std::pair<std::string, std::string> cases[] = {
      {(dir_ / "saves").string(), " has no database/database.arz"},
      {(dir_ / "missing").string(), " does not exist"},
      {(dir_ / "a file").string(), " is not a folder"},
  };
  for (const auto& [gameDir, problem] : cases) {
    for (const auto& args : {Args({"--details", "--game-dir", gameDir}),
                             std::vector<std::string>{"--game-dir", gameDir, "--export-catalogue",
                                                      "x.txt"}}) {
      const auto r = RunProgram(args);
      EXPECT_EQ(r.code, kExitUsage) << gameDir;
      EXPECT_THAT(r.err, HasSubstr("the game's folder " + gameDir + problem + "\n")) << gameDir;
    }
  }
  EXPECT_EQ(RunProgram({"--game-dir"}).err,
            "tessaly-debugger-cli: option --game-dir needs a folder\n"
            "Try 'tessaly-debugger-cli --help'.\n");
  EXPECT_THAT(RunProgram({"--export-catalogue="}).err,
              HasSubstr("option --export-catalogue needs a file"));
}

}  // namespace
}  // namespace tessaly::app
