// POSIX only: a font folder of the test's own through FONTCONFIG_FILE, a tracer through ptrace,
// memory compared with the kernel's page count.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "library/system/win_misc.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace tessaly {
namespace {

const std::filesystem::path kFontFolder = "/usr/share/fonts/truetype/dejavu";

TEST(FontInstalled, FindsEveryFamilyOfTheConfiguredFolders) {
  testing::TempDir fonts;
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"}) {
    ASSERT_TRUE(std::filesystem::exists(kFontFolder / file)) << "fonts-dejavu-core is missing";
    std::filesystem::copy_file(kFontFolder / file, fonts / file);
  }
  const auto config =
      fonts.WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" +
                                        fonts.Path().string() + "</dir><cachedir>" +
                                        (fonts / "cache").string() + "</cachedir></fontconfig>\n");
  testing::ScopedEnvironment file("FONTCONFIG_FILE", config.string());
  const struct {
    const char* name;
    bool installed;
  } cases[] = {
      {"DejaVu Sans", true},  // the first in alphabetical order
      {"dejavu sans mono", true},
      {"DejaVu Serif", false},  // installed on the system, not in this configuration
      {"DejaVu", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WinMisc::FontInstalled(c.name), c.installed) << c.name;
}

// The list is kept between calls, yet a font added or removed since the last call counts.
TEST(FontInstalled, SeesFontsAddedAndRemovedAfterTheFirstCall) {
  testing::TempDir dir;
  const auto fonts = dir / "fonts";
  std::filesystem::create_directories(fonts);
  ASSERT_TRUE(std::filesystem::exists(kFontFolder / "DejaVuSansMono.ttf"))
      << "fonts-dejavu-core is missing";
  std::filesystem::copy_file(kFontFolder / "DejaVuSans.ttf", fonts / "DejaVuSans.ttf");
  const auto config =
      dir.WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts.string() +
                                      "</dir><cachedir>" + (dir / "cache").string() +
                                      "</cachedir></fontconfig>\n");
  testing::ScopedEnvironment file("FONTCONFIG_FILE", config.string());

  EXPECT_TRUE(WinMisc::FontInstalled("DejaVu Sans"));
  EXPECT_FALSE(WinMisc::FontInstalled("DejaVu Sans Mono"));
  EXPECT_FALSE(WinMisc::FontInstalled("DejaVu Sans Mono"));  // asked again from the kept list

  std::filesystem::copy_file(kFontFolder / "DejaVuSansMono.ttf", fonts / "DejaVuSansMono.ttf");
  EXPECT_TRUE(WinMisc::FontInstalled("DejaVu Sans Mono"));

  std::filesystem::remove(fonts / "DejaVuSans.ttf");
  EXPECT_FALSE(WinMisc::FontInstalled("DejaVu Sans"));
  EXPECT_TRUE(WinMisc::FontInstalled("DejaVu Sans Mono"));
}

// A child asks for its parent to trace it, then looks.
TEST(IdeRunning, TrueUnderATracer) {
  const pid_t child = fork();
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
    _exit(WinMisc::IdeRunning() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(WinMisc::IdeRunning());
}

TEST(Memory, TotalIsThePhysicalMemoryInMegabytes) {
  const long long bytes = static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  EXPECT_EQ(WinMisc::MemTotal(), bytes / 1024 / 1024);
}

}  // namespace
}  // namespace tessaly
