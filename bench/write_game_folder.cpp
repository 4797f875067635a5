// Writes a game folder of the base game's size for measuring the catalogue's peak memory:
// a 120 MB database of 60,000 records (15,000 of them items) with fields as many as a real
// record's, and a 12 MB text archive of several text files. For example:
//   write_game_folder /tmp/game && /usr/bin/time -v tessaly-debugger --game-dir /tmp/game
//       --export-catalogue /tmp/catalogue.txt
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_data_writer.h"

namespace {

using tessaly::testing::DbField;

// Deterministic, so that two folders written alike are alike.
uint32_t Next(uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(state >> 33);
}

constexpr int kRecords = 60000;
constexpr int kItems = 15000;
constexpr int kFieldsPerRecord = 150;  // real records hold 100 to 300
constexpr int kFieldNames = 4000;

std::vector<DbField> Fields(int i, bool item, uint64_t& random) {
  std::vector<DbField> fields;
  fields.reserve(kFieldsPerRecord + 2);
  fields.push_back(tessaly::testing::StringField(
      "templateName", "database/templates/t" + std::to_string(i % 300) + ".tpl"));
  for (int f = 0; f < kFieldsPerRecord; ++f) {
    const std::string name = "field" + std::to_string(Next(random) % kFieldNames);
    const uint16_t kind = f % 4 == 3 ? 1 : 0;
    std::vector<uint32_t> values(1 + Next(random) % 3);
    for (auto& v : values) v = Next(random) % (f % 2 ? 100000 : 50);
    fields.push_back(DbField{kind, name, values, {}});
  }
  if (item) fields.push_back(tessaly::testing::StringField("itemNameTag", "tagItem" + std::to_string(i)));
  return fields;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_game_folder FOLDER\n");
    return 2;
  }
  const std::filesystem::path game = argv[1];
  uint64_t random = 12345;
  {
    tessaly::testing::RecordDatabaseWriter db;
    for (int i = 0; i < kRecords; ++i) {
      const bool item = i % (kRecords / kItems) == 0;
      const std::string n = std::to_string(i);
      db.Add(item ? "records/items/gearweapons/swords1h/a" + n + "_sword.dbr"
                  : "records/creatures/enemies/e" + n + ".dbr",
             item ? "WeaponMelee_Sword" : "Monster", Fields(i, item, random));
    }
    Write(game / "database" / "database.arz", db.Bytes(4));
  }
  tessaly::testing::TextArchiveWriter arc;
  static const char* const kWords[] = {"sword", "of", "the", "legion", "ember", "frost", "blade",
                                       "warden", "ancient", "rune", "storm", "grim", "dawn"};
  int tag = 0;
  for (int file = 0; file < 12; ++file) {
    std::string text = "\xEF\xBB\xBF";
    while (text.size() < 2'450'000) {
      text += (tag < kRecords && tag % (kRecords / kItems) == 0 ? "tagItem" : "tagOther") +
              std::to_string(tag) + "=^w";
      for (uint32_t w = 2 + Next(random) % 8; w > 0; --w) {
        text += kWords[Next(random) % (sizeof kWords / sizeof *kWords)];
        text += ' ';
        text += std::to_string(Next(random) % 1000);
        text += ' ';
      }
      text += "\r\n";
      ++tag;
    }
    arc.Add("text_en/tags_" + std::to_string(file) + ".txt", text,
            tessaly::testing::ArcStorage::kLz4Parts, 256 * 1024);
  }
  Write(game / "resources" / "Text_EN.arc", arc.Bytes());
  return 0;
}
