#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/logging/text_cipher.h"

namespace tessaly {

// Which of a writer's two files ViewLog shows.
enum TLogFileMode { lfCurrent, lfArchive };

// The one lock of every log writer in the process, re-entrant for the thread that holds it.
// Write and ViewLog hold it from start to end, so lines never interleave and never race with
// archiving, whichever writer they go through.
std::recursive_mutex& LogLock();

// The window in which a writer shows a log it cannot hand to the desktop (an encrypted one, or a
// plain one no desktop program would open). A writer makes it on first need and owns it.
class LogViewerWindow {
 public:
  virtual ~LogViewerWindow() = default;
  // Shows the lines read-only under the caption and returns when the user has closed the window.
  // Called with LogLock held, so other threads' log lines wait until then.
  virtual void ShowModal(const std::string& caption, const std::vector<std::string>& lines) = 0;
};

// What ViewLog needs from a desktop. The desktop program installs one at start (SetLogViewerHost);
// without one, ViewLog does nothing. Every call comes from ViewLog, with LogLock held.
class LogViewerHost {
 public:
  virtual ~LogViewerHost() = default;
  // An information message box, without a beep and not centred on any window.
  virtual void ShowInformation(const std::string& message) = 0;
  // Opens a plain log with the program the desktop associates with it (xdg-open); false when
  // that failed, and the writer then shows the file in its own viewer window instead.
  virtual bool OpenWithDesktop(const std::string& path) = 0;
  // Busy cursor on (and pending events processed) or back to the arrow.
  virtual void SetBusy(bool busy) = 0;
  // A new top-level viewer window with no owner window; the writer keeps it until it is destroyed.
  virtual std::unique_ptr<LogViewerWindow> CreateViewer() = 0;
};

// The desktop's host for every writer that was not given one; nullptr removes it. The host must
// outlive every ViewLog call.
void SetLogViewerHost(LogViewerHost* host);

// The time stamp before every log line, in the date-time pattern notation.
inline constexpr const char* kLogStampPattern = "yyyy/mm/dd hh:nn:ss";

// Appends time-stamped lines ("yyyy/mm/dd hh:nn:ss - message", CRLF) to a log file, by default
// beside the executable. Before each line the log is moved aside to the one archive generation
// (".olg") once it has grown past MaxLogSizeKB. Lines can be enciphered with TTextCipher.
// Write never raises: a line that cannot be stored goes to the system's event log instead.
//
// Set LogToExePath before LogName: the name is normalised once, when it is set.
class TLogWriter {
 public:
  // One entry for the system's event log. The type follows the Windows event types (1 error,
  // 2 warning, 4 information, 8 audit success, 16 audit failure).
  struct EventLogEntry {
    std::string entry;
    std::string source;  // the name the entry is filed under
    std::string server;  // empty: this computer
    std::uint16_t eventType = 4;
    std::uint16_t eventId = 0;
    std::uint16_t eventCategory = 0;
  };
  // Called with the full log and archive paths before a log is archived or recreated, on the
  // writing thread with LogLock held. It must not write to the same log nor wait for a thread
  // that writes to a log.
  using TBeforeLogArchive =
      std::function<void(const std::string& ALogFileName, const std::string& AArchiveFileName)>;

  // Everything a writer takes from its surroundings. Members left empty are filled from the
  // running program: its executable, the system clock, the system event log, a real sleep and
  // the installed viewer host.
  struct Environment {
    std::filesystem::path exePath;  // decides ExeFolder, ExeBaseName and the event source
    std::function<std::chrono::system_clock::time_point()> now;
    // Files one event; false when no event source could be opened.
    std::function<bool(const EventLogEntry&)> eventLog;
    // The pause between attempts that failed.
    std::function<void(std::chrono::milliseconds)> sleep;
    LogViewerHost* viewerHost = nullptr;
  };

  static constexpr const char* kVersion = "1.4.0";
  static constexpr int kAttempts = 11;
  static constexpr std::chrono::milliseconds kRetryDelay{10};
  // How long a line waits for another process that holds the log; then it goes on without.
  static constexpr std::chrono::milliseconds kFileLockPatience{5000};

  TLogWriter();
  explicit TLogWriter(Environment environment);
  virtual ~TLogWriter();
  TLogWriter(const TLogWriter&) = delete;
  TLogWriter& operator=(const TLogWriter&) = delete;

  // The key read from the environment when the writer was made (key_settings.h). An empty key
  // reads back empty while the cipher uses its own default key.
  std::string EncryptionKey() const;
  void SetEncryptionKey(std::string_view value);

