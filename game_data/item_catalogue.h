#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaly::game_data {

class RecordDatabase;
class TextArchive;

// `dir`/names[0]/names[1]/..., each name matched without regard to ASCII case when it is not there
// as spelled; empty when some name is not there.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& dir,
                                       std::initializer_list<std::string_view> names);

// A game installation's record databases and English text archives that exist, base game first
// and then each expansion, the order in which later ones replace earlier ones.
struct GameFiles {
  std::vector<std::filesystem::path> databases;
  std::vector<std::filesystem::path> textArchives;
};
GameFiles GameFilesIn(const std::filesystem::path& gameDir);

// Whether `dir` holds the base game's record database.
bool HoldsGame(const std::filesystem::path& dir);

// A text file's bytes as UTF-8: UTF-16 (little or big endian) when it starts with that byte-order
// mark, else taken as UTF-8 already.
std::string TextFileAsUtf8(std::string bytes);

// Tag -> text, from the text files' "tag=Text" lines; a later definition replaces an earlier one.
// Lines end in CR, LF or CRLF; a byte-order mark starting a line is dropped.
using TagTexts = std::unordered_map<std::string, std::string>;
void AddTagTexts(std::string_view fileText, TagTexts& tags);
// Every text file (.txt) of the archive, in order.
void AddTagTexts(const TextArchive& archive, TagTexts& tags);

// A tag's text as a display name: colour and formatting codes ("^" and a letter, "{^...}"),
// control characters and the blanks around the name dropped.
std::string DisplayName(std::string_view text);

// The item catalogue text ("record path=name" lines, sorted without regard to case) of the item
// records (records/items/..., records/storyelements...) of the databases, later databases
// replacing earlier ones. A record names its text tag in itemNameTag, or else in description;
// a record with neither is left out, one whose tag has no text gets an empty name.
std::string BuildItemCatalogue(const std::vector<const RecordDatabase*>& databases,
                               const TagTexts& tags);
// The same from the files of a game installation. Throws GameFileError or IoError.
std::string BuildItemCatalogue(const GameFiles& files);

}  // namespace tessaly::game_data
