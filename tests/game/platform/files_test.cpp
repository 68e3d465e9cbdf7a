// File and memory helpers: location codes, loads, line readers, error texts.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <compat/paths.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "compat/testing.h"
#include "compat/win32.h"
#include "platform/debug.h"
#include "testutil.h"

namespace {

using compat::testing::message_boxes;

void SetRoot(char* root, size_t size, const std::string& value) {
  std::snprintf(root, size, "%s", value.c_str());
}

class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    cd = dir.path() + "/cd/";
    dur = dir.path() + "/dur/";
    SetRoot(_txtExtCD, sizeof _txtExtCD, cd);
    SetRoot(_txtExtDUR, sizeof _txtExtDUR, dur);
    _NiveauInstall = 1;
    _pLastError = nullptr;
    _pLastFile = nullptr;
    compat::testing::clear_message_boxes();
  }
  std::string LastBoxText() {
    auto boxes = message_boxes();
    return boxes.empty() ? "<none>" : boxes.back().text;
  }
  HANDLE Open(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  kvtest::TempDir dir;
  std::string cd, dur;
};

TEST_F(FileHelpers, LocationCodesPickTheRoot) {
  SetRoot(_txtExtCD, sizeof _txtExtCD, "K:\\kv\\");
  SetRoot(_txtExtDUR, sizeof _txtExtDUR, "C:\\Jeux\\Kv\\");
  struct Case {
    int level;
    const char* name;
    const char* path;
  } const cases[] = {
      {1, "Cbanque.txt", "K:\\kv\\banque.txt"},
      {2, "Cscr_fra\\gouver.scr", "K:\\kv\\scr_fra\\gouver.scr"},
      {1, "D2Musiques\\Music1.apc", "K:\\kv\\Musiques\\Music1.apc"},
      {2, "D2Musiques\\Music1.apc", "C:\\Jeux\\Kv\\Musiques\\Music1.apc"},
      {1, "D1saves\\*.sav", "C:\\Jeux\\Kv\\saves\\*.sav"},
      {2, "D1saves\\*.sav", "C:\\Jeux\\Kv\\saves\\*.sav"},
      // A lower-case "c" is not a disc name: two characters are dropped.
      {1, "cbanque.txt", "C:\\Jeux\\Kv\\anque.txt"},
      // "C2..." is a disc name: the "C" test comes before the "2" test...
      {1, "C2x.dat", "K:\\kv\\2x.dat"},
      {2, "C2x.dat", "K:\\kv\\2x.dat"},
      // ...while any other first character with a "2" follows the level.
      {2, "X2x.dat", "C:\\Jeux\\Kv\\x.dat"},
      {1, "X2x.dat", "K:\\kv\\x.dat"},
      {1, "C", "K:\\kv\\"},
      // Shorter than the code: nothing.
      {1, "D", ""},
      {2, "2", ""},
      {1, "", ""},
  };
  for (const Case& c : cases) {
    _NiveauInstall = c.level;
    EXPECT_STREQ(GetExtNameFile(c.name), c.path) << c.name << " at level " << c.level;
  }
  EXPECT_STREQ(GetExtNameFile(nullptr), "");
  // A path that does not fit the buffer is not cut into another name.
  std::string longName = "D1" + std::string(sizeof _txtBufName, 'a');
  EXPECT_STREQ(GetExtNameFile(longName.c_str()), "");
}

