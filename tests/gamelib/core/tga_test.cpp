// TGA images: loading both row orders and every depth, saving, and the
// files other programs write and read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compat/bytes.h"
#include "libsvc_testutil.h"

namespace {

// Every test here runs in a fresh working folder from libsvc::WorkDir, so relative names such as
// "up.tga" resolve there and files written by one test never reach another.
class Tga : public libsvc::WorkDir {};

// A TGA file of our own making.
std::vector<uint8_t> tga_file(uint8_t type, uint8_t depth, uint16_t w, uint16_t h, uint8_t desc,
                              const std::vector<uint8_t>& pixels, const std::string& id = "",
                              const std::vector<uint8_t>& map = {}, uint8_t map_bits = 24) {
  // Header fields follow the standard 18-byte TGA layout in little-endian order; a colour map is
  // declared only when map bytes are given, so the map type, length and entry size all stay zero
  // otherwise.
  compat::ByteWriter b;
  b.u8(static_cast<uint8_t>(id.size()));
  b.u8(map.empty() ? 0 : 1);
  b.u8(type);
  b.u16(0);
  // The map length counts entries rather than bytes. The entry size is rounded up to whole bytes:
  // 768 bytes of 24-bit entries give 768 / 3 = 256 entries, and 8 bytes of 32-bit entries give 2.
  b.u16(static_cast<uint16_t>(map.size() / ((map_bits + 7) / 8)));
  b.u8(map.empty() ? 0 : map_bits);
  // The origin is always written as x = 3, y = 4, and GL_LoadTgaInfo is expected to report it back
  // unchanged.
  b.u16(3);
  b.u16(4);
  b.u16(w);
  b.u16(h);
  b.u8(depth);
  b.u8(desc);
  b.bytes(id.data(), id.size());
  b.bytes(map.data(), map.size());
  b.bytes(pixels.data(), pixels.size());
  return b.take();
}

// Each 16-bit row of two pixels is 4 bytes. Descriptor 0x00 marks the file bottom-up, so row A =
// {1,2,3,4} is the lower one, and loading must give {5,6,7,8,1,2,3,4}. Descriptor 0x20 marks it
// top-down, so the bytes come back in file order.
TEST_F(Tga, BottomUpAndTopDownLoadTopDown) {
  // 2 x 2, 16 bits: file rows A then B.
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8};
  kvtest::write_file(dir / "up.tga", tga_file(2, 16, 2, 2, 0x00, rows));
  kvtest::write_file(dir / "down.tga", tga_file(2, 16, 2, 2, 0x20, rows, "identifiant"));
  uint8_t buf[8];
  ASSERT_EQ(GL_LoadTga("up.tga", buf, sizeof buf), 0);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 8), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
  ASSERT_EQ(GL_LoadTga("down.tga", buf, sizeof buf), 0);  // the ID field is skipped
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 8), rows);
}

// bpp is the number of bytes per pixel in the file. 15-bit pixels still take 2 bytes, so a 3 x 5
// image at depth 15 is 30 bytes.
TEST_F(Tga, EveryDepthLoadsWithItsRowSize) {
  struct Case {
    uint8_t type, depth;
    uint32_t bpp;
  } cases[] = {{2, 15, 2}, {2, 16, 2}, {2, 24, 3}, {2, 32, 4}, {3, 8, 1}};
  for (auto& c : cases) {
    auto px = libsvc::noise(3 * 5 * c.bpp, c.depth);
    kvtest::write_file(dir / "d.tga", tga_file(c.type, c.depth, 3, 5, 0x20, px));
    int32_t x, y, w, h, d;
    // GL_LoadTgaInfo returns 1 on success, while GL_LoadTga returns 0.
    ASSERT_EQ(GL_LoadTgaInfo("d.tga", &x, &y, &w, &h, &d, nullptr), 1);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h, d}), (std::vector<int32_t>{3, 4, 3, 5, c.depth}));
    std::vector<uint8_t> buf(px.size());
    // No size is passed here, so the load relies on the size the GL_LoadTgaInfo call just above
    // reported.
    ASSERT_EQ(GL_LoadTga("d.tga", buf.data()), 0) << int(c.depth);
    EXPECT_EQ(buf, px);
  }
}

