#pragma once

#include <functional>
#include <string>

#include "library/conversion/date_time.h"

// What the mask forms of the file functions share: walking the files a wildcard name matches.
namespace tessaly::file_masks {

// The folder part of a mask with its final delimiter ("logs/" of "logs/*.log"); empty when the
// mask names no folder.
std::string FolderPart(const std::string& mask);

struct MatchedFile {
  std::string path;  // the mask's folder part followed by the entry's name
  // The last-write time in local time to the even second; absent when the system cannot say.
  bool hasWriteTime = false;
  TDateTime writeTime = 0;
};

// Calls `visit` for every entry that matches `mask` and is no folder ("." and ".." neither).
void ForEachFile(const std::string& mask, const std::function<void(const MatchedFile&)>& visit);

}  // namespace tessaly::file_masks
