// Building the item catalogue from a database of the base game's size class (60,000 records,
// 15,000 of them items) and a 5 MB text archive, against LZ4-decompressing the same records and
// archive alone; and a start from the cache for 10,000 catalogue lines.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <algorithm>
#include <string>

#include "character/item_names.h"
#include "game_data/game_catalogue.h"
#include "game_data/item_catalogue.h"
#include "game_data/record_database.h"
#include "game_data/text_archive.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using tessaly::testing::DbField;
using tessaly::testing::IntField;
using tessaly::testing::StringField;

// Fields much like a real item record's: a few strings, numbers and the name tag.
std::vector<DbField> Fields(int i, bool item) {
  const std::string n = std::to_string(i);
  std::vector<DbField> fields = {
      StringField("templateName", "database/templates/item" + std::to_string(i % 40) + ".tpl"),
      StringField("bitmap", "items/gear/bitmaps/b" + n + ".tex"),
      IntField("itemLevel", i % 100),
      IntField("levelRequirement", i % 94),
      DbField{1, "defensiveProtection", {0x42C80000u + static_cast<uint32_t>(i % 512)}, {}},
      DbField{1, "offensivePhysicalMin", {0x41200000u}, {}},
      StringField("itemClassification", i % 3 ? "Rare" : "Magical"),
      IntField("cannotPickUpMultiple", 0),
  };
  if (item) fields.push_back(StringField("itemNameTag", "tagItemName" + n));
  return fields;
}

struct SyntheticGame {
  tessaly::testing::TempDir dir;
  SyntheticGame(int records, int items, size_t textBytes) {
    tessaly::testing::RecordDatabaseWriter db;
    for (int i = 0; i < records; ++i) {
      const bool item = i % (records / items) == 0;
      const std::string n = std::to_string(i);
      db.Add(item ? "records/items/gearweapons/swords1h/a" + n + "_sword.dbr"
                  : "records/creatures/enemies/e" + n + ".dbr",
             item ? "WeaponMelee_Sword" : "Monster", Fields(i, item));
    }
    dir.WriteFile("game/database/database.arz", db.Bytes(4));
    std::string text;
    for (int i = 0; text.size() < textBytes; ++i)
      text += "tagItemName" + std::to_string(i) + "=^wSword of the " + std::to_string(i) +
              "th Legion\r\n";
    dir.WriteFile("game/resources/Text_EN.arc",
                  tessaly::testing::TextArchiveWriter()
                      .Add("text_en/tags_items.txt", text, tessaly::testing::ArcStorage::kLz4Parts,
                           256 * 1024)
                      .Bytes());
  }
  std::filesystem::path Game() const { return dir / "game"; }
};

const SyntheticGame& BaseGame() {
  static const SyntheticGame game(60000, 15000, 5 * 1024 * 1024);
  return game;
}

void BM_BuildCatalogueFromGame(benchmark::State& state) {
  const auto files = tessaly::game_data::GameFilesIn(BaseGame().Game());
  size_t lines = 0;
  for (auto _ : state) {
    const std::string catalogue = tessaly::game_data::BuildItemCatalogue(files);
    lines = static_cast<size_t>(std::count(catalogue.begin(), catalogue.end(), '\n'));
    benchmark::DoNotOptimize(catalogue.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BuildCatalogueFromGame)->Unit(benchmark::kMillisecond);

// The floor: reading both files, the tables, and decompressing every record and archive part.
void BM_Lz4Floor(benchmark::State& state) {
  const auto files = tessaly::game_data::GameFilesIn(BaseGame().Game());
  for (auto _ : state) {
    const std::string bytes = tessaly::testing::ReadFileBytes(files.databases[0]);
    const tessaly::game_data::RecordDatabase db(bytes, "database.arz");
    std::string scratch;
    for (const auto& r : db.Records()) {
      scratch.resize(r.size);
      LZ4_decompress_safe(bytes.data() + r.dataOffset, scratch.data(),
                          static_cast<int>(r.compressedSize), static_cast<int>(r.size));
      benchmark::DoNotOptimize(scratch.data());
    }
    const tessaly::game_data::TextArchive arc(
        tessaly::testing::ReadFileBytes(files.textArchives[0]), "Text_EN.arc");
    for (const auto& e : arc.Entries()) benchmark::DoNotOptimize(arc.Contents(e).data());
  }
}
BENCHMARK(BM_Lz4Floor)->Unit(benchmark::kMillisecond);

// A start with the cache in place: the cache read and checked, the catalogue's lookup built.
void BM_StartFromCache(benchmark::State& state) {
  static const SyntheticGame game(40000, 10000, 1024 * 1024);
  tessaly::testing::TempDir cache;
  const tessaly::game_data::CataloguePlaces places{game.Game(), {}, {}, cache.Path(), {}};
  const auto built = tessaly::game_data::LoadGameCatalogue(places);
  size_t count = 0;
  for (auto _ : state) {
    const auto choice = tessaly::game_data::LoadGameCatalogue(places);
    if (!choice.fromCache) state.SkipWithError("the cache was not used");
    const tessaly::character::TItemNames names(*choice.text);
    count = names.Count();
  }
  state.counters["lines"] = static_cast<double>(count);
  benchmark::DoNotOptimize(built);
}
BENCHMARK(BM_StartFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
