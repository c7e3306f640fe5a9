#pragma once
// Another program rewriting a file in place, as "cat new > file" or an editor
// saving in place does, on a thread of its own: it truncates the file and
// writes a version of it in chunks with a short pause between them, leaves it
// for a while, and starts again, until it is destroyed.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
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
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (std::size_t at = 0; at < bytes.size(); at += chunk) {
              out.write(bytes.data() + at, static_cast<std::streamsize>(std::min(chunk, bytes.size() - at)));
              out.flush();  // each chunk reaches the file as a write of its own
              if (at + chunk < bytes.size()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            out.close();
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
