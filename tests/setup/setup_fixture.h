// A disc folder as the current folder, drive C: mapped to a fresh folder
// (named with letters of several scripts),
// the installer's state reset, and scripted answers for its dialogs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include <compat/paths.h>
#include <compat/testing.h>

#include "setup/setup.h"
#include "testutil.h"

namespace setup_test {

// What the test answers to a dialog: its resource and the control pressed
// (IDOK, IDCANCEL, 1009...); 1002 first selects MAXI, then presses OK.
struct Answer {
  int resource;
  int control;
};

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(::chdir(disc.path().c_str()), 0);
    compat::set_drive('C', cdrive.path());
    setup::reset_state();
    setup::clear_faults();
    setup::RegisterDialogs();
    compat::testing::clear_message_boxes();
    setup::set_dialog_hook([this](HWND dlg, int resource) { answer(dlg, resource); });
  }
  void TearDown() override {
    setup::set_dialog_hook(nullptr);
    setup::clear_faults();
    compat::clear_drive_overrides();
    ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
  }

  void answer(HWND dlg, int resource) {
    seen.push_back(resource);
    char text[512] = {};
    if (resource == 117) GetDlgItemTextA(dlg, 1006, text, sizeof text);
    if (resource == 118) GetDlgItemTextA(dlg, 1000, text, sizeof text);
    if (resource == 112) GetDlgItemTextA(dlg, 1000, text, sizeof text);
    texts.emplace_back(text);
    if (resource == 102) return;  // the progress window needs no answer
    int control = IDCANCEL;
    if (!answers.empty()) {
      EXPECT_EQ(answers.front().resource, resource) << "dialog " << resource << " came unexpectedly";
      control = answers.front().control;
      answers.pop_front();
    }
    // OK on a text dialog is its confirming button.
    if (control == IDOK && resource == 117) control = 1009;
    if (control == IDOK && resource == 118) control = 1011;
    if (control == 1002) {
      CheckRadioButton(dlg, 1001, 1002, 1002);
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0);
      control = IDOK;
    }
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED), 0);
  }

  std::string disc_file(const std::string& rel) const { return disc / rel; }
  void write(const std::string& rel, const std::string& bytes) const { kvtest::write_file(disc / rel, bytes); }

  kvtest::TempDir disc{"setup-disc"};
  // Drive C: in a folder whose name has a letter of CP1252 and letters it
  // lacks (josé, Игры, 遊戲).
  kvtest::TempDir cdrive{"setup-c-jos\xC3\xA9-\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B-\xE9\x81\x8A\xE6\x88\xB2"};
  std::deque<Answer> answers;
  std::vector<int> seen;
  std::vector<std::string> texts;

 private:
  std::string old_cwd_;
};

}  // namespace setup_test