// The palette is 256 RGB entries of 3 bytes each; values i * 5 wrap modulo 256.
TEST_F(Tga, EightBitImageFillsThePalette) {
  std::vector<uint8_t> map(256 * 3);
  for (int i = 0; i < 768; ++i) map[i] = static_cast<uint8_t>(i * 5);
  kvtest::write_file(dir / "p.tga", tga_file(1, 8, 2, 1, 0x20, {7, 9}, "", map));
  uint8_t buf[2];
  ASSERT_EQ(GL_LoadTga("p.tga", buf, 2), 0);
  std::vector<uint8_t> pal(768);
  int32_t d = 0;
  // GL_GetTgaInfo reads back what the last load kept, so it needs no file name.
  GL_GetTgaInfo(nullptr, nullptr, nullptr, nullptr, &d, pal.data());
  EXPECT_EQ(d, 8);
  EXPECT_EQ(pal, map);
  EXPECT_EQ(buf[0], 7);
  // A shorter map of 32-bit entries goes to its place, alpha dropped.
  kvtest::write_file(dir / "q.tga",
                     tga_file(1, 8, 2, 1, 0x20, {0, 1}, "", {10, 20, 30, 255, 40, 50, 60, 255}, 32));
  // pal still holds the previous map, in which byte 6 was 6 * 5 = 30. Expecting 0 there shows that
  // the load clears the rest of the palette past the two short entries.
  ASSERT_EQ(GL_LoadTgaInfo("q.tga", nullptr, nullptr, nullptr, nullptr, nullptr, pal.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(pal.begin(), pal.begin() + 7),
            (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 0}));
}

// Depth 8 is written as a colour-mapped file with a full map; the other depths are written as
// bottom-up true colour.
TEST_F(Tga, SaveAfterLoadAndSetInfoReadsBackUnchanged) {
  for (int depth : {8, 16, 24, 32}) {
    uint32_t bpp = depth / 8;
    auto px = libsvc::noise(4 * 3 * bpp, depth);
    std::vector<uint8_t> map = libsvc::noise(768, 99);
    kvtest::write_file(dir / "in.tga",
                       depth == 8 ? tga_file(1, 8, 4, 3, 0, px, "", map) : tga_file(2, depth, 4, 3, 0, px));
    std::vector<uint8_t> buf(px.size()), pal(768);
    int32_t x, y, w, h, d;
    ASSERT_EQ(GL_LoadTgaInfo("in.tga", &x, &y, &w, &h, &d, pal.data()), 1);
    ASSERT_EQ(GL_LoadTga("in.tga", buf.data(), static_cast<DWORD>(buf.size())), 0);
    GL_SetTgaInfo(x, y, w, h, d, pal.data());
    ASSERT_EQ(GL_SaveTga("out.tga", buf.data()), 0);
    auto out = kvtest::read_file(dir / "out.tga");
    // Byte 17 is the descriptor. After GL_SetTgaInfo the save is top-down even though the source
    // file was bottom-up.
    EXPECT_EQ(out[17], 0x20);  // top-down
    std::vector<uint8_t> back(px.size());
    ASSERT_EQ(GL_LoadTga("out.tga", back.data(), static_cast<DWORD>(back.size())), 0);
    EXPECT_EQ(back, buf) << depth;
    std::vector<uint8_t> pal2(768);
    GL_GetTgaInfo(nullptr, nullptr, nullptr, nullptr, nullptr, pal2.data());
    if (depth == 8) {
      EXPECT_EQ(pal2, map);
    }
  }
}

