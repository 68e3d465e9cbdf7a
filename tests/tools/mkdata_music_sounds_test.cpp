// The sample disc's music tracks and sounds: valid APC and WAV files.
#include <gtest/gtest.h>

#include <compat/bytes.h>

#include "mkdata/mkdata.h"
#include "mkdata/sounds.h"
#include "vorn/adpcm.h"
#include "testutil.h"

TEST(MkdataMusic, FiveTracksDecodeWhole) {
  kvtest::TempDir dir;
  ASSERT_FALSE(mkdata::music_track(0).empty());  // also links the steps in
  ASSERT_GT(mkdata::wav_file({1, 2}, 22050, 2).size(), 44u);
  mkdata::Context c{dir / "disc", dir / "install", false};
  ASSERT_TRUE(mkdata::run_all(c, {"40-music", "41-sounds"}));
  for (int i = 1; i <= 5; ++i) {
    auto apc = kvtest::read_file(c.disc + "/Musiques/Music" + std::to_string(i) + ".apc");
    uint32_t bytes = 0, rate = 0;
    int32_t stereo = 0;
    ASSERT_EQ(Adpcm_GetPcmSize(apc.data(), &bytes, &rate, &stereo), 0) << i;
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(stereo, 1);
    EXPECT_GT(bytes / 4, 22050u * 3);  // a few seconds
    AdpcmStream s{};
    ASSERT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
    std::vector<int16_t> pcm(bytes / 2);
    int16_t* p = pcm.data();
    uint32_t shortfall = 1;
    ASSERT_EQ(Adpcm_DecodeStream(&p, &s, bytes / 4, &shortfall), 0);
    EXPECT_EQ(shortfall, 0u);
  }
  for (const char* name : {"Clic", "Bip", "Gong"}) {
    auto wav = kvtest::read_file(c.disc + "/Sons/" + name + ".wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(compat::load_le32(wav.data() + 24), 22050u);  // the wave-out format
    EXPECT_EQ(compat::load_le32(wav.data() + 40), wav.size() - 44);
  }
}
