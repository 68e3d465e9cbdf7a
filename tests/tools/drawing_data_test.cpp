// The sample disc's sprite banks and pictures, as mkdata writes them, load
// back into surfaces with exactly the pixels they were drawn with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../tools/mkdata/src/drawing_art.h"
#include "../../tools/mkdata/src/drawing_iso.h"
#include "shell/carte_sprites.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "testutil.h"

namespace {

// A fixture that writes the disc's sprite banks and pictures once for the whole suite, by running
// mkdata limited to its two steps, so every test reads its files from the same folder.
class SampleDisc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new kvtest::TempDir("kvdisc");
    // mkdata sits in the build tree next to this test's folder.
    std::string bin;
    // KV_BINARY_DIR names the build tree when set; otherwise it is taken as the parent of the
    // folder holding the running test binary.
    if (const char* env = std::getenv("KV_BINARY_DIR")) bin = env;
    else bin = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
    std::string cmd = bin + "/tools/mkdata/mkdata --quiet --disc " + dir->path() + "/disc --install " +
                      dir->path() + "/install --only 20-banks --only 21-pictures";
    // std::system returns 0 only when mkdata exits with status 0; any other status fails the
    // fixture and prints the command.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  static void TearDownTestSuite() { delete dir; }
  static std::string Disc(const std::string& name) { return dir->path() + "/disc/" + name; }
  static kvtest::TempDir* dir;
};
// Null until SetUpTestSuite creates the folder; TearDownTestSuite deletes it, which removes the
// written disc.
kvtest::TempDir* SampleDisc::dir = nullptr;

// Draws sprite n with its top-left at (1, 1) of a cleared surface and
// compares it with the art it was made from.
void ExpectSprite(CBitmap& b, art::SpriteKind kind, int n, int index, int w, int h, int offset,
                  const std::vector<uint16_t>& table) {
  // Clearing to 0 makes every pixel the sprite leaves untouched read 0, which is what an art pixel
  // of 0 must compare to.
  b.Cls(0);
  int hx, hy;
  art::SpriteHot(kind, w, h, &hx, &hy);
  // Adding the hot spot puts the sprite's top-left corner at (1, 1): a hot spot of (8, 4) draws at
  // (9, 5), and art pixel (x, y) is then read at (1 + x, 1 + y).
  b.AffSprite(1 + hx, 1 + hy, nullptr, index, offset, kind == art::SpriteKind::kIso ? 3 : 0);
  art::Canvas c = art::SpriteArt(kind, n, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = c.px[size_t(y) * w + x];
      // An 8-bit surface must hold the art's colour index itself; a 16-bit one holds that index's
      // table entry, while index 0 must stay 0.
      if (b.BitCount() == 8) ASSERT_EQ(*b.Pixel8(1 + x, 1 + y), v) << n << " at " << x << "," << y;
      else ASSERT_EQ(*b.Pixel16(1 + x, 1 + y), v ? table[v] : 0) << n << " at " << x << "," << y;
    }
}

}  // namespace

// Each fixed bank goes into slot 0 of an 8-bit surface, and its sprite count must match before
// sprite i is compared with art i.
TEST_F(SampleDisc, FixedBanksLoadPixelExact) {
  for (const art::BankSpec& spec : art::FixedBanks()) {
    CBitmap b(64, 64, 0, FALSE, 8);
    ASSERT_EQ(b.LoadBankSpr(Disc(spec.file).c_str(), 0, nullptr), kBankOk) << spec.file;
    ASSERT_EQ(b.Slots[0].nSprites, spec.count) << spec.file;
    ASSERT_TRUE(b.SelectBankSpr(0));
    for (int i = 0; i < spec.count; ++i) ExpectSprite(b, spec.kind, i, i, spec.w, spec.h, 0, {});
  }
}

// Every sprite of the map's banks drawn back through the surface, with its
// hot spot, equals its art: the isometric ones through the bank's table and
// its darker ".P16" one, the flat ones as colour indices.
void ExpectMapSprite(CBitmap& b, const art::iso::Sprite& s, int index, bool iso, int offset,
                     const std::vector<uint16_t>& table) {
  b.Cls(0);
  b.AffSprite(1 + s.hot_x, 1 + s.hot_y, nullptr, index, offset, iso ? 3 : 0);
  for (int y = 0; y < s.c.h; ++y)
    for (int x = 0; x < s.c.w; ++x) {
      const uint8_t v = s.c.px[size_t(y) * s.c.w + x];
      if (b.BitCount() == 8) ASSERT_EQ(*b.Pixel8(1 + x, 1 + y), v) << index << " at " << x << "," << y;
      else ASSERT_EQ(*b.Pixel16(1 + x, 1 + y), v ? table[v] : 0) << index << " at " << x << "," << y;
    }
}