// No file has been read in this test, so the kept header comes only from GL_SetTgaInfo.
TEST_F(Tga, SaveWithoutAReadWritesATrueColourImage) {
  GL_SetTgaInfo(0, 0, 2, 2, 24, nullptr);
  std::vector<uint8_t> px(12, 0x80);
  ASSERT_EQ(GL_SaveTga("new.tga", px.data()), 0);
  auto f = kvtest::read_file(dir / "new.tga");
  // The file is the 18-byte header plus 2 x 2 x 3 = 12 pixel bytes, with no ID field and no map.
  ASSERT_EQ(f.size(), 18u + 12);
  EXPECT_EQ(f[2], 2);  // true colour, never "no image"
  // Byte 1 is the colour map type; an image at 24 bits gets no map.
  EXPECT_EQ(f[1], 0);
}

// What the last read left in the kept header never spoils a save: an ID
// field, a short map of 16-bit entries, a bottom-up row order.  The file
// written reads back as the buffer and palette that were saved.
TEST_F(Tga, SavesReadBackWhateverHeaderWasReadBefore) {
  std::vector<uint8_t> map16;  // four entries, 5-5-5: red, green, blue, white
  // Each 16-bit entry is stored low byte first.
  for (uint16_t c : {0x7C00, 0x03E0, 0x001F, 0x7FFF}) map16.insert(map16.end(), {uint8_t(c), uint8_t(c >> 8)});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    DWORD bytes;
    // bytes is width x height x bytes per pixel: 3 x 2 x 3 = 18 at 24 bits, 6 at 8 bits, and 12 at
    // 16 bits.
    bool set_info;  // GL_SetTgaInfo before the save
  } cases[] = {
      {"an ID field", tga_file(2, 24, 3, 2, 0x20, libsvc::noise(18, 1), "identifiant"), 18, true},
      {"a short map of 16-bit entries", tga_file(1, 8, 3, 2, 0x20, {0, 1, 2, 3, 2, 1}, "id", map16, 16), 6, true},
      {"bottom-up rows", tga_file(2, 16, 3, 2, 0x00, libsvc::noise(12, 2)), 12, false},
      {"a grey image", tga_file(3, 8, 3, 2, 0x20, {0, 40, 80, 120, 160, 255}), 6, true},
  };
  for (const auto& c : cases) {
    kvtest::write_file(dir / "in.tga", c.file);
    int32_t x, y, w, h, d;
    std::vector<uint8_t> pal(768), buf(c.bytes);
    ASSERT_EQ(GL_LoadTgaInfo("in.tga", &x, &y, &w, &h, &d, pal.data()), 1) << c.what;
    ASSERT_EQ(GL_LoadTga("in.tga", buf.data(), c.bytes), 0) << c.what;
    // The bottom-up case skips GL_SetTgaInfo, so its save relies entirely on the header kept from
    // the read.
    if (c.set_info) GL_SetTgaInfo(x, y, w, h, d, pal.data());
    ASSERT_EQ(GL_SaveTga("out.tga", buf.data()), 0) << c.what;
    auto out = kvtest::read_file(dir / "out.tga");
    // Byte 0 is the ID length. Inputs that carried "identifiant" or "id" must still be saved with
    // none.
    EXPECT_EQ(out[0], 0) << c.what;  // no ID field claimed
    std::vector<uint8_t> back(c.bytes), pal2(768);
    ASSERT_EQ(GL_LoadTga("out.tga", back.data(), c.bytes), 0) << c.what;
    EXPECT_EQ(back, buf) << c.what;
    GL_GetTgaInfo(nullptr, nullptr, nullptr, nullptr, nullptr, pal2.data());
    // Only 8-bit images carry a palette worth comparing.
    if (d == 8) {
      EXPECT_EQ(pal2, pal) << c.what;
    }
  }
  // The 16-bit entries are spread to 8 bits a component (B, G, R), a grey
  // image gets the grey ramp.
  kvtest::write_file(dir / "in.tga", cases[1].file);
  std::vector<uint8_t> pal(768);
  // The first four 5-5-5 entries come out as B,G,R bytes: red 0x7C00 gives {0,0,255} and white
  // 0x7FFF gives {255,255,255}.
  GL_LoadTgaInfo("in.tga", nullptr, nullptr, nullptr, nullptr, nullptr, pal.data());
  EXPECT_EQ(std::vector<uint8_t>(pal.begin(), pal.begin() + 12),
            (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}));
  kvtest::write_file(dir / "in.tga", cases[3].file);
  GL_LoadTgaInfo("in.tga", nullptr, nullptr, nullptr, nullptr, nullptr, pal.data());
  // The grey ramp maps entry 200 to {200,200,200}.
  EXPECT_EQ(std::vector<uint8_t>(pal.begin() + 3 * 200, pal.begin() + 3 * 201), (std::vector<uint8_t>{200, 200, 200}));
}

