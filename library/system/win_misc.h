#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/conversion/date_time.h"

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
  // arguments by the Windows rules, and an unquoted path with blanks is the whole line when that
  // names a file, else the longest blank-ended part of it that does (Windows tries the shortest
  // first, so that whoever can put a file at "/srv/my" would get it run for "/srv/my tools/prog";
  // the longest part is the one the caller meant). On both systems a program name without a folder
  // is looked for in ARunInFolder first, where it would be found with that folder made current,
  // then as the system finds programs (PATH; on Windows also this program's folder and the system
  // folders).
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
  // The loop blocks on the pipe until output arrives rather than pausing 1 ms after each read of
  // up to 8 KiB: a blocked read already gives the processor away while the command is quiet, and
  // the pause would only slow a busy command down (100 MiB of output would take at least 12.8 s).
  static void ExecConsolePipe(const std::string& AConsoleCommand, std::vector<std::string>& AList);

  // The system's text for an error code (0: the last OS error) without trailing blanks, control
  // characters and full stops. With AShowDialog the error dialog first shows
  // "Windows Error <code>\r\n<text>".
  static std::string ErrToStr(int32_t AErrorNum, bool AShowDialog);

  // What a program with windows of its own fills in: the error dialog of ErrToStr, the plain
  // message box of ExecConsolePipe and the processing of pending user-interface messages between
  // its reads. Without a dialog the system's own box shows the message (platform::ShowMessageBox:
  // on Windows a message box titled "Error" or with the program's name, which waits for OK; on
  // POSIX, which has none without a toolkit, a line on standard error); without message
  // processing nothing is done. An empty function removes one.
  using MessageDialog = std::function<void(const std::string& message)>;
  static void SetErrorDialog(MessageDialog dialog);
  static void SetMessageBox(MessageDialog dialog);
  static void SetProcessMessages(std::function<void()> processMessages);

  // --- Processes and windows ---

  // One entry of a process or window list: the text (an executable's file name, a window's
  // title) and the number in its object slot (the process identifier, the window handle).
  struct TListEntry {
    std::string Text;
    uint32_t Object = 0;
    bool operator==(const TListEntry&) const = default;
  };
  using TEntryList = std::vector<TListEntry>;

  // Replaces AList with every running process, in the system's snapshot order (ascending
  // identifiers on Linux). The name is the executable's file name without folder; where the
  // executable cannot be read (kernel threads, other users' processes) the kernel's short name.
  static void ProcessList(TEntryList& AList);
  // Replaces AList with the children of AParentPid: processes naming it as their parent that
  // started no earlier than it did, so a process left behind by an ended parent whose identifier
  // was reused is not taken for a child. Empty when the parent cannot be queried.
  static void ProcessChildList(uint32_t AParentPid, TEntryList& AList);
  // Ends the process at once without letting it clean up (exit code 0 on Windows, SIGKILL
  // elsewhere); false when that is not permitted or the process is gone.
  static bool KillProcess(uint32_t AProcessID);
  // The process's start in local time; 0 when it cannot be queried.
  static TDateTime ProcessCreationTime(uint32_t APid);
  // Whole minutes the process has been running; -1 when it cannot be queried.
  static int32_t ProcessTime(uint32_t APid);
  // The same for the first process in ProcessList order with that name (ignoring case); 0 when
  // there is none or it cannot be queried.
  static int32_t ProcessTime(const std::string& AName);
  // The identifier of the first process in ProcessList order with that name (ignoring case);
  // 0 when there is none.
  static uint32_t ProcessSID(const std::string& AName);
  // True when a running process's executable file name equals the file-name part of
  // AExeFileName, ignoring ASCII case.
  static bool AppRunning(const std::string& AExeFileName);

  // The clock ProcessTime measures against (the system clock unless a test sets another).
  // Returns the previous one.
  using TClock = std::chrono::system_clock::time_point (*)();
  static TClock SetClock(TClock AClock);

  // Other programs' top-level windows, by handle. On Linux the handles are X11 window ids and
  // the window manager is asked through its EWMH properties; without an X11 display the list is
  // empty, the state wmsNotVisible, and flashing and shaking do nothing.

  // Replaces AList with every top-level window whose title is not empty (up to 254 characters),
  // in the system's order (the window manager's client list on X11).
  static void WindowsList(TEntryList& AList);
  // AFlashTimes times: flashes the window's caption (on X11 toggles its demand for attention),
  // then waits ADelayMSecs milliseconds.
  static void WindowFlash(uint32_t AHandle, int32_t AFlashTimes, int32_t ADelayMSecs);
  // Jumps the window diagonally AMovePixels back and forth AShakeTimes times, waiting
  // ADelayMSecs after each move, then puts it back where it was.
  static void WindowShake(uint32_t AHandle, int32_t AShakeTimes, int32_t AMovePixels,
                          int32_t ADelayMSecs);
  static TWinMiscState WindowState(uint32_t AHandle);

  // --- System and network information ---

  // The first processor of the machine; all 0 or empty when it cannot be read.
  struct TCpuInfo {
    int32_t Count = 0;       // logical processors
    double SpeedGHz = 0;     // clock speed of the first, whole megahertz / 1000
    std::string Name;        // its marketing name
    std::string Identifier;  // its family, model and stepping
  };

  // True when the program is a 32-bit build running on a 64-bit system.
  static bool IsWin64();
  // On Linux from /proc/cpuinfo, with "family F model M stepping S" as the identifier and a
  // speed of 0 where the kernel publishes none. On Windows a missing or mistyped speed value in
  // the registry raises its error.
  static TCpuInfo CpuInfo();
  // Physical memory in whole megabytes (available: what can be given to programs without
  // swapping); 0 when it cannot be read.
  static int32_t MemTotal();
  static int32_t MemFree();
  // User-mode processor load over the next 3 seconds in percent of one processor (so it may
  // exceed 100 on several); blocks for 3 seconds, 6 when the first measurement went backwards.
  static int32_t GetCpuPctUsed();
  // The computer's name, at most 15 characters (on Linux the first 15 of the host name).
  static std::string CurrentMachineName();
  // The account the program runs as; empty when it cannot be read.
  static std::string CurrentUserName();
  // The domain of AUser (the current user when empty or blank) as ALookupServer (this computer
  // when empty) knows it; empty when the account is not known. On Linux: the part after "@" of
  // a user@domain account, else the DNS domain of this host for a local account; other
  // computers cannot be asked there, so naming one gives the empty string.
  static std::string DomainName(const std::string& AUser = "",
                                const std::string& ALookupServer = "");
  // The Windows folder and the Windows system folder, without a trailing delimiter. Linux has
  // neither: its stand-ins are "/etc" (system-wide settings) and "/usr/lib" (system libraries).
  static std::string WindowsFolder();
  static std::string WindowsSysFolder();
  // True when a font family of that name (ignoring case) is installed for the screen
  // (fontconfig's family names on Linux).
  static bool FontInstalled(const std::string& AFontName);
  // True when the program runs under a debugger.
  static bool IdeRunning();
  // The last IPv4 address this computer's host name resolves to; empty when it does not.
  static std::string IpAddress();
  // The official name of the host at a dotted IPv4 address; empty when none is found.
  static std::string IpToName(const std::string& AHostIP);
  // The last of the first 11 IPv4 addresses the name resolves to; empty when it does not.
  static std::string IpFromName(const std::string& AHostName);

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
  // also closes a running screen saver. Linux: the desktop's screen-saver service on the session
  // bus where there is one (off holds an inhibition while the process runs; GetScreenSaver is
  // false only while this process holds one), else the X server's screen saver (switched on
  // again with the server's default timeout); with neither GetScreenSaver is false and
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