TEST_F(SampleDisc, MapBanksAndTheirListLoadPixelExact) {
  auto list = kvtest::read_text(Disc("banque.txt"));
  std::string expect;
  // The list names each bank twice, its ".hif" then its ".P16", with CRLF line ends, in the order
  // Banques() gives.
  for (auto& bank : art::iso::Banques()) expect += bank.nom + ".hif\r\n" + bank.nom + ".P16\r\n";
  EXPECT_EQ(list, expect);
  const auto light = art::iso::Palette555(), dark = art::iso::Palette555Sombre();
  // Running sprite number across all banks: each bank's first number must equal the count of
  // sprites before it, so with a first bank of 40 sprites the second starts at 40, and the total
  // must be kNbSprites.
  int number = 0;
  for (auto& bank : art::iso::Banques()) {
    ASSERT_EQ(bank.premier, number) << bank.nom;
    CBitmap b(130, 260, 0, FALSE, 16);
    ASSERT_EQ(b.LoadBankSpr(Disc(bank.nom + ".hif").c_str(), 7, Disc(bank.nom + ".P16").c_str()), kBankOk) << bank.nom;
    ASSERT_EQ(b.Slots[7].nSprites, bank.nombre);
    ASSERT_TRUE(b.SelectBankSpr(7));
    for (int i = 0; i < bank.nombre; ++i, ++number) {
      const art::iso::Sprite s = art::iso::Dessiner(number);
      ExpectMapSprite(b, s, i, true, 0, light);
      // Only every eighth sprite (i = 0, 8, 16, …) is drawn again at offset 512 and compared
      // through the dark palette.
      if (i % 8 == 0) ExpectMapSprite(b, s, i, true, 512, dark);
    }
  }
  EXPECT_EQ(number, ::iso::kNbSprites);

  // The point sprites are flat, so they go into slot 1 of an 8-bit surface and compare as colour
  // indices.
  CBitmap flat(64, 64, 0, FALSE, 8);
  ASSERT_EQ(flat.LoadBankSpr(Disc(art::iso::kFichierPoints).c_str(), 1, nullptr), kBankOk);
  ASSERT_EQ(flat.Slots[1].nSprites, art::iso::kNbPoints);
  ASSERT_TRUE(flat.SelectBankSpr(1));
  for (int i = 0; i < art::iso::kNbPoints; ++i) ExpectMapSprite(flat, art::iso::Point(i), i, false, 0, {});
}

TEST_F(SampleDisc, PicturesLoadPixelExact) {
  for (bool flooded : {false, true}) {
    // Both atlases, plain and flooded, are compared pixel by pixel as 16-bit values.
    CBitmap b(Disc(flooded ? "atlasgui2.tga" : "atlasgui.tga").c_str(), 0);
    ASSERT_TRUE(b.HasPixels());
    auto p = art::AtlasPicture(flooded);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) ASSERT_EQ(*b.Pixel16(x, y), p.pixels[size_t(y) * p.width + x]);
  }
  struct {
    const char* file;
    images::Picture8 pic;
  } pictures[] = {{"credits.pcx", art::CreditsPicture()},
                  {"kvF1024.bmp", art::SplashPicture(1024, 768)},
                  {"kvF800.bmp", art::SplashPicture(800, 600)},
                  {"kvF640.bmp", art::SplashPicture(640, 480)}};
  for (auto& p : pictures) {
    CBitmap b(Disc(p.file).c_str(), 0);
    ASSERT_TRUE(b.HasPixels()) << p.file;
    // Only the height is checked here; the loops below take the width from the expected picture.
    ASSERT_EQ(b.Height, uint32_t(p.pic.height));
    for (int y = 0; y < p.pic.height; ++y)
      for (int x = 0; x < p.pic.width; ++x)
        ASSERT_EQ(*b.Pixel8(x, y), p.pic.pixels[size_t(y) * p.pic.width + x]) << p.file << " " << x << "," << y;
    // The expected palette holds four bytes per colour, and only the green one, the second of
    // each, is compared.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(b.bmi.bmiColors[i].rgbGreen, p.pic.palette[4 * i + 1]);
  }
}