// A writer that read no header before writes type 0, with a bare palette
// at 8 bits: such files load.
TEST_F(Tga, FilesWithTypeZeroLoad) {
  std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8};
  // A type-0 file at 16 bits loads as plain true colour in file order.
  kvtest::write_file(dir / "t16.tga", tga_file(0, 16, 2, 2, 0x20, px));
  std::vector<uint8_t> buf(8);
  ASSERT_EQ(GL_LoadTga("t16.tga", buf.data(), 8), 0);
  EXPECT_EQ(buf, px);
  std::vector<uint8_t> pal(768), with_pal;
  for (size_t i = 0; i < pal.size(); ++i) pal[i] = static_cast<uint8_t>(i * 7);
  with_pal = pal;
  with_pal.insert(with_pal.end(), px.begin(), px.begin() + 4);
  // At 8 bits the data area starts with a bare 768-byte palette and is followed by the pixels.
  // Descriptor 0x00 is bottom-up, so rows {1,2} and {3,4} load as {3,4,1,2}.
  kvtest::write_file(dir / "t8.tga", tga_file(0, 8, 2, 2, 0x00, with_pal));
  ASSERT_EQ(GL_LoadTga("t8.tga", buf.data(), 4), 0);
  EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 4), (std::vector<uint8_t>{3, 4, 1, 2}));
  std::vector<uint8_t> back(768);
  // The palette reported afterwards is that bare palette, not a map from the header.
  GL_GetTgaInfo(nullptr, nullptr, nullptr, nullptr, nullptr, back.data());
  EXPECT_EQ(back, pal);
}

TEST_F(Tga, BrokenOrOversizedFilesAreRefused) {
  // A 4 x 4 image at 24 bits needs 48 bytes; the cases cut that file or change one field of it.
  auto good = tga_file(2, 24, 4, 4, 0x20, libsvc::noise(48));
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    DWORD room;
  } cases[] = {
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10), 48},
      {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1), 48},
      {"buffer too small", good, 47},
      {"run-length type", tga_file(10, 24, 4, 4, 0x20, libsvc::noise(48)), 48},
      {"no image", tga_file(0, 24, 4, 4, 0x20, {}), 48},
      {"odd depth", tga_file(2, 12, 4, 4, 0x20, libsvc::noise(48)), 48},
      {"mapped without a map", tga_file(1, 8, 4, 4, 0x20, libsvc::noise(16)), 48},
      {"truncated map", tga_file(1, 8, 4, 4, 0x20, {}, "", std::vector<uint8_t>(30)), 48},
  };
  cases[4].file[2] = 0;
  // Error mode 3 makes a failed load return -1 instead of ending the process.
  GL_SetErrorMode(3);
  for (auto& c : cases) {
    kvtest::write_file(dir / "bad.tga", c.file);
    // Each buffer gets 64 extra bytes of 0xAB, and the byte right past the allowed room must stay
    // 0xAB, showing that nothing was written beyond it.
    std::vector<uint8_t> buf(c.room + 64, 0xAB);
    EXPECT_EQ(GL_LoadTga("bad.tga", buf.data(), c.room), -1) << c.what;
    EXPECT_EQ(buf[c.room], 0xAB) << c.what;
  }
  // Without a size, the size last reported is the limit.
  int32_t w, h;
  kvtest::write_file(dir / "small.tga", tga_file(2, 24, 2, 2, 0x20, libsvc::noise(12)));
  // This reports a 2 x 2 24-bit image, that is 12 bytes, and that size becomes the limit for a
  // later GL_LoadTga without a size.
  GL_LoadTgaInfo("small.tga", nullptr, nullptr, &w, &h, nullptr, nullptr);
  kvtest::write_file(dir / "small.tga", good);  // changed behind the caller's back
  std::vector<uint8_t> buf(12 + 64, 0xAB);
  // The file now holds 48 pixel bytes, more than the 12 last reported, so the load is refused and
  // buf[12] stays untouched.
  EXPECT_EQ(GL_LoadTga("small.tga", buf.data()), -1);
  EXPECT_EQ(buf[12], 0xAB);
  // In mode 0 a failed load ends the process with exit code 1.
  GL_SetErrorMode(0);
  // Buffered stdout is flushed first so that the death test's child does not inherit and print it
  // again.
  std::fflush(stdout);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        GL_LoadTga("small.tga", buf.data(), 12);
      },
      ::testing::ExitedWithCode(1), "ERREUR TGA");
}

