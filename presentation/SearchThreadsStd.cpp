// The search's threads on std::thread: helpers started with the object, each
// waiting for the job, and joined once it is done.

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Search.h"
#include "UsableCpus.h"

namespace velmora {

class SearchThreads::Pool {
 public:
  explicit Pool(unsigned threads) {
    if (threads == 0) threads = UsableCpuCount();
    helpers_.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
      try {
        helpers_.emplace_back([this, t] { Help(t - 1); });
      } catch (const std::system_error&) {  // short of memory for a stack, say: fewer threads do the work
        break;
      }
    }
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_all();
    helpers_.clear();  // joins
  }

  unsigned Count() const { return static_cast<unsigned>(helpers_.size()) + 1; }

  void Together(void (*work)(Job&, unsigned), Job& job) {
    {
      std::lock_guard lock(mutex_);
      work_ = work;
      job_ = &job;
    }
    wake_.notify_all();
    work(job, Count() - 1);
    helpers_.clear();  // joins: every chunk handed out is done
    job_ = nullptr;
  }

 private:
  void Help(unsigned thread) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return job_ != nullptr || closed_; });
    Job* job = job_;
    void (*work)(Job&, unsigned) = work_;
    lock.unlock();
    if (job) work(*job, thread);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  void (*work_)(Job&, unsigned) = nullptr;
  Job* job_ = nullptr;
  bool closed_ = false;
  // Only helpers started so far: Count() counts them, and they count their
  // threads in the order they were started.
  std::vector<std::jthread> helpers_;
};

SearchThreads::SearchThreads(unsigned threads) : pool_(std::make_unique<Pool>(threads)) {}

SearchThreads::~SearchThreads() = default;

unsigned SearchThreads::Count() const {
  return pool_->Count();
}

void SearchThreads::Together(void (*work)(Job&, unsigned), Job& job) {
  pool_->Together(work, job);
}

}  // namespace velmora
