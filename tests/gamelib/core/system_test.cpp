// System services: registry keys, single instance across processes,
// program test, starting programs and documents, Program Manager groups,
// worker threads, time.
#include <compat/ddeml.h>
#include <compat/winreg.h>
#include <compat/paths.h>
#include <compat/testing.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "libsvc_testutil.h"

namespace {

class System : public libsvc::WorkDir {};

TEST_F(System, KeysAndDefaultValuesRoundTrip) {
  char buf[GL_KEY_VALUE_MAX];
  EXPECT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", "D:\\Jeux"), 0);  // no such key
  EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor\\GameDirectory"), 0);
  EXPECT_EQ(GL_TestIfExistKey("Vorn"), 0);
  ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\GameDirectory"), 1);
  EXPECT_EQ(GL_TestIfExistKey("VORN\\kalvenor"), 1);
  EXPECT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", buf), 0);  // no default value yet
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const char* folder = "D:\\Jeux\\Kalvenor été";
  ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", folder), 1);
  ASSERT_EQ(GL_GetKeyStrValue("vorn\\KALVENOR\\gamedirectory", buf), 1);
  EXPECT_STREQ(buf, folder);
  // Kept in a text file of the configuration folder.
  std::string file = kvtest::read_text(compat::config_dir() + "/registry.txt");
  EXPECT_NE(
      file.find("[Software\\Vorn\\Kalvenor\\GameDirectory]\n@=sz:D:\\Jeux\\Kalvenor \xC3\xA9t\xC3\xA9\n"),
      std::string::npos)
      << file;
  // One bound for both: what is written is read back whole; a longer text
  // is not written (it could not be read back), the value stays.
  const std::string longest(GL_KEY_VALUE_MAX - 1, 'x');
  ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", longest.c_str()), 1);
  ASSERT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", buf), 1);
  EXPECT_EQ(buf, longest);
  EXPECT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", (longest + "y").c_str()), 0);
  ASSERT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", buf), 1);
  EXPECT_EQ(buf, longest);
  // Longer, written past the library: refused, nothing overrun, and told
  // from a value that is not there.
  HKEY k;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, KEY_ALL_ACCESS, &k),
            ERROR_SUCCESS);
  const std::string trop(300, 'z');
  ASSERT_EQ(RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(trop.c_str()),
                           static_cast<DWORD>(trop.size())),
            ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  // The key goes with its subkeys (the installer's roll-back).
  ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\Autre"), 1);
  EXPECT_EQ(GL_DeleteKey("Vorn\\Kalvenor"), 1);
  EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor\\GameDirectory"), 0);
  EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
  EXPECT_EQ(GL_TestIfExistKey("Vorn"), 1);
  EXPECT_EQ(GL_DeleteKey("Vorn\\Kalvenor"), 0);
}

// Runs fn in a child process; the child reports one byte and then waits
// for a byte from the parent before it ends.
struct Child {
  pid_t pid;
  int report, go;
};
template <class Fn>
Child spawn(Fn fn) {
  int up[2], down[2];
  EXPECT_EQ(pipe(up), 0);
  EXPECT_EQ(pipe(down), 0);
  pid_t pid = fork();
  if (pid == 0) {
    char b = static_cast<char>(fn());
    if (write(up[1], &b, 1) != 1) _exit(2);
    if (read(down[0], &b, 1) != 1) _exit(2);
    GL_CloseFileMapping();
    _exit(0);
  }
  close(up[1]);
  close(down[0]);
  return {pid, up[0], down[1]};
}
int result(Child& c) {
  char b = -1;
  EXPECT_EQ(read(c.report, &b, 1), 1);
  return b;
}
void finish(Child& c) {
  char b = 0;
  EXPECT_EQ(write(c.go, &b, 1), 1);
  int status = 0;
  waitpid(c.pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(c.report);
  close(c.go);
}

TEST_F(System, SingleInstanceAcrossProcesses) {
  EXPECT_EQ(GL_IsExeRunning("KalvenorInstance"), 0);
  Child first = spawn([] { return GL_TestAppAlreadyRunning("KalvenorInstance"); });
  EXPECT_EQ(result(first), 0);
  Child second = spawn([] { return GL_TestAppAlreadyRunning("KalvenorInstance"); });
  EXPECT_EQ(result(second), 1);
  EXPECT_EQ(GL_IsExeRunning("KalvenorInstance"), 1);
  EXPECT_EQ(GL_IsExeRunning("AutreNom"), 0);
  finish(first);
  finish(second);
  Child third = spawn([] { return GL_TestAppAlreadyRunning("KalvenorInstance"); });
  EXPECT_EQ(result(third), 0);
  finish(third);
  // In this process too, and again after closing.
  EXPECT_EQ(GL_TestAppAlreadyRunning("Ici"), 0);
  EXPECT_EQ(GL_IsExeRunning("Ici"), 1);
  EXPECT_EQ(GL_CloseFileMapping(), TRUE);
  EXPECT_EQ(GL_TestAppAlreadyRunning("Ici"), 0);
  GL_CloseFileMapping();
}

// A configuration folder that cannot be written: the single-instance test
// cannot make its name, and says which folder and what to do before the
// process ends.
TEST_F(System, AnUnwritableConfigurationIsNamedBySingleInstance) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string config = "/proc/kalvenor-config";  // no folder can be made there
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        GL_TestAppAlreadyRunning("Install VORN");
      },
      ::testing::ExitedWithCode(1),
      "ERROR: Error creating mapping: the folder " + config +
          "/kalvenor/locks cannot be written.\nMake it writable, or point XDG_CONFIG_HOME at a folder you can "
          "write.");
}

