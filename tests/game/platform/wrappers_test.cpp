// The wrapper classes: CFiles results and error boxes, the CErrors box whose
// Cancel ends the process, CWindow's pump, and the flat interface.
#include "platform/wrappers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compat/testing.h"
#include "file_dialog.h"
#include "testutil.h"

namespace {

using compat::testing::message_boxes;

// Tests the platform wrappers through their return codes and the message boxes they raise. Each
// test gets a fresh temporary directory and a CFiles object, and SetUp clears the recorded boxes
// so each test sees only its own. File failures show as codes from 1024 up plus an "ERREUR ..."
// box naming the file last opened successfully. CErrors is driven by scripted box answers, and the
// flat C_ functions by global objects made and freed by the C_Create and C_Delete calls. CWindow
// is exercised on a registered window class whose procedure answers user messages.
class Wrappers : public ::testing::Test {
 protected:
  void SetUp() override { compat::testing::clear_message_boxes(); }
  // Each box is flattened to "caption | text" so a whole sequence compares with one vector
  // equality; the box type is dropped, which is why it is checked on its own further down.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : message_boxes()) out.push_back(b.caption + " | " + b.text);
    return out;
  }
  kvtest::TempDir dir;
  CFiles files;
};

TEST_F(Wrappers, FileOpenReportsEachFailureWithTheName) {
  std::string missing = dir / "absent.apc";
  std::string present = dir / "musique.apc";
  kvtest::write_file(present, "abc");
  // Only the last case opens a file: a missing name, modes 3 and 0, and a write into folders that
  // do not exist all return 1024. Each of those adds one box, in order.
  struct Case {
    std::string name;
    int32_t mode;
    int32_t result;
  } const cases[] = {
      {missing, CFiles::kModeRead, 1024},
      {present, 3, 1024},
      {present, 0, 1024},
      {dir / "pas/de/dossier.apc", CFiles::kModeWrite, 1024},
      {present, CFiles::kModeRead, 0},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // The handle starts out valid so that a failing open is seen to overwrite it with
    // INVALID_HANDLE_VALUE.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_EQ(files.FileOpen(c.name.c_str(), c.mode, &h), c.result) << c.name << " mode " << c.mode;
    if (c.result) {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      expected.push_back("ERREUR FileOpen | Sur le fichier : " + c.name);
    } else {
      EXPECT_NE(h, INVALID_HANDLE_VALUE);
      EXPECT_EQ(files.FileClose(h), 0);
    }
  }
  EXPECT_EQ(Boxes(), expected);
  // The kept name comes from the last open that succeeded, here the final case, so the four
  // failures before it did not replace it.
  EXPECT_EQ(std::string(files.GetFileName()), present);
  ASSERT_FALSE(message_boxes().empty());
  // The boxes are system modal with OK and Cancel; the death test below shows that Cancel on a
  // file error ends the process.
  EXPECT_EQ(message_boxes()[0].type, static_cast<unsigned>(MB_SYSTEMMODAL | MB_OKCANCEL));
}

TEST_F(Wrappers, LongNamesAreShortenedToTheirEnd) {
  // A 150-character folder pushes the path well past 127 characters, so the kept name must be cut.
  std::string folder = dir.path() + "/" + std::string(150, 'd');
  std::string name = folder + "/fichier.dat";
  kvtest::write_file(name, "x");
  HANDLE h;
  ASSERT_EQ(files.FileOpen(name.c_str(), CFiles::kModeRead, &h), 0);
  std::string kept = files.GetFileName();
  // Worked: "..." plus the path's last 124 characters makes 3 + 124 = 127.
  EXPECT_EQ(kept.size(), 127u);
  EXPECT_EQ(kept, "..." + name.substr(name.size() - 124));
  uint32_t n = 0;
  EXPECT_EQ(files.FileWrite(h, "x", 1, &n), 1026);  // opened for reading
  files.FileClose(h);
  std::string missing = folder + "/absent.dat";
  EXPECT_EQ(files.FileOpen(missing.c_str(), CFiles::kModeRead, &h), 1024);
  auto boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) EXPECT_EQ(b.text.size(), 127u) << b.text;
  // The box text is also 127 characters: the 17 of "Sur le fichier : " plus 3 for "..." plus the
  // path's last 107.
  EXPECT_EQ(boxes[0].text, "Sur le fichier : ..." + name.substr(name.size() - 107));
  EXPECT_EQ(boxes[1].text, "Sur le fichier : ..." + missing.substr(missing.size() - 107));
  EXPECT_EQ(std::string(files.GetFileName()), kept);  // a failed open keeps the last name
}

