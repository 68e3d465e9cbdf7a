// The common open and save dialogs, driven as a user would: the folder's
// list, the name field, the types, the checks of the flags and the results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compat/testing.h"
#include "compat/win32.h"
#include "file_dialog.h"
#include "testutil.h"

namespace {

using kvtest::ClickControl;
using kvtest::ClickLine;
using kvtest::DoubleClickLine;
using kvtest::Key;
using kvtest::Type;

constexpr char kFilter[] = "Parties\0*.sav\0Tout\0*.*\0";

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::testing::use_virtual_clock(true);
    compat::testing::clear_message_boxes();
    kvtest::write_file(dir_ / "b.sav", "b");
    kvtest::write_file(dir_ / "A.sav", "a");
    kvtest::write_file(dir_ / "notes.txt", "n");
    kvtest::write_file(dir_ / ".cache", "c");
    kvtest::write_file(dir_ / "Parties/c.sav", "c");
  }
  void TearDown() override { compat::testing::use_virtual_clock(false); }

  // A record as the callers fill it: the file and title buffers empty.
  OPENFILENAMEA Record(DWORD flags, const char* title) {
    file_[0] = title_[0] = 0;
    OPENFILENAMEA o{};
    o.lStructSize = sizeof o;
    o.lpstrFilter = kFilter;
    o.nFilterIndex = 1;
    o.lpstrFile = file_;
    o.nMaxFile = sizeof file_;
    o.lpstrFileTitle = title_;
    o.nMaxFileTitle = sizeof title_;
    o.lpstrInitialDir = dir_.path().c_str();
    o.lpstrTitle = title;
    o.lpstrDefExt = "sav";
    o.Flags = flags;
    return o;
  }
  kvtest::TempDir dir_{"kvdlg"};
  char file_[256];
  char title_[256];
};

constexpr DWORD kOpen = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
constexpr DWORD kSave = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | OFN_SHOWHELP;

