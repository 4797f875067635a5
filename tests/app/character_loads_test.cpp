#include "app/session/character_loads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "character/character.h"
#include "platform/directory_listing.h"
#include "tests/support/demo_folder.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using Kind = CharacterOutcome::Kind;

struct Expected {
  std::string directory;
  Kind kind;
  std::string nameOrError;
};

// Folders whose loads take very different times, so that loads running side by side end in
// another order than they started: played-size saves, small ones, and files refused at once.
class ManySaves {
 public:
  ManySaves() {
    const std::string played = testing::PlayedSizeSave();
    const std::string playedName = character::TCharacter(dir_.WriteFile("played.gdc", played))
                                       .Header()
                                       .Name;
    for (int i = 0; i < 120; ++i) {
      char directory[16];
      std::snprintf(directory, sizeof directory, "_C%03d", i);
      const std::string name = std::string(directory).substr(1);
      switch (i % 4) {
        case 0:
          Add(directory, played, {directory, Kind::NameMismatch, playedName});
          break;
        case 1:
          Add(directory, testing::SaveFile(name), {directory, Kind::Matching, name});
          break;
        case 2:
          Add(directory, "", {directory, Kind::Error, "Read beyond end of file"});
          break;
        default:
          Add(directory, testing::SaveFile("Someone"), {directory, Kind::NameMismatch, "Someone"});
      }
    }
  }

  const std::vector<SaveToLoad>& Saves() const { return saves_; }
  const std::vector<Expected>& ExpectedOutcomes() const { return expected_; }

 private:
  void Add(const std::string& directory, const std::string& bytes, Expected expected) {
    const auto file = dir_.WriteFile("main/" + directory + "/player.gdc", bytes);
    saves_.push_back({directory, file, *platform::FileKind(file)});
    expected_.push_back(std::move(expected));
  }

  testing::TempDir dir_;
  std::vector<SaveToLoad> saves_;
  std::vector<Expected> expected_;
};

TEST(LoadCharacters, OutcomesComeInTheFoldersOrderHoweverManyLoadAtOnce) {
  const ManySaves fixture;
  for (const unsigned threads : {1u, 2u, 4u, 200u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const auto outcomes = LoadCharacters(fixture.Saves(), threads);
    const auto& expected = fixture.ExpectedOutcomes();
    ASSERT_EQ(outcomes.size(), expected.size());
    for (size_t i = 0; i < outcomes.size(); ++i) {
      const auto& outcome = outcomes[i];
      EXPECT_EQ(outcome.directory, expected[i].directory);
      EXPECT_EQ(outcome.kind, expected[i].kind) << expected[i].directory;
      if (expected[i].kind == Kind::Error) {
        EXPECT_EQ(outcome.error, expected[i].nameOrError) << expected[i].directory;
        EXPECT_FALSE(outcome.header.has_value()) << expected[i].directory;
      } else {
        ASSERT_TRUE(outcome.header.has_value()) << expected[i].directory;
        EXPECT_EQ(outcome.header->Name, expected[i].nameOrError) << expected[i].directory;
        EXPECT_TRUE(outcome.equipment.has_value()) << expected[i].directory;
      }
    }
  }
}

TEST(LoadCharacters, NothingToLoadGivesNothing) {
  EXPECT_TRUE(LoadCharacters({}, 4).empty());
}

}  // namespace
}  // namespace tessaly::app
