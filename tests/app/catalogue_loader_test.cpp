#include "app/session/catalogue_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/held_catalogue.h"

namespace tessaly::app {
namespace {

using ::testing::HasSubstr;
using testing::HeldCatalogue;

game_data::CatalogueChoice GameChoice() {
  game_data::CatalogueChoice choice;
  choice.text = "records/items/a.dbr=Game Name\n";
  choice.note = "item names from the game in /games/gd";
  return choice;
}

// What the catalogue is when a run (or the details) first asks for it.
enum class Source { ReadBeforeTheRun, StillReadingWhenTheRunStarts, Throws, OutOfMemory };

struct Case {
  const char* name;
  Source source;
  std::optional<std::string> text;
  const char* note;
};

TEST(CatalogueLoader, GivesTheSourcesResultOnceItIsRead) {
  const Case cases[] = {
      {"read before the run", Source::ReadBeforeTheRun, GameChoice().text, "from the game"},
      {"still read when the run starts", Source::StillReadingWhenTheRunStarts, GameChoice().text,
       "from the game"},
      {"a source that fails", Source::Throws, std::nullopt,
       "the game's files could not be read (database.arz: damaged); item names come from the "
       "built-in catalogue"},
      {"out of memory", Source::OutOfMemory, std::nullopt,
       "could not be read (Out of memory); item names come from the built-in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldCatalogue held(GameChoice());
    if (c.source != Source::StillReadingWhenTheRunStarts) held.Release();
    CatalogueSource source = held.Source();
    if (c.source == Source::Throws)
      source = []() -> game_data::CatalogueChoice {
        throw std::runtime_error("database.arz: damaged");
      };
    if (c.source == Source::OutOfMemory)
      source = []() -> game_data::CatalogueChoice { throw std::bad_alloc(); };

    std::atomic<int> calls{0};
    std::atomic<bool> resultThereWhenCalled{false};
    std::atomic<const CatalogueLoader*> constructed{nullptr};
    {
      CatalogueLoader loader(source, [&] {
        while (!constructed) std::this_thread::yield();
        resultThereWhenCalled = constructed.load()->Result() != nullptr;
        ++calls;
      });
      constructed = &loader;
      if (c.source == Source::StillReadingWhenTheRunStarts) {
        EXPECT_FALSE(loader.Ready());
        EXPECT_EQ(loader.Result(), nullptr);
        EXPECT_EQ(calls, 0);
        held.Release();
      }
      const game_data::CatalogueChoice& result = loader.Wait();
      EXPECT_TRUE(loader.Ready());
      EXPECT_EQ(loader.Result(), &result);
      EXPECT_EQ(result.text, c.text);
      EXPECT_THAT(result.note, HasSubstr(c.note));
    }
    // The loader is gone only once its hand-over has run.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(resultThereWhenCalled) << "told before the result was there";
    if (c.source == Source::ReadBeforeTheRun || c.source == Source::StillReadingWhenTheRunStarts) {
      EXPECT_NE(held.ReadOn(), std::this_thread::get_id()) << "read on the caller's thread";
    }
  }
}

// A window closed while the game's files are read: the loader waits for the source, which may
// use what the window owns.
TEST(CatalogueLoader, DestroyedWhileReadingWaitsForTheSource) {
  HeldCatalogue held(GameChoice());
  std::thread releaser;
  {
    CatalogueLoader loader(held.Source());
    releaser = std::thread([&held] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      held.Release();
    });
  }
  EXPECT_TRUE(held.Returned());
  releaser.join();
}

}  // namespace
}  // namespace tessaly::app
