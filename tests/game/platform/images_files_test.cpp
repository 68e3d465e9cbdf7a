// Picture files: BMP, PCX and TGA written and read back, files made by
// ImageMagick and netpbm, broken files refused, and the surfaces that the
// loaders and the constructors make of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <compat/bytes.h>
#include <compat/testing.h>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/images.h"
#include "platform/sprites.h"
#include "testutil.h"

namespace {

// Builds a w x h picture from a generator seeded with `seed`, so a given seed always gives the
// same pixels; the palette is the same for every seed.
images::Picture8 Sample8(int w, int h, int seed = 1) {
  images::Picture8 p;
  p.width = w;
  p.height = h;
  std::mt19937 rng{uint32_t(seed)};
  p.pixels.resize(size_t(w) * h);
  // About one pixel in four takes any byte; the rest fall among 200, 201 and 202, so neighbouring
  // pixels often repeat and the PCX encoder meets runs as well as single bytes.
  for (auto& v : p.pixels) v = (rng() % 4 == 0) ? uint8_t(rng() % 256) : uint8_t(200 + rng() % 3);
  for (int i = 0; i < 256; ++i) {
    // Each entry is four bytes, and ExpectSurface8 reads the first as blue and the third as red;
    // entry 40, for example, is 40, 24 (280 wrapped) and 215, and the fourth byte keeps its
    // default.
    p.palette[4 * i] = uint8_t(i);
    p.palette[4 * i + 1] = uint8_t(i * 7);
    p.palette[4 * i + 2] = uint8_t(255 - i);
  }
  return p;
}

// A kAtlasWidth x kAtlasHeight picture of 16-bit values scattered by a multiply and shift; bit 15
// is masked off so every value fits RGB555.
images::Picture16 Atlas() {
  images::Picture16 p;
  p.width = images::kAtlasWidth;
  p.height = images::kAtlasHeight;
  p.pixels.resize(size_t(p.width) * p.height);
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint16_t((i * 2654435761u) >> 17) & 0x7FFF;
  // Index (height - 1) * width is the first pixel of the last row; keeping only its high byte lets
  // the TGA round trip compare every pixel exactly.
  p.pixels[size_t(p.height - 1) * p.width] &= 0xFF00;  // the loader clears this byte
  return p;
}

class Pictures : public ::testing::Test {
 protected:
  // Writes the bytes under the test's temporary folder and returns the full path, ready to hand to
  // a CBitmap constructor.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    kvtest::write_file(dir / name, bytes);
    return dir / name;
  }
  kvtest::TempDir dir;
};

// Checks an 8-bit surface against its source picture: every visible pixel through Pixel8, and the
// blue and red channels of all 256 palette entries.
void ExpectSurface8(CBitmap& b, const images::Picture8& p) {
  ASSERT_TRUE(b.HasPixels());
  ASSERT_EQ(b.BitCount(), 8);
  // The surface width is the picture width rounded up to a multiple of 4: 13 gives 16, 5 gives 8,
  // 64 stays 64.
  EXPECT_EQ(b.Width, uint32_t(p.width + 3) & ~3u);
  ASSERT_EQ(b.Height, uint32_t(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(*b.Pixel8(x, y), p.pixels[size_t(y) * p.width + x]) << x << "," << y;
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(b.bmi.bmiColors[i].rgbBlue, p.palette[4 * i]) << i;
    ASSERT_EQ(b.bmi.bmiColors[i].rgbRed, p.palette[4 * i + 2]) << i;
  }
}

}  // namespace

TEST_F(Pictures, EncodedPicturesDecodeToTheSamePixels) {
  // The sizes include 1 x 1 and widths that are not multiples of 4, so row padding is crossed in
  // both BMP and PCX.
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {13, 7}, {64, 2}}) {
    // Seeding with w * h gives each size its own pixels.
    auto p = Sample8(w, h, w * h);
    images::Picture8 back;
    auto bmp = images::EncodeBMP(p);
    ASSERT_EQ(images::DecodeBMP(bmp.data(), bmp.size(), &back), images::Error::kNone);
    EXPECT_EQ(back.pixels, p.pixels);
    EXPECT_EQ(back.palette, p.palette);
    auto pcx = images::EncodePCX(p);
    ASSERT_EQ(images::DecodePCX(pcx.data(), pcx.size(), &back), images::Error::kNone);
    EXPECT_EQ(back.pixels, p.pixels);
    EXPECT_EQ(back.palette, p.palette);
  }
  // The 16-bit atlas goes through TGA only; BMP and PCX carry 8-bit pictures here.
  auto atlas = Atlas();
  auto tga = images::EncodeTGA(atlas);
  images::Picture16 back16;
  ASSERT_EQ(images::DecodeTGA(tga.data(), tga.size(), &back16), images::Error::kNone);
  EXPECT_EQ(back16.pixels, atlas.pixels);
}

