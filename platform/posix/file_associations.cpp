// Associations as the freedesktop rules keep them: the shared MIME database maps an extension to
// a MIME type and describes the type; desktop entries name programs and the types they open;
// mimeapps.list picks a type's default program. The user's folders come before the system's.
#include "platform/file_associations.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "platform/os_error.h"
#include "platform/posix/desktop_entry.h"

extern char** environ;

namespace tessaly::platform {
namespace {

using posix::KeyFile;

constexpr std::string_view kEntryGroup = "Desktop Entry";
constexpr std::string_view kDefaults = "Default Applications";
constexpr std::string_view kAdded = "Added Associations";
constexpr std::string_view kRemoved = "Removed Associations";
constexpr int kDefaultGlobWeight = 50;

std::vector<std::string> AllDataDirs() {
  std::vector<std::string> dirs{posix::DataHome()};
  for (auto& d : posix::DataDirs()) dirs.push_back(std::move(d));
  return dirs;
}

// --- The shared MIME database ---------------------------------------------------------------

std::string DecodeEntities(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t semi = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
    if (semi == std::string_view::npos) {
      out += s[i];
      continue;
    }
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF) {
        out += std::string(s.substr(i, semi - i + 1));
      } else {
        text::AppendUtf8(out, static_cast<char32_t>(code));
      }
    } else {
      out += std::string(s.substr(i, semi - i + 1));
    }
    i = semi;
  }
  return out;
}

std::string EncodeEntities(std::string_view s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The value of an attribute inside a tag's text.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool startsName = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                       tag[at - 1] == '\n' || tag[at - 1] == '\r');
    size_t i = at + name.size();
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (!startsName || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return DecodeEntities(tag.substr(i + 1, close - i - 1));
  }
  return std::nullopt;
}

struct Glob {
  std::string pattern;
  int weight = kDefaultGlobWeight;
  bool caseSensitive = false;
};

struct DeclaredType {
  std::string name;
  std::optional<std::string> comment;  // the untranslated one
  std::vector<Glob> globs;
};

// Positions of the elements `<name ...>` in `xml` (not of longer names starting alike).
size_t FindElement(std::string_view xml, std::string_view name, size_t from) {
  for (size_t at = xml.find(name, from); at != std::string_view::npos;
       at = xml.find(name, at + 1)) {
    const size_t after = at + name.size();
    if (after < xml.size() &&
        std::string_view(" \t\r\n/>").find(xml[after]) != std::string_view::npos) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The <mime-type> elements of a MIME package or of a type's file in a compiled database.
std::vector<DeclaredType> ParseMimeXml(std::string_view xml) {
  std::vector<DeclaredType> types;
  for (size_t at = FindElement(xml, "<mime-type", 0); at != std::string_view::npos;) {
    const size_t tagEnd = xml.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    const std::string_view tag = xml.substr(at, tagEnd - at);
    size_t close = tagEnd;
    if (tag.back() != '/') {
      close = xml.find("</mime-type>", tagEnd);
      if (close == std::string_view::npos) close = xml.size();
    }
    const std::string_view body = xml.substr(tagEnd + 1, close > tagEnd ? close - tagEnd - 1 : 0);
    DeclaredType type;
    type.name = Attribute(tag, "type").value_or("");
    for (size_t c = FindElement(body, "<comment", 0); c != std::string_view::npos;
         c = FindElement(body, "<comment", c + 1)) {
      const size_t open = body.find('>', c);
      const size_t end = body.find("</comment>", c);
      if (open == std::string_view::npos || end == std::string_view::npos || end < open) break;
      if (Attribute(body.substr(c, open - c), "xml:lang")) continue;
      type.comment = DecodeEntities(body.substr(open + 1, end - open - 1));
      break;
    }
    for (size_t g = FindElement(body, "<glob", 0); g != std::string_view::npos;
         g = FindElement(body, "<glob", g + 1)) {
      const size_t end = body.find('>', g);
      if (end == std::string_view::npos) break;
      const std::string_view globTag = body.substr(g, end - g);
      Glob glob;
      glob.pattern = Attribute(globTag, "pattern").value_or("");
      if (const auto w = Attribute(globTag, "weight")) glob.weight = std::atoi(w->c_str());
      glob.caseSensitive = Attribute(globTag, "case-sensitive").value_or("") == "true";
      if (!glob.pattern.empty()) type.globs.push_back(std::move(glob));
    }
    if (!type.name.empty()) types.push_back(std::move(type));
    at = FindElement(xml, "<mime-type", close);
  }
  return types;
}

std::string PackagesFolder() {
  return posix::DataHome() + "/mime/packages";
}

// The types the user's own MIME packages declare: the compiled database lags behind them until
// it is updated.
std::vector<DeclaredType> UserPackageTypes() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(PackagesFolder(), ec)) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<DeclaredType> types;
  for (const auto& file : files) {
    if (const auto xml = posix::ReadTextFile(file)) {
      for (auto& t : ParseMimeXml(*xml)) types.push_back(std::move(t));
    }
  }
  return types;
}

