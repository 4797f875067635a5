#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "app/session/catalogue_loader.h"

namespace tessaly::testing {

// The item catalogue of a slow game folder: its source holds on until the test releases it.
// It gives up by itself after a while, so that code which waits for it on the test's own thread
// fails its test instead of hanging it.
class HeldCatalogue {
 public:
  explicit HeldCatalogue(game_data::CatalogueChoice choice,
                         std::chrono::milliseconds patience = std::chrono::seconds(10))
      : choice_(std::move(choice)), patience_(patience) {}

  app::CatalogueSource Source() {
    return [this] {
      std::unique_lock lock(mutex_);
      read_on_ = std::this_thread::get_id();
      release_.wait_for(lock, patience_, [this] { return released_; });
      returned_ = true;
      return choice_;
    };
  }

  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
  }
  bool Returned() const { return returned_; }
  // The thread the source ran on; none before it was called.
  std::thread::id ReadOn() const {
    const std::lock_guard lock(mutex_);
    return read_on_;
  }

 private:
  game_data::CatalogueChoice choice_;
  std::chrono::milliseconds patience_;
  mutable std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::atomic<bool> returned_{false};
  std::thread::id read_on_;
};

}  // namespace tessaly::testing
