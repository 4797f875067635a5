// File type associations on freedesktop systems: what is written into the user's folders (and
// the caches the desktop's update tools build from it), how a machine's own MIME database,
// desktop entries and mimeapps.list are read, and the texts that are refused. Windows keeps
// associations in the registry, where none of this exists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/files/files.h"
#include "platform/os_error.h"
#include "tests/support/associations.h"
#include "tests/support/environment.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::AssociationSandbox;
using testing::ErrorOf;
using testing::ReadFileBytes;

std::string Slurp(const fs::path& path) {
  return fs::exists(path) ? ReadFileBytes(path) : std::string("(missing)");
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Runs a command line of fixed test text; returns its exit code and output.
std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(FileAssociationsPosix, WritesAValidEntryADefaultAndAPackageTheToolsCompile) {
  const AssociationSandbox sandbox({".tsq"});
  ASSERT_TRUE(Files::Associate("notes.TSQ", "/opt/my tools/viewer", "Squad & <roster>", 7, true));

  const fs::path data = sandbox.DataHome();
  const std::string entry = Slurp(data / "applications/application-x-tsqfile.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/my tools/viewer\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=/opt/my tools/viewer\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-tsqfile;\n"), std::string::npos) << entry;
  const auto [rc, complaints] =
      RunCommand("desktop-file-validate '" +
                 (data / "applications/application-x-tsqfile.desktop").string() + "'");
  EXPECT_EQ(rc, 0) << complaints;
  EXPECT_EQ(complaints, "");

  EXPECT_NE(
      Slurp(fs::path(sandbox.ConfigHome()) / "mimeapps.list")
          .find("[Default Applications]\napplication/x-tsqfile=application-x-tsqfile.desktop;\n"),
      std::string::npos);
  const std::string package = Slurp(data / "mime/packages/application-x-tsqfile.xml");
  EXPECT_NE(package.find("<comment>Squad &amp; &lt;roster&gt;</comment>"), std::string::npos)
      << package;
  EXPECT_NE(package.find("<glob pattern=\"*.tsq\"/>"), std::string::npos) << package;

  // The caches the desktop reads were rebuilt from what was written.
  EXPECT_NE(Slurp(data / "mime/globs2").find(":application/x-tsqfile:*.tsq"), std::string::npos);
  EXPECT_NE(Slurp(data / "mime/application/x-tsqfile.xml").find("Squad &amp; &lt;roster&gt;"),
            std::string::npos);
  EXPECT_NE(Slurp(data / "applications/mimeinfo.cache")
                .find("application/x-tsqfile=application-x-tsqfile.desktop;"),
            std::string::npos);
  EXPECT_EQ(Files::FileTypeName("a.tsq"), "Squad & <roster>");
  EXPECT_EQ(Files::AssociatedApplication("a.tsq"), "\"/opt/my tools/viewer\" \"%1\"");
}

TEST(FileAssociationsPosix, TextsThatWouldAddLinesOrKeysAreRefusedUnwritten) {
  const struct {
    const char* name;
    const char* program;
    const char* description;
    const char* message;
  } cases[] = {
      {".tsq", "/opt/viewer", "Squad\nExec=/bin/evil",
       "Files.Associate() - The description cannot hold line breaks or control characters"},
      {".tsq", "/opt/viewer\r\nTerminal=true", "Squad",
       "Files.Associate() - The program path cannot hold line breaks or control characters"},
      {".a=b", "/opt/viewer", "", "Files.Associate() - The extension .a=b cannot name a MIME type"},
      {".a b", "/opt/viewer", "", "Files.Associate() - The extension .a b cannot name a MIME type"},
      {".a]", "/opt/viewer", "", "Files.Associate() - The extension .a] cannot name a MIME type"},
  };
  for (const auto& c : cases) {
    const AssociationSandbox sandbox({c.name});
    EXPECT_EQ(ErrorOf([&] { Files::Associate(c.name, c.program, c.description, 0, true); }),
              c.message);
    EXPECT_FALSE(fs::exists(sandbox.DataHome())) << c.name;
    EXPECT_FALSE(fs::exists(sandbox.ConfigHome())) << c.name;
  }
}

