// Start-up: a Setup.ini missing or without keys reads as empty texts, one
// naming a path outside the disc is refused with its line, and the prompt
// for a missing menu background can be cancelled; a registry or drives
// file that cannot be read is refused, named; a failed installation ends
// with exit code 1; a journal is undone at start only when it is of this
// installer's folder.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

class Startup : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A Setup.ini that is missing, or lacks keys, gives empty texts: the
// options dialog comes with an empty folder, which it does not accept, and
// the installer ends when the player quits it, having written nothing.
TEST_F(Startup, AMissingSetupIniOrKeyReadsAsEmpty) {
  struct Case {
    const char* what;
    const char* ini;  // nullptr: no Setup.ini
  } cases[] = {
      {"no Setup.ini", nullptr},
      {"no [GET DIR]", "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[FILES TO COPY INSTALL MINI]\r\nkv\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(disc_file("Setup.ini").c_str());
    if (c.ini) write("Setup.ini", c.ini);
    answers = {{112, IDOK}, {112, IDCANCEL}};  // OK on the empty folder, then quit
    EXPECT_EXIT(
        {
          static std::vector<int>* dialogs;
          static std::vector<std::string>* folders;
          dialogs = &seen;
          folders = &texts;
          std::atexit([] {
            std::string shown;
            for (size_t i = 0; i < dialogs->size(); ++i)
              shown += std::to_string((*dialogs)[i]) + "[" + (*folders)[i] + "] ";
            if (compat::testing::message_boxes().empty()) shown += "no box";
            std::fputs(shown.c_str(), stderr);
          });
          setup::SetupMain(nullptr);
        },
        ::testing::ExitedWithCode(0), "^112\\[\\] 112\\[\\] no box$");
    EXPECT_TRUE(std::filesystem::is_empty(cdrive.path()));
  }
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
