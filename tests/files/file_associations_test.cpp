// Associate, DeAssociate and the readers of file type associations, on both systems: the
// registry under HKEY_CLASSES_ROOT on Windows, the freedesktop folders (inside a sandbox of
// temporary XDG folders) elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "library/files/files.h"
#include "tests/support/associations.h"
#include "tests/support/system.h"

namespace tessaly {
namespace {

using testing::AssociationSandbox;
using testing::PerSystem;

const PerSystem<std::string> kProgram{"/opt/tools/viewer", "C:\\Tools\\viewer.exe"};
const PerSystem<std::string> kCommand{"\"/opt/tools/viewer\" \"%1\"",
                                      "\"C:\\Tools\\viewer.exe\" \"%1\""};
// The type made for a new extension .tsq.
const PerSystem<std::string> kNewType{"application/x-tsqfile", "tsqfile"};

TEST(FileAssociations, AssociateMakesTheProgramTheOpenerOfANewExtension) {
  const struct {
    const char* name;
    const char* description;
    std::string typeName;  // what FileTypeName then shows
  } cases[] = {
      {".tsq", "", kNewType.Here()},
      {"report.tsq", "  Tessaly squad  ", "Tessaly squad"},
      {"C:.tsq", "Squad", "Squad"},
  };
  for (const auto& c : cases) {
    const AssociationSandbox sandbox({".tsq"});
    EXPECT_TRUE(Files::Associate(c.name, kProgram.Here(), c.description, 0, false)) << c.name;
    EXPECT_EQ(Files::FileTypeName("x.tsq"), c.typeName) << c.name;
    EXPECT_EQ(Files::AssociatedDescription("Some.Folder/x.TSQ"), c.typeName) << c.name;
    EXPECT_EQ(Files::AssociatedApplication("x.tsq"), kCommand.Here()) << c.name;
  }
}

TEST(FileAssociations, ANameWithoutUsableExtensionIsRefusedAndWritesNothing) {
  const AssociationSandbox sandbox({".tsq"});
  for (const char* name : {"report", "report.", ".", "", "folder.tsq/report"}) {
    EXPECT_FALSE(Files::Associate(name, kProgram.Here(), "x", 0, false)) << name;
    EXPECT_FALSE(Files::DeAssociate(name, false)) << name;
  }
  EXPECT_EQ(Files::FileTypeName("x.tsq"), "TSQ File");
  EXPECT_EQ(Files::AssociatedApplication("x.tsq"), "");
}

TEST(FileAssociations, AnExtensionThatNamesATypeKeepsIt) {
  AssociationSandbox sandbox({".tsr"});
  sandbox.InstallSystemType(".tsr", "text/x-tsr", "Roster text");
  EXPECT_EQ(Files::FileTypeName("x.tsr"), "Roster text");
  EXPECT_EQ(Files::AssociatedApplication("x.tsr"), "") << "a type without an open command";

  EXPECT_TRUE(Files::Associate(".tsr", kProgram.Here(), "Roster", 3, false));
  EXPECT_EQ(Files::AssociatedApplication("x.tsr"), kCommand.Here());
  // Windows rewrites the type's description; elsewhere the system's MIME type keeps its
  // comment, since the user's folders hold no declaration of a type the system owns.
  EXPECT_EQ(Files::FileTypeName("x.tsr"), (PerSystem<std::string>{"Roster text", "Roster"}.Here()));
}

TEST(FileAssociations, DeAssociateRemovesTheOpenCommandOnly) {
  const AssociationSandbox sandbox({".tsq", ".tsu"});
  ASSERT_TRUE(Files::Associate(".tsq", kProgram.Here(), "Squad", 0, false));
  EXPECT_TRUE(Files::DeAssociate("x.tsq", false));
  EXPECT_EQ(Files::AssociatedApplication("x.tsq"), "");
  EXPECT_EQ(Files::FileTypeName("x.tsq"), "Squad");
  EXPECT_TRUE(Files::DeAssociate("x.tsq", false)) << "still registered, without a command";

  EXPECT_FALSE(Files::DeAssociate(".tsu", true));
  EXPECT_EQ(Files::FileTypeName("x.tsu"), "TSU File") << "no type was created";
  EXPECT_TRUE(Files::Associate(".tsq", kProgram.Here(), "Squad", 0, true)) << "again, notified";
  EXPECT_EQ(Files::AssociatedApplication("x.tsq"), kCommand.Here());
}

TEST(FileAssociations, DescriptionsFallBackAsTheShellShowsThem) {
  AssociationSandbox sandbox({".tsa", ".tsb", ".tsc"});
  sandbox.InstallSystemType(".tsa", "text/x-tsa", "");
  sandbox.InstallSystemType(".tsb", "text/x-tsb", "", /*typeKnown=*/false);
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"report.tsc", "TSC File"},  // not registered
      {"README", "File"},          // no extension
      {"report.", "File"},         // a dot alone
      {"dir.tsc/README", "File"},  // the dot belongs to a folder
      {"x.tsa", ""},               // a registered type without description
      {"x.tsb", PerSystem<std::string>{"text/x-tsb", "text.x-tsb"}.Here()},  // type not registered
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Files::AssociatedDescription(c.name), c.expected) << c.name;
    EXPECT_EQ(Files::FileTypeName(c.name), c.expected) << c.name;
    EXPECT_EQ(Files::AssociatedApplication(c.name), "") << c.name;
  }
}

}  // namespace
}  // namespace tessaly