// ---- other programs ---------------------------------------------------------

bool have(const char* tool) {
  // command -v exits with 0 only when the tool is found on the PATH.
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// run captures the command's standard output; it gives an empty string if the pipe cannot be
// opened.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A 5 x 3 RGB test picture, top row first.
std::vector<uint8_t> picture_rgb() {
  // Red rises by 50 per column, green by 100 per row, and blue alternates 255 and 10 in a
  // checkerboard, so no two pixels are alike.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      rgb.push_back(static_cast<uint8_t>(x * 50));
      rgb.push_back(static_cast<uint8_t>(y * 100));
      rgb.push_back(static_cast<uint8_t>((x + y) % 2 ? 255 : 10));
    }
  return rgb;
}

// This is a binary PPM header for 5 x 3 pixels with a maximum of 255, followed by the raw RGB
// bytes.
std::string ppm(const std::vector<uint8_t>& rgb) { return "P6\n5 3\n255\n" + libsvc::str(rgb); }

TEST_F(Tga, ImagesWeSaveReadTheSameInOtherPrograms) {
  if (!have("convert")) GTEST_SKIP() << "ImageMagick missing";
  auto rgb = picture_rgb();
  struct Case {
    int depth;
    bool bottom_up;
  } cases[] = {{24, false}, {32, false}, {8, false}, {24, true}};
  for (auto& c : cases) {
    std::vector<uint8_t> px, pal(768, 0);
    // TGA stores pixels as B,G,R(,A), so each RGB triple is reversed. At depth 8, pixel i uses
    // palette entry i, whose entry is stored in the same B,G,R order.
    for (size_t i = 0; i < 15; ++i) {
      const uint8_t* p = &rgb[i * 3];
      if (c.depth == 8) {
        px.push_back(static_cast<uint8_t>(i));
        pal[i * 3] = p[2], pal[i * 3 + 1] = p[1], pal[i * 3 + 2] = p[0];
      } else {
        px.insert(px.end(), {p[2], p[1], p[0]});
        if (c.depth == 32) px.push_back(255);
      }
    }
    if (c.bottom_up) {
      // A bottom-up file read and saved without new info stays bottom-up.
      std::vector<uint8_t> file_rows;
      // Each row is 5 pixels x 3 bytes = 15 bytes; rows are written from the last to the first to
      // make a bottom-up file.
      for (int y = 2; y >= 0; --y)
        file_rows.insert(file_rows.end(), px.begin() + y * 15, px.begin() + y * 15 + 15);
      kvtest::write_file(dir / "src.tga", tga_file(2, 24, 5, 3, 0, file_rows));
      std::vector<uint8_t> buf(45);
      ASSERT_EQ(GL_LoadTga("src.tga", buf.data(), 45), 0);
      ASSERT_EQ(buf, px);
    } else {
      GL_SetTgaInfo(0, 0, 5, 3, c.depth, pal.data());
    }
    ASSERT_EQ(GL_SaveTga("ours.tga", px.data()), 0);
    // -auto-orient applies the file's row order, so convert's raw RGB output must match the
    // picture whatever order was saved.
    EXPECT_EQ(run("convert " + (dir / "ours.tga") + " -auto-orient -alpha off -depth 8 rgb:- 2>/dev/null"),
              libsvc::str(rgb))
        << c.depth << (c.bottom_up ? " bottom-up" : "");
    // The 32-bit case is left out of the tgatoppm check.
    if (have("tgatoppm") && c.depth != 32) {
      EXPECT_EQ(run("tgatoppm " + (dir / "ours.tga") + " 2>/dev/null"), ppm(rgb)) << c.depth;
    }
  }
}