TEST_F(Wrappers, ReadsWritesMovesAndCopies) {
  std::string source = dir / "source.dat", copy = dir / "copie.dat", empty = dir / "vide.dat";
  std::string bytes;
  // 5000 bytes of a repeating alphabet, so a read from a wrong offset shows up as a mismatch.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
  kvtest::write_file(source, bytes);
  kvtest::write_file(empty, "");

  HANDLE in, out;
  ASSERT_EQ(files.FileOpen(source.c_str(), CFiles::kModeRead, &in), 0);
  uint32_t length = 0, n = 0, at = 0;
  EXPECT_EQ(files.FileGetLen(in, &length), 0);
  EXPECT_EQ(length, 5000u);
  std::string buffer(1300, '\0');
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);  // three pieces
  EXPECT_EQ(n, 1300u);
  EXPECT_EQ(buffer, bytes.substr(0, 1300));
  EXPECT_EQ(files.FileMoveIn(in, 4990, &at), 0);
  EXPECT_EQ(at, 4990u);
  // Relative to 4990, -10 lands on 4980. The next two calls would land before the start, and they
  // fail with 1030 (relative) and 1029 (absolute).
  EXPECT_EQ(files.FileRelativeMoveIn(in, -10, &at), 0);
  EXPECT_EQ(at, 4980u);
  EXPECT_EQ(files.FileRelativeMoveIn(in, -10000, &at), 1030);
  EXPECT_EQ(files.FileMoveIn(in, -1, &at), 1029);
  // At the end of the file a read succeeds with what there was.
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);
  // From 4980 only 5000 - 4980 = 20 bytes remain of the 1300 asked for.
  EXPECT_EQ(n, 20u);
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);
  EXPECT_EQ(n, 0u);

  EXPECT_EQ(files.FileMoveIn(in, 0, &at), 0);
  ASSERT_EQ(files.FileOpen(copy.c_str(), CFiles::kModeWrite, &out), 0);
  EXPECT_EQ(files.FileCopy(out, in), 0);
  files.FileClose(in);
  files.FileClose(out);
  EXPECT_EQ(kvtest::read_text(copy), bytes);

  // An empty source: one read of nothing, one write of nothing.
  ASSERT_EQ(files.FileOpen(empty.c_str(), CFiles::kModeRead, &in), 0);
  ASSERT_EQ(files.FileOpen(copy.c_str(), CFiles::kModeWrite, &out), 0);
  EXPECT_EQ(files.FileCopy(out, in), 0);
  files.FileClose(in);
  files.FileClose(out);
  EXPECT_EQ(kvtest::read_text(copy), "");

  EXPECT_EQ(files.IsFileExist(source.c_str()), 1);
  EXPECT_EQ(files.IsFileExist((dir / "absent").c_str()), 0);
  // None of these calls raised a box, not even IsFileExist reporting a missing file with 0.
  EXPECT_TRUE(message_boxes().empty());
}

