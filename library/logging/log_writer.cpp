#include "library/logging/log_writer.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <optional>
#include <thread>

#include "base/error_message.h"
#include "base/errors.h"
#include "base/text.h"
#include "library/conversion/date_format.h"
#include "library/logging/key_settings.h"
#include "platform/event_log.h"
#include "platform/file_output.h"
#include "platform/file_replace.h"
#include "platform/local_clock.h"
#include "platform/os_error.h"
#include "platform/path_lock.h"
#include "platform/process_info.h"
#include "platform/whole_file.h"

namespace tessaly {
namespace fs = std::filesystem;

namespace {

std::atomic<LogViewerHost*> installedViewerHost{nullptr};

constexpr char kDelimiter = fs::path::preferred_separator;

bool IsNameDelimiter(char c) {
  // A drive colon only exists where "\" is the delimiter.
  return c == '/' || c == kDelimiter || (kDelimiter == '\\' && c == ':');
}

// Lines as a text editor sees them: CRLF, LF or a lone CR ends a line. Text that is not UTF-8
// (an older log in an 8-bit code page) shows with replacement characters instead of breaking.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::string bytes;
  try {
    // A log has no size limit of its own (one that could not be archived keeps growing).
    bytes = platform::ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  } catch (const std::exception&) {
    return lines;
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(text::Utf16ToUtf8(text::Utf8ToUtf16(bytes.substr(start, end - start))));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

}  // namespace

std::recursive_mutex& LogLock() {
  // Never destroyed, so a writer used while the program shuts down still finds its lock.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

void SetLogViewerHost(LogViewerHost* host) {
  installedViewerHost.store(host);
}

TLogWriter::TLogWriter() : TLogWriter(Environment{}) {}

TLogWriter::TLogWriter(Environment environment)
    : environment_(std::move(environment)), FEncryptKey(keys::LogWriterDefaultKey()) {
  if (environment_.exePath.empty()) environment_.exePath = platform::ExecutablePath();
  if (!environment_.now) environment_.now = [] { return std::chrono::system_clock::now(); };
  if (!environment_.eventLog) {
    environment_.eventLog = [](const EventLogEntry& e) {
      return platform::ReportEvent(
          {e.entry, e.source, e.server, e.eventType, e.eventId, e.eventCategory});
    };
  }
  if (!environment_.sleep) {
    environment_.sleep = [](std::chrono::milliseconds pause) {
      std::this_thread::sleep_for(pause);
    };
  }
  FCipher = std::make_unique<TTextCipher>(FEncryptKey);
}

TLogWriter::~TLogWriter() = default;

// Settings are read by Write under LogLock, so they change under it too: a writer can be
// reconfigured while other threads write through it.

std::string TLogWriter::EncryptionKey() const {
  std::lock_guard lock(LogLock());
  return FEncryptKey;
}

void TLogWriter::SetEncryptionKey(std::string_view value) {
  std::lock_guard lock(LogLock());
  FEncryptKey = std::string(value);
  FCipher->SetEncryptKey(value);
}

bool TLogWriter::LogToExePath() const {
  std::lock_guard lock(LogLock());
  return FLogToExePath;
}

void TLogWriter::SetLogToExePath(bool value) {
  std::lock_guard lock(LogLock());
  FLogToExePath = value;
}

std::string TLogWriter::LogName() const {
  std::lock_guard lock(LogLock());
  return FLogName;
}

void TLogWriter::SetLogName(std::string_view value) {
  std::lock_guard lock(LogLock());
  std::string name(value);
  if (FLogToExePath) {
    for (std::size_t i = name.size(); i > 0; --i) {
      if (IsNameDelimiter(name[i - 1])) {
        name.erase(0, i);
        break;
      }
    }
  }
  if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  FLogName = std::move(name);
}

std::int32_t TLogWriter::MaxLogSizeKB() const {
  std::lock_guard lock(LogLock());
  return FMaxLogSize;
}

void TLogWriter::SetMaxLogSizeKB(std::int32_t value) {
  std::lock_guard lock(LogLock());
  FMaxLogSize = value;
}

bool TLogWriter::Encrypted() const {
  std::lock_guard lock(LogLock());
  return FEncrypted;
}

void TLogWriter::SetEncrypted(bool value) {
  std::lock_guard lock(LogLock());
  FEncrypted = value;
}

TLogWriter::TBeforeLogArchive TLogWriter::BeforeLogArchive() const {
  std::lock_guard lock(LogLock());
  return FBeforeLogArchive;
}

void TLogWriter::SetBeforeLogArchive(TBeforeLogArchive handler) {
  std::lock_guard lock(LogLock());
  FBeforeLogArchive = std::move(handler);
}

std::string TLogWriter::EncryptText(std::string_view AText) {
  std::lock_guard lock(LogLock());  // the cipher keeps its results, so one caller at a time
  if (TTextCipher::IsCipher(AText)) return std::string(AText);
  return FCipher->Encode(AText);
}

std::string TLogWriter::DecryptText(std::string_view AText) {
  std::lock_guard lock(LogLock());
  if (!TTextCipher::IsCipher(AText)) return std::string(AText);
  return FCipher->Encode(AText);
}

std::string TLogWriter::ExeFolder() const {
  std::string folder = text::PathToUtf8(environment_.exePath.parent_path());
  if (!folder.empty() && folder.back() != kDelimiter) folder += kDelimiter;
  return folder;
}

std::string TLogWriter::ExeBaseName() const {
  const std::string name = text::PathToUtf8(environment_.exePath.filename());
  return name.substr(0, name.find('.'));
}

std::string TLogWriter::EventSource() const {
  return text::PathToUtf8(environment_.exePath.stem());
}

std::string TLogWriter::LogFilePath(TLogFileMode mode) const {
  std::lock_guard lock(LogLock());
  const char* extension = mode == lfArchive ? ".olg" : ".log";
  return (FLogToExePath ? ExeFolder() : std::string()) + FLogName + extension;
}

std::string TLogWriter::TimeStamp() const {
  const std::tm t = platform::ToLocalTime(environment_.now());
  const TDateTime moment = EncodeDateTime(
      {{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, {t.tm_hour, t.tm_min, t.tm_sec, 0}});
  // Only the separators are read; "/" and ":" stand in for the system's.
  static const TFormatSettings kStampFormats;
  return date_format::Format(kLogStampPattern, moment, kStampFormats);
}

bool TLogWriter::StartLog(const fs::path& logPath) {
  std::error_code ec;
  // Anything at the name, a symbolic link or a folder included, is left for the append to
  // refuse.
  if (fs::exists(fs::symlink_status(logPath, ec))) return false;
  std::string lastError;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    try {
      const bool created = platform::CreateFileIfMissing(logPath);
      environment_.sleep(kRetryDelay);
      return created;
    } catch (const std::exception& e) {
      lastError = std::string("CheckLogSize() ") + e.what();
    }
  }
  throw Error(lastError);
}

namespace {

void RemoveArchive(const fs::path& archivePath) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(archivePath, ec))) fs::remove(archivePath, ec);
}

}  // namespace

