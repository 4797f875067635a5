// Desktop launchers stand in for shell links. A shell link brought over from Windows is handed
// to the caller as bytes: no system service here reads the format.
#include "platform/shortcut.h"

#include <filesystem>
#include <vector>

#include "base/errors.h"
#include "platform/command_line.h"
#include "platform/posix/desktop_entry.h"

namespace tessaly::platform {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";

std::string LauncherTarget(const std::string& path) {
  const auto text = posix::ReadTextFile(path);
  if (!text) return {};
  const auto entry = posix::KeyFile::Parse(*text);
  if (entry.Get(kGroup, "Type").value_or("") != "Application") return {};
  const auto args = posix::SplitExec(posix::UnescapeValue(entry.Get(kGroup, "Exec").value_or("")));
  if (args.empty()) return {};
  std::string program;
  for (size_t i = 0; i < args[0].size(); ++i) {
    program += args[0][i];
    if (args[0][i] == '%' && i + 1 < args[0].size() && args[0][i + 1] == '%') ++i;
  }
  return program;
}

}  // namespace

void WriteShortcut(const std::string& base, const std::string& program,
                   const std::string& arguments, const std::string& workingFolder) {
  const std::string name = std::filesystem::path(base).filename().string();
  // A text that would end its line and start a key of its own is not written.
  for (const auto* value : {&name, &program, &arguments, &workingFolder}) {
    if (!posix::FitsOnOneLine(*value)) return;
  }
  std::string exec = posix::ExecArgument(program, true);
  for (const auto& argument : SplitArguments(arguments)) {
    exec += " " + posix::ExecArgument(argument);
  }
  std::string launcher = "[Desktop Entry]\nType=Application\n";
  launcher += "Name=" + posix::EscapeValue(name.empty() ? program : name) + "\n";
  launcher += "Exec=" + posix::EscapeValue(exec) + "\n";
  if (!workingFolder.empty()) launcher += "Path=" + posix::EscapeValue(workingFolder) + "\n";
  launcher += "Icon=" + posix::EscapeValue(program) + "\n";
  try {
    posix::WriteFileReplacing(base + ".desktop", launcher, 0755, false);
  } catch (const Error&) {
    // Unwritten, as a shell link that cannot be saved.
  }
}

std::string ShortcutTarget(const std::string& base) {
  return LauncherTarget(base + ".desktop");
}

std::optional<std::string> ShellLinkBytes(const std::string& base) {
  return posix::ReadTextFile(base + ".lnk");
}

}  // namespace tessaly::platform
