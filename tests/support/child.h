// A program run by a test as a player runs it from a terminal: every
// signal at its default (a test started from a script may have SIGINT
// ignored), in a process group of its own, its standard output read line
// by line and its standard error kept in a file.  The waits are bounded by
// generous limits of the machine's time: they catch a program that never
// ends, not a slow one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kvtest {

class Child {
 public:
  // argv[0] is the program's path; `env` changes the test's environment
  // ("NAME=value" sets, "-NAME" unsets); `ignored` are signals the program
  // starts with ignored (nohup); the standard error goes to `err_file`.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
        const std::string& err_file, const std::vector<int>& ignored = {});
  ~Child();  // whatever of its group still runs is killed
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Until a line of its standard output holds `text` (true), or it ends or
  // limit_ms pass (false).
  bool wait_line(const std::string& text, int limit_ms);
  // Until the file exists (true), or the program ends or limit_ms pass.
  bool wait_file(const std::string& path, int limit_ms);
  // Until it ends: its wait status, or nothing after limit_ms (it runs on;
  // running() says where its threads are).
  std::optional<int> wait_end(int limit_ms);
  void signal(int sig) const;
  // Its threads' names, as /proc shows them ("kv audio-keeper ...").
  std::string threads() const;
  // Whether a process of its group is left once it ended.
  bool group_left() const;
  const std::string& output() const { return out_; }

 private:
  bool ended();
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string out_;
  bool reaped_ = false;
  int status_ = 0;
};

// A wait status as words: "exit 0", "signal 15".
std::string describe_status(int status);

}  // namespace kvtest
