/*
 * Launches a program in a forked child with a chosen environment and working folder, sending its
 * output to scratch files under /tmp. run waits for the exit, reads both files and removes them.
 * Child keeps the process alive, discards its stdout and keeps its stderr file until destruction.
 * running reaps the child without blocking, stores the exit code in status_ and sets pid_ to -1,
 * so every later call returns false and stop reports the stored code.
 */
#include "install/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace installtest {

namespace {

std::string scratchFile(const char* what) {
  // The pid plus a counter keep the names distinct within one test process and between processes.
  static int count = 0;
  return "/tmp/dorvane-install-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + "." + what;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the child: never returns.
[[noreturn]] void execIn(const std::vector<std::string>& argv, const std::string& folder, const Environment& env,
                         const std::string& outFile, const std::string& errFile) {
  // Applied after the fork, so only the child's environment changes.
  for (const auto& [name, value] : env) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Exit code 126 marks a failed setup, and 127 marks a failed execv, which returns only on
  // failure. execv does not search PATH, so argv[0] must be a path.
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

Output run(const std::vector<std::string>& argv, const std::string& folder, const Environment& env) {
  const std::string outFile = scratchFile("out"), errFile = scratchFile("err");
  Output result;
  const pid_t pid = ::fork();
  if (pid == 0) execIn(argv, folder, env, outFile, errFile);
  int status = 0;
  // When fork or waitpid fails, exitCode stays -1, and slurp of a file never created gives an
  // empty string.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid) result.exitCode = exitCodeOf(status);
  result.out = slurp(outFile);
  result.err = slurp(errFile);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
  return result;
}

Child::Child(const std::vector<std::string>& argv, const std::string& folder, const Environment& env)
    : errFile_(scratchFile("err")) {
  pid_ = ::fork();
  if (pid_ == 0) execIn(argv, folder, env, "/dev/null", errFile_);
}

Child::~Child() {
  if (running()) stop(SIGKILL, 5000);
  std::remove(errFile_.c_str());
}

bool Child::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child still runs.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = exitCodeOf(status);
  pid_ = -1;
  return false;
}

int Child::stop(int signal, int timeoutMs) {
  if (running()) ::kill(pid_, signal);
  // Polls every 20 ms, so the wait may overrun timeoutMs by up to one step.
  for (int waited = 0; running() && waited < timeoutMs; waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return running() ? -1 : status_;
}

std::string Child::errors() const { return slurp(errFile_); }

}  // namespace installtest