TEST_F(Tga, ImagesOtherProgramsWriteLoadInOurs) {
  if (!have("convert")) GTEST_SKIP() << "ImageMagick missing";
  auto rgb = picture_rgb();
  kvtest::write_file(dir / "src.ppm", ppm(rgb));
  std::vector<uint8_t> grey;
  // The grey picture is the green channel, y * 100.
  for (size_t i = 0; i < 15; ++i) grey.push_back(rgb[i * 3 + 1]);
  kvtest::write_file(dir / "src.pgm", "P5\n5 3\n255\n" + libsvc::str(grey));
  // ImageMagick 6 writes rows top row first under a bottom-up descriptor
  // unless the orientation is given, so it is always given here.
  struct Case {
    const char* cmd;  // makes out.tga in the working folder
    int depth;
  } cases[] = {
      {"convert src.ppm -compress none -orient TopLeft out.tga", 24},
      {"convert src.ppm -alpha set -compress none -orient TopLeft out.tga", 32},
      {"ppmtotga -rgb -norle src.ppm > out.tga", 24},
      {"ppmtotga -cmap -norle src.ppm > out.tga", 8},
      {"ppmtotga -mono -norle src.pgm > out.tga", 8},
  };
  for (auto& c : cases) {
    // The tool name is the command text up to its first space.
    std::string tool(c.cmd, std::strchr(c.cmd, ' '));
    if (!have(tool.c_str())) continue;
    std::filesystem::remove(dir / "out.tga");
    if (std::system((std::string(c.cmd) + " 2>/dev/null").c_str()) != 0 ||
        !kvtest::file_exists(dir / "out.tga"))
      continue;  // this tool version cannot write that kind
    int32_t w = 0, h = 0, d = 0;
    std::vector<uint8_t> pal(768);
    ASSERT_EQ(GL_LoadTgaInfo("out.tga", nullptr, nullptr, &w, &h, &d, pal.data()), 1) << c.cmd;
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(d, c.depth) << c.cmd;
    // The buffer is 15 pixels x d / 8 bytes: 45 at 24 bits, 60 at 32 bits, 15 at 8 bits.
    std::vector<uint8_t> buf(15 * static_cast<size_t>(d / 8));
    ASSERT_EQ(GL_LoadTga("out.tga", buf.data(), static_cast<DWORD>(buf.size())), 0) << c.cmd;
    std::vector<uint8_t> got;
    bool is_grey = std::strstr(c.cmd, ".pgm") != nullptr;
    for (size_t i = 0; i < 15; ++i) {
      // At 8 bits each byte is a palette index of 3 bytes; otherwise it is the pixel's own bytes.
      const uint8_t* p = d == 8 ? &pal[buf[i] * 3] : &buf[i * static_cast<size_t>(d / 8)];
      // A grey palette entry has equal components, so its first byte is the grey level; colour
      // bytes are turned from B,G,R back into R,G,B.
      if (is_grey)
        got.push_back(p[0]);
      else
        got.insert(got.end(), {p[2], p[1], p[0]});
    }
    EXPECT_EQ(got, is_grey ? grey : rgb) << c.cmd;
  }
}

}  // namespace
