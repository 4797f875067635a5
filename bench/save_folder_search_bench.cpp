// The save-folder search on a home with 10 Steam accounts (each with its save folder and four
// characters) and 5 prefixes (three Proton libraries, two Wine prefixes), as the run does after
// its verdict and --find-saves does alone.
#include <benchmark/benchmark.h>

#include <string>

#include "app/session/save_folders.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Characters(const tessaly::testing::TempDir& home, const std::string& saveFolder) {
  for (const char* name : {"_Anna", "_Bert", "_Cleo", "_Dora"})
    home.WriteFile(saveFolder + "/main/" + name + "/player.gdc", "x");
}

tessaly::app::SavePlaces MakeHome(const tessaly::testing::TempDir& home) {
  const std::string steam = ".local/share/Steam";
  for (int i = 0; i < 10; ++i)
    Characters(home, steam + "/userdata/" + std::to_string(10000 + i) + "/219990/remote/save");
  home.MakeDir(steam + "/userdata/0");  // Steam's anonymous folder
  std::string listing = "\"libraryfolders\" {";
  for (int i = 0; i < 3; ++i) {
    const std::string library = "library" + std::to_string(i);
    listing += " \"" + std::to_string(i) + "\" { \"path\" \"" + (home / library).generic_string() +
               "\" \"apps\" { \"219990\" \"1\" } }";
    Characters(home, library +
                         "/steamapps/compatdata/219990/pfx/drive_c/users/steamuser/Documents/"
                         "My Games/Grim Dawn/save");
  }
  home.WriteFile(steam + "/steamapps/libraryfolders.vdf", listing + " }");
  for (const char* prefix : {".wine", "games/gd-prefix"})
    Characters(home,
               std::string(prefix) + "/drive_c/users/player/Documents/My Games/Grim Dawn/save");
  home.MakeDir("Documents");
  return {{home / "Documents"},
          {home / ".steam/steam", home / steam,
           home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
           home / "snap/steam/common/.local/share/Steam"},
          {home / "games/gd-prefix", home / ".wine"}};
}

void BM_FindSaveFolders(benchmark::State& state) {
  const tessaly::testing::TempDir home;
  const auto places = MakeHome(home);
  size_t found = 0;
  for (auto _ : state) {
    const auto folders = tessaly::app::FindSaveFolders(places);
    found = folders.size();
    benchmark::DoNotOptimize(folders.data());
  }
  if (found != 15) state.SkipWithError("the home's 15 save folders were not all found");
  state.counters["folders"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSaveFolders)->Unit(benchmark::kMillisecond);

}  // namespace
