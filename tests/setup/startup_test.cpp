// Start-up refusals a user can act on: a Setup.ini without a key the
// installer needs is named at once, and the prompt for a missing menu
// background can be cancelled.
#include <csignal>
#include <string>

#include <compat/testing.h>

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

TEST_F(Startup, ASetupIniWithoutANeededKeyIsRefusedWithItsName) {
  const std::string keys[][2] = {{"[AppName]", "Kalvenor"},
                                 {"[AppExe]", "KV.EXE"},
                                 {"[GET DIR]", "C:\\KALVENOR"},
                                 {"[FILES TO COPY INSTALL MINI]", "kv"}};
  for (const auto& missing : keys) {
    SCOPED_TRACE(missing[0]);
    std::string ini;
    for (const auto& k : keys)
      if (k[0] != missing[0]) ini += k[0] + "\r\n" + k[1] + "\r\n";
    write("Setup.ini", ini + "\r\n");
    const std::string expected = "Setup.ini: ERROR: Setup.ini has no \\" + missing[0].substr(0, missing[0].size() - 1) + "\\]";
    EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1), expected);
  }
  ::unlink(disc_file("Setup.ini").c_str());
  EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1), "ERROR: no Setup.ini in ");
}

// A list that would copy from outside the disc, or write outside the
// install folder, is refused at start with its line: nothing is installed.
TEST_F(Startup, ASetupIniWhosePathsLeaveTheDiscIsRefusedWithTheLine) {
  write("Setup.ini",
        "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nC:\\KALVENOR\r\n"
        "[FILES TO COPY INSTALL MINI]\r\nkv\r\n..\\..\\applications\\evil.desktop\r\n\r\n");
  EXPECT_EXIT(setup::SetupMain(nullptr), ::testing::ExitedWithCode(1),
              "ERROR: Setup.ini line 9: \\.\\.\\\\\\.\\.\\\\applications\\\\evil\\.desktop leads outside the disc");
  EXPECT_TRUE(seen.empty());  // no options dialog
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
