#pragma once
// Another program rewriting a file in place, as "cat new > file" or an editor
// saving in place does, on a thread of its own: it truncates the file and
// writes a version of it in chunks with a short pause between them, leaves it
// for a while, and starts again, until it is destroyed.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace velmora::testing {

class InPlaceWriter {
 public:
  // `version(i)` is what the i-th rewrite writes, in chunks of `chunk` bytes
  // 1 ms apart; `pause` is how long each version stays. Returns once the
  // first version is there.
  InPlaceWriter(std::string file, std::function<std::string(int)> version, std::chrono::milliseconds pause,
                std::size_t chunk = std::string::npos)
      : thread_([this, file = std::move(file), version = std::move(version), pause, chunk] {
          for (int i = 0; !stop_; ++i) {
            const std::string bytes = version(i);
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (std::size_t at = 0; at < bytes.size(); at += chunk) {
              (void)!::write(fd, bytes.data() + at, std::min(chunk, bytes.size() - at));
              if (at + chunk < bytes.size()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::close(fd);
            ++written_;
            std::this_thread::sleep_for(pause);
          }
        }) {
    while (written_ == 0) std::this_thread::yield();
  }
  ~InPlaceWriter() {
    stop_ = true;
    thread_.join();
  }
  InPlaceWriter(const InPlaceWriter&) = delete;
  InPlaceWriter& operator=(const InPlaceWriter&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<int> written_ = 0;
  std::thread thread_;
};

}  // namespace velmora::testing
