#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/conversion/date_time.h"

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
  // record running past the end; a container that cannot be opened gives
  // IoError("Files.Scatter() - " + AGatheredFile + ": " + the system's reason).
  // Members written before a failure stay; the container is deleted only after a full run.
  static void Scatter(const std::string& AGatheredFile, const std::string& AOutputDirectory,
                      bool ADeleteGatheredFile);

  // ADest becomes one bare zlib stream (level 9, window 15, memory level 8) of ASource's bytes.
  // Failures throw Error("Files.Compress() - " + the cause); ADest keeps what was written.
  static bool Compress(const std::string& ASource, const std::string& ADest);
  // Restores what a zlib stream in ASource holds into ADest; bytes after the stream are ignored.
  // Failures throw Error("Files.Decompress() - " + the cause): zlib's text for a bad stream,
  // "unexpected end of file" for one cut short, "need dictionary" for one that asks for a preset
  // dictionary. ADest keeps every byte zlib restored before the failure. A stream cut short is
  // an error here, not a success with what could be restored: a damaged file must not pass for
  // a whole one.
  static bool Decompress(const std::string& ASource, const std::string& ADest);

  // ---- time stamps ----------------------------------------------------------------------------
  // Touch sets the last-write time of one file, or of every file (never a folder) matching one of
  // AFileMasks ("*" and "?" in the name, an optional folder; none means the current directory),
  // to a moment, a moment written "dd/mm/yyyy hh:nn" (seconds after the minute are ignored), or
  // the present. The moment is kept as a DOS stamp: local time in whole even seconds, 1980 to
  // 2107; any other year fails. A file that is missing, may not be written, or is held open by
  // any process fails too. False when any file failed; the mask forms go on with the next file.
  // An unreadable text throws
  // Error("Files.Touch() - Invalid DateTime string (dd/mm/yyyy hh:nn)") before any file is
  // touched. Pass masks as a std::vector: a braced list alone would also fit the one-file forms.
  static bool Touch(const std::string& AFileName, const std::string& ADateTimeStr);
  static bool Touch(const std::string& AFileName, TDateTime ADateTime);
  static bool Touch(const std::string& AFileName);
  static bool Touch(const std::vector<std::string>& AFileMasks, const std::string& ADateTimeStr);
  static bool Touch(const std::vector<std::string>& AFileMasks, TDateTime ADateTime);
  static bool Touch(const std::vector<std::string>& AFileMasks);

  // The creation, last-write and last-access times of a file in local time, to the millisecond
  // as the file system keeps them. On Linux the creation time is the birth time where the file
  // system records one, else the last status change. False, with all three 0, when the file
  // cannot be opened for reading; a time the system cannot convert stays 0.
  static bool GetDateTimes(const std::string& AFileName, TDateTime& ACreated, TDateTime& AModified,
                           TDateTime& AAccessed);
  // Sets the three times of a file that may be written. Every moment must lie from 1 January 1601
  // to 31 December 9999, or nothing is written and the result is false. Linux cannot set a birth
  // time: there ACreated is checked but not stored, and the result says whether the other two
  // were set.
  static bool SetDateTimes(const std::string& AFileName, TDateTime ACreated, TDateTime AModified,
                           TDateTime AAccessed);

  // ---- housekeeping ---------------------------------------------------------------------------
  // Creates a new empty file in APath (empty: the system's temporary folder) named after the
  // first three characters of APrefix (empty: "Tmp"), a hexadecimal number and ".TMP", created
  // exclusively so that no other caller gets the same file. Returns its full name, or an empty
  // text when none could be made; a prefix holding a path delimiter is refused so.
  static std::string CreateUnique(const std::string& APath, const std::string& APrefix);

  // The full name of the first entry (file or folder) that matches AFileName (wildcards allowed)
  // in AStartDir or below it, depth first: a folder's own entries before its subfolders, which
  // are taken in the order of the listing. Symbolic links to folders are not followed and
  // unreadable folders are passed over. An empty AStartDir starts at the root folder. Empty when
  // nothing matches.
  static std::string Find(const std::string& AFileName, const std::string& AStartDir);

  // Deletes every file (no folder) that matches one of AFileMasks and is older than
  // AOlderThanDays: its age in days is Trunc(today - last-write time) + 1, the write time read
  // in local time to the even second. AListOnly deletes nothing and counts what would go;
  // AForceDelete clears read-only, hidden and system first. AList, when given, is cleared and
  // receives the folder part of the mask followed by the name of each file counted. Returns the
  // count; a file that could not be deleted is neither counted nor listed.
  static int32_t Purge(const std::vector<std::string>& AFileMasks, uint16_t AOlderThanDays,
                       bool AForceDelete, bool AListOnly, std::vector<std::string>* AList);
  // The same with today given: the whole part of AToday (a local date) is the day ages count from.
  static int32_t Purge(const std::vector<std::string>& AFileMasks, uint16_t AOlderThanDays,
                       bool AForceDelete, bool AListOnly, std::vector<std::string>* AList,
                       TDateTime AToday);

  // Overwrites a file with zero bytes (pieces of 65534 bytes, the remainder last), asks the
  // system to put them on the disk, then deletes it; read-only, hidden and system are cleared
  // first. A file whose data another name shares (several hard links), a symbolic link whose
  // target has other names, a file held open by any process and anything but a regular file are
  // refused unchanged. A symbolic link to a file with one name shreds that file and deletes both.
  // True when the file was overwritten and deleted; a failure on the way may leave it partly
  // overwritten and not deleted.
  static bool Shred(const std::string& AFileName);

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

  // A program with windows of its own installs the dialog that ShellOpen shows on request;
  // without one the system's own box shows it (platform::ShowMessageBox: on Windows a message box
  // titled "Error" that waits for OK; on POSIX, which has none without a toolkit, a line on
  // standard error). An empty function removes it.
  using ErrorDialog = std::function<void(const std::string& message)>;
  static void SetErrorDialog(ErrorDialog dialog);
};

}  // namespace tessaly