TEST_F(FileHelpers, LoadFileFindsCodedNamesWithoutRegardToCaseAndRespectsTheBuffer) {
  kvtest::write_file(dur + "saves/x.sav", "0123456789");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  uint32_t loaded = 0;
  ASSERT_EQ(LoadFile("D1saves\\X.SAV", buffer, sizeof buffer, &loaded), 1);
  EXPECT_EQ(loaded, 10u);
  EXPECT_EQ(std::string(buffer, 11), "0123456789#");
  EXPECT_EQ(_pLastError, nullptr);

  char exact[10];
  EXPECT_EQ(LoadFile("D1saves\\x.sav", exact), 1);  // size from the array

  // A file larger than the buffer is refused as it opens, and nothing is
  // written.
  const std::string grand = "a un problème de lecture!\n(il est plus grand qu'un tel fichier ne peut l'être)";
  char small[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(LoadFile("D1saves\\x.sav", small), 0);
  EXPECT_EQ(std::string(small, 4), "abcd");
  ASSERT_NE(_pLastError, nullptr);
  EXPECT_EQ(std::string(_pLastError), "%s " + grand);
  // The stored name is a copy: resolving another name does not change it.
  GetExtNameFile("Cautre.txt");
  EXPECT_TRUE(message_boxes().empty());  // stored, not shown
  PrintLastError();
  // The name with one kind of separator (the install folder's), not "dur/saves\\x.sav".
  EXPECT_EQ(LastBoxText(), dur + "saves/x.sav " + grand);
  EXPECT_EQ(_pLastError, nullptr);
}

// A name on a drive letter is shown with the folder the drive stands for.
TEST_F(FileHelpers, ErrorsOnADriveNameTheDrivesFolder) {
  compat::set_drive('Q', "/dossier/du/cd");
  struct Case {
    const char* file;
    std::string shown;
  } const cases[] = {
      {"Q:\\Cbanque.txt", "Q:\\Cbanque.txt est introuvable!\n(Q: est le dossier /dossier/du/cd)"},
      {"r:\\x.dat", "r:\\x.dat est introuvable!\n(le lecteur R: n'est relié à aucun dossier)"},
  };
  for (const Case& c : cases) {
    compat::testing::clear_message_boxes();
    _pLastError = "%s est introuvable!";
    _pLastFile = c.file;
    PrintLastError();
    EXPECT_EQ(LastBoxText(), c.shown);
  }
  compat::clear_drive_overrides();
}

TEST_F(FileHelpers, LoadFileAndLoadFileMemStoreTheirErrors) {
  kvtest::write_file(cd + "banque.txt", "abc");
  struct Case {
    const char* name;
    std::string shown;
  } const cases[] = {
      {"Cabsent.txt", cd + "absent.txt est introuvable!"},
      {"D", "D est introuvable!"},
      {"C", cd + " est introuvable!"},  // the root folder is not a file
  };
  for (const Case& c : cases) {
    char buffer[8];
    compat::testing::clear_message_boxes();
    EXPECT_EQ(LoadFile(c.name, buffer, sizeof buffer), 0) << c.name;
    EXPECT_EQ(LoadFileMem(c.name, nullptr, 100), nullptr) << c.name;
    PrintLastError();
    EXPECT_EQ(LastBoxText(), c.shown);
  }
  auto boxes = message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Kalvenor: ERREUR!");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_SYSTEMMODAL | MB_ICONWARNING | MB_OK));

  uint32_t size = 0;
  auto* block = static_cast<char*>(LoadFileMem("CBANQUE.TXT", &size, 3));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(block, 3), "abc");
  FreeMemoire(block);
}

TEST_F(FileHelpers, LoadLineInFileSkipsCommentsAndEmptyLinesAndFailsAtTheEnd) {
  std::string path = cd + "liste.txt";
  kvtest::write_file(path, "; commentaire\r\n\r\nvaleur\r\n\r\n;fin\r\nderniere");
  HANDLE h = OpenFileErr(path.c_str());  // also the name line errors show
  ASSERT_NE(h, nullptr);
  _NumLine = 0;
  ASSERT_EQ(LoadLineInFile(h, _txtBufLine), 1);
  EXPECT_STREQ(_txtBufLine, "valeur");
  EXPECT_EQ(_NumLine, 3);
  ASSERT_EQ(LoadLineInFile(h, _txtBufLine), 1);  // last line without CR LF
  EXPECT_STREQ(_txtBufLine, "derniere");
  EXPECT_EQ(_NumLine, 6);
  EXPECT_TRUE(message_boxes().empty());
  // End of file: an error with the line number in it, the handle closed.
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine), 0);
  EXPECT_EQ(_NumLine, 7);
  EXPECT_EQ(LastBoxText(), "Erreur dans " + path + " à la ligne 7");
  EXPECT_FALSE(CloseHandle(h));

  // A file of nothing but comments and empty lines ends as well.
  kvtest::write_file(path, ";a\r\n\r\n\r\n");
  h = OpenFileErr(path.c_str());
  _NumLine = 0;
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine), 0);
  EXPECT_EQ(LastBoxText(), "Erreur dans " + path + " à la ligne 4");
  EXPECT_EQ(message_boxes().size(), 2u);
}