// The list: the way up, the folders, then the files of the chosen type,
// each in alphabetical order; hidden files are not shown.
TEST_F(FileDialogs, TheListShowsTheFolderAndTheFilesOfTheType) {
  std::vector<std::string> lines;
  OPENFILENAMEA o = Record(kOpen, "Charger une partie");
  kvtest::play_in_file_dialog("Charger une partie", {Key(VK_ESCAPE)}, &lines);
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(lines, (std::vector<std::string>{"[..]", "[Parties]", "A.sav", "b.sav"}));
  EXPECT_STREQ(file_, "");

  o.nFilterIndex = 2;
  kvtest::play_in_file_dialog("Charger une partie", {ClickControl(kvtest::kDialogCancel)}, &lines);
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(lines, (std::vector<std::string>{"[..]", "[Parties]", "A.sav", "b.sav", "notes.txt"}));
  EXPECT_EQ(FindWindowA(nullptr, "Charger une partie"), nullptr);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// Ways of picking a file, each with the path it gives.
TEST_F(FileDialogs, AFileIsPickedByClickTypingOrDoubleClick) {
  struct Case {
    const char* what;
    std::vector<kvtest::DialogStep> steps;
    std::string file;  // under the folder
    DWORD type;        // the type chosen at the end
  };
  const Case cases[] = {
      {"a click on a line, then OK", {ClickLine(3), ClickControl(kvtest::kDialogOk)}, "b.sav", 1},
      {"a name typed, its extension added", {Type("b"), Key(VK_RETURN)}, "b.sav", 1},
      {"the arrows in the list, then Enter", {ClickLine(2), Key(VK_DOWN), Key(VK_RETURN)}, "b.sav", 1},
      {"a folder opened by a double click", {DoubleClickLine(1), DoubleClickLine(1)}, "Parties/c.sav", 1},
      {"a folder typed, then a name", {Type("Parties"), Key(VK_RETURN), Type("c.sav"), Key(VK_RETURN)},
       "Parties/c.sav", 1},
      {"a path typed whole", {Type("Parties\\..\\Parties\\c"), Key(VK_RETURN)}, "Parties/c.sav", 1},
      {"the other type, then its file", {ClickControl(kvtest::kDialogTypes), ClickLine(4), Key(VK_RETURN)},
       "notes.txt", 2},
      {"a pattern typed, then a file of it", {Type("*.txt"), Key(VK_RETURN), ClickLine(2), Key(VK_RETURN)},
       "notes.txt", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPENFILENAMEA o = Record(kOpen, "Ouvrir");
    kvtest::play_in_file_dialog("Ouvrir", c.steps);
    ASSERT_TRUE(GetOpenFileNameA(&o));
    const std::string want = dir_ / c.file;
    EXPECT_EQ(std::string(file_), want);
    const std::string name = want.substr(want.rfind('/') + 1);
    EXPECT_EQ(std::string(title_), name);
    EXPECT_EQ(o.nFileOffset, want.size() - name.size());
    EXPECT_STREQ(file_ + o.nFileExtension, name.substr(name.find('.') + 1).c_str());
    EXPECT_EQ(o.nFilterIndex, c.type);
  }
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// A folder of more files than the list shows: the keys and the wheel move
// through them (three lines a notch).
TEST_F(FileDialogs, ALongListScrolls) {
  for (int i = 0; i < 30; ++i) kvtest::write_file(dir_ / ("Beaucoup/f" + std::to_string(100 + i) + ".sav"), "f");
  const struct {
    const char* what;
    std::vector<kvtest::DialogStep> steps;
    const char* file;
  } cases[] = {
      {"End", {Key(VK_END), Key(VK_RETURN)}, "f129.sav"},
      {"End, then up twice", {Key(VK_END), Key(VK_UP), Key(VK_UP), Key(VK_RETURN)}, "f127.sav"},
      {"the wheel, then the first line shown", {kvtest::Wheel(-360), ClickLine(0), Key(VK_RETURN)}, "f108.sav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<kvtest::DialogStep> steps = {Type("Beaucoup"), Key(VK_RETURN), ClickLine(1)};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    OPENFILENAMEA o = Record(kOpen, "Ouvrir");
    kvtest::play_in_file_dialog("Ouvrir", steps);
    ASSERT_TRUE(GetOpenFileNameA(&o));
    EXPECT_EQ(std::string(file_), dir_ / "Beaucoup/" + c.file);
  }
}

// The flags' checks: a box, and the dialog stays open.
TEST_F(FileDialogs, TheFlagsCheckWhatIsTypedAndKeepTheDialogOpen) {
  OPENFILENAMEA o = Record(kOpen, "Ouvrir");
  kvtest::play_in_file_dialog("Ouvrir", {Type("absente"), Key(VK_RETURN), Type("\b\b\b\b\b\b\bpas/ici/x"),
                                         Key(VK_RETURN), Key(VK_ESCAPE)});
  EXPECT_FALSE(GetOpenFileNameA(&o));
  auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Ouvrir");
  EXPECT_EQ(boxes[0].text, "absente.sav\nFichier introuvable.\nVérifiez le nom du fichier et recommencez.");
  EXPECT_EQ(boxes[1].text, dir_ / "pas/ici/x.sav" + "\nChemin introuvable.\nVérifiez le chemin et recommencez.");

  // Saving a new file asks first; No keeps the dialog, Yes takes it.
  compat::testing::clear_message_boxes();
  compat::testing::script_message_box_answers({IDNO, IDYES});
  o = Record(kSave, "Sauver");
  kvtest::play_in_file_dialog("Sauver", {Type("neuve"), Key(VK_RETURN), Key(VK_RETURN)});
  ASSERT_TRUE(GetSaveFileNameA(&o));
  EXPECT_EQ(std::string(file_), dir_ / "neuve.sav");
  boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "neuve.sav\nCe fichier n'existe pas.\nVoulez-vous le créer ?");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
  // An existing file is saved over without a question.
  compat::testing::clear_message_boxes();
  o = Record(kSave, "Sauver");
  kvtest::play_in_file_dialog("Sauver", {Type("A"), Key(VK_RETURN)});
  ASSERT_TRUE(GetSaveFileNameA(&o));
  EXPECT_EQ(std::string(file_), dir_ / "A.sav");
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// A path longer than the caller's buffer: its size in the first two bytes.
TEST_F(FileDialogs, APathTooLongForTheBufferFails) {
  OPENFILENAMEA o = Record(kOpen, "Ouvrir");
  o.nMaxFile = 8;
  kvtest::play_in_file_dialog("Ouvrir", {Type("b"), Key(VK_RETURN)});
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  const size_t need = (dir_ / "b.sav").size() + 1;
  EXPECT_EQ(static_cast<uint8_t>(file_[0]) | static_cast<uint8_t>(file_[1]) << 8, need);
}

// Help sends the owner the registered help message.
UINT g_help = 0;
LRESULT CALLBACK Owner(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == RegisterWindowMessageA(HELPMSGSTRINGA)) ++g_help;
  return DefWindowProcA(hwnd, msg, w, l);
}

TEST_F(FileDialogs, HelpTellsTheOwner) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Owner;
  wc.lpszClassName = "KvDlgOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "KvDlgOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  OPENFILENAMEA o = Record(kOpen, "Ouvrir");
  o.hwndOwner = owner;
  g_help = 0;
  kvtest::play_in_file_dialog("Ouvrir", {ClickControl(kvtest::kDialogHelp), Key(VK_ESCAPE)});
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(g_help, 1u);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(RegisterWindowMessageA("COMMDLG_HELP"), RegisterWindowMessageA(HELPMSGSTRINGA));
  EXPECT_GE(RegisterWindowMessageA(HELPMSGSTRINGA), 0xC000u);
  DestroyWindow(owner);
}

}  // namespace
