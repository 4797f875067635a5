// Loading a played-size save (31 KB) and a large one (4 MB) against reading the same file and
// running the key schedule over its bytes, and how fast a damaged string length in a huge file is
// turned down. scripts/bench.sh adds the loader's instructions per byte of the played-size save
// (callgrind).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/errors.h"
#include "bench/bench_scale.h"
#include "character/character.h"
#include "tests/support/demo_folder.h"
#include "tests/support/save_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using tessaly::testing::CharacterSpec;
using tessaly::testing::ItemSpec;
using tessaly::testing::SackSpec;

// Hundreds of sacks full of items, each naming a few record paths as real items do.
// A save file on disk with its bytes, for loading and for the key schedule alone.
struct SaveOnDisk {
  tessaly::testing::TempDir dir;
  std::string bytes;
  std::filesystem::path path;

  explicit SaveOnDisk(std::string content) : bytes(std::move(content)) {
    path = dir.WriteFile("player.gdc", bytes);
  }
};

// Hundreds of sacks full of items, each naming a few record paths as real items do.
std::string LargeSaveBytes() {
  CharacterSpec character;
  character.sacks.clear();
  for (int s = 0; s < tessaly::bench::Scaled(400); ++s) {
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
  return tessaly::testing::MakeCharacterFile(character);
}

const SaveOnDisk& Large() {
  static const SaveOnDisk save(LargeSaveBytes());
  return save;
}

const SaveOnDisk& Played() {
  static const SaveOnDisk save(tessaly::testing::PlayedSizeSave());
  return save;
}

void BM_LoadCharacter(benchmark::State& state, const SaveOnDisk& (*which)()) {
  const SaveOnDisk& save = which();
  for (auto _ : state) {
    const tessaly::character::TCharacter character(save.path);
    benchmark::DoNotOptimize(character.Equipment().Weapon1.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(save.bytes.size());
}
BENCHMARK_CAPTURE(BM_LoadCharacter, played_31KB, &Played)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadCharacter, large_4MB, &Large)->Unit(benchmark::kMillisecond);

// The least any reader of the format must do: open and read the file, and run the key schedule
// over every byte of it.
void BM_ReadAndKeySchedule(benchmark::State& state, const SaveOnDisk& (*which)()) {
  const SaveOnDisk& save = which();
  const auto* first = reinterpret_cast<const unsigned char*>(save.bytes.data());
  const std::uint32_t keyWord = std::uint32_t{first[0]} | std::uint32_t{first[1]} << 8 |
                                std::uint32_t{first[2]} << 16 | std::uint32_t{first[3]} << 24;
  const tessaly::testing::SaveKeySchedule schedule(keyWord);
  std::array<std::uint32_t, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = schedule.TableEntry(static_cast<std::uint8_t>(i));
  std::vector<unsigned char> buffer(64 * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(save.path.string().c_str(), "rb");
    if (file == nullptr) {
      state.SkipWithError("the save cannot be opened");
      break;
    }
    std::uint32_t key = schedule.Key();
    bool keyBytes = true;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
      for (std::size_t i = keyBytes ? 4 : 0; i < got; ++i) key ^= table[buffer[i]];
      keyBytes = false;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(key);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.bytes.size()));
}
BENCHMARK_CAPTURE(BM_ReadAndKeySchedule, played_31KB, &Played)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadAndKeySchedule, large_4MB, &Large)->Unit(benchmark::kMillisecond);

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
