// The menu's documents: what a button opens with the desktop's opener, and
// the box that says when nothing could show it, at once or once the opener
// has failed.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <compat/cp1252.h>
#include <compat/testing.h>

#include "setup_fixture.h"

namespace {

using setup_test::SetupTest;
namespace fs = std::filesystem;

class MenuDocuments : public SetupTest {
 protected:
  void TearDown() override {
    unsetenv("COMPAT_OPENER");
    SetupTest::TearDown();
  }
  // An opener that ends with `code`.
  void Opener(int code) {
    write("ouvrir.sh", "#!/bin/sh\nexit " + std::to_string(code) + "\n");
    ::chmod(disc_file("ouvrir.sh").c_str(), 0755);
    setenv("COMPAT_OPENER", disc_file("ouvrir.sh").c_str(), 1);
  }
};

TEST_F(MenuDocuments, AButtonThatNothingCanOpenSaysSo) {
  write("DEMO0/VORN.HTM", "<html></html>");
  write("BONUS/LISEZMOI.TXT", "bonus");
  const std::string page = compat::host_to_cp1252(disc_file("DEMO0/VORN.HTM"));
  const std::string bonus = compat::host_to_cp1252(disc_file("BONUS"));
  struct Case {
    const char* what;
    int opener;  // its exit code; -1: none
    const char* file;
    std::string said;  // "": no box
  } cases[] = {
      {"no opener", -1, "DEMO0\\vorn.htm", "ERROR: no program could open " + page},
      {"no opener, a folder", -1, "BONUS", "ERROR: no program could open " + bonus},
      {"the opener fails", 3, "DEMO0\\vorn.htm", "ERROR: no program could open " + page},
      {"the opener opens it", 0, "DEMO0\\vorn.htm", ""},
      {"no such document", 0, "DEMO0\\absent.htm",
       "ERROR: " + compat::host_to_cp1252(disc_file("DEMO0")) + "/absent.htm cannot be opened: it does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.opener < 0) setenv("COMPAT_OPENER", disc_file("absent").c_str(), 1);
    else Opener(c.opener);
    compat::testing::clear_message_boxes();
    setup::OpenDocument(c.file);
    // The menu's passes watch the opener until it has ended (a shell
    // script: waited for whatever the machine's load; a hang is the test
    // run's time-out).
    if (HANDLE opener = setup::state().opener) {
      ASSERT_EQ(WaitForSingleObject(opener, INFINITE), WAIT_OBJECT_0);
    }
    setup::WatchOpener();
    setup::WatchOpener();  // told once
    EXPECT_EQ(setup::state().opener, nullptr);
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), c.said.empty() ? 0u : 1u);
    if (c.said.empty()) continue;
    EXPECT_EQ(boxes[0].caption, "Open Failed");
    EXPECT_EQ(boxes[0].text, c.said);
  }
}

}  // namespace
