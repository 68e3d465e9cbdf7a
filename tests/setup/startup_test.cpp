// Start-up: a Setup.ini missing or lacking a value it needs is refused,
// naming the file and the key, and one naming a path outside the disc
// with its line; the prompt for a missing menu background can be
// cancelled; a registry or drives file that cannot be read is refused,
// named; a failed installation ends with exit code 1; a journal is undone
// at start only when it is of this installer's folder.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <compat/cp1252.h>
#include <compat/testing.h>
#include <gmock/gmock.h>
#include <vorn/gl.h>

#include "setup_fixture.h"

namespace {

using setup_test::SetupTest;

// A text as a death test's pattern: its characters, none of them special.
std::string Exactly(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::strchr("\\.[]()*+?{}|^$", c)) out += '\\';
    out += c;
  }
  return out;
}

// What a death test's child says of its own disc folder (each run of the
// test makes its own): any folder named as the fixture names it.
const char* const kDisc = "/[^ ]*/setup-disc-[^/ ]*";
// And of its drive C:.
const char* const kCDrive = "/[^ ]*/setup-c-[^/ ]*";

class Startup : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A Setup.ini that is not there (setup started outside the disc's folder),
// or lacks a value the installer needs, is refused at start, the box naming
// the file and the key: it gave a blank installer whose OK did nothing,
// ending with exit code 0.
TEST_F(Startup, ASetupIniLackingAValueItNeedsIsRefusedNamingTheFileAndTheKey) {
  const std::string whole =
      "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
      "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n";
  const std::string ini = std::string("ERROR: ") + kDisc + Exactly("/Setup.ini ");
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no Setup.ini; "": the whole one
    std::string cut;    // the part of the whole one taken out, if any
    std::string said;
  } cases[] = {
      {"no Setup.ini", nullptr, "",
       std::string("ERROR: there is no Setup\\.ini in ") + kDisc +
           Exactly(": setup must be started from the game disc's folder, the one that holds Setup.ini")},
      {"empty", "", whole, ini + Exactly("[AppName] is missing")},
      {"one byte", "[", "", ini + Exactly("[AppName] is missing")},
      {"half", "", whole.substr(whole.size() / 2), ini + Exactly("line 5: [GET DIR] has no value")},
      {"no [GET DIR]", "", "[GET DIR]\r\nC:\\KALVENOR\r\n", ini + Exactly("[GET DIR] is missing")},
      {"a value taken out", "", "KV.EXE\r\n",
       ini + Exactly("line 3: [AppExe] has no value (the line after it is the key [GET DIR])")},
      {"no file to copy", "", "kv\r\n", ini + Exactly("line 7: [FILES TO COPY INSTALL MINI] lists no file")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(disc_file("Setup.ini").c_str());
    if (c.bytes) {
      std::string bytes = *c.bytes ? c.bytes : whole;
      if (!c.cut.empty()) bytes.erase(bytes.find(c.cut), c.cut.size());
      write("Setup.ini", bytes);
    }
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("\\[message box\\] Setup\\.ini: " + c.said + "\n"));
  }
}

// The installed copy's menu without its background's value (the line after
// its key taken out) asked for the disc again and again, at once on every
// answer: refused at start, naming the file and the key.
TEST_F(Startup, AMenuWithoutItsBackgroundIsRefusedNamingTheFileAndTheKey) {
  write("Setup.ini",
        "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
        "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n[FOND SETUP]\r\n[DIRECTX INSTALL]\r\nDIRECTX.HTM\r\n");
  write("kv", "game");
  // Installed here: the menu's path.
  const std::string here = compat::host_to_cp1252(std::filesystem::current_path().string());
  ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\GameDirectory"), 1);
  ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", here.c_str()), 1);
  EXPECT_EXIT(
      {
        compat::testing::script_message_box_answers({IDOK, IDOK, IDCANCEL});
        setup::SetupMain(nullptr);
      },
      ::testing::ExitedWithCode(1),
      ::testing::ContainsRegex(std::string("^\\[message box\\] Setup\\.ini: ERROR: ") + kDisc +
                               Exactly("/Setup.ini line 10: [FOND SETUP] has no value (the line after it is "
                                       "the key [DIRECTX INSTALL])\n") +
                               "$"));  // its only box
  GL_DeleteKey("Vorn");
}

