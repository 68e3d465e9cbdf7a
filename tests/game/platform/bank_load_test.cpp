// Sprite banks: loading into slots, the result codes of broken files, the
// slots left empty after a failure, selecting and sharing banks.
#include <gtest/gtest.h>

#include <compat/bytes.h>

#include "platform/bitmap.h"
#include "platform/sprites.h"
#include "testutil.h"

namespace {

// 256 four-byte entries, stored blue, green, red, with the fourth byte left 0. Entry 7, for
// example, is blue 7, green 248, red 21, which are the values the first test reads back.
std::vector<uint8_t> Palette() {
  std::vector<uint8_t> p(1024);
  for (int i = 0; i < 256; ++i) {
    p[4 * i] = uint8_t(i);            // blue
    p[4 * i + 1] = uint8_t(255 - i);  // green
    p[4 * i + 2] = uint8_t(i * 3);    // red
  }
  return p;
}

// n sprites of w x h, sprite k filled with colour k + 1 and a hole at (0, 0).
std::vector<uint8_t> Image(int n, int w = 3, int h = 2) {
  std::vector<std::vector<uint8_t>> sprites;
  for (int k = 0; k < n; ++k) {
    std::vector<uint8_t> px(size_t(w) * h, uint8_t(k + 1));
    px[0] = 0;
    sprites.push_back(sprites::EncodeRunSprite(w, h, 0, 0, px.data()));
  }
  return sprites::BuildBankImage(sprites);
}

// With palette false, nullptr is passed for the palette. A file built that way loads without
// replacing the slot's earlier palette, as HeaderOfFourKeepsTheSlotsPalette shows.
std::vector<uint8_t> Bank(int n, bool palette = true) {
  auto pal = Palette();
  return sprites::BuildBankFile(palette ? pal.data() : nullptr, Image(n));
}

class Banks : public ::testing::Test {
 protected:
  // Returns the full path as a string so callers can pass c_str() to the loader.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    kvtest::write_file(dir / name, bytes);
    return dir / name;
  }
  kvtest::TempDir dir;
};

}  // namespace

// Bank of 10 sprites in slot 3, plus a P16 table whose entry i is 0x1000 + i. The P16 values end
// up in Colors from index 256.
TEST_F(Banks, LoadsPaletteTablesAndSprites) {
  std::vector<uint16_t> second(256);
  for (int i = 0; i < 256; ++i) second[i] = uint16_t(0x1000 + i);
  auto hif = Write("b.hif", Bank(10));
  auto p16 = Write("b.P16", sprites::BuildP16(second.data()));
  CBitmap b(8, 4, 0, FALSE, 16);
  ASSERT_EQ(b.LoadBankSpr(hif.c_str(), 3, p16.c_str()), kBankOk);
  const SBankSpr& s = b.Slots[3];
  // Ten 4-byte offsets come before the first sprite, so the first offset is 40, and 40 / 4 gives
  // the count.
  EXPECT_EQ(s.nSprites, 10);  // first offset 40
  EXPECT_EQ(s.bOwned, 1);
  EXPECT_EQ(s.Palette[7].rgbRed, 21);
  EXPECT_EQ(s.Colors[7], sprites::To555(21, 248, 7));
  EXPECT_EQ(s.Colors[256 + 9], 0x1009);
  // Selecting copies the palette into the surface's colour table.
  EXPECT_FALSE(b.SelectBankSpr(2));
  EXPECT_TRUE(b.SelectBankSpr(3));
  EXPECT_EQ(b.bmi.bmiColors[7].rgbGreen, 248);
  // Sprite 4 drawn through the RGB555 table.
  b.Cls(0x1234);
  // Sprite 4 is 3 x 2 in colour 5, with hotspot (0, 0) and a hole at its top-left. Drawn at (1, 1)
  // it covers x 1-3 and y 1-2. (1, 1) is the hole, so it keeps the Cls value, and (4, 2) lies
  // outside the sprite.
  b.AffSprite(1, 1, nullptr, 4, 0, 0);
  EXPECT_EQ(*b.Pixel16(1, 1), 0x1234);  // the hole
  EXPECT_EQ(*b.Pixel16(2, 1), s.Colors[5]);
  EXPECT_EQ(*b.Pixel16(3, 2), s.Colors[5]);
  EXPECT_EQ(*b.Pixel16(4, 2), 0x1234);
}

