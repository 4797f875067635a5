#pragma once

#include <filesystem>
#include <optional>

#include "platform/output_file.h"

// Steps that put a file in place of another without a moment in which the name is missing.
// Failures throw IoError with the OS message.
namespace tessaly::platform {

// Gives an existing file a second name (a hard link); nothing may exist under `newName`. Fails
// where the file system has no hard links.
void LinkFile(const std::filesystem::path& existing, const std::filesystem::path& newName);

// Gives `from` the name `to` in one step, replacing what is there. A symbolic link at `to` is
// replaced itself, never followed.
void MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Throws what writing over the file at `path` would meet: a folder, a pipe or device, a file with
// the read-only attribute or one this process may not write. Nothing there passes, and so does
// a symbolic link, which a replacement replaces instead of following.
void CheckReplaceable(const std::filesystem::path& path);

// Gives `to` the permissions of the regular file at `from` where the system has them, so that a
// replacement is no more open than what it replaces; a best effort, without a result.
void CopyPermissions(const std::filesystem::path& from, const std::filesystem::path& to);

// A name beside `path` for a file on its way to take its place: in the same folder (so a rename
// moves no data), starting with "." and unlikely to be taken.
std::filesystem::path NameBeside(const std::filesystem::path& path);

// Puts a new empty file at `path` in one step, replacing the file there: whoever looks finds the
// old file or the new one, never none. The new file is made beside it first.
void ReplaceWithEmptyFile(const std::filesystem::path& path);

// Puts the content of `existing` at `target` in one step, replacing what is there: whoever looks
// at `target` finds the old file or the new one, never none. The new one is made beside `target`
// first: a second name of `existing` where the file system has hard links, else a copy of it.
// `existing` is left as it is.
void ReplaceWithCopy(const std::filesystem::path& existing, const std::filesystem::path& target);

// A file written under a name beside `path` that takes the path's place only when Commit()
// succeeds; whatever was at the path stays as it was until then, and the file made beside it is
// removed when the object goes away uncommitted. What CheckReplaceable refuses is refused before
// anything is made.
class ReplacingOutputFile {
 public:
  explicit ReplacingOutputFile(const std::filesystem::path& path);
  ~ReplacingOutputFile();
  ReplacingOutputFile(const ReplacingOutputFile&) = delete;
  ReplacingOutputFile& operator=(const ReplacingOutputFile&) = delete;

  OutputFile& File() { return *file_; }

  // Closes the file and puts it at the path.
  void Commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path temp_;
  std::optional<OutputFile> file_;
  bool committed_ = false;
};

}  // namespace tessaly::platform