// A machine's own associations: defaults in mimeapps.list (the user's before the system's),
// added and removed associations, and entries that claim the type.
TEST(FileAssociationsPosix, ReadsTheInstalledDefaultsAndEntries) {
  AssociationSandbox sandbox({".odx"});
  sandbox.InstallSystemType(".odx", "application/x-odx", "ODX document");
  const fs::path system = fs::path(sandbox.SystemData()) / "applications";
  const auto entry = [](const std::string& exec, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=App\nExec=" + exec + "\n" + extra;
  };
  Write(system / "claims.desktop", entry("claims %U", "MimeType=application/x-odx;\n"));
  EXPECT_EQ(Files::AssociatedApplication("a.odx"), "claims \"%1\"");

  Write(system / "added.desktop", entry("added --open %f"));
  Write(system / "mimeapps.list", "[Added Associations]\napplication/x-odx=added.desktop;\n");
  EXPECT_EQ(Files::AssociatedApplication("a.odx"), "added --open \"%1\"");

  Write(system / "chosen.desktop", entry("\"/opt/Odd\\\\\\\\Name/run\" --icon %i %k -x 100%% %u"));
  Write(system / "hidden.desktop", entry("hidden %f", "Hidden=true\n"));
  Write(
      system / "mimeapps.list",
      "[Default Applications]\napplication/x-odx=missing.desktop;hidden.desktop;chosen.desktop;\n");
  EXPECT_EQ(Files::AssociatedApplication("a.odx"),
            "\"/opt/Odd\\\\Name/run\" --icon   -x 100% \"%1\"");

  Write(fs::path(sandbox.ConfigHome()) / "mimeapps.list",
        "[Default Applications]\napplication/x-odx=claims.desktop\n"
        "[Removed Associations]\napplication/x-odx=added.desktop;\n");
  EXPECT_EQ(Files::AssociatedApplication("a.odx"), "claims \"%1\"");
  fs::remove(system / "mimeapps.list");
  fs::remove(system / "claims.desktop");
  EXPECT_EQ(Files::AssociatedApplication("a.odx"), "") << "removed, and the default is gone";
  EXPECT_EQ(Files::FileTypeName("a.odx"), "ODX document");
}

