// The end of a program of the layer, watched from outside (a small program,
// programs/end_probe.cpp): its threads end before its statics go, and the
// stop signals close its windows on the headless host as the user closing
// them would, after which the signals' watcher rests; a second one ends it
// at once, one ignored from its start stays ignored, and a read held for
// tests gives up.  A program
// that has not ended within a minute of the machine's time never will.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "testutil.h"

namespace {

constexpr int kLimit = 60000;

std::string Probe() {
  const char* b = std::getenv("KV_BINARY_DIR");
  return std::string(b) + "/tests/end_probe";
}

// The probe's end: its status, or where its threads stand when it hung.
std::string End(kvtest::Child& c) {
  const auto status = c.wait_end(kLimit);
  if (!status) return "still running: " + c.threads();
  return kvtest::describe_status(*status);
}

// The sound device's keeper, waiting on a device closed after a second of
// silence, ends at exit: the program ends.
TEST(End, TheSoundOutputsThreadsEndAtExit) {
  kvtest::TempDir dir;
  kvtest::Child c({Probe(), "sound"}, {"-COMPAT_HOST", "-COMPAT_AUDIO", "SDL_AUDIODRIVER=dummy"}, dir.path(),
                  dir / "err.txt");
  ASSERT_TRUE(c.wait_line("silent", kLimit)) << kvtest::read_text(dir / "err.txt");
  EXPECT_EQ(End(c), "exit 0") << kvtest::read_text(dir / "err.txt");
  EXPECT_FALSE(c.group_left());
}

// A multimedia timer still set when main returns fires no more while the
// program's statics go.
TEST(End, ATimerLeftSetStopsBeforeTheStaticsGo) {
  kvtest::TempDir dir;
  kvtest::Child c({Probe(), "timer"}, {}, dir.path(), dir / "err.txt");
  EXPECT_EQ(End(c), "exit 0") << kvtest::read_text(dir / "err.txt");
  const std::string out = c.output();
  ASSERT_NE(out.find("set\n"), std::string::npos) << out;
  ASSERT_NE(out.find("gone\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("tick", out.find("gone\n")), std::string::npos) << out;
}

// Each stop signal closes the window, and the program ends as it does when
// its window is closed.
TEST(End, EachStopSignalClosesTheWindows) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    kvtest::TempDir dir;
    kvtest::Child c({Probe(), "window"}, {"COMPAT_HOST=headless"}, dir.path(), dir / "err.txt");
    ASSERT_TRUE(c.wait_line("ready", kLimit)) << kvtest::read_text(dir / "err.txt");
    c.signal(sig);
    ASSERT_TRUE(c.wait_line("close 1", kLimit)) << kvtest::read_text(dir / "err.txt");
    EXPECT_TRUE(c.wait_line("ended", kLimit));
    EXPECT_EQ(End(c), "exit 0") << kvtest::read_text(dir / "err.txt");
  }
}

// Until the program's watcher of the stop signals has ended (true), or a
// minute of the machine's time has passed.
bool WatcherEnds(const kvtest::Child& c) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimit);
  while (c.threads().find("stop-watch") != std::string::npos) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A program that does not close: a window it shows afterwards is asked to
// close too, while the watcher of the signals, its work done, rests (it
// spun on the signal's pipe); a second signal ends it at once, by that
// signal.  A signal ignored from the start (nohup) stays ignored.
TEST(End, ASecondStopSignalEndsAtOnceAndAnIgnoredOneStaysIgnored) {
  for (bool nohup : {false, true}) {
    SCOPED_TRACE(nohup);
    kvtest::TempDir dir;
    kvtest::Child c({Probe(), "stubborn"}, {"COMPAT_HOST=headless"}, dir.path(), dir / "err.txt",
                    nohup ? std::vector<int>{SIGHUP} : std::vector<int>{});
    ASSERT_TRUE(c.wait_line("ready", kLimit)) << kvtest::read_text(dir / "err.txt");
    if (nohup) c.signal(SIGHUP);
    c.signal(SIGTERM);
    ASSERT_TRUE(c.wait_line("close 1", kLimit)) << kvtest::read_text(dir / "err.txt");
    EXPECT_TRUE(WatcherEnds(c)) << c.threads();
    ASSERT_TRUE(c.wait_line("second window", kLimit));
    ASSERT_TRUE(c.wait_line("close 2", kLimit));
    c.signal(SIGINT);
    EXPECT_EQ(End(c), "signal 2") << kvtest::read_text(dir / "err.txt");
  }
}

