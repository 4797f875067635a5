// The item catalogue of a game folder of the base game's size: a 120 MB database of 60,000
// records (15,000 of them items) with as many fields as real records carry, and a 12 MB text
// archive. Built cold against cat of the same two files (and the LZ4 floor: reading them and
// decompressing every record and archive part), its peak memory in a process of its own, and a
// start from the cache against a start without any game.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_scale.h"
#include "bench/rounds.h"
#include "character/item_names.h"
#include "game_data/game_catalogue.h"
#include "game_data/item_catalogue.h"
#include "game_data/record_database.h"
#include "game_data/text_archive.h"
#include "tests/support/game_data_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using tessaly::testing::DbField;
using tessaly::testing::StringField;

// A record's fields as the game's are: a hundred and more, most of them numbers (many zero, many
// repeated), a few arrays of per-level values, some strings naming other files.
std::vector<DbField> Fields(int i, bool item) {
  std::mt19937 rng(static_cast<unsigned>(i));
  std::vector<DbField> fields;
  const int count = item ? 175 : 130;
  fields.reserve(static_cast<std::size_t>(count) + 2);
  fields.push_back(
      StringField("templateName", "database/templates/t" + std::to_string(i % 40) + ".tpl"));
  for (int f = 0; f < count; ++f) {
    const std::string name = "field" + std::to_string((f * 7 + i % 5) % 600);
    const unsigned roll = rng() % 20;
    if (roll < 3) {
      fields.push_back(StringField(name, "records/x/r" + std::to_string(rng() % 5000) + ".dbr"));
    } else if (roll < 5) {
      DbField array{1, name, {}, {}};
      for (int v = 0; v < 12; ++v) array.numbers.push_back(0x40000000u + (rng() & 0xFFFFF));
      fields.push_back(std::move(array));
    } else if (roll < 11) {
      fields.push_back(DbField{0, name, {0}, {}});
    } else {
      fields.push_back(DbField{1, name, {static_cast<std::uint32_t>(0x3F800000u + (rng() & 0x7FFFF))}, {}});
    }
  }
  if (item) fields.push_back(StringField("itemNameTag", "tagItemName" + std::to_string(i)));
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
    // The items' names, then the game's other texts (quests, dialogue, lore), which compress
    // little: the archive's size on disk is what a real one has.
    std::string text;
    for (int i = 0; i < records; ++i) {
      text += "tagItemName" + std::to_string(i) + "=^wSword of the " + std::to_string(i) +
              "th Legion\r\n";
    }
    std::mt19937 rng(7);
    for (int i = 0; text.size() < textBytes; ++i) {
      text += "tagDialog" + std::to_string(i) + "=";
      for (int c = 40 + static_cast<int>(rng() % 200); c > 0; --c) {
        text += rng() % 6 == 0 ? ' ' : static_cast<char>('a' + rng() % 26);
      }
      text += "\r\n";
    }
    dir.WriteFile("game/resources/Text_EN.arc",
                  tessaly::testing::TextArchiveWriter()
                      .Add("text_en/tags_items.txt", text, tessaly::testing::ArcStorage::kLz4Parts,
                           256 * 1024)
                      .Bytes());
  }
  std::filesystem::path Game() const { return dir / "game"; }
};

const SyntheticGame& BaseGame() {
  static const SyntheticGame game(tessaly::bench::Scaled(60000, 400),
                                  tessaly::bench::Scaled(15000, 100),
                                  tessaly::bench::Scaled<size_t>(29 << 19));  // 14.5 MiB of text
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
  state.counters["database_MB"] =
      static_cast<double>(std::filesystem::file_size(files.databases[0])) / 1e6;
  state.counters["text_archive_MB"] =
      static_cast<double>(std::filesystem::file_size(files.textArchives[0])) / 1e6;
}
BENCHMARK(BM_BuildCatalogueFromGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two files read through cat.
void BM_CatGameFiles(benchmark::State& state) {
  const auto files = tessaly::game_data::GameFilesIn(BaseGame().Game());
  const std::string command =
      "cat " + files.databases[0].string() + " " + files.textArchives[0].string() + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
}
BENCHMARK(BM_CatGameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_Lz4Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cold build in a fresh process of this program; its peak resident memory is the counter
// peak_rss_MB. The child says its own high-water mark: the one wait4 gives also holds what the
// forked copy of this process had resident before its exec.
void BM_CataloguePeakMemory(benchmark::State& state) {
  const std::string game = BaseGame().Game().string();
  long peakKiB = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) state.SkipWithError("no pipe");
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl("/proc/self/exe", "game_catalogue_bench", "--build-catalogue", game.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
      said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the build failed");
    peakKiB = std::strtol(said.c_str(), nullptr, 10);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKiB) * 1024 / 1e6;
}
BENCHMARK(BM_CataloguePeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// This process's peak resident memory in KiB (VmHWM: of its memory since its exec only).
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// A start with the cache in place: the cache read and checked, the catalogue's lookup built.
void BM_StartFromCache(benchmark::State& state) {
  tessaly::testing::TempDir cache;
  const tessaly::game_data::CataloguePlaces places{
      BaseGame().Game(), {}, {}, cache.Path(), tessaly::character::ItemCatalogueText()};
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
BENCHMARK(BM_StartFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same start with no game anywhere: the compiled-in catalogue serves.
void BM_StartWithoutGame(benchmark::State& state) {
  tessaly::testing::TempDir empty;
  const tessaly::game_data::CataloguePlaces places{
      std::nullopt, empty.Path(), {}, empty / "cache", tessaly::character::ItemCatalogueText()};
  size_t count = 0;
  for (auto _ : state) {
    const auto choice = tessaly::game_data::LoadGameCatalogue(places);
    if (choice.text) state.SkipWithError("a game was found");
    const tessaly::character::TItemNames names(tessaly::character::ItemCatalogueText());
    count = names.Count();
  }
  state.counters["lines"] = static_cast<double>(count);
}
BENCHMARK(BM_StartWithoutGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--build-catalogue") == 0) {
    const auto files = tessaly::game_data::GameFilesIn(argv[2]);
    if (tessaly::game_data::BuildItemCatalogue(files).empty()) return 1;
    std::printf("%ld\n", PeakResidentKiB());
    return 0;
  }
  // The folder the benchmarks measure, copied out for profiling and for comparing catalogues.
  if (argc == 3 && std::strcmp(argv[1], "--write-game") == 0) {
    std::filesystem::copy(BaseGame().Game(), argv[2], std::filesystem::copy_options::recursive);
    return 0;
  }
  return tessaly::bench::RunInRounds(argc, argv);
}
