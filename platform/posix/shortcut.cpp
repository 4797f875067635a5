// Desktop launchers stand in for shell links; Windows shell links are read too, so a link
// brought over from Windows shows where it points.
#include "platform/shortcut.h"

#include <filesystem>
#include <vector>

#include "library/core/errors.h"
#include "library/core/shell_link.h"
#include "platform/command_line.h"
#include "platform/posix/desktop_entry.h"

namespace tessaly::platform {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";

std::string LinkTarget(const std::string& path) {
  const auto bytes = posix::ReadTextFile(path);
  if (!bytes) return {};
  const auto link = lnk::ParseShellLink(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  return link ? link->target : std::string();
}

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
  if (std::string target = LinkTarget(base + ".lnk"); !target.empty()) return target;
  return LauncherTarget(base + ".desktop");
}

}  // namespace tessaly::platform
