// Setup.ini: keys, lists, demo records, demo texts and the players' command
// lines.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "setup_fixture.h"

namespace {

using setup::DemoRecord;
using setup::DemoTexts;
using setup_test::SetupTest;

TEST(SetupIni, TrimCutsAtControlBytesAndEmptiesBlankLines) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"[AppName]\r\n", "[AppName]"}, {" value", ""},           {"abc\tdef", "abc"},
      {"Élysée\n", "Élysée"},         {"[Key] \r\n", "[Key] "}, {"", ""},
  };
  for (const Case& c : cases) {
    char line[64];
    std::snprintf(line, sizeof line, "%s", c.in);
    setup::TrimIniLine(line);
    EXPECT_STREQ(line, c.out) << c.in;
  }
}

using SetupIniFile = SetupTest;

TEST_F(SetupIniFile, KeysFirstOccurrenceBlanksTabsLongLinesAndLineEnds) {
  const std::string v61(61, 'x'), v70(70, 'y');
  write("SETUP.INI",  // found without regard to case
        "[AppName]\r\nKalvenor\r\n[AppName]\r\nSecond\r\n[Blank]\r\n value\r\n[Tab]\r\nabc\tdef\r\n"
        "[Sixty-one]\r\n" + v61 + "\r\n[Seventy]\r\n" + v70 + "\r\n[Trailing] \r\nno\r\n[Accents]\r\nRépertoire\n"
        "[Last]\r\n");
  struct Case {
    const char* key;
    int found;
    std::string value;
  } cases[] = {
      {"[AppName]", 1, "Kalvenor"},      {"[Blank]", 1, ""},          {"[Tab]", 1, "abc"},
      {"[Sixty-one]", 1, v61},           {"[Seventy]", 1, v70.substr(0, 63)},
      {"[Trailing]", 0, ""},             {"[Accents]", 1, "Répertoire"},
      {"[Last]", 1, ""},                 {"[appname]", 0, ""},        {"[Missing]", 0, ""},
  };
  for (const Case& c : cases) {
    char value[setup::kValueSize] = "junk";
    EXPECT_EQ(setup::ReadIniString(c.key, value), c.found) << c.key;
    EXPECT_EQ(std::string(value), c.value) << c.key;
  }
  ::unlink(disc_file("SETUP.INI").c_str());
  char value[setup::kValueSize] = "junk";
  EXPECT_EQ(setup::ReadIniString("[AppName]", value), 0);
  EXPECT_STREQ(value, "");
}

// Only a regular file of at most a megabyte is read as Setup.ini: a device
// or a FIFO in its place (it grew the memory without bound, or waited for
// ever) and a huge file are refused at once, and the start says why.
TEST_F(SetupIniFile, OnlyARegularFileOfAMegabyteAtMostIsRead) {
  const std::string ini = disc_file("Setup.ini");
  auto error = [] { return setup::ReadDataFile("Setup.ini", setup::kDataFileMax).error; };
  EXPECT_EQ(error(), ENOENT);
  ASSERT_EQ(::symlink("/dev/zero", ini.c_str()), 0);
  char value[setup::kValueSize] = "junk";
  EXPECT_EQ(setup::ReadIniString("[AppName]", value), 0);
  EXPECT_EQ(error(), ENODEV);
  ::unlink(ini.c_str());
  ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
  EXPECT_EQ(setup::ReadIniString("[AppName]", value), 0);
  EXPECT_TRUE(setup::ReadIniList("[DIRECTORY MINI]").empty());
  EXPECT_EQ(error(), ENODEV);
  ::unlink(ini.c_str());

  write("Setup.ini", "[AppName]\r\nKalvenor\r\n");
  EXPECT_EQ(setup::ReadIniString("[AppName]", value), 1);
  EXPECT_EQ(error(), 0);
  std::filesystem::resize_file(ini, std::uintmax_t{1} << 30);  // then zeros
  const kvtest::ThreadIo before = kvtest::thread_io();
  EXPECT_EQ(setup::ReadIniString("[AppName]", value), 0);
  EXPECT_EQ(error(), EFBIG);
  EXPECT_LE(kvtest::thread_io_since(before).bytes_read, 4096);
}

