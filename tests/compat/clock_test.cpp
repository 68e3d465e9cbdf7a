// The virtual clock, watched from outside: runs of a small program of the
// layer (programs/clock_probe.cpp) on it give the same trace each time,
// with every time the one the program asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testutil.h"

namespace {

std::string probe() {
  const char* b = std::getenv("KV_BINARY_DIR");
  const std::string dir =
      b && *b ? b : std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
  return dir + "/tests/clock_probe";
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs `copies` probes at once with the environment `env` ("A=1 B=2").
std::vector<Outcome> RunProbes(const std::string& scenario, const std::string& env = "COMPAT_CLOCK=virtual",
                               int copies = 1) {
  kvtest::TempDir dir("clock");
  std::string cmd = "cd '" + dir.path() + "' || exit 1; ";
  for (int i = 0; i < copies; ++i) {
    const std::string n = std::to_string(i);
    cmd += "(env " + env + " '" + probe() + "' " + scenario + " > out" + n + " 2> err" + n +
           "; echo $? > code" + n + ") & ";
  }
  cmd += "wait";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::vector<Outcome> all(copies);
  for (int i = 0; i < copies; ++i) {
    const std::string n = std::to_string(i);
    all[i].code = std::atoi(kvtest::read_text(dir / ("code" + n)).c_str());
    all[i].out = kvtest::read_text(dir / ("out" + n));
    all[i].err = kvtest::read_text(dir / ("err" + n));
  }
  return all;
}

Outcome RunOne(const std::string& scenario, const std::string& env = "COMPAT_CLOCK=virtual") {
  return RunProbes(scenario, env)[0];
}

// Threads sleeping, a multimedia timer, a window timer and messages posted
// between threads: each at the time asked for; threads due at the same
// time run in the order they were made (main, the timer, a, b).  An hour's
// sleep takes no time.  Three runs at once give the same trace.
TEST(VirtualClock, ThreadsTimersAndMessagesComeAtTheirTimesInTheSameOrder) {
  const std::vector<Outcome> runs = RunProbes("threads", "COMPAT_CLOCK=virtual", 3);
  const char* expected =
      "0 main\n"
      "10 timer\n"
      "15 a\n"
      "20 timer\n"
      "20 b\n"
      "20 main user 0 sent at 20\n"
      "25 main window timer\n"
      "30 timer\n"
      "30 a\n"
      "40 timer\n"
      "40 b\n"
      "40 main user 1 sent at 40\n"
      "45 a\n"
      "50 main window timer\n"
      "50 timer\n"
      "75 main window timer\n"
      "75 main joined 1 2\n"
      "75 main timer killed\n"
      "3600075 main an hour later\n";
  for (const Outcome& r : runs) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

// Events end the waits on them when set, and time-outs come on time.
TEST(VirtualClock, EventsEndWaitsAndTimeOutsComeOnTime) {
  const Outcome r = RunOne("events");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "30 waiter set\n80 waiter again timed out\n90 manual 1 1\n");
}

// A loop that reads the clock without ever waiting still sees time pass.
TEST(VirtualClock, ALoopOnTheClockSeesTimePass) {
  const Outcome r = RunOne("spin");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "50 spun\n150 spun on the counter\n");
}

// A program started by a program of the run shares its clock: the child
// sleeps 500 ms from the parent's time, and the parent, looking every
// 7 ms, sees it end at the first look after that, with its exit code.
TEST(VirtualClock, AStartedProgramSharesTheClockAndItsEndIsSeenInTime) {
  const std::vector<Outcome> runs = RunProbes("chain", "COMPAT_CLOCK=virtual", 2);
  for (const Outcome& r : runs) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "0 parent\n"
              "3 parent started the child\n"
              "3 child\n"
              "503 child ends\n"
              "507 parent saw the child end with 5\n");
  }
}

// Every thread waiting with nothing to wake it ends the program, once the
// others have done what they had to.
TEST(VirtualClock, ADeadlockEndsTheProgramWithAMessage) {
  const Outcome r = RunOne("deadlock");
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.out, "100 thread ends\n");
  EXPECT_NE(r.err.find("every thread of the run waits for ever"), std::string::npos) << r.err;
}

// An input script given on the headless host runs on the virtual clock:
// it waits for the window by its title, then its times count from there;
// keys and typed text reach the window; it waits for a pixel's colour and
// for a change that its own key brings.  A wait not met within its limit
// ends the run with the script's line.
TEST(VirtualClock, ScriptsWaitForWhatIsShownAndFailOnWhatNeverComes) {
  kvtest::TempDir dir("clock-script");
  kvtest::write_file(dir / "ok.txt",
                     "0 wait-window Sonde \xC3\xA9t\xC3\xA9\n"  // met at 300
                     "20 key A\n"
                     "30 text Ab\n"
                     "100 text r\n"
                     "100 wait-pixel 5 5 FF0000\n"  // begins after r's key is up (425), met then
                     "0 text g\n"
                     "0 wait-change 0 0 20 20\n"  // from before g's key: met once it is up (450)
                     "50 close\n");
  Outcome r = RunOne("window", "COMPAT_HOST=headless COMPAT_INPUT=" + dir / "ok.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "300 window\n"
            "320 key 65\n"
            "320 char 97\n"
            "330 key 65\n"
            "330 char 65\n"
            "380 key 66\n"
            "380 char 98\n"
            "400 key 82\n"
            "400 char 114\n"
            "425 key 71\n"
            "425 char 103\n"
            "500 closed\n");

  kvtest::write_file(dir / "never.txt", "0 wait-limit 1000\n0 move 1 1\n0 wait-window Nope\n");
  r = RunOne("window", "COMPAT_HOST=headless COMPAT_INPUT=" + dir / "never.txt");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("never.txt line 3: \"wait-window Nope\" not met within 1000 ms"), std::string::npos)
      << r.err;
}

// Typed text reaches a program that reads the keyboard's state.
TEST(VirtualClock, TypedTextReachesAnEntryThatPollsTheKeys) {
  kvtest::TempDir dir("clock-text");
  kvtest::write_file(dir / "text.txt", "100 text jean 2\n400 key Enter\n");
  const Outcome r = RunOne("polling", "COMPAT_HOST=headless COMPAT_INPUT=" + dir / "text.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "400 typed JEAN 2\n");
}

}  // namespace