// A failed installation ends with exit code 1, as a box says why: it ended
// with 0, as when the player quits.
TEST_F(Startup, AFailedInstallationEndsWithExitCode1) {
  write("Setup.ini",
        "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
        "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n");
  write("kv", "game");
  const std::string journal = compat::cp1252_to_utf8(setup::Journal::path());
  struct Case {
    const char* caption;
    std::function<void()> prepare, undo;
  } cases[] = {
      {"No Writable Drive", [] { setenv("COMPAT_CDROM", "C", 1); }, [] { unsetenv("COMPAT_CDROM"); }},
      {"Journal Write Failed", [&] { std::filesystem::create_directories(journal); },
       [&] { std::filesystem::remove(journal); }},
      {"Registry Write Failed", [] { setup::inject_fault(setup::Fault::RegistryValue); }, [] { setup::clear_faults(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    answers = {{112, IDOK}};
    c.prepare();
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr(std::string("[message box] ") + c.caption + ": ERROR"));
    c.undo();
  }
  EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
}

// At start a journal is undone only when it is of this installer's install
// folder: a killed attempt's files go, and a journal of another folder
// deleted the user's files there.  The child says what it left.
TEST_F(Startup, AtStartOnlyAJournalOfThisInstallersFolderIsUndone) {
  write("Setup.ini",
        "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nD:\\JEUX\\KALVENOR\r\n"
        "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n");
  write("kv", "game");
  static std::string jeux, kalvenor, notes;
  jeux = cdrive / "JEUX", kalvenor = jeux + "/KALVENOR", notes = jeux + "/mes notes.txt";
  const std::string journal = compat::cp1252_to_utf8(setup::Journal::path());
  auto w = [](const std::string& host) { return compat::host_to_cp1252(host); };
  struct Case {
    const char* what;
    std::string journal;
    const char* said;  // the child's boxes, then what it left
  } cases[] = {
      {"a killed attempt",
       "install\t" + w(kalvenor) + "\tKalvenor\nfolder\t" + w(kalvenor) + "\nfile\t" + w(kalvenor) + "/kv\n",
       "^left: notes$"},
      {"another folder's", "install\t" + w(jeux) + "\tKalvenor\nfile\t" + w(notes) + "\n",
       "^\\[message box\\] Install Journal: ERROR: the installation journal [^\n]*\nleft: attempt notes$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::write_file(kalvenor + "/kv", "copie tuée");
    kvtest::write_file(notes, "à garder");
    kvtest::write_file(journal, c.journal);
    answers = {{112, IDCANCEL}};
    EXPECT_EXIT(
        {
          std::atexit([] {
            std::fprintf(stderr, "left:%s%s", std::filesystem::exists(kalvenor) ? " attempt" : "",
                         kvtest::read_text(notes) == "à garder" ? " notes" : "");
          });
          setup::SetupMain(nullptr);
        },
        ::testing::ExitedWithCode(0), ::testing::ContainsRegex(c.said));
    std::filesystem::remove_all(jeux);
    std::filesystem::remove(journal + ".set-aside");
  }
}

// A list that would copy from outside the disc, or write outside the
// install folder, or an install folder that is not a folder of a drive (a
// relative one was made in the disc's own folder), is refused at start
// with its line: nothing is installed.
TEST_F(Startup, ASetupIniWhosePathsLeaveTheirPlaceIsRefusedWithTheLine) {
  struct Case {
    const char* what;
    const char* ini;
    const char* error;  // the message, as a death test's pattern
  } cases[] = {
      {"a file outside the disc",
       "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
       "[FILES TO COPY INSTALL MINI]\r\nkv\r\n..\\..\\applications\\evil.desktop\r\n\r\n",
       "ERROR: Setup.ini line 9: \\.\\.\\\\\\.\\.\\\\applications\\\\evil\\.desktop leads outside the disc"},
      {"an install folder not of a drive",
       "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\n-1\r\n"
       "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n",
       "ERROR: Setup.ini line 6: \\[GET DIR\\] -1 is not a folder of a drive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("Setup.ini", c.ini);
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1), c.error);
    EXPECT_TRUE(seen.empty());  // no options dialog
    EXPECT_FALSE(std::filesystem::exists(disc_file("C1")));
    EXPECT_TRUE(std::filesystem::is_empty(cdrive.path()));
  }
}

// A registry or drives file that is there but cannot be read is refused at
// start, naming it and why: read as empty, the registry made the game look
// uninstalled, and the whole copy ran before its write failed with a bare
// "ERROR".
TEST_F(Startup, AnUnreadableRegistryOrDrivesFileIsRefusedWithItsName) {
  struct Case {
    const char* file;
    bool fifo;  // else a folder
    const char* error;
  } cases[] = {
      {"registry.txt", false, "Registry Read Failed: ERROR: the registry .*/registry\\.txt cannot be read: it is a folder"},
      {"registry.txt", true,
       "Registry Read Failed: ERROR: the registry .*/registry\\.txt cannot be read: it is not a regular file"},
      {"drives.ini", false,
       "Drives File Read Failed: ERROR: the drives file .*/drives\\.ini cannot be read: it is a folder"},
  };
  write("Setup.ini",
        "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
        "[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n");
  write("kv", "game");
  const std::filesystem::path config = compat::config_dir();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder"));
    std::filesystem::create_directories(config);
    const std::filesystem::path f = config / c.file;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(f);
    }
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1), c.error);
    EXPECT_TRUE(seen.empty());  // no options dialog
    EXPECT_TRUE(std::filesystem::is_empty(cdrive.path()));
    std::filesystem::remove(f);
  }
}