TEST_F(SetupIniFile, ListsEndAtAnEmptyLineOrThe128thEntry) {
  std::string ini = "[DIRECTORY MINI]\r\nAide\r\nsaves\r\n\r\nnot-this\r\n[FILES TO COPY INSTALL MAXI]\r\n";
  for (int i = 0; i < 130; ++i) ini += "F" + std::to_string(i) + "\r\n";
  write("Setup.ini", ini);
  bool found = false;
  EXPECT_EQ(setup::ReadIniList("[DIRECTORY MINI]", &found), (std::vector<std::string>{"Aide", "saves"}));
  EXPECT_TRUE(found);
  auto many = setup::ReadIniList("[FILES TO COPY INSTALL MAXI]", &found);
  ASSERT_EQ(many.size(), 128u);
  EXPECT_EQ(many.back(), "F127");
  EXPECT_TRUE(setup::ReadIniList("[DIRECTORY MAXI]", &found).empty());
  EXPECT_FALSE(found);
}

std::string record(const std::string& header, const std::string& background, const std::vector<std::string>& files) {
  std::string r = header + "\r\n\r\nDEMOS\\DEMO0.TXT\r\n" + background + "\r\n";
  for (int i = 0; i < 8; ++i) r += "DEMOS\\B" + std::to_string(i) + ".TGA\r\n";
  r += "TGA\r\n";
  for (const auto& f : files) r += f + "\r\n";
  return r;
}

TEST_F(SetupIniFile, DemoRecordsHeadersAnyCaseEndMarkAndCount) {
  write("Setup.ini", record("[demo0]", "DEMOS\\FOND0.TGA", {"A.TGA", "B.TGA", "end", "C.TGA", "END", "D.TGA"}) +
                         record("[DEMO1]", "DEMOS\\FOND1.TGA", {"X.TGA", "END"}) +
                         record("[DEMO2]", "DEMOS\\FOND2.TGA", {}) + record("[DEMO4]", "F4.TGA", {"END"}));
  auto demos = setup::ReadDemoRecords();
  ASSERT_EQ(demos.size(), 3u);  // record 4 is never read
  const DemoRecord& d = demos[0];
  EXPECT_STREQ(d.big_file, "");
  EXPECT_STREQ(d.text_file, "DEMOS\\DEMO0.TXT");
  EXPECT_STREQ(d.background, "DEMOS\\FOND0.TGA");
  EXPECT_STREQ(d.hover[0], "DEMOS\\B0.TGA");
  EXPECT_STREQ(d.pressed[3], "DEMOS\\B7.TGA");
  EXPECT_STREQ(d.type, "TGA");
  EXPECT_STREQ(d.files[2], "end");  // a file name, not the end mark
  EXPECT_STREQ(d.files[4], "");
  EXPECT_STREQ(d.files[5], "");
  EXPECT_EQ(setup::TgaCommandLine(d), "A.TGA B.TGA end C.TGA ");
  EXPECT_STREQ(demos[1].files[0], "X.TGA");
}

// A path of a list or of a demo record must stay below the folder it is
// taken in; the first one that leaves is named with its line.
TEST_F(SetupIniFile, APathThatLeavesTheDiscOrTheInstallFolderIsFoundWithItsLine) {
  struct Case {
    const char* path;
    bool inside;
  } paths[] = {
      {"kv", true},          {"Aide\\kv00.html", true}, {"a\\..b\\...", true},   {"DATA/SUB/F.DAT", true},
      {"..", false},         {"..\\..\\applications\\evil.desktop", false},  {"DATA\\..\\..\\x", false},
      {"\\etc\\passwd", false}, {"/etc/passwd", false}, {"C:\\x", false},     {"c:x", false},
      {"DATA/../x", false},  {"", false},
  };
  for (const auto& c : paths) EXPECT_EQ(setup::StaysInside(c.path), c.inside) << c.path;

  const std::string head = "[AppName]\r\nKalvenor\r\n[DIRECTORY MINI]\r\nsaves\r\n\r\n";
  write("Setup.ini", head + "[FILES TO COPY INSTALL MAXI]\r\nkv\r\n..\\..\\applications\\evil.desktop\r\n\r\n");
  EXPECT_EQ(setup::FindPathLeaving(), "line 8: ..\\..\\applications\\evil.desktop");
  write("Setup.ini", head + "[DIRECTORY MAXI]\r\n\\tmp\r\n\r\n");
  EXPECT_EQ(setup::FindPathLeaving(), "line 7: \\tmp");
  // In a demo record: its pictures and files, not its type.
  write("Setup.ini", head + record("[DEMO0]", "DEMOS\\FOND0.TGA", {"A.TGA", "..\\B.TGA", "END"}));
  EXPECT_EQ(setup::FindPathLeaving(), "line 20: ..\\B.TGA");
  write("Setup.ini", head + record("[DEMO0]", "..\\FOND0.TGA", {"END"}));
  EXPECT_EQ(setup::FindPathLeaving(), "line 9: ..\\FOND0.TGA");
  write("Setup.ini", head + record("[DEMO0]", "DEMOS\\FOND0.TGA", {"A.TGA", "END"}) +
                         record("[DEMO1]", "D:\\FOND1.TGA", {"END"}));
  EXPECT_EQ(setup::FindPathLeaving(), "line 24: D:\\FOND1.TGA");
  // A key that names a file: a picture of the menu, the game's program.
  write("Setup.ini", head + "[FOND SETUP]\r\n..\\MENU.TGA\r\n");
  EXPECT_EQ(setup::FindPathLeaving(), "line 7: ..\\MENU.TGA");
  write("Setup.ini", "[AppExe]\r\n/bin/sh\r\n" + head);
  EXPECT_EQ(setup::FindPathLeaving(), "line 2: /bin/sh");
  write("Setup.ini", head + "[GET DIR]\r\nC:\\KALVENOR\r\n[SND PLAY]\r\nSONS\\A.WAV\r\n" +
                         record("[DEMO0]", "DEMOS\\FOND0.TGA", {"A.TGA", "END"}));
  EXPECT_EQ(setup::FindPathLeaving(), "");  // the install folder's default is a whole path
}