TEST_F(Pictures, PcxRunsStayInsideTheirLine) {
  // 3 x 2, 4 bytes per line: "0xC5 7" writes 5 pixels of colour 7 but the
  // line holds 4, the run is cut there; the padding byte is dropped.
  images::Picture8 p = Sample8(3, 2);
  auto file = images::EncodePCX(p);
  // Keeps the 128-byte header of a real encoding and replaces its pixel data by hand.
  std::vector<uint8_t> data(file.begin(), file.begin() + 128);
  // Offset 66 holds the bytes per line; 4 for a width of 3 leaves one padding byte per line.
  compat::store_le16(data.data() + 66, 4);
  // After the cut run, 0xC2 9 is a run of 2 of colour 9 and 1, 2 are plain bytes: the second line
  // reads 9, 9, 1 and the 2 falls in its padding.
  for (uint8_t b : {0xC5, 7, 0xC2, 9, 1, 2}) data.push_back(b);
  // The last 769 bytes of the encoding are the palette mark followed by the 768-byte palette,
  // copied unchanged.
  data.insert(data.end(), file.end() - 769, file.end());
  images::Picture8 back;
  ASSERT_EQ(images::DecodePCX(data.data(), data.size(), &back), images::Error::kNone);
  EXPECT_EQ(back.pixels, (std::vector<uint8_t>{7, 7, 7, 9, 9, 1}));
}

TEST_F(Pictures, PcxPaletteIsTheLast768BytesWithOrWithoutItsMark) {
  images::Picture8 p = Sample8(4, 3);
  auto file = images::EncodePCX(p);
  file.erase(file.end() - 769);  // the mark
  auto planes = file;
  planes[3] = 1;  // 1 bit per plane, 8 planes: 8 bits as well
  planes[65] = 8;
  // Neither file has the mark any more, so the palette can only be found by counting 768 bytes
  // back from the end.
  for (const auto* f : {&file, &planes}) {
    images::Picture8 back;
    ASSERT_EQ(images::DecodePCX(f->data(), f->size(), &back), images::Error::kNone);
    EXPECT_EQ(back.pixels, p.pixels);
    EXPECT_EQ(back.palette, p.palette);
  }
}