void TLogWriter::CheckLogSize(const fs::path& logPath, const fs::path& archivePath) {
  std::error_code ec;
  // The name itself is looked at: a symbolic link is no log of this writer's, whatever it leads
  // to, and is left for the append to refuse.
  fs::file_status status = fs::symlink_status(logPath, ec);
  bool startedHere = false;
  if (!fs::exists(status)) {
    startedHere = StartLog(logPath);
    status = fs::symlink_status(logPath, ec);
  }
  if (!fs::is_regular_file(status)) return;

  if (!startedHere) {
    const auto size = fs::file_size(logPath, ec);
    if (ec || size <= static_cast<std::uintmax_t>(FMaxLogSize) * 1024) {
      archive_failed_for_.clear();  // archived meanwhile, or replaced: the next full log is tried
      return;
    }
    // Archiving this log failed before and was reported then; trying again on every line would
    // only call the handler and fail again each time. The log goes on growing.
    if (archive_failed_for_ == logPath) return;
  }

  if (FBeforeLogArchive) {
    FBeforeLogArchive(text::PathToUtf8(logPath), text::PathToUtf8(archivePath));
    // The handler may have taken the log away: then the log's history ends here as well.
    status = fs::symlink_status(logPath, ec);
    if (!fs::exists(status)) {
      StartLog(logPath);
      startedHere = true;
    }
  }
  if (startedHere) {
    // A log that was removed takes its archive with it.
    RemoveArchive(archivePath);
    return;
  }
  if (!fs::is_regular_file(status) || !ArchiveLog(logPath, archivePath)) return;

  std::string lastError;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    try {
      platform::ReplaceWithEmptyFile(logPath);
      environment_.sleep(kRetryDelay);
      return;
    } catch (const std::exception& e) {
      lastError = std::string("CheckLogSize() ") + e.what();
    }
  }
  throw Error(lastError);
}

