// The demos' slides: six 640 x 480 16-bit TGA pictures that the picture
// player shows, each its own scene with its captions set.
#include <gtest/gtest.h>

#include <set>

#include "mkdata/slides.h"
#include "platform/images.h"

TEST(Slides, SixDistinctCaptionedPicturesThePicturePlayerTakes) {
  const auto names = mkdata::slide_names();
  ASSERT_EQ(names.size(), 6u);
  std::set<std::vector<uint16_t>> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(names[i], "Demos/Diapo0" + std::to_string(i + 1) + ".tga");
    const images::Picture16 pic = mkdata::slide_picture(i);
    ASSERT_EQ(pic.pixels.size(), 640u * 480u);
    const auto bytes = images::EncodeTGA(pic);
    ASSERT_EQ(bytes.size(), 18u + 640 * 480 * 2);
    EXPECT_EQ(bytes[2], 2);  // true colour
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 640);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 480);
    EXPECT_EQ(bytes[16], 16);  // bits per pixel
    // The captions: pure white or the title's gold, and their black shadow.
    size_t text = 0, shadow = 0;
    for (uint16_t p : pic.pixels) {
      text += p == 0x7FFF || p == ((250 >> 3) << 10 | (210 >> 3) << 5 | (90 >> 3)) ||
              p == ((25 >> 3) << 10 | (30 >> 3) << 5 | (50 >> 3));
      shadow += p == 0;
    }
    EXPECT_GT(text, 1500u);
    EXPECT_GT(shadow, 500u);
    EXPECT_TRUE(seen.insert(pic.pixels).second);
  }
  EXPECT_TRUE(mkdata::slide_picture(6).pixels.empty());
}