// The default install folder is a folder of a drive, whose letter the
// chosen drive replaces: anything else is found with its line (a relative
// one was made in the disc's own folder, and the installer then started
// itself there without end).
TEST_F(SetupIniFile, AnInstallFolderThatIsNotAFolderOfADriveIsFoundWithItsLine) {
  struct Case {
    const char* get_dir;
    bool fits;
  } cases[] = {
      {"C:\\KALVENOR\\INSTALL", true}, {"D:\\JEUX\\KALVENOR\\", true}, {"", true},
      {"-1", false},                    {"\\KALVENOR\\INSTALL", false},  {"KALVENOR", false},
      {"C:\\", false},                  {"C:KALVENOR", false},             {"C:\\JEUX\\..\\..\\x", false},
      {"C:/tmp", false},
  };
  for (const Case& c : cases) {
    write("Setup.ini", std::string("[AppName]\r\nKalvenor\r\n[GET DIR]\r\n") + c.get_dir + "\r\n[AppExe]\r\nKV.EXE\r\n");
    EXPECT_EQ(setup::FindUnfitInstallFolder(), c.fits ? "" : std::string("line 4: [GET DIR] ") + c.get_dir) << c.get_dir;
  }
  ::unlink(disc_file("Setup.ini").c_str());
  EXPECT_EQ(setup::FindUnfitInstallFolder(), "");
}

// What the menu needs of Setup.ini: its background, what each button it
// shows opens, and of each demo record its text, what it plays and its
// player.  The first value lacking is found with its line: missing, empty,
// or the next key's line (the value taken out).
TEST_F(SetupIniFile, AValueTheMenuNeedsIsFoundLackingWithItsLine) {
  const std::string menu = "[FOND SETUP]\r\nSETUP\\MENU.TGA\r\n[BTN A TECHNIQUE]\r\nSETUP\\A.TGA\r\n"
                           "[HELP]\r\nLISEZMOI.HTM\r\n[DemoPlayerTga]\r\nTGAPLAYER.EXE\r\n";
  const std::string demo = record("[DEMO0]", "DEMOS\\FOND0.TGA", {"A.TGA", "END"});
  auto without = [](std::string text, const std::string& part) { return text.erase(text.find(part), part.size()); };
  struct Case {
    const char* what;
    std::string ini;
    std::string lacking;
  } cases[] = {
      {"everything", menu + demo, ""},
      {"no background", without(menu, "[FOND SETUP]\r\nSETUP\\MENU.TGA\r\n") + demo, "[FOND SETUP] is missing"},
      {"its value taken out", without(menu, "SETUP\\MENU.TGA\r\n") + demo,
       "line 1: [FOND SETUP] has no value (the line after it is the key [BTN A TECHNIQUE])"},
      {"a button's document empty", without(menu, "LISEZMOI.HTM") + demo, "line 5: [HELP] has no value"},
      {"no document, and no button for it",
       without(menu, "[BTN A TECHNIQUE]\r\nSETUP\\A.TGA\r\n[HELP]\r\nLISEZMOI.HTM\r\n") + demo, ""},
      {"no player", without(menu, "[DemoPlayerTga]\r\nTGAPLAYER.EXE\r\n") + demo, "[DemoPlayerTga] is missing"},
      {"a record without its text", menu + without(demo, "DEMOS\\DEMO0.TXT"), "line 11: [DEMO0] names no demo text file"},
      {"a record with nothing to play", menu + record("[DEMO0]", "DEMOS\\FOND0.TGA", {"END"}),
       "line 22: [DEMO0] names nothing to play"},
  };
  for (const Case& c : cases) {
    write("Setup.ini", c.ini);
    EXPECT_EQ(setup::FindMissingValue(true), c.lacking) << c.what;
  }
}

