// Runs the installed programs as a user would: in a chosen folder, with a
// chosen environment, its output kept for the test to read.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace installtest {

// Variables to set; std::nullopt removes one from the inherited environment.
using Environment = std::map<std::string, std::optional<std::string>>;

struct Output {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out, err;
};

// Runs argv to its end in `folder`.
Output run(const std::vector<std::string>& argv, const std::string& folder = "/", const Environment& env = {});

// A program left running while the test looks at it; killed if still running
// when the object goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& folder, const Environment& env);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Sends `signal` and waits up to `timeoutMs` for the exit; the exit code,
  // or -1 when it did not exit normally in time.
  int stop(int signal, int timeoutMs);
  // What it wrote to stderr so far.
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string errFile_;
};

}  // namespace installtest
