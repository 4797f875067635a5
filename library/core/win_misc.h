#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/core/date_time.h"

namespace tessaly {

// System utilities: a class of static functions only. No instance can exist: the constructors
// are deleted, and `Create`, the one way to ask for an instance, always throws the refusal
// message. Texts are UTF-8. The groups below are implemented in their own source files
// (win_misc_<group>.cpp); the functions that work on the program's own forms and controls need
// the GUI and live with the widgets.
class WinMisc {
 public:
  WinMisc() = delete;
  WinMisc(const WinMisc&) = delete;
  WinMisc& operator=(const WinMisc&) = delete;

  // Always throws Error("WinMisc.Create - Cannot create an instance, ...").
  [[noreturn]] static WinMisc Create();

  static std::string Version();  // "1.1.2"

  // How a window is shown.
  enum TWinMiscState { wmsNotVisible, wmsNormal, wmsMinimized, wmsMaximized };

  // --- Process execution ---

  // Starts AExecApplication with AParams (see ExecCommandLine) in ARunInFolder, which the child
  // alone gets as its working folder (blank: this process's folder; one that cannot be used is
  // ignored). The command line is never given to a shell: on POSIX it is split into program and
  // arguments by the Windows rules, a program name without a folder is found through PATH, and an
  // unquoted path with blanks is found as Windows finds it (the first blank-ended part naming a
  // file).
  // With AWaitForTerminate, waits for the program and sets AExitErrCode to its exit code (on POSIX
  // 128 + the signal for a killed program); without, AExitErrCode is 0. A failed start returns
  // false with the OS error code in AExitErrCode (ENOENT is 2, as Windows' file-not-found).
  // AWindowStyle is a window show command (low 16 bits); POSIX programs have no use for it.
  static bool Execute(const std::string& AExecApplication, uint32_t& AExitErrCode,
                      const std::string& ARunInFolder, const std::string& AParams,
                      bool AWaitForTerminate, uint32_t AWindowStyle);
  // As Execute without waiting: the new process's identifier, or 0 with the OS error code in
  // AExitErrCode. On POSIX the library reaps the program when it ends (no zombie is left), so
  // the caller cannot wait for it by its identifier.
  static uint32_t ExecuteP(const std::string& AExecApplication, uint32_t& AExitErrCode,
                           const std::string& ARunInFolder, const std::string& AParams,
                           uint32_t AWindowStyle);
  // The command line Execute builds: AExecApplication alone when AParams is blank, else the
  // program in double quotes, a blank unless AParams begins with one, and AParams unchanged.
  static std::string ExecCommandLine(const std::string& AExecApplication,
                                     const std::string& AParams);

  // Runs a console command hidden and fills AList with its standard output and standard error,
  // one entry per line (breaks at CR LF, CR or LF; bytes above 127 become U+0080..U+00FF; zero
  // bytes are dropped). Its input is empty and closed, so a command waiting for input returns.
  // Throws Error("Unable to create Output Pipe") or Error("Unable to create Input Pipe"); a
  // program that cannot start leaves AList empty and shows "Unable to CreateProcess() - " and the
  // system's text in the message box, as it shows a failure while reading (the lines read so far
  // stay). Returns once the command's output is closed; the command is not waited for.
  static void ExecConsolePipe(const std::string& AConsoleCommand, std::vector<std::string>& AList);

  // The system's text for an error code (0: the last OS error) without trailing blanks, control
  // characters and full stops. With AShowDialog the error dialog first shows
  // "Windows Error <code>\r\n<text>".
  static std::string ErrToStr(int32_t AErrorNum, bool AShowDialog);

  // What the desktop program fills in: the error dialog of ErrToStr, the plain message box of
  // ExecConsolePipe and the processing of pending user-interface messages between its reads.
  // Without a dialog the message goes to the event log; without message processing nothing is
  // done. An empty function removes one.
  using MessageDialog = std::function<void(const std::string& message)>;
  static void SetErrorDialog(MessageDialog dialog);
  static void SetMessageBox(MessageDialog dialog);
  static void SetProcessMessages(std::function<void()> processMessages);

  // --- Processes and windows ---

  // --- System and network information ---

  // --- Environment, settings and time conversions ---

  // A machine-wide environment variable (Windows: the registry's system environment; Linux:
  // /etc/environment, names matched exactly), with its references to the current process's
  // environment expanded: %NAME% on both systems, $NAME and ${NAME} too on Linux; an undefined
  // reference stays as written. Empty when the variable or the store does not exist. Throws
  // Error for a Windows value that is not text.
  static std::string GetSystemEnvVar(const std::string& AVarName);
  // Clears AList, then adds "NAME=value" for each machine-wide variable in stored order, the
  // value as GetSystemEnvVar gives it.
  static void GetSystemEnvVarList(std::vector<std::string>& AList);

  // The value of the first program argument (after the program itself) that begins with
  // ATaggedName + "=", ignoring ASCII case: the rest of it without surrounding blanks; longer
  // than one character, it loses a pair of enclosing double quotes and, with AUppercase, has its
  // ASCII letters upper-cased. Empty when no argument carries the tag.
  static std::string ParamTag(const std::string& ATaggedName, bool AUppercase);
  // The program's arguments, its own name first, as the program saved them at start-up; without
  // them the system is asked (/proc/self/cmdline, the Windows command line). Empty: forget them.
  static void SetProgramArguments(std::vector<std::string> AArguments);

  // Writes a service's description where the service exists, else does nothing. Windows: the
  // value "Description" of its key under the local machine's Services. Linux: the systemd unit
  // AServiceName(.service) gets a drop-in <unit>.d/description.conf under /etc/systemd/system
  // (read at systemd's next reload); a name that breaks systemd's naming rules names no unit.
  // Nothing happens without the rights to write; any other failure to write throws IoError.
  static void ServiceDescription(const std::string& AServiceName,
                                 const std::string& AServiceDescription);

  // Windows: the system's screen-saver setting, changed for the session only; switching it off
  // also closes a running screen saver. Linux: the X server's screen saver (switched on again
  // with the server's default timeout); without an X display GetScreenSaver is false and
  // SetScreenSaver does nothing.
  static void SetScreenSaver(bool AEnabled);
  static bool GetScreenSaver();

  // Puts AText on the clipboard: through the desktop program's clipboard where it installed one
  // (SetClipboard), else through Windows' own; a Linux program without one has no clipboard.
  static void CopyToClipboard(const std::string& AText);
  using ClipboardWriter = std::function<void(const std::string& text)>;
  static void SetClipboard(ClipboardWriter writer);

  // Unix seconds and date-time values, without any time zone. A negative value with a time of
  // day throws Error("Invalid argument to time encode"); negative whole days convert.
  static TDateTime UnixTimeToDateTime(int64_t AUnixSeconds);
  // Milliseconds are dropped.
  static int64_t DateTimeToUnixTime(TDateTime ADateTime);
};

}  // namespace tessaly
