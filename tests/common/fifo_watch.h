// A FIFO in a file's place makes a blocking open wait for the other end for
// ever. While a FifoWatch lives, it gives any stuck open that other end once
// its patience has run out, so that code which blocks fails its test instead
// of hanging it: a reader gets a writer that leaves at once (its read sees
// the end), a writer gets a reader that stays until the watch ends (a save's
// few hundred bytes fit in the pipe).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testfiles {

class FifoWatch {
 public:
  explicit FifoWatch(std::string fifo, std::chrono::milliseconds patience = std::chrono::seconds(10))
      : thread_([this, fifo = std::move(fifo), patience] {
          const auto start = std::chrono::steady_clock::now();
          while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (std::chrono::steady_clock::now() - start < patience) continue;
            stepped_in_ = true;
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (reader >= 0) readers_.push_back(reader);
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}
  ~FifoWatch() { finish(); }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  // True when the code under test was still busy when patience ran out;
  // call it once that code has returned. Ends the watch.
  bool steppedIn() {
    finish();
    return stepped_in_;
  }

 private:
  void finish() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : readers_) ::close(fd);
    readers_.clear();
  }

  std::atomic<bool> done_{false};
  std::atomic<bool> stepped_in_{false};
  std::vector<int> readers_;
  std::thread thread_;
};

}  // namespace testfiles