// The installed copy that could not be started, after an installation or
// from the disc with the game installed, ended the installer with exit
// code 0 and no word: a box names it and why, and the exit code is 1.
TEST_F(Startup, AnInstalledCopyThatCannotStartIsSaidAndEndsWithExitCode1) {
  write("kv", "game");
  const std::filesystem::path installed = std::filesystem::path(cdrive.path()) / "KALVENOR";
  struct Case {
    const char* what;
    bool from_disc;    // installed beforehand, started from the CD-ROM
    bool setup_there;  // an installed setup, but no program that can run
    bool runnable;     // its run permission set (the copy keeps it)
    std::string why;
  } cases[] = {
      {"no installed setup, after installing", false, false, false, "it does not exist"},
      {"an installed setup that cannot run, after installing", false, true, false, "the system does not allow it"},
      {"an installed setup that may run but is no program", false, true, true, "it is not a program"},
      {"no installed setup, from the disc", true, false, false, "it does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(installed);
    GL_DeleteKey("Vorn");
    // The disc's setup, as the installation copies it: not a program here.
    if (c.setup_there) write("setup", "not a program");
    if (c.runnable) ::chmod(disc_file("setup").c_str(), 0755);
    write("Setup.ini", std::string("[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
                                   "[FILES TO COPY INSTALL MINI]\r\nkv\r\n") +
                           (c.setup_there ? "setup\r\n" : "") + "\r\n");
    answers.clear();
    if (c.from_disc) {
      std::filesystem::create_directories(installed);
      kvtest::write_file(installed / "kv", "game");
      const std::string folder = compat::host_to_cp1252(installed.string());
      ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\GameDirectory"), 1);
      ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", folder.c_str()), 1);
      compat::set_drive('D', disc.path());
      setenv("COMPAT_CDROM", "D", 1);
    } else {
      answers = {{112, IDOK}};
    }
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex(std::string("\\[message box\\] Start Failed: ERROR: ") + kCDrive +
                                         Exactly("/KALVENOR/setup cannot be started: " + c.why) + "\n"));
    unsetenv("COMPAT_CDROM");
    ::unlink(disc_file("setup").c_str());
    compat::clear_drive_overrides();
    compat::set_drive('C', cdrive.path());
  }
  std::filesystem::remove_all(installed);
  GL_DeleteKey("Vorn");
}

TEST_F(Startup, TheMissingBackgroundsPromptCanBeCancelled) {
  write("Setup.ini", "[FOND SETUP]\r\nSETUP\\ABSENT.TGA\r\n[CHANGE CD 1 TXT]\r\nInserez le disque\r\n");
  setup::read_keys({"[FOND SETUP]", "[CHANGE CD 1 TXT]"});
  EXPECT_EXIT(
      {
        compat::testing::script_message_box_answers({IDOK, IDOK, IDCANCEL});
        setup::LoadMainScreen();
        std::exit(3);  // not reached: Cancel leaves
      },
      ::testing::ExitedWithCode(0), "(Inserez le disque[^I]*){3}$");
}

}  // namespace
