#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/core/date_time.h"

namespace tessaly {


// File utilities: a class of static functions only. No instance can exist: the constructors are
// deleted, and `Create`, the one way to ask for an instance, always throws the refusal message.
// Paths and texts are UTF-8.
class Files {
 public:
  Files() = delete;
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Always throws Error("Files.Create - Cannot create an instance, ...").
  [[noreturn]] static Files Create();

  static std::string Version();  // "1.0.1"

  // Folder of the running executable, ending in a path delimiter.
  static std::string ApplicationPath();
  static std::string SelfPath();
  // File name of the running executable, without its folder.
  static std::string SelfName();

  // Size in bytes of the first entry matching AFileName (which may hold "*" and "?"), or -1 when
  // nothing matches. A file of 2 GiB or more reports the largest 32-bit value, 2147483647.
  static int32_t Size(const std::string& AFileName);
  // Last-write time of the first matching entry in local time, to the even second; 0 when
  // nothing matches.
  static TDateTime Time(const std::string& AFileName);

  // True when the file exists but is in use: it cannot be opened for reading, or a process holds
  // it open. False for a missing file.
  static bool IsOpen(const std::string& AFileName);

  // Asks the desktop to open AFileName with its associated program (a program file itself is
  // started, with AParameters as its arguments). Returns whether the request was accepted.
  // On failure with AShowErrorDialog, the installed error dialog shows the reason.
  static bool ShellOpen(const std::string& AFileName, const std::string& AParameters,
                        bool AShowErrorDialog);

  // The file version of AFileName's version resource as "1.0.1.3", or "1.0.1 (Build 3)" with
  // AWithBuild; empty when there is none. An empty AFileName means the running program, whose
  // version is the one the build compiled in.
  static std::string VersionStr(const std::string& AFileName, bool AWithBuild);
  // The version as one number, 16 bits per part, major in the most significant; -1 without one.
  static int64_t VersionInt(const std::string& AFileName);
  // Clears AList and fills it with the twelve standard "Key=value" lines of the version
  // resource's translation as Windows picks it (language-neutral, the user's language, U.S.
  // English, else the first), then "Language=<name>(<code>)".
  static void VersionList(std::vector<std::string>& AList, const std::string& AFileName);

  // Packs the files of ASourceFiles, in order, into one gathered file: the magic
  // "VELDRANE_XFILE", then per member its name's length, the name (Windows-1252, no folder), its
  // size and its bytes. Blank entries are skipped. Throws Error("Files.Gather() - Output name
  // cannot be in Source Files List.") when an entry names the output file, by its text or as the
  // same file on disk, before anything is written. Returns false, leaving no container, for an
  // empty list, a name with no Windows-1252 form or any failure while writing; only after a
  // complete container are the sources deleted when ADeleteSourceFiles asks for it.
  static bool Gather(const std::vector<std::string>& ASourceFiles, const std::string& AOutputFile,
                     bool ADeleteSourceFiles);
  // Writes every member of AGatheredFile into AOutputDirectory (the current directory when
  // empty; never created), under the file-name part of its stored name. Throws
  // Error("Files.Scatter() - Not a valid Gathered File.") for a wrong magic or a member name
  // that names no file, Error("Files.Scatter() - Member cannot overwrite the Gathered File.")
  // for a member that would land on the container itself, and IoError for a failed OS call or a
  // record running past the end.
  // Members written before a failure stay; the container is deleted only after a full run.
  static void Scatter(const std::string& AGatheredFile, const std::string& AOutputDirectory,
                      bool ADeleteGatheredFile);

  // ADest becomes one bare zlib stream (level 9, window 15, memory level 8) of ASource's bytes.
  // Failures throw Error("Files.Compress() - " + the cause); ADest keeps what was written.
  static bool Compress(const std::string& ASource, const std::string& ADest);
  // Restores what a zlib stream in ASource holds into ADest; bytes after the stream are ignored.
  // Failures throw Error("Files.Decompress() - " + the cause): zlib's text for a bad stream,
  // "unexpected end of file" for one cut short, "need dictionary" for one that asks for a preset
  // dictionary. ADest keeps what was restored before the failure.
  static bool Decompress(const std::string& ASource, const std::string& ADest);

  // The desktop program installs the dialog that ShellOpen shows on request; without one a
  // failure is reported by the result only. An empty function removes it.
  using ErrorDialog = std::function<void(const std::string& message)>;
  static void SetErrorDialog(ErrorDialog dialog);
};

}  // namespace tessaly
