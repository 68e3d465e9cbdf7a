// The sample disc's installer data, as mkdata writes it: every key the
// program reads has its value, every file it names is there, the pictures
// fit their backgrounds and the sounds are in the wave-out format.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <vorn/gl.h>

#include "setup_fixture.h"

namespace {

using setup_test::SetupTest;
namespace fs = std::filesystem;

// Fixture that fills the test's disc folder and a separate install folder by running the mkdata
// tool with only the four steps named by its --only flags, so each test reads freshly written
// installer data.
class SetupDisc : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // The tool is found under KV_BINARY_DIR; without that variable, setup fails at once instead of
    // running against an empty disc.
    const char* bin = std::getenv("KV_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    std::string cmd = std::string(bin) + "/tools/mkdata/mkdata --quiet --disc '" + disc.path() + "' --install '" +
                      install.path() + "' --only 00-layout --only 70-help --only 75-slides --only 95-setup > /dev/null";
    // The tool's output is discarded and only its exit status is checked, so a failing step stops
    // the test before any key is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // This member is constructed with the fixture, before SetUp runs, so its path already exists
  // when SetUp builds the command.
  kvtest::TempDir install{"setup-install"};
};

// Only a return of exactly 1 counts as present.
bool exists(const std::string& name) { return GL_IsFileExist(name.c_str()) == 1; }

TEST_F(SetupDisc, EveryKeyAndFileIsThere) {
  // Keys whose value is plain text; each must be non-empty and at most 61 characters long.
  const char* texts[] = {"[AppName]", "[AppExe]", "[GET DIR]", "[GET DIR TXT]", "[DISQUE DUR]", "[INSTALL MINI]",
                         "[INSTALL MAXI]", "[PLACE NECESSAIRE MINI]", "[PLACE NECESSAIRE MAXI]",
                         "[PLACE RECOMMANDEE MINI]", "[PLACE RECOMMANDEE MAXI]", "[PLACE NECESSAIRE TXT]",
                         "[PLACE RECOMMANDEE TXT]", "[MEGA OCTETS]", "[DRIVE TXT 1]", "[DRIVE TXT 2]", "[OUI]", "[NON]",
                         "[QUITTER]", "[PROGRESS BAR TITLE]", "[WARNING]", "[QUIT]", "[CHANGE CD TXT]",
                         "[CHANGE CD 1 TXT]", "[CHANGE CD TXT2]", "[DDRAW NOT INSTALLED]", "[COPYRIGHT]",
                         "[REPERTOIRE DEMO]", "[PlusDir]", "[UNINSTALL NAME]", "[DemoPlayerUbb]", "[DemoPlayerTga]"};
  // Keys whose value names a file that must exist on the disc.
  const char* files[] = {"[PlusTest]", "[FOND SETUP]", "[DIRECTX INSTALL]", "[HELP]", "[SND BOUTON]",
                         "[SND BOUTON PRESSE]", "[SND INSTALL]", "[SND QUIT]", "[SND BOUTON BOTTOM]", "[SND PLAY]",
                         "[SND GAUCHE]", "[SND DROIT]", "[SND MILIEU]", "[SND SOMMAIRE]"};
  for (const char* k : texts) {
    std::string v = setup::IniValue(k);
    EXPECT_FALSE(v.empty()) << k;
    EXPECT_LE(v.size(), 61u) << k;  // read whole with its CR LF
  }
  for (const char* k : files) EXPECT_TRUE(exists(setup::IniValue(k))) << k << " " << setup::IniValue(k);
  // Only the first nine characters of the player's value are appended to the demo folder's value.
  EXPECT_TRUE(exists(setup::IniValue("[REPERTOIRE DEMO]") + setup::IniValue("[DemoPlayerUbb]").substr(0, 9)));
  EXPECT_TRUE(exists("DEMO0\\vorn.htm"));
  for (int n : {1, 2, 3, 5}) EXPECT_TRUE(exists("demo0\\dialog" + std::to_string(n) + ".txt"));
  for (const char* list : {"[DIRECTORY MINI]", "[FILES TO COPY INSTALL MINI]", "[DIRECTORY MAXI]",
                           "[FILES TO COPY INSTALL MAXI]"}) {
    bool found = false;
    auto entries = setup::ReadIniList(list, &found);
    EXPECT_TRUE(found) << list;
    EXPECT_FALSE(entries.empty()) << list;
    // Only the two file lists have their entries checked on disc; the directory lists need only be
    // present and non-empty.
    if (std::strstr(list, "FILES")) {
      for (const auto& f : entries) EXPECT_TRUE(exists(f)) << f;
    }
  }
  // The full install must need at least as much space as the minimal one; atoi yields 0 for a
  // value that does not start with digits.
  EXPECT_GE(std::atoi(setup::IniValue("[PLACE NECESSAIRE MAXI]").c_str()),
            std::atoi(setup::IniValue("[PLACE NECESSAIRE MINI]").c_str()));
}

TEST_F(SetupDisc, PicturesFitAndSoundsPlay) {
  struct Info {
    int32_t x = 0, y = 0, w = 0, h = 0, depth = 0;
  };
  // Reads only a TGA header's position, size and depth; a failed load is reported with its name
  // and leaves every field at zero.
  auto info = [](const std::string& name) {
    Info i;
    EXPECT_EQ(GL_LoadTgaInfo(name.c_str(), &i.x, &i.y, &i.w, &i.h, &i.depth, nullptr), 1) << name;
    return i;
  };
  // Each button picture must match the background's depth and lie wholly within its 640 by 480
  // area. For example, a picture at x 600 that is 50 wide ends at 650 and fails.
  auto inside = [&](const std::string& background, const std::vector<std::string>& buttons) {
    Info b = info(background);
    EXPECT_EQ(b.w, 640);
    EXPECT_EQ(b.h, 480);
    for (const auto& name : buttons) {
      Info p = info(name);
      EXPECT_EQ(p.depth, b.depth) << name;
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= b.w && p.y + p.h <= b.h) << name;
    }
  };
  std::vector<std::string> menu;
  // Each menu word gives two pictures, the A and C variants of its button.
  for (const char* w : {"INSTALL", "JOUER", "QUITTER", "DEMOS", "TECHNIQUE", "PLUS", "INTERNET"}) {
    menu.push_back(setup::IniValue((std::string("[BTN A ") + w + "]").c_str()));
    menu.push_back(setup::IniValue((std::string("[BTN C ") + w + "]").c_str()));
  }
  inside(setup::IniValue("[FOND SETUP]"), menu);
  auto demos = setup::ReadDemoRecords();
  ASSERT_EQ(demos.size(), 3u);
  for (const auto& d : demos) {
    std::vector<std::string> buttons;
    // Each record has four buttons, and each button has a hover picture and a pressed picture.
    for (int i = 0; i < 4; ++i) {
      buttons.emplace_back(d.hover[i]);
      buttons.emplace_back(d.pressed[i]);
    }
    inside(d.background, buttons);
    EXPECT_TRUE(exists(d.text_file)) << d.text_file;
    EXPECT_TRUE(std::strcmp(d.type, "UBB") == 0 || std::strcmp(d.type, "TGA") == 0) << d.type;
    for (const auto& f : d.files) {
      // A record's file list ends at its first empty name.
      if (!f[0]) break;
      if (std::strcmp(d.type, "TGA") == 0) {
        Info s = info(f);
        EXPECT_TRUE(s.w == 640 && s.h == 480 && s.depth == 16) << f;
      } else {
        EXPECT_TRUE(exists(f) || std::strstr(f, ".RVF")) << f;  // the clips are another step's
      }
    }
    setup::DemoTexts t;
    setup::ReadTextFile(d.text_file, t);
    EXPECT_NE(t.heading[0], 0) << d.text_file;
    EXPECT_FALSE(t.body.empty()) << d.text_file;
  }
  // Reads the button sound's bytes, with at most kDataFileMax bytes taken.
  const compat::HostFile f = setup::ReadDataFile(setup::IniValue("[SND BOUTON]").c_str(), setup::kDataFileMax);
  ASSERT_EQ(f.error, 0);
  // A WAVE header is 44 bytes long. Offset 22 holds the channel count, offsets 24 and 25 the low
  // half of the little-endian sample rate, and offset 34 the bits per sample.
  ASSERT_GE(f.bytes.size(), 44u);
  const auto* header = reinterpret_cast<const uint8_t*>(f.bytes.data());
  EXPECT_EQ(header[22], 2);                              // stereo
  EXPECT_EQ(header[24] | (header[25] << 8), 22050);      // Hz
  EXPECT_EQ(header[34], 16);                             // bits
}

}  // namespace
