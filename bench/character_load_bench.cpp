// Loading a large save file against the cost of the key schedule alone over the same bytes, and
// how fast a damaged string length in a huge file is turned down.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <string>

#include "base/errors.h"
#include "character/character.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using tessaly::testing::CharacterSpec;
using tessaly::testing::ItemSpec;
using tessaly::testing::SackSpec;

// Hundreds of sacks full of items, each naming a few record paths as real items do.
struct LargeSave {
  tessaly::testing::TempDir dir;
  CharacterSpec character;
  std::string bytes;
  std::filesystem::path path;

  LargeSave() {
    character.sacks.clear();
    for (int s = 0; s < 400; ++s) {
      SackSpec sack;
      for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string((s * 60 + i) % 997);
        ItemSpec item;
        item.recordPath = "records/items/gearweapons/swords1h/a" + n + "_sword" + n + ".dbr";
        item.strings2to5[0] = "records/items/lootaffixes/prefix/a" + n + "_physical_01.dbr";
        if (i % 2 == 0) {
          item.strings2to5[1] = "records/items/lootaffixes/suffix/b" + n + "_offense_02.dbr";
        }
        item.dword6 = 0x9E3779B9u * static_cast<unsigned>(s * 60 + i);
        if (i % 5 == 0) item.strings7to8[0] = "records/items/materia/compa_" + n + ".dbr";
        item.dword9 = item.dword6 >> 7;
        item.dwords11to14 = {0, item.dword6 ^ 0xABCD, 0, 1};
        item.sackWords = {static_cast<unsigned>(i % 10), static_cast<unsigned>(i / 10)};
        sack.items.push_back(std::move(item));
      }
      character.sacks.push_back(std::move(sack));
    }
    bytes = tessaly::testing::MakeCharacterFile(character);
    path = dir.WriteFile("player.gdc", bytes);
  }
};

const LargeSave& Save() {
  static const LargeSave save;
  return save;
}

void BM_LoadCharacter(benchmark::State& state) {
  const LargeSave& save = Save();
  for (auto _ : state) {
    const tessaly::character::TCharacter character(save.path);
    benchmark::DoNotOptimize(character.Equipment().Weapon1.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(save.bytes.size());
}
BENCHMARK(BM_LoadCharacter)->Unit(benchmark::kMillisecond);

// Only the key updates over the same bytes: the least any reader of the format must do.
void BM_KeyUpdateBaseline(benchmark::State& state) {
  const LargeSave& save = Save();
  const tessaly::testing::SaveKeySchedule schedule(save.character.keyWord);
  std::array<std::uint32_t, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = schedule.TableEntry(static_cast<std::uint8_t>(i));
  const auto* data = reinterpret_cast<const unsigned char*>(save.bytes.data());
  const std::size_t size = save.bytes.size();
  for (auto _ : state) {
    std::uint32_t key = schedule.Key();
    for (std::size_t i = 4; i < size; ++i) key ^= table[data[i]];
    benchmark::DoNotOptimize(key);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_KeyUpdateBaseline)->Unit(benchmark::kMillisecond);

// A 1.5 GB file (mostly a hole) whose class tag claims 0xFFFFFFF0 bytes: the load must fail on
// reading the length, without reading on or allocating towards it.
void BM_CorruptLengthInHugeFile(benchmark::State& state) {
  tessaly::testing::TempDir dir;
  tessaly::testing::SaveFileBuilder b;
  b.Dword(0x58434447).Dword(2).WideString("Vessa").Byte(0).Dword(0xFFFFFFF0);
  const auto path = dir.WriteFile("player.gdc", b.Data());
  std::filesystem::resize_file(path, 1536ull * 1024 * 1024);
  for (auto _ : state) {
    try {
      const tessaly::character::TCharacter character(path);
      state.SkipWithError("the damaged file loaded");
    } catch (const tessaly::Error& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_CorruptLengthInHugeFile)->Unit(benchmark::kMicrosecond);

}  // namespace