TEST_F(SetupIniFile, AFileCutInsideARecordDoesNotListIt) {
  const std::string whole = record("[DEMO0]", "F0.TGA", {"A.TGA", "END"}) + record("[DEMO1]", "F1.TGA", {"B.TGA", "END"});
  const size_t second = whole.find("[DEMO1]");
  // Cut in the fixed lines, in the file lines, inside "END", and just
  // after it (whole).
  struct Case {
    size_t length;
    size_t demos;
  } cases[] = {
      {second + 20, 1}, {whole.find("B.TGA"), 1}, {whole.size() - 3, 1}, {whole.size() - 2, 2}, {whole.size(), 2},
  };
  for (const Case& c : cases) {
    write("Setup.ini", whole.substr(0, c.length));
    EXPECT_EQ(setup::ReadDemoRecords().size(), c.demos) << c.length;
  }
  // 32 file lines end a record without "END".
  std::vector<std::string> many(32, "P.TGA");
  write("Setup.ini", record("[DEMO0]", "F0.TGA", many));
  EXPECT_EQ(setup::ReadDemoRecords().size(), 1u);
}

TEST_F(SetupIniFile, ALongRecordLineShiftsTheRecord) {
  write("Setup.ini", record("[DEMO0]", std::string(31, 'L'), {"A.TGA", "END"}));
  DemoRecord d;
  ASSERT_EQ(setup::ReadDemoRecord("[DEMO0]", d), 1);
  EXPECT_EQ(std::string(d.background), std::string(31, 'L'));
  EXPECT_STREQ(d.hover[0], "");  // the line end became this field
  EXPECT_STREQ(d.hover[1], "DEMOS\\B0.TGA");
}

TEST_F(SetupIniFile, DemoTextsFooterHeadingBodyAndBounds) {
  write("one.txt", "Pied\r\n");
  write("full.txt", "Démo 1 sur 3\r\nKalvenor\r\nPremière ligne.\r\n\r\nDernière.\r\n");
  write("long.txt", std::string(200, 'f') + "\n" + std::string(200, 'h') + "\n" + std::string(40 * 130, 'b'));
  DemoTexts t;
  setup::ReadTextFile("full.txt", t);
  EXPECT_STREQ(t.footer, "Démo 1 sur 3\n");
  EXPECT_STREQ(t.heading, "Kalvenor\n");
  EXPECT_EQ(t.body, "Première ligne.\n\nDernière.\n");
  setup::ReadTextFile("one.txt", t);  // only the footer changes
  EXPECT_STREQ(t.footer, "Pied\n");
  EXPECT_STREQ(t.heading, "Kalvenor\n");
  EXPECT_EQ(t.body, "");
  setup::ReadTextFile("missing.txt", t);
  EXPECT_STREQ(t.heading, "Kalvenor\n");
  setup::ReadTextFile("long.txt", t);  // every field stays within its size
  EXPECT_EQ(std::strlen(t.footer), 63u);
  EXPECT_EQ(std::strlen(t.heading), 63u);
  EXPECT_LE(t.body.size(), 32u * 127u);
}

TEST_F(SetupIniFile, PlayerCommandLines) {
  write("Setup.ini", "[COPYRIGHT]\r\nKalvenor - Vorn\r\n");
  setup::read_keys({"[COPYRIGHT]"});
  DemoRecord d;
  std::snprintf(d.files[0], sizeof d.files[0], "DEMOS\\KALVENOR.RVF");
  EXPECT_EQ(setup::UbbCommandLine(d), "DEMOS\\KALVENOR.RVF Kalvenor - Vorn");
  // 32 names of 30 characters would make 992: the line keeps whole names
  // within 511 characters.
  for (auto& f : d.files) std::snprintf(f, sizeof f, "%s", std::string(30, 'n').c_str());
  std::string line = setup::TgaCommandLine(d);
  EXPECT_LE(line.size(), 511u);
  EXPECT_EQ(line.size() % 31, 0u);
  EXPECT_EQ(line.size(), 16u * 31u);
}

}  // namespace