// The open and save dialogs, in the working directory: a file picked, a
// new one typed (its creation confirmed), a missing one refused, a cancel.
TEST_F(Wrappers, FileBrowsePicksAFileInTheCommonDialogs) {
  using kvtest::ClickControl;
  using kvtest::ClickLine;
  using kvtest::Key;
  using kvtest::Type;
  compat::testing::use_virtual_clock(true);
  char here[512], before[512];
  GetCurrentDirectoryA(sizeof before, before);
  // Browse results are expected as the working directory plus the file name. The test therefore
  // moves into the temporary folder and restores `before` at the end. The prefix is taken from
  // GetCurrentDirectoryA so it matches what the dialog reports.
  ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
  GetCurrentDirectoryA(sizeof here, here);
  kvtest::write_file(dir / "Premiere.sav", "1");
  kvtest::write_file(dir / "autre.txt", "2");
  const struct {
    int32_t mode;
    std::vector<kvtest::DialogStep> steps;
    int32_t result;
    const char* file;  // chosen, in the working directory
    const char* box;   // the box's text, or ""
  } cases[] = {
      {1, {ClickLine(1), ClickControl(kvtest::kDialogOk)}, 0, "Premiere.sav", ""},
      {2, {Type("Seconde"), Key(VK_RETURN)}, 0, "Seconde.sav", "Seconde.sav\nCe fichier n'existe pas.\nVoulez-vous le créer ?"},
      {1, {Type("Seconde"), Key(VK_RETURN), Key(VK_ESCAPE)}, 1031, nullptr,
       "Seconde.sav\nFichier introuvable.\nVérifiez le nom du fichier et recommencez."},
      {2, {ClickControl(kvtest::kDialogCancel)}, 1031, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    compat::testing::clear_message_boxes();
    // The buffer starts as "ancien" so that a cancelled or refused browse is seen to leave it as
    // it was.
    char path[256] = "ancien";
    kvtest::play_in_file_dialog("Parties", c.steps);
    // Mode 1 is the open dialog and mode 2 the save dialog, which adds the "sav" extension to a
    // typed name; a cancel returns 1031.
    EXPECT_EQ(files.FileBrowse(nullptr, "Parties", "sav", "Parties\0*.sav\0", c.mode, path), c.result);
    EXPECT_EQ(std::string(path), c.file ? std::string(here) + "/" + c.file : "ancien");
    auto boxes = message_boxes();
    EXPECT_EQ(boxes.empty() ? "" : boxes[0].text, c.box);
  }
  char path[256] = "ancien";
  // Mode 3 is neither dialog: it returns 1031 with no steps scripted and leaves the buffer alone.
  EXPECT_EQ(files.FileBrowse(nullptr, "Parties", "sav", "Parties\0*.sav\0", 3, path), 1031);
  EXPECT_STREQ(path, "ancien");
  SetCurrentDirectoryA(before);
  compat::testing::use_virtual_clock(false);
}

TEST_F(Wrappers, FailuresOnHandlesShowTheKeptName) {
  std::string name = dir / "partie.sav";
  kvtest::write_file(name, "abc");
  HANDLE w;
  ASSERT_EQ(files.FileOpen(name.c_str(), CFiles::kModeWrite, &w), 0);
  char buffer[8];
  uint32_t n = 99, length = 0;
  // Reading a handle opened for writing fails with 1025 and resets n from 99 to 0.
  EXPECT_EQ(files.FileRead(w, buffer, 8, &n), 1025);
  EXPECT_EQ(n, 0u);
  // After zero further changes every write fails with ERROR_DISK_FULL. The limit is lifted with -1
  // before the close, so the close still succeeds.
  compat::testing::stop_file_changes_after(0, ERROR_DISK_FULL);  // a full disk
  EXPECT_EQ(files.FileWrite(w, "xyz", 3, &n), 1026);
  compat::testing::stop_file_changes_after(-1);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(files.FileClose(w), 0);
  // A second close fails with 1027. Its box has an empty text, while every other failure here
  // names the kept file.
  EXPECT_EQ(files.FileClose(w), 1027);
  EXPECT_EQ(files.FileGetLen(w, &length), 1028);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ERREUR ReadFile | Sur le fichier : " + name,
                                               "ERREUR WriteFile | Sur le fichier : " + name,
                                               "ERREUR CloseFile | ",
                                               "ERREUR File Get Len | Sur le fichier : " + name}));
}

TEST_F(Wrappers, ErrorReturnsOnOk) {
  CErrors errors;
  // With OK scripted, Error returns normally; OutDebug adds no box, so only one is recorded.
  compat::testing::script_message_box_answers({IDOK});
  errors.Error("Titre", "Texte");
  errors.OutDebug("compte", 42);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Titre | Texte"});
}

