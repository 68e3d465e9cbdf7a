// The sample disc's music tracks and sounds: valid APC and WAV files, a
// soundtrack of five tracks of a minute or more whose sections change.
#include <gtest/gtest.h>

#include <compat/bytes.h>

#include <set>

#include "mkdata/mkdata.h"
#include "mkdata/music.h"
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
    EXPECT_GE(bytes / 4, 22050u * 60) << "track " << i << " lasts less than a minute";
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

// Each track: sections (intro, themes, ending) whose tunes, chords and
// beats are not all the same; the tracks add up to five minutes or more.
TEST(MkdataMusic, FiveTracksOfAMinuteOrMoreWithSectionsThatChange) {
  double total = 0;
  std::set<uint64_t> tunes_of_all;
  for (int i = 0; i < mkdata::kMusicTracks; ++i) {
    const mkdata::MusicScore s = mkdata::music_score(i);
    const double seconds = s.bars * s.seconds_per_bar;
    EXPECT_GE(seconds, 60) << "track " << i;
    total += seconds;
    std::set<uint64_t> melodies, harmonies, rhythms;
    int bar = 0;
    for (const mkdata::MusicSection& m : s.sections) {
      EXPECT_EQ(m.first_bar, bar) << "track " << i;
      bar += m.bars;
      if (m.name == 'I' || m.name == 'O') continue;
      melodies.insert(m.melody);
      harmonies.insert(m.harmony);
      rhythms.insert(m.rhythm);
    }
    EXPECT_EQ(bar, s.bars);
    // A theme that returns is varied: every themed section has its own tune.
    const size_t themed = s.sections.size() - 2;
    EXPECT_EQ(melodies.size(), themed) << "track " << i;
    EXPECT_GE(harmonies.size(), 3u) << "track " << i;
    EXPECT_GE(rhythms.size(), 3u) << "track " << i;
    for (uint64_t m : melodies) EXPECT_TRUE(tunes_of_all.insert(m).second) << "track " << i << " reuses a tune";
  }
  EXPECT_GE(total, 300);
}

// The same bytes on every run (the disc is reproducible).
TEST(MkdataMusic, ATrackIsTheSameBytesTwice) {
  const std::vector<uint8_t> a = mkdata::music_track(2), b = mkdata::music_track(2);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b);
}
