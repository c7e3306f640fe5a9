#include <mutex>

#include "FileStore.h"

// The lock of the platforms with threads.
namespace velmora {

struct ThreadLock::Mutex {
  std::mutex mutex;
};

ThreadLock::ThreadLock() : mutex_(std::make_unique<Mutex>()) {}

ThreadLock::~ThreadLock() = default;

void ThreadLock::Lock() {
  mutex_->mutex.lock();
}

void ThreadLock::Unlock() {
  mutex_->mutex.unlock();
}

}  // namespace velmora
