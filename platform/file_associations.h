#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The desktop's file type associations: an extension names a file type, the type has a
// description and an open command. Windows keeps them in the registry under HKEY_CLASSES_ROOT;
// other desktops in the shared MIME database (the extension's glob names a MIME type, whose
// comment is the description), desktop entries and mimeapps.list. Reads see what is installed
// for the system and the user; writes go to the user's own folders only. Extensions are given
// with their dot and at least one character after it.
namespace tessaly::platform {

struct FileType {
  std::string name;                        // the type the extension names; may be empty
  std::optional<std::string> description;  // none when the type itself is not registered
};

// The extension's type; none when the extension is not registered.
std::optional<FileType> LookUpFileType(const std::string& extension);

// The command line that opens a file of the extension's type, the file shown as "%1"; empty
// when the extension or its type has none.
std::string OpenCommand(const std::string& extension);

// Makes `program` the opener of the extension's type: an existing type stays, otherwise one is
// made for the extension. `description` (empty: the type's name) describes a type it writes.
// Returns the type's name. Throws Error (IoError for a failed OS call) when something cannot be
// written, or could not be written as one value; what was written before stays.
std::string WriteAssociation(const std::string& extension, const std::string& program,
                             const std::string& description, int32_t iconIndex);

// Removes the open command of the extension's type, leaving the type and its description.
// False when the extension is not registered. Throws as WriteAssociation does.
bool RemoveOpenCommand(const std::string& extension);

// Tells the desktop that associations changed, so it refreshes its icons and verbs.
void NotifyAssociationsChanged();

}  // namespace tessaly::platform