// On the virtual clock, where the probe's waits are exact, the run's end
// cuts a program whose window comes only after the end and its grace (it
// had none when the watch first looked, and went on): the window is asked
// to close, then cut a grace later.  A program without a window that waits
// past the end runs to its own, even with a grace of 0.
TEST(End, TheRunsEndCutsAWindowThatCameLateAndLetsAProgramWithoutOneEnd) {
  struct Case {
    const char* probe;
    const char* run_ms;
    const char* grace_ms;
    std::string end;
    std::string said;  // on standard output
  };
  const Case cases[] = {
      {"late", "100", "100", "exit 5", "ready\nclose 1\n"},
      {"timer", "0", "0", "exit 0", "set\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.probe);
    kvtest::TempDir dir;
    kvtest::Child c({Probe(), k.probe},
                    {"COMPAT_HOST=headless", "COMPAT_CLOCK=virtual", std::string("COMPAT_RUN_MS=") + k.run_ms,
                     std::string("COMPAT_RUN_GRACE_MS=") + k.grace_ms},
                    dir.path(), dir / "err.txt");
    EXPECT_EQ(End(c), k.end) << kvtest::read_text(dir / "err.txt");
    EXPECT_NE(c.output().find(k.said), std::string::npos) << c.output();
  }
}

// A read held for tests (as a disk that never answers would hold it) gives
// up at a stop signal.
TEST(End, AHeldReadGivesUpAtAStopSignal) {
  kvtest::TempDir dir;
  kvtest::write_file(dir / "attente.dat", "x");
  kvtest::Child c({Probe(), "read", dir / "attente.dat"}, {"COMPAT_HOST=headless", "COMPAT_HOLD_READ=ATTENTE.DAT"},
                  dir.path(), dir / "err.txt");
  ASSERT_TRUE(c.wait_line("reading", kLimit)) << kvtest::read_text(dir / "err.txt");
  c.signal(SIGTERM);
  EXPECT_TRUE(c.wait_line("failed 995", kLimit)) << c.output();  // ERROR_OPERATION_ABORTED
  EXPECT_EQ(End(c), "exit 0") << kvtest::read_text(dir / "err.txt");
}

// A prompt shown again on every answer, with nobody to answer it
// (COMPAT_MSGBOX=log): the program takes no message, so the close that a
// stop signal or the run's end sends never reaches it.  A stop signal ends
// it as a second one would, and the run's end cuts it on the virtual clock
// too, whose time its boxes move, as it cuts a program that does not close.
TEST(End, BoxesShownWithoutEndStopAtAStopSignalAndAtTheRunsEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    int sig;  // sent once the window is there
    std::string end;
    std::string line;  // on standard error
  };
  const std::vector<std::string> log = {"COMPAT_HOST=headless", "COMPAT_MSGBOX=log"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), log.begin(), log.end());
    return more;
  };
  const Case cases[] = {
      {"SIGTERM", log, SIGTERM, "signal 15", ""},
      {"SIGINT, on the virtual clock", with({"COMPAT_CLOCK=virtual"}), SIGINT, "signal 2", ""},
      {"the run's end, on the virtual clock", with({"COMPAT_CLOCK=virtual", "COMPAT_RUN_MS=100", "COMPAT_RUN_GRACE_MS=100"}), 0, "exit 5",
       "compat: COMPAT_RUN_MS is over and the program is still running; ending it\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    kvtest::TempDir dir;
    kvtest::Child c({Probe(), "boxes"}, k.env, dir.path(), dir / "err.txt");
    ASSERT_TRUE(c.wait_line("ready", kLimit)) << kvtest::read_text(dir / "err.txt");
    if (k.sig) c.signal(k.sig);
    EXPECT_EQ(End(c), k.end);
    const std::string err = kvtest::read_text(dir / "err.txt");
    // The box's text in UTF-8.
    EXPECT_EQ(err.rfind("[message box] : Veuillez ins\xC3\xA9rer le CD-ROM\n", 0), 0u) << err.substr(0, 200);
    if (!k.line.empty()) {
      EXPECT_NE(err.find(k.line), std::string::npos) << err.substr(err.size() - std::min<size_t>(err.size(), 300));
    }
  }
}

}  // namespace