TEST(FileAssociationsPosix, ATypesCommentHasItsEntitiesDecodedIntoValidUtf8) {
  struct Case {
    const char* comment;
    const char* name;
  } cases[] = {
      {"Squad &amp; &lt;roster&gt; &quot;&apos;", "Squad & <roster> \"'"},
      {"&#233;t&#xE9; &#x1F600;", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
      {"&#xD800;x", "\xEF\xBF\xBDx"},  // a lone surrogate is no character
      {"&#0; &#x110000; &#xZ; &nbsp; a & b", "&#0; &#x110000; &#xZ; &nbsp; a & b"},
  };
  std::vector<std::string> extensions;
  for (size_t i = 0; i < std::size(cases); ++i) extensions.push_back(".ent" + std::to_string(i));
  AssociationSandbox sandbox(extensions);
  for (size_t i = 0; i < std::size(cases); ++i) {
    sandbox.InstallSystemType(extensions[i], "application/x-ent" + std::to_string(i),
                              cases[i].comment);
    EXPECT_EQ(Files::FileTypeName("a" + extensions[i]), cases[i].name) << cases[i].comment;
  }
}

TEST(FileAssociationsPosix, DeAssociateLeavesOtherDefaultsAndClaimsAlone) {
  AssociationSandbox sandbox({".tsq"});
  const fs::path list = fs::path(sandbox.ConfigHome()) / "mimeapps.list";
  Write(list,
        "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n\n[Added Associations]\n"
        "image/png=viewer.desktop;\n");
  ASSERT_TRUE(Files::Associate(".tsq", "/opt/viewer", "Squad", 0, false));
  EXPECT_EQ(Slurp(list),
            "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n"
            "application/x-tsqfile=application-x-tsqfile.desktop;\n\n[Added Associations]\n"
            "image/png=viewer.desktop;\n");

  // The user made another program the opener in the meantime; that choice stays.
  Write(list,
        "[Default "
        "Applications]\napplication/x-tsqfile=other.desktop;application-x-tsqfile.desktop;\n");
  ASSERT_TRUE(Files::DeAssociate(".tsq", false));
  EXPECT_EQ(Slurp(list), "[Default Applications]\napplication/x-tsqfile=other.desktop;\n");
  const std::string entry =
      Slurp(fs::path(sandbox.DataHome()) / "applications/application-x-tsqfile.desktop");
  EXPECT_EQ(entry.find("MimeType"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec="), std::string::npos) << "the entry itself stays";
}

// A desktop's own list of the user's counts before the common one: where it names another
// default, Associate puts the new opener first there (the others stay behind it), and
// DeAssociate takes it out again, which gives the user's earlier choice back. A desktop list
// without the type, and the lists of desktops not running, are left as they are.
TEST(FileAssociationsPosix, ADesktopsOwnListIsWrittenWhereItWouldWin) {
  AssociationSandbox sandbox({".tsq"});
  testing::ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  const fs::path config(sandbox.ConfigHome());
  Write(fs::path(sandbox.SystemData()) / "applications/other.desktop",
        "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n");
  const std::string gnome =
      "[Default Applications]\napplication/x-tsqfile=other.desktop;\ntext/plain=ed.desktop;\n";
  const std::string ubuntu = "[Default Applications]\ntext/plain=ed.desktop;\n";
  const std::string kde = "[Default Applications]\napplication/x-tsqfile=other.desktop;\n";
  Write(config / "gnome-mimeapps.list", gnome);
  Write(config / "ubuntu-mimeapps.list", ubuntu);
  Write(config / "kde-mimeapps.list", kde);

  ASSERT_TRUE(Files::Associate(".tsq", "/opt/viewer", "Squad", 0, false));
  EXPECT_EQ(Files::AssociatedApplication("a.tsq"), "\"/opt/viewer\" \"%1\"");
  EXPECT_EQ(Slurp(config / "gnome-mimeapps.list"),
            "[Default Applications]\n"
            "application/x-tsqfile=application-x-tsqfile.desktop;other.desktop;\n"
            "text/plain=ed.desktop;\n");
  EXPECT_EQ(Slurp(config / "ubuntu-mimeapps.list"), ubuntu);
  EXPECT_EQ(Slurp(config / "kde-mimeapps.list"), kde);

  ASSERT_TRUE(Files::DeAssociate(".tsq", false));
  EXPECT_EQ(Slurp(config / "gnome-mimeapps.list"), gnome);
  EXPECT_EQ(Files::AssociatedApplication("a.tsq"), "other \"%1\"");
}

// Files that are no regular files or far larger than any real one are never read: a pipe is not
// waited on (the alarm ends the test program should that regress), a device not read forever,
// a huge file not read whole. Readers pass over them as over a missing file; an edit of the
// user's list refuses rather than hangs or replaces what it could not read.
TEST(FileAssociationsPosix, PipesDevicesAndHugeFilesAreNeitherWaitedOnNorRead) {
  alarm(60);
  enum class Kind { kPipe, kDeviceLink, kHuge };
  const struct Case {
    const char* name;
    Kind kind;
    std::string editError;
  } cases[] = {
      {"pipe", Kind::kPipe, "Files.Associate() - The specified file is not a regular file"},
      {"link to /dev/zero", Kind::kDeviceLink,
       "Files.Associate() - The specified file is not a regular file"},
      {"huge", Kind::kHuge, "Files.Associate() - " + platform::OsErrorMessage(EFBIG)},
  };
  for (const auto& c : cases) {
    AssociationSandbox sandbox({".odx"});
    sandbox.InstallSystemType(".odx", "application/x-odx", "ODX document");
    const fs::path system = fs::path(sandbox.SystemData()) / "applications";
    Write(system / "claims.desktop",
          "[Desktop Entry]\nType=Application\nName=A\nExec=claims %f\n"
          "MimeType=application/x-odx;\n");
    const auto plant = [&](const fs::path& path, const std::string& start) {
      fs::create_directories(path.parent_path());
      if (c.kind == Kind::kPipe) {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      } else if (c.kind == Kind::kDeviceLink) {
        fs::create_symlink("/dev/zero", path);
      } else {
        // A real start, then holes: larger than any real list or entry.
        Write(path, start);
        fs::resize_file(path, 17 << 20);
      }
    };
    const fs::path list = fs::path(sandbox.ConfigHome()) / "mimeapps.list";
    plant(list, "[Default Applications]\napplication/x-odx=chosen.desktop;\n");
    plant(system / "chosen.desktop", "[Desktop Entry]\nType=Application\nExec=chosen %f\n");
    Write(system / "mimeapps.list", "[Default Applications]\napplication/x-odx=chosen.desktop;\n");
    EXPECT_EQ(Files::AssociatedApplication("a.odx"), "claims \"%1\"") << c.name;

    EXPECT_EQ(ErrorOf([] { Files::Associate(".odx", "/opt/viewer", "", 0, false); }), c.editError)
        << c.name;
    EXPECT_EQ(fs::symlink_status(list).type(), c.kind == Kind::kPipe ? fs::file_type::fifo
                                               : c.kind == Kind::kDeviceLink
                                                   ? fs::file_type::symlink
                                                   : fs::file_type::regular)
        << c.name;
    if (c.kind == Kind::kHuge) {
      EXPECT_EQ(fs::file_size(list), 17u << 20) << c.name;
    }
  }
  alarm(0);
}

// Writes stay inside the user's folders: a link planted there is replaced, never followed.
TEST(FileAssociationsPosix, ALinkInTheUsersFolderIsReplacedNotFollowed) {
  AssociationSandbox sandbox({".tsq"});
  const testing::TempDir outside;
  const fs::path target = outside.WriteFile("system.desktop", "untouched");
  const fs::path entry =
      fs::path(sandbox.DataHome()) / "applications/application-x-tsqfile.desktop";
  fs::create_directories(entry.parent_path());
  fs::create_symlink(target, entry);
  ASSERT_TRUE(Files::Associate(".tsq", "/opt/viewer", "", 0, false));
  EXPECT_EQ(ReadFileBytes(target), "untouched");
  EXPECT_FALSE(fs::is_symlink(entry));
  EXPECT_EQ(Files::AssociatedApplication("x.tsq"), "\"/opt/viewer\" \"%1\"");
}

}  // namespace
}  // namespace tessaly
