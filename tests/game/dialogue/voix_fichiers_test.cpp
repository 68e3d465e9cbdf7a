// The voice files' formats: lip-sync lists and voice sounds, read only
// within their data.
#include <gtest/gtest.h>

#include <cstring>

#include <compat/bytes.h>

#include "dialogue/voix.h"

namespace {

TEST(VoiceFiles, LipSyncListsRoundTripAndShortOnesAreRefused) {
  const std::vector<SEntreeSynchro> l = {{0, 26}, {120, 4}, {250, 30}, {400, -2}};
  const std::vector<uint8_t> o = EcrireSynchro(l);
  ASSERT_EQ(o.size(), 140u + 4 * 12);
  EXPECT_EQ(compat::load_le16(&o[32]), 4);
  std::vector<SEntreeSynchro> lu;
  ASSERT_TRUE(LireSynchro(o.data(), o.size(), &lu));
  ASSERT_EQ(lu.size(), 4u);
  EXPECT_EQ(lu[1].Temps, 120u);
  EXPECT_EQ(lu[1].Phoneme, 4);
  EXPECT_EQ(lu[2].Phoneme, PHONEME_REPOS);  // outside 0..26
  EXPECT_EQ(lu[3].Phoneme, PHONEME_REPOS);
  // Fewer than two entries, a count beyond the file, a short header.
  EXPECT_FALSE(LireSynchro(EcrireSynchro({{0, 26}}).data(), 152, &lu));
  EXPECT_FALSE(LireSynchro(EcrireSynchro({}).data(), 140, &lu));
  EXPECT_FALSE(LireSynchro(o.data(), o.size() - 1, &lu));
  EXPECT_FALSE(LireSynchro(o.data(), 139, &lu));
}

std::vector<uint8_t> Wav(uint32_t frequence, uint16_t bits, uint16_t canaux, uint32_t donnees) {
  std::vector<uint8_t> w = EnteteVoix(canaux, frequence, bits, donnees);
  w.resize(w.size() + donnees, 0x80);
  return w;
}

TEST(VoiceFiles, VoiceFormatsAreCheckedAndTheDataChunkIsCutToTheFile) {
  SFormatVoix f;
  std::vector<uint8_t> w = Wav(11025, 16, 1, 1000);
  ASSERT_TRUE(LireFormatVoix(w.data(), w.size(), w.size(), &f));
  EXPECT_EQ(f.TailleDonnees, 1000u);
  EXPECT_EQ(f.OffsetDonnees, 44u);
  EXPECT_EQ(f.OctetsParMs(), 22u);
  // A RIFF size that disagrees with the data chunk is ignored.
  compat::store_le32(&w[4], 999999);
  ASSERT_TRUE(LireFormatVoix(w.data(), w.size(), w.size(), &f));
  EXPECT_EQ(f.TailleDonnees, 1000u);
  // A data chunk longer than the file: cut to the samples it holds.
  compat::store_le32(&w[40], 5000);
  w.resize(44 + 601);
  ASSERT_TRUE(LireFormatVoix(w.data(), w.size(), w.size(), &f));
  EXPECT_EQ(f.TailleDonnees, 600u);
  // Another chunk before the data.
  std::vector<uint8_t> x = Wav(22050, 8, 2, 64);
  const uint8_t liste[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  x.insert(x.begin() + 36, std::begin(liste), std::end(liste));
  ASSERT_TRUE(LireFormatVoix(x.data(), x.size(), x.size(), &f));
  EXPECT_EQ(f.OffsetDonnees, 56u);
  EXPECT_EQ(f.Canaux, 2);
  // Refused: below 1000 Hz, odd sizes of sample, not PCM, no data, not RIFF.
  const std::vector<uint8_t> refus[] = {Wav(800, 16, 1, 100), Wav(11025, 12, 1, 100), Wav(11025, 16, 3, 100),
                                        Wav(11025, 16, 1, 0)};
  for (const auto& r : refus) EXPECT_FALSE(LireFormatVoix(r.data(), r.size(), r.size(), &f));
  std::vector<uint8_t> y = Wav(11025, 16, 1, 100);
  y[20] = 2;
  EXPECT_FALSE(LireFormatVoix(y.data(), y.size(), y.size(), &f));
  y = Wav(11025, 16, 1, 100);
  std::memcpy(&y[36], "junk", 4);
  EXPECT_FALSE(LireFormatVoix(y.data(), y.size(), y.size(), &f));
  y[0] = 'X';
  EXPECT_FALSE(LireFormatVoix(y.data(), y.size(), y.size(), &f));
  EXPECT_FALSE(LireFormatVoix(y.data(), 11, 11, &f));
}

}  // namespace