TEST_F(Pictures, BrokenFilesAreRefusedWithoutReadingPastThem) {
  auto p = Sample8(6, 4);
  auto bmp = images::EncodeBMP(p), pcx = images::EncodePCX(p), tga = images::EncodeTGA(Atlas());
  // The setters take the vector by value: each case patches its own copy, and bmp, pcx and tga
  // stay whole for the truncation loop below.
  auto set16 = [](std::vector<uint8_t> v, size_t at, uint16_t x) { compat::store_le16(v.data() + at, x); return v; };
  auto set32 = [](std::vector<uint8_t> v, size_t at, uint32_t x) { compat::store_le32(v.data() + at, x); return v; };
  auto set8 = [](std::vector<uint8_t> v, size_t at, uint8_t x) { v[at] = x; return v; };
  // The offsets patched below are those of the standard headers: BMP 10 pixel offset, 18 width, 22
  // height, 28 bit count, 30 compression, 46 colours used; PCX 1 version, 3 bits per plane, 4 and
  // 8 xmin and xmax, 10 ymax, 65 planes, 66 bytes per line; TGA 0 identification length, 1
  // colour-map type, 2 image type, 12 width, 14 height, 16 bits per pixel.
  struct Case {
    const char* what;
    int format;  // 0 BMP, 1 PCX, 2 TGA
    std::vector<uint8_t> data;
  } cases[] = {
      {"bmp type", 0, set8(bmp, 0, 'X')},
      {"bmp 24 bits", 0, set16(bmp, 28, 24)},
      {"bmp compressed", 0, set32(bmp, 30, 1)},
      {"bmp width 0", 0, set32(bmp, 18, 0)},
      {"bmp huge height", 0, set32(bmp, 22, 0x7FFFFFFF)},
      {"bmp pixel offset past the end", 0, set32(bmp, 10, 0xFFFFFF00u)},
      {"bmp 300 colours", 0, set32(bmp, 46, 300)},
      {"pcx version", 1, set8(pcx, 1, 3)},
      {"pcx 4 bits per pixel", 1, set8(pcx, 3, 4)},
      {"pcx 1 bit in 4 planes", 1, set8(set8(pcx, 3, 1), 65, 4)},
      {"pcx xmax below xmin", 1, set16(set16(pcx, 4, 9), 8, 2)},
      {"pcx bytes per line below width", 1, set16(pcx, 66, 2)},
      {"pcx 60000 rows", 1, set16(pcx, 10, 60000)},
      {"tga colour-mapped", 2, set8(tga, 1, 1)},
      {"tga run-length", 2, set8(tga, 2, 10)},
      {"tga width 1000", 2, set16(tga, 12, 1000)},
      {"tga height 721", 2, set16(tga, 14, 721)},
      {"tga 15 bits", 2, set8(tga, 16, 15)},
      {"tga identification past the pixels", 2, set8(tga, 0, 255)},
  };
  // Only the returned error matters; the decoded pictures are dropped at once.
  auto decode = [](int format, const std::vector<uint8_t>& d) {
    images::Picture8 p8;
    images::Picture16 p16;
    if (format == 0) return images::DecodeBMP(d.data(), d.size(), &p8);
    if (format == 1) return images::DecodePCX(d.data(), d.size(), &p8);
    return images::DecodeTGA(d.data(), d.size(), &p16);
  };
  for (auto& c : cases) EXPECT_NE(decode(c.format, c.data), images::Error::kNone) << c.what;
  // Every truncation of each file, read from an exact-size copy.
  const std::vector<uint8_t>* files[] = {&bmp, &pcx, &tga};
  for (int f = 0; f < 3; ++f) {
    const auto& full = *files[f];
    // The cuts run from an empty file through the middle of each header to the file less its last
    // byte.
    for (size_t cut : {size_t{0}, size_t{10}, size_t{17}, size_t{60}, size_t{127}, full.size() / 2, full.size() - 1}) {
      // A PCX palette is the last 768 bytes whatever comes before them: one
      // byte less still decodes (the mark becomes data).
      if (f == 1 && cut == full.size() - 1) continue;
      // std::min keeps a fixed cut larger than a file from running past the source; the copy holds
      // exactly the kept bytes, so the decoder gets nothing beyond the cut.
      std::vector<uint8_t> part(full.begin(), full.begin() + long(std::min(cut, full.size())));
      EXPECT_NE(decode(f, part), images::Error::kNone) << f << " cut at " << cut;
    }
  }
}

TEST_F(Pictures, SurfacesFromFilesByExtensionInAnyCase) {
  auto p = Sample8(13, 5);
  // The mixed-case "a.BmP" shows that the extension is matched without regard to case.
  Write("a.BmP", images::EncodeBMP(p));
  Write("b.pcx", images::EncodePCX(p));
  auto atlas = Atlas();
  Write("Catlasgui.tga", images::EncodeTGA(atlas));
  {
    CBitmap b((dir / "a.BmP").c_str(), 0);
    ExpectSurface8(b, p);
    // The BMP surface has no DIB section handle, unlike the PCX one below.
    EXPECT_FALSE(b.hDIB);
  }
  {
    CBitmap b((dir / "b.pcx").c_str(), 0);
    ExpectSurface8(b, p);
    EXPECT_TRUE(b.hDIB);  // PCX pictures live in a DIB section
  }
  {
    CBitmap b((dir / "Catlasgui.tga").c_str(), 0);
    ASSERT_TRUE(b.HasPixels());
    EXPECT_EQ(b.BitCount(), 16);
    // 1440 is already a multiple of 4, so no padding widens the surface.
    EXPECT_EQ(b.Width, 1440u);
    // Samples the corners and the first and last rows rather than all 1,036,800 pixels.
    for (int y : {0, 1, 719})
      for (int x : {0, 7, 1439}) ASSERT_EQ(*b.Pixel16(x, y), atlas.pixels[size_t(y) * 1440 + x]);
  }
  {
    // Rows stored top first (descriptor bit 5): not the surface's order,
    // decoded row by row; the same picture.
    std::vector<uint8_t> haut = images::EncodeTGA(atlas);
    haut[17] |= 0x20;
    // Rewrites the pixel data, which starts after the 18-byte header, in top-first order with the
    // low byte first; pixel (7, 1) lands at 18 + 2 * 1447 = 2912.
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1440; ++x) {
        const uint16_t v = atlas.pixels[size_t(y) * 1440 + x];
        haut[18 + 2 * (size_t(y) * 1440 + x)] = uint8_t(v);
        haut[18 + 2 * (size_t(y) * 1440 + x) + 1] = uint8_t(v >> 8);
      }
    CBitmap b(Write("haut.tga", haut).c_str(), 0);
    ASSERT_TRUE(b.HasPixels());
    for (int y : {0, 1, 719})
      for (int x : {0, 7, 1439}) ASSERT_EQ(*b.Pixel16(x, y), atlas.pixels[size_t(y) * 1440 + x]);
  }
  // Reset so that the check at the end shows that a missing or unknown extension leaves no error
  // behind, only an empty surface.
  _pLastError = nullptr;
  CBitmap none((dir / "noext").c_str(), 0);
  CBitmap other((dir / "a.gif").c_str(), 0);
  EXPECT_FALSE(none.HasPixels());
  EXPECT_FALSE(other.HasPixels());
  EXPECT_EQ(_pLastError, nullptr);
}