// The globs of one compiled database ("weight:type:pattern[:flags]" lines).
std::vector<std::pair<std::string, Glob>> CompiledGlobs(const std::string& dataDir) {
  std::vector<std::pair<std::string, Glob>> globs;
  const auto text = posix::ReadTextFile(dataDir + "/mime/globs2");
  if (!text) return globs;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const size_t c1 = line.find(':');
    const size_t c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    Glob glob;
    glob.weight = std::atoi(line.substr(0, c1).c_str());
    const size_t c3 = line.find(':', c2 + 1);
    glob.pattern = line.substr(c2 + 1, c3 == std::string::npos ? std::string::npos : c3 - c2 - 1);
    if (c3 != std::string::npos) {
      const std::string flags = "," + line.substr(c3 + 1) + ",";
      glob.caseSensitive = flags.find(",cs,") != std::string::npos;
    }
    globs.emplace_back(line.substr(c1 + 1, c2 - c1 - 1), std::move(glob));
  }
  return globs;
}

bool GlobNamesExtension(const Glob& glob, const std::string& extension) {
  const std::string wanted = "*" + extension;
  return glob.caseSensitive ? glob.pattern == wanted
                            : text::EqualIgnoringAsciiCase(glob.pattern, wanted);
}

// The MIME type of the extension's glob: the heaviest; among equals, the user's folder first.
// A folder's "__NOGLOBS__" entry drops the globs of the folders after it.
std::optional<std::string> TypeOfExtension(const std::string& extension) {
  std::optional<std::pair<int, std::string>> best;
  std::set<std::string> dropped;
  const auto consider = [&](const std::string& type, const Glob& glob) {
    if (dropped.count(type) || !GlobNamesExtension(glob, extension)) return;
    if (!best || glob.weight > best->first) best = {glob.weight, type};
  };
  const auto dirs = AllDataDirs();
  for (size_t rank = 0; rank < dirs.size(); ++rank) {
    std::set<std::string> droppedHere;
    if (rank == 0) {
      for (const auto& type : UserPackageTypes()) {
        for (const auto& glob : type.globs) consider(type.name, glob);
      }
    }
    for (const auto& [type, glob] : CompiledGlobs(dirs[rank])) {
      if (glob.pattern == "__NOGLOBS__")
        droppedHere.insert(type);
      else
        consider(type, glob);
    }
    dropped.insert(droppedHere.begin(), droppedHere.end());
  }
  if (!best) return std::nullopt;
  return best->second;
}

// A MIME type names files: "media/subtype" of the characters a type may hold.
bool IsTypeName(std::string_view type) {
  const size_t slash = type.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash + 1 == type.size() ||
      type.find('/', slash + 1) != std::string_view::npos) {
    return false;
  }
  for (const char c : type) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("/!#$&.+-^_").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The type's description; none when no folder knows the type.
std::optional<std::string> CommentOfType(const std::string& type) {
  if (!IsTypeName(type)) return std::nullopt;
  for (const auto& declared : UserPackageTypes()) {
    if (declared.name == type) return declared.comment.value_or("");
  }
  for (const auto& dir : AllDataDirs()) {
    const auto xml = posix::ReadTextFile(dir + "/mime/" + type + ".xml");
    if (!xml) continue;
    for (const auto& declared : ParseMimeXml(*xml)) {
      if (declared.name == type) return declared.comment.value_or("");
    }
    return std::string();
  }
  return std::nullopt;
}

