#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "game_data/game_catalogue.h"

namespace tessaly::app {

// Where the item catalogue comes from: ChooseItemCatalogue in the programs, anything in tests.
using CatalogueSource = std::function<game_data::CatalogueChoice()>;

// Reads the item catalogue on a thread of its own, so that a slow game folder holds up nothing
// that does not need the names. A source that throws gives no text and a note saying why.
class CatalogueLoader {
 public:
  // Starts reading at once. `whenRead`, if any, runs once on the reading thread right after the
  // result is there: a window uses it to hand the result over to its own thread.
  explicit CatalogueLoader(CatalogueSource source, std::function<void()> whenRead = {});
  // Waits for the reading to end: the source may use what its owner owns.
  ~CatalogueLoader();
  CatalogueLoader(const CatalogueLoader&) = delete;
  CatalogueLoader& operator=(const CatalogueLoader&) = delete;

  bool Ready() const;
  // The result once it is there; nullptr while the reading goes on.
  const game_data::CatalogueChoice* Result() const;
  // The result, waiting for it first.
  const game_data::CatalogueChoice& Wait() const;

 private:
  void Read(const CatalogueSource& source, const std::function<void()>& whenRead);

  mutable std::mutex mutex_;
  mutable std::condition_variable read_;
  std::optional<game_data::CatalogueChoice> result_;
  std::thread thread_;  // last: started once everything it uses is there
};

}  // namespace tessaly::app
