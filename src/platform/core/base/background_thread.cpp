/*
 * Runs queued jobs on one worker thread, started by the first call to run. The function-local
 * static owns it, so at program exit its destructor sets the stop flag and joins the worker once
 * the queue has drained.
 */
#include "platform/core/base/background_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace pf {

namespace {

class DecodeThread {
 public:
  ~DecodeThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void run(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      // The thread is created under the lock with the first job, so a program that never queues a
      // job never starts a thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
  }

 private:
  // Jobs still queued at exit are done first: a waiting future is never left hanging.
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // The job runs outside the lock, so run can queue more jobs while it works.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

void runInBackground(std::function<void()> job) {
  static DecodeThread thread;
  thread.run(std::move(job));
}

}  // namespace pf