// --- Desktop entries and mimeapps.list --------------------------------------------------------

// The desktop entry id a type's opener is written under.
std::string EntryIdOf(const std::string& type) {
  std::string id = type;
  std::replace(id.begin(), id.end(), '/', '-');
  return id + ".desktop";
}

std::optional<KeyFile> LoadEntry(const std::string& id, const std::vector<std::string>& dirs) {
  if (id.find('/') != std::string::npos || id.empty() || id[0] == '.') return std::nullopt;
  for (const auto& dir : dirs) {
    if (const auto text = posix::ReadTextFile(dir + "/applications/" + id)) {
      return KeyFile::Parse(*text);
    }
  }
  return std::nullopt;
}

// An entry that can open files: a visible application with a command.
bool CanOpen(const KeyFile& entry) {
  return entry.Get(kEntryGroup, "Type").value_or("") == "Application" &&
         entry.Get(kEntryGroup, "Hidden").value_or("") != "true" &&
         !entry.Get(kEntryGroup, "Exec").value_or("").empty();
}

bool Claims(const KeyFile& entry, const std::string& type) {
  const auto types = posix::SplitList(entry.Get(kEntryGroup, "MimeType").value_or(""));
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The desktops named in XDG_CURRENT_DESKTOP, in lower case, as their mimeapps.list files are
// named; a name that would reach another folder is left out.
std::vector<std::string> CurrentDesktops() {
  std::vector<std::string> desktops;
  if (const char* current = std::getenv("XDG_CURRENT_DESKTOP")) {
    std::string list = text::LowerAscii(current);
    std::replace(list.begin(), list.end(), ':', ';');
    for (auto& d : posix::SplitList(list)) {
      if (!d.empty() && d[0] != '.' && d.find('/') == std::string::npos)
        desktops.push_back(std::move(d));
    }
  }
  return desktops;
}

// The mimeapps.list files in the order they count: in each folder the current desktops' own
// lists before the common one.
std::vector<std::string> MimeAppsFiles() {
  const std::vector<std::string> desktops = CurrentDesktops();
  std::vector<std::string> files;
  const auto add = [&](const std::string& dir) {
    for (const auto& d : desktops) files.push_back(dir + "/" + d + "-mimeapps.list");
    files.push_back(dir + "/mimeapps.list");
  };
  add(posix::ConfigHome());
  for (const auto& dir : posix::ConfigDirs()) add(dir);
  for (const auto& dir : AllDataDirs()) add(dir + "/applications");
  return files;
}

// The command in the entry's Exec key as a Windows command line shows it: the file's field
// code becomes "%1", the other field codes go.
std::string DisplayCommand(const std::string& exec) {
  const std::string value = posix::UnescapeValue(exec);
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '%' && i + 1 < value.size()) {
      const char code = value[++i];
      if (code == '%')
        out += '%';
      else if (!quoted && std::string_view("fFuU").find(code) != std::string_view::npos)
        out += "\"%1\"";
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (quoted && c == '\\' && i + 1 < value.size())
      out += c, out += value[++i];
    else
      out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The entry that opens the type: the first installed default of the mimeapps.list files, then
// the first added association, then the first installed entry claiming the type, the user's
// first; associations removed in a mimeapps.list do not count.
std::optional<KeyFile> OpenerOf(const std::string& type) {
  const auto dirs = AllDataDirs();
  std::vector<KeyFile> lists;
  for (const auto& file : MimeAppsFiles()) {
    if (const auto text = posix::ReadTextFile(file)) lists.push_back(KeyFile::Parse(*text));
  }
  for (const auto& list : lists) {
    for (const auto& id : posix::SplitList(list.Get(kDefaults, type).value_or(""))) {
      if (auto entry = LoadEntry(id, dirs); entry && CanOpen(*entry)) return entry;
    }
  }
  std::set<std::string> removed;
  for (const auto& list : lists) {
    for (const auto& id : posix::SplitList(list.Get(kRemoved, type).value_or("")))
      removed.insert(id);
  }
  for (const auto& list : lists) {
    for (const auto& id : posix::SplitList(list.Get(kAdded, type).value_or(""))) {
      if (removed.count(id)) continue;
      if (auto entry = LoadEntry(id, dirs); entry && CanOpen(*entry)) return entry;
    }
  }
  std::set<std::string> seen;
  for (const auto& dir : dirs) {
    std::vector<std::string> ids;
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(dir + "/applications", ec)) {
      if (file.path().extension() == ".desktop") ids.push_back(file.path().filename().string());
    }
    std::sort(ids.begin(), ids.end());
    for (const auto& id : ids) {
      if (!seen.insert(id).second || removed.count(id)) continue;
      const auto text = posix::ReadTextFile(dir + "/applications/" + id);
      if (!text) continue;
      auto entry = KeyFile::Parse(*text);
      if (CanOpen(entry) && Claims(entry, type)) return entry;
    }
  }
  return std::nullopt;
}

// --- Writing ----------------------------------------------------------------------------------

bool IsExtensionCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '+' || c == '~';
}

