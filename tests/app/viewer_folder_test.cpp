#include "app/session/viewer_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace tessaly::app {
namespace {

using tessaly::testing::TempDir;

// Both front ends turn these texts into their usage errors.
TEST(ViewerFolder, ProblemNamesWhatIsWrong) {
  TempDir dir;
  dir.MakeDir("viewer");
  const auto file = dir.WriteFile("Tessaly.ini", "");
  EXPECT_EQ(ViewerFolderProblem(dir / "viewer"), "");
  EXPECT_EQ(ViewerFolderProblem(file), "the viewer folder " + file.string() + " is not a folder");
  EXPECT_EQ(ViewerFolderProblem(dir / "gone"),
            "the viewer folder " + (dir / "gone").string() + " does not exist");
}

TEST(ViewerFolder, HoldsViewerLooksForTessalyExeInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Tessaly.exe", true}, {"TESSALY.EXE", true}, {"Tessaly.ini", false}, {"", false}};
  for (const auto& [name, holds] : cases) {
    TempDir dir;
    if (*name) dir.WriteFile(name, "MZ");
    EXPECT_EQ(HoldsViewer(dir.Path()), holds) << name;
  }
  TempDir dir;
  dir.MakeDir("Tessaly.exe");  // a folder of that name is no program
  EXPECT_FALSE(HoldsViewer(dir.Path()));
}

class MemoryFolder : public RememberedFolder {
 public:
  std::string Load() const override { return kept; }
  void Save(const std::string& folder) override { kept = folder; }
  std::string kept;
};

// Without a folder on the command line and without the viewer beside the program, the user
// picks the viewer's folder; the choice is offered again next time.
TEST(ViewerFolder, ChoiceAsksOnlyWhenTheViewerIsNotBesideTheProgram) {
  TempDir dir;
  const auto program = dir.MakeDir("install/bin");
  MemoryFolder last;
  std::vector<std::pair<std::string, std::string>> asked;
  std::optional<std::string> answer;
  const FolderPicker pick = [&](const std::string& title, const std::string& start) {
    asked.emplace_back(title, start);
    return answer;
  };
  using Chosen = std::optional<std::filesystem::path>;

  // Named on the command line: taken as it is.
  EXPECT_EQ(ChooseViewerFolder("/srv/viewer", program, pick, last, "/home/p"),
            Chosen("/srv/viewer"));
  EXPECT_TRUE(asked.empty());

  // Cancelled: no folder, nothing remembered; the first question starts at home.
  EXPECT_EQ(ChooseViewerFolder("", program, pick, last, "/home/p"), std::nullopt);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(std::string("Select the Tessaly Viewer Directory"),
                                     std::string("/home/p")));
  EXPECT_EQ(last.kept, "");

  // Chosen: taken and offered as the start next time.
  answer = (dir / "games/tessaly").string();
  EXPECT_EQ(ChooseViewerFolder("", program, pick, last, "/home/p"), Chosen(dir / "games/tessaly"));
  answer.reset();
  EXPECT_EQ(ChooseViewerFolder("", program, pick, last, "/home/p"), std::nullopt);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2].second, (dir / "games/tessaly").string());

  // The viewer beside the program: its folder, without asking.
  dir.WriteFile("install/bin/Tessaly.exe", "MZ");
  EXPECT_EQ(ChooseViewerFolder("", program, pick, last, "/home/p"), Chosen(program));
  EXPECT_EQ(asked.size(), 3u);
}

}  // namespace
}  // namespace tessaly::app
