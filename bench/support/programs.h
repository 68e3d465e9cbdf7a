// For the benchmarks that start programs: a private home for their
// settings, a program started with its output in a file, and the last
// line it wrote (to say why it failed).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

namespace kv::bench {

// A temporary folder holding one folder for each of the variables named
// (HOME, XDG_CONFIG_HOME...), which this process sets to them; removed at
// the end.
struct PrivateHome {
  std::filesystem::path root;
  PrivateHome(const std::string& name, std::initializer_list<const char*> vars) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("kv-bench-" + name + "-XXXXXX")).string();
    root = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    for (const char* var : vars) {
      std::filesystem::create_directories(root / var);
      ::setenv(var, (root / var).c_str(), 1);
    }
  }
  ~PrivateHome() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;
};

// Starts args[0] (a path, or a name looked up on the PATH) with its output
// and its errors in `log`: its process, or -1.
inline pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The last line of text in a file, or nothing.
inline std::string LastLine(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace kv::bench
