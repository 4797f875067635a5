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
  // that names no file, and IoError for a failed OS call or a record running past the end.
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

  // File type associations. The extension is the part of the name from its last dot on (".abc"
  // is its own extension); one needs a character after the dot. Windows keeps them in the
  // registry under HKEY_CLASSES_ROOT; the desktops of other systems in the shared MIME database
  // (an extension maps to a MIME type), desktop entries and mimeapps.list of the user's folders.
  //
  // Makes AExecuteWith the opener of the extension's file type, with ADescription (trimmed; the
  // type name when empty) as the type's description. An extension that already names a type
  // keeps it. False, writing nothing, without a usable extension. Throws Error when a value
  // cannot be written, or would not stay one value (a line break; an extension a MIME type
  // cannot hold). ANotifyWindows tells the desktop to refresh its view of the associations.
  static bool Associate(const std::string& AFileOrExtName, const std::string& AExecuteWith,
                        const std::string& ADescription, int32_t AIconIndex, bool ANotifyWindows);
  // Removes the open command of the extension's type (its description and icon stay). False
  // when the extension is not registered; nothing is created.
  static bool DeAssociate(const std::string& AFileOrExtName, bool ANotifyWindows);
  // The command line that opens AFileName, as "program" "%1"; empty without one.
  static std::string AssociatedApplication(const std::string& AFileName);
  // The description of AFileName's type; for an unregistered extension "XYZ File", for a name
  // without extension "File".
  static std::string AssociatedDescription(const std::string& AFileName);
  static std::string FileTypeName(const std::string& AFileName);

  // Shell links, file owners and alternate streams.
  //
  // Writes a shortcut ADestFolder + AShortcutName (ADestFolder used unchanged) to AExeFile with
  // AArguments, starting in AExeFile's folder: a shell link (".lnk") on Windows, a desktop
  // launcher (".desktop", mode 0755) elsewhere. A shortcut that cannot be written is not
  // reported.
  static void CreateShortCut(const std::string& ADestFolder, const std::string& AExeFile,
                             const std::string& AShortcutName, const std::string& AArguments);
  // The target path of the shortcut ALnkFileName names (its extension replaced by ".lnk"; where
  // launchers exist, ".desktop" too); empty when there is none. Windows shell links are read on
  // every system.
  static std::string ShortCutTarget(const std::string& ALnkFileName);
  // "<domain or computer>\<account>" owning the file; empty for a missing file. On Windows a
  // failure throws Error("System Error.  Code: <code>.\r\n<text>"). Elsewhere an owner without
  // an account name is shown by its number.
  static std::string Owner(const std::string& AFilename);
  // The file's alternate data streams as "<AFileName>:<stream name>" with the stream's size
  // (the low 32 bits); user extended attributes ("user." left off) stand in where the system has
  // no streams. Never throws: a file that cannot be read gives an empty list.
  struct StreamEntry {
    std::string name;
    uint32_t size = 0;
    bool operator==(const StreamEntry&) const = default;
  };
  static void ADSFileNames(const std::string& AFileName, std::vector<StreamEntry>& AList);

  // The desktop program installs the dialog that ShellOpen shows on request; without one a
  // failure is reported by the result only. An empty function removes it.
  using ErrorDialog = std::function<void(const std::string& message)>;
  static void SetErrorDialog(ErrorDialog dialog);
};

}  // namespace tessaly