TEST(WrappersDeathTest, ErrorCancelEndsTheProcessAsAFailure) {
  // The child reaches std::exit(0) only if Cancel did not end it, so exit code 1 shows that Cancel
  // ended it. The caption must also appear on stderr.
  EXPECT_EXIT(
      {
        compat::testing::script_message_box_answers({IDCANCEL});
        CErrors errors;
        errors.Error("ERREUR FileOpen", "Sur le fichier : x");
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "ERREUR FileOpen");
  // Through a file error as well.
  EXPECT_EXIT(
      {
        compat::testing::script_message_box_answers({IDCANCEL});
        C_CreateFilesObj();
        HANDLE h;
        C_FileOpen("/pas/de/fichier", 1, &h);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(Wrappers, FlatInterfaceForwardsToTheGlobalObjects) {
  std::string name = dir / "plat.dat";
  kvtest::write_file(name, "plat");
  HANDLE h;
  // Until C_CreateFilesObj and C_CreateErrorsObj run, the flat functions find no object and return
  // -1.
  EXPECT_EQ(C_FileOpen(name.c_str(), 1, &h), -1);  // no object yet
  EXPECT_EQ(C_Erreur("a", "b"), -1);
  C_CreateFilesObj();
  C_CreateErrorsObj();
  ASSERT_NE(_pCFiles, nullptr);
  ASSERT_EQ(C_FileOpen(name.c_str(), 1, &h), 0);
  uint32_t length = 0, n = 0, at = 0;
  EXPECT_EQ(C_FileGetLen(h, &length), 0);
  EXPECT_EQ(length, 4u);
  char buffer[4];
  // Moving to 1 and then 1 further reaches offset 2, so a 4-byte read of "plat" yields only "at".
  EXPECT_EQ(C_FileMoveIn(h, 1, &at), 0);
  EXPECT_EQ(C_FileRelativeMoveIn(h, 1, &at), 0);
  EXPECT_EQ(C_FileRead(h, buffer, 4, &n), 0);
  EXPECT_EQ(std::string(buffer, n), "at");
  EXPECT_EQ(C_FileClose(h), 0);
  EXPECT_EQ(C_IsFileExist(name.c_str()), 1);
  EXPECT_EQ(C_FileBrowse(nullptr, "", "", "", 3, nullptr), 1031);
  EXPECT_EQ(C_OutDebug("x", 1), 0);
  EXPECT_EQ(C_Erreur("Titre", "Texte"), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Titre | Texte"});
  C_DeleteFilesObj();
  C_DeleteErrorsObj();
  // Deleting resets the global pointer, and later flat calls return -1 again.
  EXPECT_EQ(_pCFiles, nullptr);
  EXPECT_EQ(C_IsFileExist(name.c_str()), -1);
}

// A window that answers WM_USER with 42 and restores itself on WM_USER + 1.
int g_userMessages = 0;
// WM_USER is counted and answered with 42 so the pump's return value can be checked. WM_USER + 1
// restores the window, which lets a wait on a minimised window end.
LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER) {
    ++g_userMessages;
    return 42;
  }
  if (msg == WM_USER + 1) {
    ShowWindow(hwnd, SW_RESTORE);
    return 7;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST(Window, PumpsOneMessageAndWaitsWhileMinimised) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = "KvPlatformTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "KvPlatformTest", "essai", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  CWindow window;
  // Whatever creating the window queued goes first; then nothing is waiting.
  for (int i = 0; i < 20; ++i) window.GetWindowMessages(hwnd);
  EXPECT_EQ(window.GetWindowMessages(hwnd), 0);

  PostMessageA(hwnd, WM_USER, 0, 0);
  // The pump returns the window procedure's answer to the message it dispatched.
  EXPECT_EQ(window.GetWindowMessages(hwnd), 42);
  EXPECT_EQ(g_userMessages, 1);
  EXPECT_EQ(window.GetWindowMessages(hwnd), 0);

  SetForegroundWindow(hwnd);
  EXPECT_EQ(window.IsWindowActive(hwnd), 1);
  EXPECT_EQ(window.IsWindowActive(nullptr), 0);

  EXPECT_EQ(window.WaitForActiveApp(hwnd), 0);  // not minimised: at once
  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(hwnd));
  PostMessageA(hwnd, WM_USER + 1, 0, 0);  // restores the window when pumped
  // The window is minimised, so the wait pumps messages. The posted WM_USER + 1 restores it, and
  // the wait then ends with 0.
  EXPECT_EQ(window.WaitForActiveApp(hwnd), 0);
  EXPECT_FALSE(IsIconic(hwnd));

  C_CreateWindowObject();
  PostMessageA(hwnd, WM_USER, 0, 0);
  EXPECT_EQ(C_GetWindowMessages(hwnd), 42);
  EXPECT_EQ(C_IsWindowActive(hwnd), 1);
  EXPECT_EQ(C_WaitForActiveApp(hwnd), 0);
  C_DeleteWindowObject();
  // Once the window object is deleted, the flat call returns -1.
  EXPECT_EQ(C_GetWindowMessages(hwnd), -1);
  DestroyWindow(hwnd);
}

}  // namespace