  bool LogToExePath() const;
  void SetLogToExePath(bool value);

  std::string Version() const { return kVersion; }

  // Stored as given, then reduced to the file name when LogToExePath is true, then cut before
  // its first "."; "/var/log/App.Debug.log" gives "App" (or "/var/log/App" when it is false).
  std::string LogName() const;
  void SetLogName(std::string_view value);

  std::int32_t MaxLogSizeKB() const;
  void SetMaxLogSizeKB(std::int32_t value);

  bool Encrypted() const;
  void SetEncrypted(bool value);

  TBeforeLogArchive BeforeLogArchive() const;
  void SetBeforeLogArchive(TBeforeLogArchive handler);

  // Cipher text stays as it is, anything else is enciphered.
  virtual std::string EncryptText(std::string_view AText);
  // Cipher text is deciphered (to noise when it does not decipher), anything else stays.
  virtual std::string DecryptText(std::string_view AText);

  // Appends one line; never raises. Only when the line cannot be stored after every retry does it
  // go to the event log, as "LogWriter.Write() \r\nVersion 1.4.0\r\n" and the last error.
  void Write(std::string_view AMessage) noexcept;

  // Puts one line in place of everything the log holds, the way a fresh log starts once the old
  // one is removed: the handler is called and the archive goes. The new log is written beside
  // the old one and takes its name only once whole, so a line that cannot be stored (a full
  // disk) leaves the log as it was; the failure goes to the event log as in Write. Replacing
  // puts a file of its own at the name: other names of the old file (hard links) keep the old
  // content, and a symbolic link there is replaced, never written through. Never raises.
  void ReplaceLog(std::string_view AMessage) noexcept;

  // Why the last Write or ReplaceLog on this writer did not store its line, for a caller that must
  // tell the user so; nullopt when it was stored.
  struct WriteFailure {
    std::string reason;  // the last error's message
    bool inEventLog;     // whether the event log took the entry instead
  };
  std::optional<WriteFailure> LastWriteFailure() const;

  // Shows the current or archived log through the viewer host: a missing file gives the message
  // "Log File <path> currently does not exist."; a plain log goes to the desktop, or to the
  // viewer window when that fails; an encrypted log is deciphered line by line into the viewer
  // window. Holds LogLock throughout, also while the window is shown.
  void ViewLog(TLogFileMode ALogFileMode);

  // Files one entry through the environment's event log; false when its source could not be
  // opened. The empty server means this computer.
  bool WriteEventLog(const std::string& AEntry, const std::string& ASource,
                     const std::string& AServer, std::uint16_t AEventType, std::uint16_t AEventId,
                     std::uint16_t AEventCategory);

  // Full path of the current log or the archive as Write uses it.
  std::string LogFilePath(TLogFileMode mode) const;
  // The executable's folder with a trailing delimiter.
  std::string ExeFolder() const;
  // The executable's file name before its first "." (the whole name when it has none).
  std::string ExeBaseName() const;
  // The name events are filed under: the executable's file name without its last extension.
  std::string EventSource() const;

 private:
  // Creates a missing log, nothing else; true when this call made it.
  bool StartLog(const std::filesystem::path& logPath);
  // With the log locked: archives a full log, and lets a log this process had to start (its
  // predecessor was removed) take the old archive with it.
  void CheckLogSize(const std::filesystem::path& logPath, const std::filesystem::path& archivePath);
  // Replaces the archive by the current log; a failure is reported once and remembered.
  bool ArchiveLog(const std::filesystem::path& logPath, const std::filesystem::path& archivePath);
  std::string TimeStamp() const;
  // The time-stamped line as stored, enciphered when Encrypted, with its line end.
  std::string LogLine(std::string_view AMessage);
  // Keeps why the line was not stored and files it in the event log.
  void FailedWrite(const std::string& reason) noexcept;
  // Files the failure in the event log; true when the event log took it.
  bool ReportWriteFailure(const std::string& message) noexcept;

  Environment environment_;
  TBeforeLogArchive FBeforeLogArchive;
  std::unique_ptr<TTextCipher> FCipher;
  bool FEncrypted = false;
  std::unique_ptr<LogViewerWindow> FLogViewer;
  bool FLogToExePath = true;
  std::string FEncryptKey;
  std::string FLogName = "program";
  std::int32_t FMaxLogSize = 1000;
  // The full log this writer could not archive; not tried again until it is within the limit.
  std::filesystem::path archive_failed_for_;
  std::optional<WriteFailure> last_write_failure_;
};

}  // namespace tessaly
