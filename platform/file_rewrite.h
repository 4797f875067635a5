#pragma once

#include <filesystem>
#include <string_view>

namespace tessaly::platform {

// Whether the file may be written the way Windows decides it: an existing file that is not a
// regular file, that carries no write permission for anyone (the read-only attribute, which
// stops every user, root included) or that this process may not write is refused.
// A missing file may be written when its folder exists.
bool MayRewrite(const std::filesystem::path& path);

// Replaces a file's whole content, or creates the file. The old content survives a failure: the
// new content goes to a temporary file beside it that then takes its place, keeping permissions
// (and owner, where allowed); a symbolic link is followed, so the link stays a link. Only when
// the folder refuses new files is the file rewritten in place, with its new size reserved first.
// Refuses what MayRewrite refuses. Failures throw IoError with the OS message.
void RewriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessaly::platform
