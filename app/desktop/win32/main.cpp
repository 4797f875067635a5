// The desktop program on Windows: a window program (no console of its own) over the same session
// logic as the Linux window and the command-line program.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/win32/fdebug.h"
#include "app/desktop/win32/folder_dialog.h"
#include "app/desktop/win32/registry_folder.h"
#include "app/session/exit_codes.h"
#include "app/session/item_catalogue_choice.h"
#include "app/session/program_options.h"
#include "app/session/program_start.h"
#include "app/session/viewer_folder.h"
#include "library/files/files.h"
#include "library/system/win_misc.h"
#include "library/widgets/desktop_services.h"
#include "library/widgets/dialog.h"
#include "library/widgets/win32/win32_ui.h"
#include "platform/command_line.h"
#include "platform/process_info.h"

namespace {

constexpr char kProgramName[] = "tessaly-debugger";

// Writes to the standard output or error the program was given, or to the console of the
// program that started it (a window program has none of its own); false when there is neither.
bool WriteToConsole(const std::string& text, bool error) {
  HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    handle = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
  }
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = tessaly::win32::Wide(text);
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Help, version and usage errors: on the console where there is one, else in a message window.
void Tell(const std::string& text, bool error) {
  if (WriteToConsole(text, error)) return;
  if (error) {
    tessaly::Dialog::Error(text, true, nullptr);
  } else {
    tessaly::Dialog::Information(text, false, nullptr);
  }
}

std::string HomeFolder() {
  PWSTR path = nullptr;
  std::string home;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path)))
    home = tessaly::win32::Narrow(path);
  CoTaskMemFree(path);
  return home;
}

int ShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> all = tessaly::platform::CommandLineArguments(argc, argv);
  tessaly::WinMisc::SetProgramArguments(all);
  const std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  tessaly::InstallDesktopServices();

  using tessaly::app::Program;
  tessaly::app::ProgramOptions options;
  try {
    options = tessaly::app::ParseProgramOptions(Program::Desktop, args);
  } catch (const tessaly::app::UsageError& e) {
    Tell(tessaly::app::UsageErrorText(kProgramName, e), true);
    return tessaly::app::kExitUsage;
  }
  if (options.help) {
    Tell(tessaly::app::ProgramUsage(Program::Desktop, kProgramName), false);
    return tessaly::app::kExitOk;
  }
  if (options.version) {
    Tell(std::string(kProgramName) + ' ' + tessaly::Files::VersionStr("", true) + '\n', false);
    return tessaly::app::kExitOk;
  }

  const std::filesystem::path programPath = tessaly::platform::ExecutablePath();
  tessaly::app::RegistryFolder lastViewer;
  const auto pickFolder = [](const std::string& title, const std::string& start) {
    return tessaly::app::PickFolderDialog(nullptr, title, start);
  };
  const auto refuseFolder = [](const std::string& message) {
    tessaly::Dialog::Warning(message, true, nullptr);
  };
  const auto chosenViewer =
      tessaly::app::ChooseViewerFolder(options.viewerDir, programPath.parent_path(), pickFolder,
                                       refuseFolder, lastViewer, HomeFolder());
  // the user cancelled the choice of the viewer's folder
  if (!chosenViewer) return tessaly::app::kExitOk;
  std::filesystem::path viewer;
  try {
    viewer = tessaly::app::CheckedStartFolders(*chosenViewer, options);
  } catch (const tessaly::app::UsageError& e) {
    WriteToConsole(tessaly::app::ProgramMessage(kProgramName, e.what()), true);
    std::string sentence = e.what();
    sentence[0] = 'T';  // a sentence of its own in the dialog
    tessaly::Dialog::Error(sentence + ".", true, nullptr);
    return tessaly::app::kExitUsage;
  }

  // The game's files are read once the window shows: a slow game folder holds up nothing else.
  tessaly::app::TFDebug window(
      tessaly::app::SessionEnvironment{viewer, programPath, !options.saveDir.empty()},
      [gameDir = options.gameDir, viewer] {
        return tessaly::app::ChooseItemCatalogue(gameDir, viewer);
      });
  window.Show(ShowCommand());  // runs the start-up checks
  if (!options.saveDir.empty()) window.UseSaveFolder(tessaly::app::AbsoluteSaveFolder(options.saveDir));
  if (options.run) window.ClickRunWhenReady();
  return window.RunMessageLoop();
}
