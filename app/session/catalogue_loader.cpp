/*
 * Runs the source once on a worker thread and publishes its outcome, or a note on its failure,
 * under a mutex. Callers can poll for it, block until it arrives, or be called back.
 */
#include "app/session/catalogue_loader.h"

#include <exception>
#include <string>
#include <utility>

#include "base/error_message.h"

namespace tessaly::app {
namespace {

game_data::CatalogueChoice Unread(const std::string& why) {
  game_data::CatalogueChoice choice;
  choice.note =
      "the game's files could not be read (" + why + "); item names come from the built-in catalogue";
  return choice;
}

}  // namespace

CatalogueLoader::CatalogueLoader(CatalogueSource source, std::function<void()> whenRead)
    : thread_([this, source = std::move(source), whenRead = std::move(whenRead)] {
        Read(source, whenRead);
      }) {}

CatalogueLoader::~CatalogueLoader() {
  // Blocks until `whenRead` has returned too, so that callback must not wait for the destroying
  // thread.
  thread_.join();
}

void CatalogueLoader::Read(const CatalogueSource& source, const std::function<void()>& whenRead) {
  game_data::CatalogueChoice choice;
  try {
    choice = source();
  } catch (const std::exception& e) {
    choice = Unread(MessageOf(e));
  } catch (...) {
    choice = Unread("unknown error");  // an exception escaping the thread would end the program
  }
  {
    const std::lock_guard lock(mutex_);
    result_ = std::move(choice);
  }
  read_.notify_all();
  // Called with the mutex released, so it may call Result() itself; an exception from it would end
  // the program.
  if (whenRead) whenRead();
}

bool CatalogueLoader::Ready() const {
  const std::lock_guard lock(mutex_);
  return result_.has_value();
}

const game_data::CatalogueChoice* CatalogueLoader::Result() const {
  const std::lock_guard lock(mutex_);
  // The pointer outlives the lock because result_ is set once and never changed afterwards.
  return result_ ? &*result_ : nullptr;
}

const game_data::CatalogueChoice& CatalogueLoader::Wait() const {
  std::unique_lock lock(mutex_);
  read_.wait(lock, [this] { return result_.has_value(); });
  return *result_;
}

}  // namespace tessaly::app