bool TLogWriter::ArchiveLog(const fs::path& logPath, const fs::path& archivePath) {
  // The archive is replaced in one step by the full log's content, and the log keeps its name
  // until a fresh one replaces it in one step: anyone looking finds both files at every moment,
  // and a missing log (which takes the archive with it) only ever means that someone removed it.
  // Where this fails the log stays where it is and keeps growing: nothing written so far is
  // thrown away for the sake of the size limit.
  try {
    platform::ReplaceWithCopy(logPath, archivePath);
    return true;
  } catch (const std::exception& e) {
    archive_failed_for_ = logPath;
    ReportWriteFailure(std::string("CheckLogSize() ") + e.what());
    return false;
  }
}

void TLogWriter::Write(std::string_view AMessage) noexcept {
  std::lock_guard lock(LogLock());
  last_write_failure_.reset();
  try {
    const fs::path logPath = text::Utf8ToPath(LogFilePath(lfCurrent));
    const fs::path archivePath = text::Utf8ToPath(LogFilePath(lfArchive));
    const std::string line = LogLine(AMessage);

    // Other processes writing this log wait while this one checks, archives and appends. The
    // lock stands for the log's name, so it is still the one to hold once the log has been
    // replaced: a process that locked the file itself would append to a log another process
    // has meanwhile locked, filled and archived.
    const platform::PathLock otherProcesses(logPath, kFileLockPatience);
    // Another process holds the log too long: the line is only appended, as nothing may be
    // archived or deleted behind the holder's back. Where no lock can be had at all (a folder
    // that refuses the lock file, say) the log is looked after all the same, as by a lone
    // writer: archiving it needs the very folder the lock file would have gone to.
    if (!otherProcesses.TimedOut()) CheckLogSize(logPath, archivePath);
    std::string lastError;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      try {
        platform::AppendLineToExistingFile(logPath, line);
        return;
      } catch (const std::exception& e) {
        lastError = e.what();
      }
      if (attempt < kAttempts) environment_.sleep(kRetryDelay);
    }
    throw Error(lastError);
  } catch (const std::exception& e) {
    FailedWrite(MessageOf(e));
  } catch (...) {
    FailedWrite("Unknown error");
  }
}