TEST_F(Banks, HeaderOfFourKeepsTheSlotsPalette) {
  auto with = Write("a.hif", Bank(2, true));
  auto without = Write("b.hif", Bank(2, false));
  CBitmap b(8, 4, 0, FALSE, 8);
  ASSERT_EQ(b.LoadBankSpr(with.c_str(), 0, nullptr), kBankOk);
  ASSERT_EQ(b.LoadBankSpr(without.c_str(), 0, nullptr), kBankOk);
  // Red of entry 2 is 2 * 3 = 6, from the first file. The second file has no palette and does not
  // overwrite it.
  EXPECT_EQ(b.Slots[0].Palette[2].rgbRed, 6);
  EXPECT_EQ(b.Slots[0].nSprites, 2);
}

TEST_F(Banks, BrokenFilesGiveTheirCodeAndLeaveTheSlotEmpty) {
  auto good = Write("good.hif", Bank(4));
  auto p16 = Write("good.P16", std::vector<uint8_t>(512, 1));
  auto bank = Bank(4);
  // Copies the good bank and overwrites the little-endian 32-bit word at byte offset at.
  auto with = [&](size_t at, uint32_t v) {
    auto b = bank;
    compat::store_le32(b.data() + at, v);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> hif;  // empty vector with missing=true: no file
    bool missing_hif;
    std::string p16;
    int32_t code;
  } cases[] = {
      {"missing bank", {}, true, "", kBankNotFound},
      {"missing table", bank, false, "nothing.P16", kBankNotFound},
      {"short table", bank, false, "short.P16", kBankRead},
      {"empty file", {}, false, "", kBankRead},
      {"header size 8", with(0, 8), false, "", kBankFormat},
      {"palette cut short", std::vector<uint8_t>(bank.begin(), bank.begin() + 600), false, "", kBankRead},
      {"no image", std::vector<uint8_t>(bank.begin(), bank.begin() + 1028), false, "", kBankFormat},
  };
  // 100 bytes is less than the 512 the good table has (256 16-bit entries), so reading this table
  // fails with kBankRead.
  Write("short.P16", std::vector<uint8_t>(100, 0));
  for (const auto& c : cases) {
    CBitmap b(8, 4, 0, FALSE, 8);
    // Each case starts from a slot that is loaded and selected, so a failure that empties the slot
    // shows up below.
    ASSERT_EQ(b.LoadBankSpr(good.c_str(), 5, p16.c_str()), kBankOk);
    ASSERT_TRUE(b.SelectBankSpr(5));
    // This path is never written, so it stays missing unless the case supplies a file.
    std::string path = dir / "missing.hif";
    if (!c.missing_hif) path = Write("case.hif", c.hif);
    std::string table = c.p16.empty() ? "" : dir / c.p16;
    EXPECT_EQ(b.LoadBankSpr(path.c_str(), 5, table.empty() ? nullptr : table.c_str()), c.code) << c.what;
    const SBankSpr& s = b.Slots[5];
    // When the bank file cannot be opened, the slot keeps its earlier image.
    if (c.missing_hif) {
      EXPECT_NE(s.pImage, nullptr) << c.what << ": nothing read, nothing changed";
      continue;
    }
    // Any other failure leaves the slot with no image and zero sprites, even though it held a good
    // bank before.
    EXPECT_EQ(s.pImage, nullptr) << c.what;
    EXPECT_EQ(s.nSprites, 0) << c.what;
    // Drawing from the emptied current slot does nothing.
    b.AffSprite(0, 0, nullptr, 0, 0, 0);
    RECT r;
    b.CalcRectSprite(5, 5, 0, 1.0f, &r);
    EXPECT_EQ(r.right, 1) << c.what;
  }
}

