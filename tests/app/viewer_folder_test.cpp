#include "app/session/viewer_folder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessaly::app