void TLogWriter::ReplaceLog(std::string_view AMessage) noexcept {
  std::lock_guard lock(LogLock());
  last_write_failure_.reset();
  try {
    const fs::path logPath = text::Utf8ToPath(LogFilePath(lfCurrent));
    const fs::path archivePath = text::Utf8ToPath(LogFilePath(lfArchive));
    const std::string line = LogLine(AMessage);

    const platform::PathLock otherProcesses(logPath, kFileLockPatience);
    // The log's history ends here, as when it is removed before a line.
    if (FBeforeLogArchive)
      FBeforeLogArchive(text::PathToUtf8(logPath), text::PathToUtf8(archivePath));
    std::string lastError;
    bool replaced = false;
    for (int attempt = 1; attempt <= kAttempts && !replaced; ++attempt) {
      try {
        // Whole or not at all: until the rename, the log stays as it was.
        platform::ReplacingOutputFile file(logPath);
        file.File().Write(line.data(), line.size());
        file.Commit();
        replaced = true;
      } catch (const std::exception& e) {
        lastError = e.what();
        if (attempt < kAttempts) environment_.sleep(kRetryDelay);
      }
    }
    if (!replaced) throw Error(lastError);
    // An archive just made by a process that held the log too long is not this one's to take.
    if (!otherProcesses.TimedOut()) RemoveArchive(archivePath);
  } catch (const std::exception& e) {
    FailedWrite(MessageOf(e));
  } catch (...) {
    FailedWrite("Unknown error");
  }
}

std::string TLogWriter::LogLine(std::string_view AMessage) {
  std::string line = TimeStamp() + " - " + std::string(AMessage);
  if (FEncrypted) line = EncryptText(line);
  return line + "\r\n";
}

void TLogWriter::FailedWrite(const std::string& reason) noexcept {
  try {
    last_write_failure_ = WriteFailure{reason, false};
    last_write_failure_->inEventLog = ReportWriteFailure(reason);
  } catch (...) {
    // Out of memory for the reason's copy: nothing left to keep it in.
  }
}

std::optional<TLogWriter::WriteFailure> TLogWriter::LastWriteFailure() const {
  std::lock_guard lock(LogLock());
  return last_write_failure_;
}

bool TLogWriter::ReportWriteFailure(const std::string& message) noexcept {
  try {
    return WriteEventLog("LogWriter.Write() \r\nVersion " + Version() + "\r\n" + message,
                         EventSource(), "", 4, 0, 0);
  } catch (...) {
    // The event log was the last resort; a failure there has nowhere left to go.
    return false;
  }
}

bool TLogWriter::WriteEventLog(const std::string& AEntry, const std::string& ASource,
                               const std::string& AServer, std::uint16_t AEventType,
                               std::uint16_t AEventId, std::uint16_t AEventCategory) {
  const EventLogEntry entry{AEntry, ASource, AServer, AEventType, AEventId, AEventCategory};
  try {
    return environment_.eventLog(entry);
  } catch (...) {
    // The source was open when the report failed; that outcome does not change the result.
    return true;
  }
}

void TLogWriter::ViewLog(TLogFileMode ALogFileMode) {
  std::lock_guard lock(LogLock());
  LogViewerHost* host =
      environment_.viewerHost ? environment_.viewerHost : installedViewerHost.load();
  if (host == nullptr) return;

  const std::string path = LogFilePath(ALogFileMode);
  const fs::path file = text::Utf8ToPath(path);
  if (!IsFile(file)) {
    host->ShowInformation("Log File " + path + " currently does not exist.");
    return;
  }
  const std::string caption =
      ExeBaseName() + (ALogFileMode == lfArchive ? " : Archive " : " : Current ") + path;
  if (!FEncrypted) {
    if (host->OpenWithDesktop(path)) return;
    // No desktop program took it: show it as it is, like a plain text editor would.
    if (!FLogViewer) FLogViewer = host->CreateViewer();
    FLogViewer->ShowModal(caption, ReadLines(file));
    return;
  }

  std::vector<std::string> lines;
  {
    host->SetBusy(true);
    struct BusyEnd {
      LogViewerHost* host;
      ~BusyEnd() { host->SetBusy(false); }
    } busyEnd{host};
    if (!FLogViewer) FLogViewer = host->CreateViewer();
    lines = ReadLines(file);
    for (auto& line : lines) line = DecryptText(line);
  }
  FLogViewer->ShowModal(caption + " (Decrypted)", lines);
}

}  // namespace tessaly
