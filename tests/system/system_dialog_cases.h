#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/files/files.h"
#include "library/system/win_misc.h"
#include "platform/process_info.h"
#include "tests/support/system.h"
#include "tests/support/temp_dir.h"

// The calls that show a dialog on request, shared by the POSIX test and the Windows one (which
// needs a screen for its message boxes).
namespace tessaly::testing {

// Without installed dialogs the system's own means show what a dialog would have: the same words,
// titled "Error" for the error dialogs and with the program's name for the plain message box.
inline void CheckTheSystemShowsWhatNoDialogWould() {
  TempDir dir;
  const std::string missing = (dir / "missing.log").string();
  const std::string program = platform::ExecutablePath().stem().string();
  // How a dialog that records the call's message is installed, and the call.
  using Install = std::function<void(WinMisc::MessageDialog)>;
  struct Case {
    const char* name;
    Install install;
    std::string title;
    std::function<void()> call;
  } cases[] = {
      {"ShellOpen", [](WinMisc::MessageDialog d) { Files::SetErrorDialog(std::move(d)); }, "Error",
       [&] { EXPECT_FALSE(Files::ShellOpen(missing, "", true)); }},
      {"ErrToStr", [](WinMisc::MessageDialog d) { WinMisc::SetErrorDialog(std::move(d)); }, "Error",
       [] { WinMisc::ErrToStr(2, true); }},
      {"ExecConsolePipe", [](WinMisc::MessageDialog d) { WinMisc::SetMessageBox(std::move(d)); },
       program,
       [&] {
         std::vector<std::string> lines;
         WinMisc::ExecConsolePipe("\"" + (dir / "no-such-program").string() + "\" a", lines);
       }},
  };
  for (const auto& c : cases) {
    std::vector<std::string> recorded;
    c.install([&](const std::string& m) { recorded.push_back(m); });
    c.call();
    c.install(nullptr);
    ASSERT_EQ(recorded.size(), 1u) << c.name;
    ASSERT_FALSE(recorded[0].empty()) << c.name;
    EXPECT_EQ(ShownBySystem(c.call), c.title + ": " + recorded[0] + "\n") << c.name;
  }
}

}  // namespace tessaly::testing