TEST_F(FileHelpers, LoadLineInFile2ReadsEveryLineAndStopsAtAnEmptyOne) {
  std::string path = cd + "banque.txt";
  struct Case {
    const char* content;
    std::vector<std::pair<int, std::string>> lines;  // result, text
  } const cases[] = {
      {"\r\nabc\r\n", {{0, ""}}},
      {"a;b\r\n;c\r\n\r\nd", {{1, "a;b"}, {1, ";c"}, {0, ""}, {1, "d"}, {0, ""}}},
      // The byte after a CR is consumed whatever it is.
      {"abc\rXdef\r\n", {{1, "abc"}, {1, "def"}, {0, ""}}},
      {"", {{0, ""}, {0, ""}}},
  };
  for (const Case& c : cases) {
    kvtest::write_file(path, c.content);
    HANDLE h = Open(path);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    _NumLine = 10;
    for (const auto& [result, text] : c.lines) {
      std::strcpy(_txtBufLine, "ancien");
      EXPECT_EQ(LoadLineInFile2(h, _txtBufLine), result) << c.content;
      EXPECT_EQ(_txtBufLine, text) << c.content;
    }
    EXPECT_EQ(_NumLine, 10 + static_cast<int32_t>(c.lines.size()));
    EXPECT_TRUE(CloseHandle(h));  // end of file leaves the handle to the caller
  }
  EXPECT_TRUE(message_boxes().empty());
}

// A line that does not fit the buffer is a failed read, found after the
// buffer's size: a huge file without line ends is not read to its end.
TEST_F(FileHelpers, LineReadersRefuseLinesLongerThanTheBuffer) {
  std::string path = cd + "long.txt";
  kvtest::write_file(path, "0123456\r\n01234567\r\nsuite\r\n");
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  HANDLE h = OpenFileErr(path.c_str());
  _NumLine = 0;
  EXPECT_EQ(LoadLineInFile(h, buffer, 8), 1);  // 7 characters fit
  EXPECT_STREQ(buffer, "0123456");
  EXPECT_EQ(std::string(buffer + 8, 4), "####");
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(LoadLineInFile(h, buffer, 8), 0);  // 8 do not
  EXPECT_EQ(LastBoxText(), "Erreur dans " + path + " à la ligne 2");
  EXPECT_FALSE(CloseHandle(h));
  h = Open(path);
  EXPECT_EQ(LoadLineInFile2(h, buffer, 8), 1);
  EXPECT_EQ(LoadLineInFile2(h, buffer, 8), 0);
  EXPECT_FALSE(CloseHandle(h));  // a failed read: closed
  EXPECT_EQ(message_boxes().size(), 1u);

  // 64 MB of zeros without a line end, read through a buffered handle:
  // refused within the first 64 KB read.
  std::string huge = cd + "zeros.txt";
  kvtest::write_file(huge, "");
  std::filesystem::resize_file(huge, 64u << 20);
  h = OpenFileErr(huge.c_str());
  const kvtest::ThreadIo before = kvtest::thread_io();
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine), 0);
  EXPECT_LE(kvtest::thread_io_since(before).bytes_read, 64 * 1024);
  h = OpenFileErr(path.c_str());
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine), 1);  // the shared buffer holds any line of 4,999 bytes
  CloseHandle(h);
}

// A bound on the lines skipped before a value: a file of empty lines ends
// at once, whatever its length.
TEST_F(FileHelpers, LoadLineInFileSkipsAtMostWhatItIsTold) {
  std::string path = cd + "vides.txt";
  std::string lignes;
  for (int i = 0; i < 3; ++i) lignes += ";\r\n";
  kvtest::write_file(path, lignes + "valeur\r\n" + lignes + "\r\nvaleur\r\n");
  HANDLE h = OpenFileErr(path.c_str());
  _NumLine = 0;
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine, sizeof _txtBufLine, 3), 1);
  EXPECT_STREQ(_txtBufLine, "valeur");
  EXPECT_EQ(LoadLineInFile(h, _txtBufLine, sizeof _txtBufLine, 3), 0);  // four to skip
  EXPECT_EQ(_NumLine, 8);
  EXPECT_EQ(LastBoxText(), "Erreur dans " + path + " à la ligne 8");
  EXPECT_FALSE(CloseHandle(h));
}