// Banks as the original reads them: the count from the first offset, each
// sprite drawn only when it lies within the image.
TEST_F(Banks, OddOffsetsLoadAndOnlyTheSpritesThatFitAreDrawn) {
  auto bank = Bank(4);
  auto with = [&](size_t at, uint32_t v) {
    auto b = bank;
    compat::store_le32(b.data() + at, v);
    return b;
  };
  // Bytes after the 4-byte header and the 1024-byte palette, that is, the image whose first word
  // (offset 1028) is the first sprite offset.
  const size_t image = bank.size() - 1028;
  struct Case {
    const char* what;
    std::vector<uint8_t> hif;
    int32_t count;
    std::vector<bool> drawn;  // sprites 0-3
  } cases[] = {
      {"first offset 0", with(1028, 0), 0, {false, false, false, false}},
      {"first offset not a multiple of 4", with(1028, 6), 1, {false, false, false, false}},
      {"first offset past the end", with(1028, 1 << 20), int32_t(image / 4), {false, true, true, true}},
      {"sprite offset past the end", with(1028 + 8, 5000), 4, {true, true, false, true}},
      {"sprite header cut", with(1028 + 12, uint32_t(image - 4)), 4, {true, true, true, false}},
  };
  for (const auto& c : cases) {
    CBitmap b(24, 4, 0, FALSE, 8);
    // Every case rewrites odd.hif and still loads with kBankOk. Only the sprite count and what
    // gets drawn differ.
    ASSERT_EQ(b.LoadBankSpr(Write("odd.hif", c.hif).c_str(), 1, nullptr), kBankOk) << c.what;
    EXPECT_EQ(b.Slots[1].nSprites, c.count) << c.what;
    ASSERT_TRUE(b.SelectBankSpr(1));
    b.Cls(0);
    for (int k = 0; k < 4; ++k) {
      b.AffSprite(5 * k, 0, nullptr, k, 0, 0);
      // The sprite hole is at its own (0, 0), so pixel (5k + 1, 0) is nonzero only if sprite k was
      // drawn.
      EXPECT_EQ(*b.Pixel8(5 * k + 1, 0) != 0, c.drawn[size_t(k)]) << c.what << ", sprite " << k;
    }
  }
}

// Slots -1, 24 and 1000 lie outside the table. LoadBankSpr still reports kBankOk, but nothing is
// stored and selecting them fails.
TEST_F(Banks, SlotsOutsideTheTableLoadNothing) {
  auto good = Write("good.hif", Bank(4));
  CBitmap b(8, 4, 0, FALSE, 8);
  for (int slot : {-1, 24, 1000}) {
    EXPECT_EQ(b.LoadBankSpr(good.c_str(), slot, nullptr), kBankOk) << slot;
    EXPECT_FALSE(b.SelectBankSpr(slot));
  }
  for (const auto& s : b.Slots) EXPECT_EQ(s.pImage, nullptr);
}

TEST_F(Banks, SharedBanksAreNotFreedTwiceAndSpriteIndicesAreChecked) {
  auto good = Write("good.hif", Bank(4));
  CBitmap owner(8, 4, 0, FALSE, 8);
  ASSERT_EQ(owner.LoadBankSpr(good.c_str(), 0, nullptr), kBankOk);
  {
    CBitmap user(8, 4, 0, FALSE, 8);
    ASSERT_EQ(user.LoadBankSpr(good.c_str(), 2, nullptr), kBankOk);
    // Slot 2 now points at the owner's image with bOwned 0, so the user's destructor must not free
    // it.
    user.SetBankSpr(&owner, 0, 2);  // frees its own image first
    EXPECT_EQ(user.Slots[2].pImage, owner.Slots[0].pImage);
    EXPECT_EQ(user.Slots[2].bOwned, 0);
    ASSERT_TRUE(user.SelectBankSpr(2));
    // Indices -1, 4 and 99 lie outside the 4-sprite bank. Drawing them or asking their size has to
    // pass without touching memory.
    for (int index : {-1, 4, 99}) {
      user.AffSprite(0, 0, nullptr, index, 0, 0);
      user.GetTailleSprite(index);
    }
    // Set to -1 first so the check below proves GetTailleSprite(3) wrote the 3 x 2 size.
    SprLarg = -1;
    user.GetTailleSprite(3);
    EXPECT_EQ(SprLarg, 3);
    EXPECT_EQ(SprHaut, 2);
  }  // the user's destructor leaves the shared image alone
  EXPECT_EQ(owner.Slots[0].nSprites, 4);
  EXPECT_TRUE(owner.SelectBankSpr(0));
  owner.AffSprite(0, 0, nullptr, 3, 0, 0);
  // Sprite 3 is filled with colour 4. Drawing it after the user is destroyed shows the owner's
  // image survived.
  EXPECT_EQ(*owner.Pixel8(1, 0), 4);
}