void RequireOneLine(std::string_view what, std::string_view text) {
  if (!posix::FitsOnOneLine(text)) {
    throw Error(std::string(what) + " cannot hold line breaks or control characters");
  }
}

std::string MimeAppsPath() {
  return posix::ConfigHome() + "/mimeapps.list";
}

// The user's lists of the current desktops that exist: they count before the common one.
std::vector<std::string> DesktopMimeAppsPaths() {
  std::vector<std::string> paths;
  for (const auto& d : CurrentDesktops()) {
    const std::string path = posix::ConfigHome() + "/" + d + "-mimeapps.list";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) paths.push_back(path);
  }
  return paths;
}

std::string EntryPath(const std::string& id) {
  return posix::DataHome() + "/applications/" + id;
}

std::string PackagePath(const std::string& type) {
  std::string name = type;
  std::replace(name.begin(), name.end(), '/', '-');
  return PackagesFolder() + "/" + name + ".xml";
}

// A package as WriteAssociation writes it: one type, the one its file is named after.
bool IsOwnPackage(const std::string& path, const std::string& type) {
  const auto xml = posix::ReadTextFile(path);
  if (!xml) return false;
  const auto types = ParseMimeXml(*xml);
  return types.size() == 1 && types[0].name == type;
}

std::string Package(const std::string& type, const std::string& comment, const std::string& ext) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         EncodeEntities(type) +
         "\">\n"
         "    <comment>" +
         EncodeEntities(comment) +
         "</comment>\n"
         "    <glob pattern=\"*" +
         EncodeEntities(ext) +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopEntry(const std::string& type, const std::string& name,
                         const std::string& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         posix::EscapeValue(name) +
         "\n"
         "Exec=" +
         posix::EscapeValue(posix::ExecArgument(program, true) + " %f") +
         "\n"
         "Icon=" +
         posix::EscapeValue(program) +
         "\n"
         "MimeType=" +
         type +
         ";\n"
         "NoDisplay=true\n";
}

// A missing file is an empty one; one that cannot be read is never replaced by an edit of
// nothing.
KeyFile LoadForEdit(const std::string& path) {
  int error = 0;
  const auto text = posix::ReadTextFile(path, &error);
  if (text) return KeyFile::Parse(*text);
  if (error == ENOENT) return KeyFile();
  if (error == ENODEV) ThrowNotAFile();
  ThrowOsError(error);
}

// Removes `id` from the list under `key`; the key goes when nothing is left. True on a change.
bool RemoveFromList(KeyFile& file, std::string_view group, const std::string& key,
                    const std::string& id) {
  const auto value = file.Get(group, key);
  if (!value) return false;
  auto ids = posix::SplitList(*value);
  const auto kept = std::remove(ids.begin(), ids.end(), id);
  if (kept == ids.end()) return false;
  ids.erase(kept, ids.end());
  if (ids.empty())
    file.Remove(group, key);
  else
    file.Set(group, key, posix::JoinList(ids));
  return true;
}

// Runs a program found on PATH with its output dropped and waits for it. Nothing happens when
// it is not installed.
void RunQuietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<FileType> LookUpFileType(const std::string& extension) {
  const auto type = TypeOfExtension(extension);
  if (!type) return std::nullopt;
  return FileType{*type, CommentOfType(*type)};
}