TEST_F(Pictures, FailedLoadsStoreWhyAndLeaveNoPixels) {
  auto p = Sample8(8, 8);
  auto bmp = images::EncodeBMP(p);
  // 300 bytes of an 8 x 8 BMP stop inside its 1024-byte palette.
  Write("cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 300));
  auto tga = images::EncodeTGA(Atlas());
  // Two bytes less is one 16-bit pixel missing; head.tga stops inside the 18-byte header.
  Write("cut.tga", std::vector<uint8_t>(tga.begin(), tga.end() - 2));
  Write("head.tga", std::vector<uint8_t>(tga.begin(), tga.begin() + 10));
  struct {
    const char* name;
    const char* error;
  } cases[] = {{"missing.pcx", "%s est introuvable!"},
               {"missing.tga", "%s est introuvable!"},
               {"cut.bmp", "%s a un problème de lecture!"},
               {"cut.tga", "%s a un problème de lecture!"},
               {"head.tga", "%s a un problème de lecture!"}};
  // Each case resets _pLastError first, so a message left by the previous case cannot pass for
  // this one.
  for (auto& c : cases) {
    _pLastError = nullptr;
    CBitmap b((dir / c.name).c_str(), 0);
    EXPECT_FALSE(b.HasPixels()) << c.name;
    ASSERT_NE(_pLastError, nullptr) << c.name;
    EXPECT_STREQ(_pLastError, c.error);
    EXPECT_EQ(std::string(_pLastFile), dir / c.name);
  }
  _pLastError = nullptr;
  // A surface made by size and then given a broken file: LoadDIB returns 0 and the surface ends
  // with no pixels.
  CBitmap b(8, 8, 0, FALSE, 8);
  EXPECT_EQ(b.LoadDIB((dir / "cut.bmp").c_str()), 0);
  EXPECT_FALSE(b.HasPixels());
}

TEST_F(Pictures, SaveDibWritesWhatLoadDibReads) {
  auto p = Sample8(8, 3);
  CBitmap b((Write("p.bmp", images::EncodeBMP(p))).c_str(), 0);
  ASSERT_EQ(b.SaveDIB((dir / "again.bmp").c_str()), 1);
  auto saved = kvtest::read_file(dir / "again.bmp");
  // 1078 is the 14-byte file header plus the 40-byte info header plus 256 four-byte palette
  // entries; rows of 8 bytes need no padding, so 8 * 3 bytes follow, and offset 2 repeats the
  // total as the file size.
  EXPECT_EQ(saved.size(), 1078u + 8 * 3);
  EXPECT_EQ(compat::load_le32(saved.data() + 2), 1078u + 8 * 3);
  CBitmap again((dir / "again.bmp").c_str(), 0);
  ExpectSurface8(again, p);
  CBitmap wide(4, 4, 0, FALSE, 16);
  EXPECT_EQ(wide.SaveDIB((dir / "no.bmp").c_str()), 0);  // 8-bit surfaces only
}

TEST_F(Pictures, SplashConstructorStretchesAndReportsBrokenFiles) {
  images::Picture8 p = Sample8(2, 2);
  // Replacing the random pixels with 1 to 4 makes the stretched result easy to list: doubling each
  // pixel and each row turns 2 x 2 into 4 x 4.
  p.pixels = {1, 2, 3, 4};
  auto path = Write("s.bmp", images::EncodeBMP(p));
  CBitmap b(0, path.c_str(), 0, 4, 4, FALSE);
  ASSERT_TRUE(b.HasPixels());
  EXPECT_TRUE(b.hDIB);
  std::vector<uint8_t> got;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) got.push_back(*b.Pixel8(x, y));
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  // Rows kept at their width (copied whole), and a narrowing.
  images::Picture8 q = Sample8(4, 2);
  q.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto qpath = Write("q.bmp", images::EncodeBMP(q));
  // From the 4 x 2 picture 1 to 8, height 4 repeats each row, height 1 keeps only the first row,
  // and width 2 takes columns 0 and 2, giving 1, 3, 5, 7.
  const struct {
    int32_t width, height;
    std::vector<uint8_t> pixels;
  } sizes[] = {{4, 4, {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8}},
               {4, 1, {1, 2, 3, 4}},
               {2, 2, {1, 3, 5, 7}},
               {4, 2, {1, 2, 3, 4, 5, 6, 7, 8}}};  // the screen's size: read straight into the surface
  // The same picture with its rows top first (a negative height), and with
  // a gap before its pixels.
  auto top_down = images::EncodeBMP(q);
  // A height of -2 marks the rows top first; the pixel rows, four bytes each from offset 1078, are
  // then rewritten in that order so the picture stays the same.
  compat::store_le32(top_down.data() + 22, uint32_t(-2));
  for (int row = 0; row < 2; ++row) std::memcpy(top_down.data() + 1078 + 4 * row, q.pixels.data() + 4 * row, 4);
  auto gap = images::EncodeBMP(q);
  // Sixteen 0xEE bytes go after the palette and offset 10 moves past them; a loader that ignored
  // the offset would show 0xEE pixels.
  gap.insert(gap.begin() + 1078, 16, 0xEE);
  compat::store_le32(gap.data() + 10, 1078 + 16);
  for (const auto& file : {qpath, Write("top.bmp", top_down), Write("gap.bmp", gap)}) {
    for (const auto& c : sizes) {
      CBitmap s(0, file.c_str(), 0, c.width, c.height, FALSE);
      ASSERT_TRUE(s.HasPixels()) << file;
      got.clear();
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) got.push_back(*s.Pixel8(x, y));
      EXPECT_EQ(got, c.pixels) << file << ": " << c.width << " x " << c.height;
      // Green of entry 7 is 7 * 7 = 49 from Sample8, so each file's palette is checked as well as
      // its pixels.
      EXPECT_EQ(s.bmi.bmiColors[7].rgbGreen, 49) << file;
    }
  }
  auto bmp = images::EncodeBMP(p);
  // cut loses 3 bytes, qcut 1 byte, table.bmp keeps 600 bytes and so ends inside the palette, and
  // x.bmp holds only its two-byte type.
  auto cut = Write("cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 3));
  auto qbmp = images::EncodeBMP(q);
  auto qcut = Write("qcut.bmp", std::vector<uint8_t>(qbmp.begin(), qbmp.end() - 1));
  auto no_table = Write("table.bmp", std::vector<uint8_t>(qbmp.begin(), qbmp.begin() + 600));
  struct {
    std::string path;
    int32_t width, height;
    const char* text;
  } cases[] = {{dir / "none.bmp", 4, 4, "readfile"},
               {cut, 4, 4, "charger l'image"},
               {qcut, 4, 2, "charger l'image"},
               {no_table, 4, 2, "charger l'image"},
               {Write("x.bmp", {'B', 'M'}), 4, 4, "charger l'image"}};
  // Each case must raise exactly one box with the "Dans cbitmap !!!!!" caption: "readfile" for the
  // missing file and "charger l'image" for every broken one.
  for (auto& c : cases) {
    compat::testing::clear_message_boxes();
    CBitmap bad(0, c.path.c_str(), 0, c.width, c.height, FALSE);
    EXPECT_FALSE(bad.HasPixels());
    auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.path;
    EXPECT_EQ(boxes[0].caption, "Dans cbitmap !!!!!");
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

// Files written by ImageMagick or netpbm from a PPM give the PPM's colours.
TEST_F(Pictures, FilesFromOtherToolsLoadWithTheSamePixels) {
  const int w = 13, h = 7;
  // A PPM with 20 colours (more than 16, so that the tools write 8 bits).
  uint8_t colours[20][3];
  // The colours are k*12, 255 - k*10 and k*37 wrapped to a byte: 20 distinct triples.
  for (int k = 0; k < 20; ++k)
    colours[k][0] = uint8_t(k * 12), colours[k][1] = uint8_t(255 - k * 10), colours[k][2] = uint8_t(k * 37);
  std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<int> idx;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The index is (3x + 5y) mod 20; for x = 2, y = 1 it is 11, whose colour is 132, 145, 151
      // (407 wrapped).
      int k = (x * 3 + y * 5) % 20;
      idx.push_back(k);
      ppm.append(reinterpret_cast<const char*>(colours[k]), 3);
    }
  kvtest::write_file(dir / "in.ppm", ppm);
  struct Tool {
    const char* need;
    const char* command;  // %s: the folder
    const char* out;
  } tools[] = {
      {"convert", "convert %s/in.ppm -type Palette -compress None BMP3:%s/im.bmp", "im.bmp"},
      {"convert", "convert %s/in.ppm -type Palette PCX:%s/im.pcx", "im.pcx"},
      {"ppmtobmp", "ppmtobmp -bpp=8 %s/in.ppm > %s/nb.bmp", "nb.bmp"},
      {"ppmtopcx", "ppmtopcx -8bit %s/in.ppm > %s/nb.pcx", "nb.pcx"},
  };
  int ran = 0;
  for (auto& t : tools) {
    // command -v through the shell tells whether the tool exists; a missing tool is skipped, not
    // failed.
    if (std::system((std::string("command -v ") + t.need + " > /dev/null 2>&1").c_str()) != 0) continue;
    char cmd[1024];
    // Both %s in each command take the folder.
    std::snprintf(cmd, sizeof cmd, t.command, dir.path().c_str(), dir.path().c_str());
    ASSERT_EQ(std::system((std::string(cmd) + " 2>/dev/null").c_str()), 0) << cmd;
    CBitmap b((dir / t.out).c_str(), 0);
    ASSERT_TRUE(b.HasPixels()) << t.out;
    // Only the height is compared, since the surface width may be padded to a multiple of 4.
    ASSERT_EQ(b.Height, uint32_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Pixels are compared by the colour their index selects, not by the index, since the
        // tool's palette order is not fixed here.
        const RGBQUAD& c = b.bmi.bmiColors[*b.Pixel8(x, y)];
        const uint8_t* e = colours[idx[size_t(y) * w + x]];
        ASSERT_EQ((std::vector<int>{c.rgbRed, c.rgbGreen, c.rgbBlue}), (std::vector<int>{e[0], e[1], e[2]}))
            << t.out << " at " << x << "," << y;
      }
    ++ran;
  }
  // The atlas TGA: 24 bits from ImageMagick or netpbm, reduced to RGB555.
  std::string big = "P6\n1440 720\n255\n";
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1440; ++x) {
      big += char(x % 256);
      big += char(y % 256);
      big += char((x + y) % 256);
    }
  kvtest::write_file(dir / "atlas.ppm", big);
  // ImageMagick 6 writes a PPM's rows top first but marks them bottom-up
  // unless told the orientation (netpbm reads its default file upside down too).
  const Tool tgas[] = {{"convert", "convert %s/atlas.ppm -orient TopLeft TGA:%s/im.tga", "im.tga"},
                       {"ppmtotga", "ppmtotga -rgb -norle %s/atlas.ppm > %s/nb.tga", "nb.tga"}};
  for (auto& t : tgas) {
    if (std::system((std::string("command -v ") + t.need + " > /dev/null 2>&1").c_str()) != 0) continue;
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, t.command, dir.path().c_str(), dir.path().c_str());
    ASSERT_EQ(std::system((std::string(cmd) + " 2>/dev/null").c_str()), 0) << cmd;
    CBitmap b((dir / t.out).c_str(), 0);
    ASSERT_TRUE(b.HasPixels()) << t.out;
    // The expected value is the same triple reduced by sprites::To555.
    for (int y : {0, 5, 300, 719})
      for (int x : {1, 77, 1439})
        ASSERT_EQ(*b.Pixel16(x, y), sprites::To555(uint8_t(x % 256), uint8_t(y % 256), uint8_t((x + y) % 256)))
            << t.out << " at " << x << "," << y;
    ++ran;
  }
  // ran counts the tools found and checked; with none the test is skipped instead of passing
  // without checking anything.
  if (ran == 0) GTEST_SKIP() << "neither ImageMagick nor netpbm is installed";
}
