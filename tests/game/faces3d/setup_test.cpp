// Set-up and tear-down, the ".cfg" keywords, palettes, colour matching and
// the light and fog tables.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_util.h"
#include "faces3d/datafiles.h"
#include "testutil.h"

using namespace faces3d;

namespace {
void Cfg(const std::string& text) { ParseCfg(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
}  // namespace

TEST(Setup, PresetsModesAndLimitRecords) {
  _in15bits = 0;
  ASSERT_EQ(_ini3d(nullptr, 2), 0);
  EXPECT_EQ(_mode3d, 1);
  EXPECT_EQ(_in15bits, 1);
  EXPECT_EQ(_maxvrt, 30000);
  EXPECT_EQ(_sizebuffp, 1500000);
  EXPECT_EQ(_maxligne, 500);
  EXPECT_EQ(_epsi, 0x40000);
  _desalloc3d();
  ASSERT_EQ(_ini3d(1, 1), 0);  // RGB555 stays chosen
  EXPECT_EQ(_in15bits, 1);
  EXPECT_EQ(_maxmobile, 200);
  EXPECT_EQ(_maxbox, 100);
  _desalloc3d();
  _desalloc3d();  // a second release is harmless
  EXPECT_FALSE(EngineReady());

  Limits own{3, 40, 50, 6, 7, 8, 9, 10, 4000, 20, 2, 4};
  ASSERT_EQ(_ini3d(&own, 0), 0);
  EXPECT_EQ(_maxmobile, 3);
  EXPECT_EQ(_maxlink, 4);
  EXPECT_EQ(_group[0].next, 0);
  EXPECT_EQ(_group[7].next, -1);
  _desalloc3d();

  // Limits the engine cannot work with are refused, and leave nothing allocated.
  for (Limits bad :
       {Limits{-1, 40, 50, 6, 7, 8, 9, 10, 4000, 20, 2, 4}, Limits{3, 40, 50, 6, 7, 0, 9, 10, 4000, 20, 2, 4},
        Limits{3, 40, 50, 6, 7, 8, 9, 10, 100, 20, 2, 4}, Limits{3, 40, 50, 6, 7, 8, 9, 10, 4000, 0, 2, 4}}) {
    EXPECT_EQ(_ini3d(&bad, 0), -1);
    EXPECT_FALSE(EngineReady());
    _desalloc3d();
  }
}

TEST(Setup, ConfigurationKeywords) {
  struct Case {
    const char* text;
    int32_t* var;
    int32_t want;
  } cases[] = {
      {"zclipfront 10\n", &_epsi, 10 << 14},
      {"zclipfront\n", &_epsi, 0x40000},        // one word: ignored
      {"zclipfront 10 20\n", &_epsi, 0x40000},  // three words: ignored
      {"ZCLIPFRONT 10\n", &_epsi, 0x40000},     // keywords keep their case
      {"zclipfront abc\n", &_epsi, 0},          // not a number: 0
      {"zclipback 900\r\n", &_zclipmax, 900},   // CR is a separator
      {"\tinc_mov   -3\n", &_inc_mov, -3 * 128},
      {"gravity 200000\n", &_gravity, int32_t(uint32_t(200000) << 14)},  // wraps, no overflow
      {"rayon 5\nrayon 7\n", &_rayon, 7},                                // the last one wins
      {"zbrouillard 12x\n", &_zbrouillard, 12},
      {"; commentaire\nmax_rot 99\n", &_max_rot, 99},
      {"col_fond -1\n", &_colfond, -1},
  };
  for (const Case& c : cases) {
    _inivarglob();
    Cfg(c.text);
    EXPECT_EQ(*c.var, c.want) << c.text;
  }
  // A line longer than 127 characters is cut there; its rest is not a new line.
  _inivarglob();
  Cfg(std::string(127, ' ') + "rayon 3\nrayon 9\n");
  EXPECT_EQ(_rayon, 9);
  _inivarglob();
  Cfg(std::string(126, ' ') + "x rayon 3\n");
  EXPECT_EQ(_rayon, 20);

  // Colour settings are converted in RGB555 mode.
  _in15bits = 1;
  _inivarglob();
  Cfg("coldefaut 2047\ncol_fond -1\n");
  EXPECT_EQ(_coldefaut, (2047 & 0x3FF) + ((2047 & 0xF8) >> 1));
  EXPECT_EQ(_colfond, -1);
  _in15bits = 0;

  // A near distance of 0 is used as the smallest positive one.
  _inivarglob();
  Cfg("zclipfront 0\n");
  EXPECT_EQ(_epsi, 0);
  EXPECT_EQ(NearZ(), 4);
}

TEST(Setup, ConfigurationFileIsFoundWithoutRegardToCase) {
  kvtest::TempDir dir;
  kvtest::write_file(dir / "Tete.CFG", "zclipback 1000\r\n");
  SetDataFolder(dir.path().c_str());
  _inivarglob();
  EXPECT_EQ(_loadcfg("tete.cfg"), 0);
  EXPECT_EQ(_zclipmax, 1000);
  EXPECT_EQ(_loadcfg("absente.cfg"), 1);
  SetDataFolder(nullptr);
}

TEST(Setup, PalettesAndEightBitFog) {
  e3dtest::Engine engine(0);
  kvtest::TempDir dir;
  SetDataFolder(dir.path().c_str());
  _readpal("absente.pal");  // the generated palette
  EXPECT_EQ(std::memcmp(_pal[0], "\0\0\0", 3), 0);
  EXPECT_EQ(_pal[15][0], 63);
  EXPECT_EQ(_pal[15][2], 63);
  // Index 16: hue 0, value 2/9, saturation 0.5.
  const float v = 2.0f / 9.0f * 255.0f;
  EXPECT_EQ(_pal[16][0], uint8_t(int(v * 0.25f)));
  EXPECT_EQ(_pal[16][1], uint8_t(int(v * 0.5f * 0.25f)));
  EXPECT_EQ(_pal[16][2], uint8_t(int(v * 0.5f * 0.25f)));
  // With black fog the last row darkens everything to the first black entry.
  for (int c = 0; c < 256; ++c) ASSERT_EQ(_tbconv[15 * 256 + c], 0) << c;

  kvtest::write_file(dir / "couleurs.pal", "255 128 4\n-5 8 12\n");
  _readpal("couleurs.pal");
  EXPECT_EQ(_pal[0][0], 63);
  EXPECT_EQ(_pal[0][1], 32);
  EXPECT_EQ(_pal[0][2], 1);
  EXPECT_EQ(_pal[1][0], 63);  // -5 / 4 = -1, masked
  EXPECT_EQ(_pal[2][0], 0);   // lines the file leaves out are black
  SetDataFolder(nullptr);

  // Nearest colours, and the cache in front of them.
  _hsvpal();
  _inipal();
  EXPECT_EQ(_projcache(63, 63, 63), 15);
  EXPECT_EQ(_indexcache, 1);
  EXPECT_EQ(_cachepal[1], (15u << 24) | 0x3F3F3Fu);
  EXPECT_EQ(_projcache(63, 63, 63), 15);
  EXPECT_EQ(_indexcache, 1);  // a hit writes nothing
  EXPECT_EQ(_proj(0, 0, 0, _pal), 0);
  EXPECT_NE(_projlim(0, 0, 0, _pal, 1, 255), 0);  // a range that leaves index 0 out
}

TEST(Setup, SixteenBitColoursAndFogRows) {
  _in15bits = 0;
  EXPECT_EQ(_col16(63, 63, 63), 0xFFFF);
  _in15bits = 1;
  EXPECT_EQ(_col16(63, 63, 63), 0x7FFF);
  EXPECT_EQ(_col16(62, 0, 2), (31 << 10) | 1);

  _rfond = 63, _vfond = 0, _bfond = 0;
  _initbconv16();
  for (int c = 0; c < 64; ++c) {
    EXPECT_EQ(_tbconv[c * 4], c);  // row 0 leaves every value
    EXPECT_EQ(_tbconv[7 * 256 + c * 4 + 3], c + (((0 - c) * 7 * 0x2000) >> 16));
  }
  EXPECT_EQ(_tbconv[4 * 256 + 0], 15);  // red 0 halfway toward 31
  EXPECT_EQ(_pal[70][0], 70 & 63);

  uint16_t table[8 * 256] = {};
  table[5] = (10 << 10) | (20 << 5) | 30;
  _initabmap16(table);
  EXPECT_EQ(table[5], (10 << 10) | (20 << 5) | 30);
  const int L = 4;
  EXPECT_EQ(table[L * 256 + 5], (_tbconv[L * 256 + 10 * 4] << 10) | (_tbconv[L * 256 + 20 * 4 + 1] << 5) |
                                    _tbconv[L * 256 + 30 * 4 + 2]);
  _rfond = _vfond = _bfond = 0;
  _in15bits = 0;
}