std::string OpenCommand(const std::string& extension) {
  const auto type = TypeOfExtension(extension);
  if (!type) return {};
  const auto entry = OpenerOf(*type);
  return entry ? DisplayCommand(*entry->Get(kEntryGroup, "Exec")) : std::string();
}

std::string WriteAssociation(const std::string& extension, const std::string& program,
                             const std::string& description, int32_t /*icon index: none here*/) {
  RequireOneLine("The program path", program);
  RequireOneLine("The description", description);
  std::string type;
  if (const auto existing = TypeOfExtension(extension)) {
    type = *existing;
  } else {
    const std::string bare = extension.substr(1);
    if (!std::all_of(bare.begin(), bare.end(), IsExtensionCharacter)) {
      throw Error("The extension " + extension + " cannot name a MIME type");
    }
    type = "application/x-" + text::LowerAscii(bare.substr(0, 256)) + "file";
  }
  if (!IsTypeName(type)) throw Error("The MIME type " + type + " cannot name a desktop entry");
  const std::string comment = description.empty() ? type : description;

  // A type of a package written here is rewritten; any other declaration of it stays as it is.
  const std::string package = PackagePath(type);
  if (!TypeOfExtension(extension) || IsOwnPackage(package, type)) {
    posix::WriteFileReplacing(package, Package(type, comment, text::LowerAscii(extension)), 0644,
                              true);
  }

  const std::string id = EntryIdOf(type);
  posix::WriteFileReplacing(EntryPath(id), DesktopEntry(type, comment, program), 0644, true);

  KeyFile list = LoadForEdit(MimeAppsPath());
  list.Set(kDefaults, type, id + ";");
  posix::WriteFileReplacing(MimeAppsPath(), list.Serialize(), 0644, true);

  // A desktop's own list of the user's that names another default would still win over the
  // common one: there the new opener goes first, the others staying behind it for when it is
  // gone. Lists that name none are left alone, and none is made: the common list serves every
  // desktop.
  for (const auto& path : DesktopMimeAppsPaths()) {
    KeyFile desktopList = LoadForEdit(path);
    const auto value = desktopList.Get(kDefaults, type);
    if (!value) continue;
    auto ids = posix::SplitList(*value);
    if (!ids.empty() && ids.front() == id) continue;
    std::erase(ids, id);
    ids.insert(ids.begin(), id);
    desktopList.Set(kDefaults, type, posix::JoinList(ids));
    posix::WriteFileReplacing(path, desktopList.Serialize(), 0644, false);
  }
  return type;
}

bool RemoveOpenCommand(const std::string& extension) {
  const auto type = TypeOfExtension(extension);
  if (!type) return false;
  if (!IsTypeName(*type)) return true;
  const std::string id = EntryIdOf(*type);

  std::vector<std::string> lists{MimeAppsPath()};
  for (auto& path : DesktopMimeAppsPaths()) lists.push_back(std::move(path));
  for (const auto& path : lists) {
    KeyFile list = LoadForEdit(path);
    const bool wasDefault = RemoveFromList(list, kDefaults, *type, id);
    const bool wasAdded = RemoveFromList(list, kAdded, *type, id);
    if (wasDefault || wasAdded) posix::WriteFileReplacing(path, list.Serialize(), 0644, true);
  }

  // The entry stays for the other types it may open; only its claim on this one goes.
  const std::string path = EntryPath(id);
  if (const auto text = posix::ReadTextFile(path)) {
    KeyFile entry = KeyFile::Parse(*text);
    if (RemoveFromList(entry, kEntryGroup, "MimeType", *type)) {
      posix::WriteFileReplacing(path, entry.Serialize(), 0644, true);
    }
  }
  return true;
}

void NotifyAssociationsChanged() {
  const std::string data = posix::DataHome();
  std::error_code ec;
  if (std::filesystem::is_directory(data + "/mime/packages", ec)) {
    RunQuietly({"update-mime-database", data + "/mime"});
  }
  if (std::filesystem::is_directory(data + "/applications", ec)) {
    RunQuietly({"update-desktop-database", data + "/applications"});
  }
}

}  // namespace tessaly::platform