// Waits until pred holds; the bound only ends a run where it never does.
template <class Pred>
bool eventually(Pred pred, int ms = 60000) {
  for (int i = 0; i < ms / 10; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pred();
}

TEST_F(System, ProgramTestFollowsAProgramItStarted) {
  ASSERT_EQ(GL_InitTestIfExeRunning(), 1);
  std::string name = "kvprobe" + std::to_string(getpid());
  std::filesystem::copy_file("/bin/sleep", dir / name);
  std::string exe = name + ".EXE";
  for (char& c : exe) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(GL_TestIfExeRunning(exe.c_str()), 0);
  EXPECT_EQ(GL_CallExe((dir / name).c_str(), "2"), 1);
  int32_t threads = 0;
  EXPECT_TRUE(eventually([&] { return (threads = GL_TestIfExeRunning(exe.c_str())) >= 1; }));
  EXPECT_EQ(threads, 1);  // sleep has one thread
  EXPECT_TRUE(eventually([&] { return GL_TestIfExeRunning(exe.c_str()) == 0; }));
  EXPECT_EQ(GL_TestIfExeRunning("PAS_LANCE.EXE"), 0);
}

TEST_F(System, ShellOpensDocumentsWithTheOpenerAndStartsPrograms) {
  kvtest::write_file(dir / "opener.sh", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/opened\"\n");
  kvtest::write_file(dir / "prog.sh", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran\"\n");
  chmod((dir / "opener.sh").c_str(), 0755);
  chmod((dir / "prog.sh").c_str(), 0755);
  kvtest::write_file(dir / "Lisezmoi.txt", "texte");
  setenv("COMPAT_OPENER", (dir / "opener.sh").c_str(), 1);
  EXPECT_TRUE(GL_ShellExec("open", "LISEZMOI.TXT", nullptr));
  EXPECT_TRUE(eventually([&] { return kvtest::file_exists(dir / "opened"); }));
  EXPECT_TRUE(eventually([&] { return kvtest::read_text(dir / "opened") == (dir / "Lisezmoi.txt") + "\n"; }));
  EXPECT_TRUE(GL_ShellExec(nullptr, "prog.sh", "un deux"));
  EXPECT_TRUE(eventually([&] { return kvtest::read_text(dir / "ran") == "un deux\n"; }));
  unsetenv("COMPAT_OPENER");
}

// A document or program that cannot be started goes through the library's
// error exit: the process ends (modes 0 and 2), or the call fails (mode 3).
TEST_F(System, FailedStartsGoThroughTheErrorExit) {
  GL_SetErrorMode(3);
  compat::testing::clear_message_boxes();
  EXPECT_FALSE(GL_ShellExec("open", "absent.doc", nullptr));
  EXPECT_EQ(GL_CallExe((dir / "absent-program").c_str(), "1"), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  GL_SetErrorMode(0);
  EXPECT_EXIT(GL_ShellExec("open", "absent.doc", nullptr), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(GL_CallExe((dir / "absent-program").c_str(), "1"), ::testing::ExitedWithCode(1), "");
}

TEST_F(System, ProgramManagerGroupsBecomeDesktopEntries) {
  ASSERT_EQ(GL_CreateGroup("Kalvenor"), 1);
  ASSERT_EQ(GL_ShowGroup("Kalvenor"), 1);
  ASSERT_EQ(GL_AddProgramItems("Kalvenor", "/bin/true -x", "Jouer à Kalvenor"), 1);
  std::string entry = compat::data_home() + "/applications/Kalvenor/Jouer \xC3\xA0 Kalvenor.desktop";
  ASSERT_TRUE(kvtest::file_exists(entry));
  std::string text = kvtest::read_text(entry);
  EXPECT_NE(text.find("Name=Jouer \xC3\xA0 Kalvenor\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=/bin/true -x\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
}

// A comma, a bracket or a parenthesis in the program's path or the item's
// name stays in its argument; a double quote, which the command cannot
// carry, fails the call and writes nothing.
TEST_F(System, ProgramItemArgumentsKeepTheirCommasAndBrackets) {
  const std::string folder = dir / "jeux, v]2 (x)";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  kvtest::write_file(folder + "/kv", "#!/bin/sh\n");
  ASSERT_EQ(::chmod((folder + "/kv").c_str(), 0755), 0);
  ASSERT_EQ(GL_CreateGroup("Kalvenor, [1]"), 1);
  ASSERT_EQ(GL_AddProgramItems("Kalvenor, [1]", (folder + "/kv -x").c_str(), "Jouer, v]2"), 1);
  const std::string entry = compat::desktop_entry_path("Kalvenor, [1]", "Jouer, v]2");
  ASSERT_TRUE(kvtest::file_exists(entry)) << entry;
  const std::string text = kvtest::read_text(entry);
  EXPECT_NE(text.find("Name=Jouer, v]2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("jeux, v]2 (x)/kv"), std::string::npos) << text;
  EXPECT_NE(text.find(" -x\n"), std::string::npos) << text;

  EXPECT_EQ(GL_AddProgramItems("Kalvenor, [1]", (folder + "/kv -x").c_str(), "Le \"jeu\""), 0);
  EXPECT_FALSE(kvtest::file_exists(compat::desktop_entry_path("Kalvenor, [1]", "Le \"jeu\"")));
  EXPECT_EQ(GL_CreateGroup("a\"b"), 0);
}

DWORD routine(LPVOID p) {
  *static_cast<int*>(p) = 42;
  return 7;
}

TEST_F(System, WorkerThreadRunsBelowNormal) {
  int value = 0;
  HANDLE h = GL_ExecRoutine(routine, &value);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(value, 42);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(h);
}

TEST_F(System, TimeCountsMillisecondsAcrossEveryWrap) {
  GL_WaitTime(0);  // returns at once
  compat::testing::use_manual_clock(true);
  int32_t t0 = GL_GetTime();
  compat::testing::advance_clock_ns(1500000);
  EXPECT_GE(GL_GetTime() - t0, 1);
  EXPECT_LE(GL_GetTime() - t0, 2);
  // Past 2^32 counter ticks (7 minutes at 10 MHz) and past 2^31 ms (25 days).
  for (uint64_t step :
       {uint64_t{500} * 1000000000, uint64_t{25} * 86400 * 1000000000, uint64_t{30} * 86400 * 1000000000}) {
    int32_t before = GL_GetTime();
    compat::testing::advance_clock_ns(step);
    int32_t after = GL_GetTime();
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before)),
              static_cast<int32_t>(step / 1000000));
  }
  compat::testing::use_manual_clock(false);
  int32_t a = GL_GetTime();
  GL_WaitTime(3);
  EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(GL_GetTime()) - static_cast<uint32_t>(a)), 3);
}

}  // namespace

namespace {

LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(SystemWindow, IconifyMinimisesTheHostWindow) {
  EXPECT_EQ(GL_IconifyWindow(), 0);  // no host window
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = "KvIconify";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "KvIconify", "Kalvenor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  GL_SetHwnd(w);
  EXPECT_NE(GL_IconifyWindow(), 0);
  EXPECT_TRUE(IsIconic(w));
  GL_SetHwnd(nullptr);
  DestroyWindow(w);
}

}  // namespace
