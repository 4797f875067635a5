#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaly::testing {

// A fresh directory under the system temp folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path of an entry inside the folder.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes a file (creating parent folders) and returns its path.
  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) const;
  std::filesystem::path MakeDir(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// Reads a whole file as bytes; throws when it cannot be opened.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace tessaly::testing