TEST_F(FileHelpers, HelpersOnPlainPathsShowTheirErrorsAtOnce) {
  std::string missing = cd + "absent.dat";
  std::string noFolder = cd + "pas/de/dossier.dat";
  struct Case {
    const char* what;
    bool ok;
    std::string shown;
  } const cases[] = {
      {"OpenFileErr", OpenFileErr(missing.c_str()) != nullptr, missing + " est introuvable!"},
      {"CreateFileErr", CreateFileErr(noFolder.c_str()) != nullptr, "Impossible de créer " + noFolder},
      {"OpenFileUpdate", OpenFileUpdate(noFolder.c_str()) != nullptr, "Impossible de créer " + noFolder},
      {"SaveFile", SaveFile(noFolder.c_str(), "x", 1) != 0, "Impossible de créer " + noFolder},
  };
  auto boxes = message_boxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_FALSE(cases[i].ok) << cases[i].what;
    EXPECT_EQ(boxes[i].text, cases[i].shown) << cases[i].what;
    EXPECT_EQ(boxes[i].caption, "Kalvenor: ERREUR!");
  }
  EXPECT_EQ(_pLastError, nullptr);
  // _pLastFile keeps the last name given.
  EXPECT_EQ(std::string(_pLastFile), noFolder);
}

TEST_F(FileHelpers, SaveAppendAndLoadRoundTrip) {
  std::string path = dur + "partie.sav";
  kvtest::write_file(dur + "x", "");  // the folder
  ASSERT_EQ(SaveFile(path.c_str(), "abcd", 4), 1);
  HANDLE h = OpenFileUpdate(path.c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(SaveInFile(h, "ef", 2), 1);
  CloseHandle(h);
  EXPECT_EQ(kvtest::read_text(path), "abcdef");

  h = CreateFileErr((dur + "neuf.sav").c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(SaveInFile(h, "123", 3), 1);
  CloseHandle(h);

  h = OpenFileErr(path.c_str());
  char buffer[8] = {};
  EXPECT_EQ(LoadInFile(h, buffer, 4), 1);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // ReadInFile accepts a short read...
  EXPECT_EQ(ReadInFile(h, buffer, 8), 1);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_TRUE(message_boxes().empty());
  // ...LoadInFile does not: a cut file fails the load and closes the handle.
  _NumLine = 12;
  EXPECT_EQ(LoadInFile(h, buffer, 1), 0);
  EXPECT_EQ(LastBoxText(), "Erreur dans " + path + " à la ligne 12");
  EXPECT_FALSE(CloseHandle(h));
}

TEST_F(FileHelpers, FailingReadsAndWritesCloseTheHandle) {
  std::string path = cd + "ecrit.dat";
  kvtest::write_file(path, "abc\r\n");
  auto writeOnly = [&] {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  };
  auto readOnly = [&] { return Open(path); };
  char buffer[8];
  struct Case {
    const char* what;
    HANDLE h;
    int32_t result;
    std::string shown;  // "" when no box
  };
  _NumLine = 0;
  HANDLE h1 = writeOnly(), h2 = writeOnly(), h3 = writeOnly(), h4 = readOnly(), h5 = readOnly();
  CloseHandle(OpenFileErr(path.c_str()));  // the name the errors show
  const Case cases[] = {
      {"ReadInFile", h1, ReadInFile(h1, buffer, 4), path + " a un problème de lecture!"},
      {"LoadLineInFile", h2, LoadLineInFile(h2, buffer, 8), "Erreur dans " + path + " à la ligne 1"},
      {"LoadLineInFile2", h3, LoadLineInFile2(h3, buffer, 8), ""},
      {"SaveInFile", h4, SaveInFile(h4, "x", 1), "Problème d'écriture dans " + path},
      // _NumLine counts the line LoadLineInFile2 tried to read.
      {"LoadInFile", h5, LoadInFile(h5, buffer, 8), "Erreur dans " + path + " à la ligne 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_FALSE(CloseHandle(c.h)) << c.what << " left its handle open";
  }
  std::vector<std::string> shown;
  for (const auto& box : message_boxes()) shown.push_back(box.text);
  std::vector<std::string> expected;
  for (const Case& c : cases)
    if (!c.shown.empty()) expected.push_back(c.shown);
  EXPECT_EQ(shown, expected);
}

TEST_F(FileHelpers, PrintLastErrorShowsPlainTextsAsTheyStand) {
  _pLastFile = nullptr;
  _pLastError = "Il n'y a pas assez de mémoire à 100%s!";
  PrintLastError();
  EXPECT_EQ(LastBoxText(), "Il n'y a pas assez de mémoire à 100%s!");
  EXPECT_STREQ(_txtBufLine, "Il n'y a pas assez de mémoire à 100%s!");
  // A stray conversion never reads an argument that is not there.
  _pLastFile = "F.DAT";
  MessageError("%d%% de %s %x");
  EXPECT_EQ(LastBoxText(), "%d% de F.DAT %x");
  PrintLastError();  // nothing pending: nothing shown
  EXPECT_EQ(message_boxes().size(), 2u);
}

TEST(Memoire, BlocksGrowAndFreeAndRefuseStrangeAddresses) {
  EXPECT_EQ(ReallocMemoire(nullptr, 10), nullptr);
  FreeMemoire(nullptr);
  auto* p = static_cast<char*>(GetMemoire(4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abcd", 4);
  auto* q = static_cast<char*>(ReallocMemoire(p, 1 << 20));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::string(q, 4), "abcd");
  uint32_t before = BreakDebugCount();
  int local = 0;
  FreeMemoire(&local);
  EXPECT_EQ(ReallocMemoire(q + 1, 8), nullptr);
  EXPECT_EQ(BreakDebugCount(), before + 2);
  FreeMemoire(q);
  EXPECT_EQ(BreakDebugCount(), before + 2);
}

}  // namespace

namespace {

// A file that is there but may not be read, or that lies in a folder that
// may not be entered, was said to be missing ("introuvable"): each helper
// that opens a file to read it now tells the true reason, and a missing
// file stays missing.
TEST_F(FileHelpers, AFileThatMayNotBeReadIsNotCalledMissing) {
  kvtest::write_file(cd + "ferme.txt", "x");
  kvtest::write_file(cd + "clos/dedans.txt", "x");
  std::filesystem::permissions(cd + "ferme.txt", std::filesystem::perms::none);
  std::filesystem::permissions(cd + "clos", std::filesystem::perms::none);
  const std::string refuse = "a un problème de lecture!\n(l'accès à ce fichier ou à son dossier est refusé)";
  struct Case {
    const char* name;  // after the disc's code "C"
    std::string shown;
  } const cases[] = {
      {"ferme.txt", cd + "ferme.txt " + refuse},
      {"clos/dedans.txt", cd + "clos/dedans.txt " + refuse},
      {"absent.txt", cd + "absent.txt est introuvable!"},
  };
  {
    kvtest::AsOrdinaryUser ordinaire;
    for (const Case& c : cases) {
      const std::string coded = std::string("C") + c.name;
      char buffer[8];
      EXPECT_EQ(LoadFile(coded.c_str(), buffer, sizeof buffer), 0) << c.name;
      PrintLastError();
      EXPECT_EQ(LastBoxText(), c.shown) << "LoadFile " << c.name;
      EXPECT_EQ(LoadFileMem(coded.c_str(), nullptr, 100), nullptr) << c.name;
      PrintLastError();
      EXPECT_EQ(LastBoxText(), c.shown) << "LoadFileMem " << c.name;
      EXPECT_EQ(OpenFileErr((cd + c.name).c_str()), nullptr) << c.name;
      EXPECT_EQ(LastBoxText(), c.shown) << "OpenFileErr " << c.name;
    }
  }
  std::filesystem::permissions(cd + "clos", std::filesystem::perms::owner_all);
  std::filesystem::permissions(cd + "ferme.txt", std::filesystem::perms::owner_read);
}

}  // namespace
