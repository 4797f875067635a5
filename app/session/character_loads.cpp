#include "app/session/character_loads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "app/session/save_folders.h"
#include "base/error_message.h"
#include "base/errors.h"
#include "base/text.h"
#include "character/character.h"

namespace tessaly::app {
namespace {

// Below this many a run loads on its own thread.
constexpr std::size_t kSavesForMoreThreads = 64;
constexpr unsigned kMostThreads = 4;

CharacterOutcome Load(const SaveToLoad& save) {
  CharacterOutcome outcome;
  outcome.directory = save.directory;
  try {
    // Opening it would start a download, or fail without a connection.
    if (KeptOnlyOnline(save.saveFileKind))
      throw Error(
          "The save file is kept only online (OneDrive Files On-Demand) and was not "
          "opened: choose \"Always keep on this device\" for it and run the test again");
    const character::TCharacter character(save.saveFile);
    const auto& header = character.Header();
    outcome.kind = text::EqualIgnoringAsciiCase("_" + header.Name, save.directory)
                       ? CharacterOutcome::Kind::Matching
                       : CharacterOutcome::Kind::NameMismatch;
    outcome.header = header;
    outcome.info = character.Information();
    outcome.stats = character.Stats();
    outcome.equipment = character.Equipment();
  } catch (const std::exception& e) {
    outcome = CharacterOutcome{};
    outcome.directory = save.directory;
    outcome.error = MessageOf(e);
    if (const auto* io = dynamic_cast<const IoError*>(&e)) outcome.osError = io->OsCode();
  }
  return outcome;
}

}  // namespace

std::vector<CharacterOutcome> LoadCharacters(const std::vector<SaveToLoad>& saves,
                                             unsigned threads) {
  std::vector<CharacterOutcome> outcomes(saves.size());
  // What escapes a load (no memory left for its outcome) is raised here, as on one thread.
  std::vector<std::exception_ptr> escaped(saves.size());
  std::atomic<std::size_t> next{0};
  const auto loadUntilNoneLeft = [&]() noexcept {
    for (std::size_t i = next++; i < saves.size(); i = next++) {
      try {
        outcomes[i] = Load(saves[i]);
      } catch (...) {
        escaped[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned t = 1; t < threads && t < saves.size(); ++t) helpers.emplace_back(loadUntilNoneLeft);
  } catch (const std::system_error&) {
    // No thread to be had: the ones started and this one share the loads.
  }
  loadUntilNoneLeft();
  for (auto& helper : helpers) helper.join();
  for (const auto& failure : escaped)
    if (failure) std::rethrow_exception(failure);
  return outcomes;
}

unsigned LoadThreadsFor(std::size_t count) {
  if (count < kSavesForMoreThreads) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

}  // namespace tessaly::app
