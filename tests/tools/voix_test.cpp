// The sample disc's voices: every phrase a sample dialogue can say has a
// voice, each voice is a canonical WAV the game accepts, and its lip-sync
// list follows the sounds of the phrase's text.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogue/voix.h"
#include "mkdata/dialogues.h"
#include "mkdata/voix.h"

namespace {

std::vector<int16_t> Bouches(const std::string& texte) {
  std::vector<int16_t> out;
  for (const mkdata::Son& s : mkdata::Phonetiser(texte))
    if (s.genre != mkdata::GenreSon::Silence) out.push_back(s.bouche);
  return out;
}

TEST(SampleVoices, EveryPhraseASpeakerSaysHasAVoice) {
  const std::map<int, std::string> voix = mkdata::TextesDesVoix();
  // Script of each speaker type that raises subjects (type 6 shares 2's).
  const std::pair<int, uint8_t> orateurs[] = {{0, 0}, {1, 1}, {2, 2}, {2, 6}, {3, 3}, {4, 5}};
  int dites = 0;
  for (auto [script, type] : orateurs) {
    const auto textes = mkdata::AssemblerDialogues(mkdata::kScriptsDialogues[script]).textes;
    ASSERT_FALSE(textes.empty());
    for (size_t n = 0; n < textes.size(); ++n)
      if (const int v = NumeroVoix(type, static_cast<int32_t>(n))) {
        EXPECT_TRUE(voix.count(v)) << mkdata::kScriptsDialogues[script] << " phrase " << n;
        ++dites;
      }
  }
  EXPECT_GT(dites, 400);
  // A speaker's own phrases say their own text (the range of its base).
  const auto espion = mkdata::AssemblerDialogues("espion").textes;
  EXPECT_EQ(voix.at(NumeroVoix(5, 0)), espion[0]);
  const auto repres = mkdata::AssemblerDialogues("repres").textes;
  EXPECT_EQ(voix.at(NumeroVoix(2, 10)), repres[10]);
}

TEST(SampleVoices, VoicesAreCanonicalAndTheirListsFollowTheText) {
  const std::string texte = "Monsieur le Président, nos hôpitaux ne suffisent plus ! Voulez-vous agir ?";
  const mkdata::VoixSynthetique h = mkdata::Synthetiser(texte, 0), f = mkdata::Synthetiser(texte, 1);
  SFormatVoix fh, ff;
  ASSERT_TRUE(LireFormatVoix(h.wav.data(), h.wav.size(), h.wav.size(), &fh));
  ASSERT_TRUE(LireFormatVoix(f.wav.data(), f.wav.size(), f.wav.size(), &ff));
  EXPECT_EQ(fh.Frequence, 11025u);
  EXPECT_EQ(fh.Bits, 8);
  EXPECT_EQ(fh.Canaux, 1);
  EXPECT_EQ(fh.TailleDonnees + 44, h.wav.size());
  EXPECT_NE(h.wav, f.wav);
  const uint32_t duree_ms = fh.TailleDonnees * 1000 / fh.Frequence;
  EXPECT_GT(duree_ms, 2500u);

  std::vector<SEntreeSynchro> l;
  const std::vector<uint8_t> syc = EcrireSynchro(h.synchro);
  ASSERT_TRUE(LireSynchro(syc.data(), syc.size(), &l));
  EXPECT_EQ(l[0].Temps, 0u);
  EXPECT_EQ(l[0].Phoneme, PHONEME_REPOS);
  for (size_t k = 1; k < l.size(); ++k) EXPECT_LE(l[k - 1].Temps, l[k].Temps);
  EXPECT_LE(l.back().Temps, duree_ms + 5);  // samples are whole per sound
  // The mouth shapes in order are the text's sounds; the last two entries
  // (which the game replaces) are rests.
  std::vector<int16_t> bouches;
  for (const SEntreeSynchro& e : l)
    if (e.Phoneme != PHONEME_REPOS) bouches.push_back(e.Phoneme);
  EXPECT_EQ(bouches, Bouches(texte));
  EXPECT_EQ(l[l.size() - 1].Phoneme, PHONEME_REPOS);
  EXPECT_EQ(l[l.size() - 2].Phoneme, PHONEME_REPOS);
}

TEST(SampleVoices, SpellingRules) {
  struct Cas {
    const char* texte;
    std::vector<int16_t> bouches;
  };
  // 15 p b m, 22 on, 17 ch j, 8 ou, 14 r, 21 f v, 5 i, 16 t d n k g, 0 é,
  // 18 an, 12 s z, 6 a, 10 oi, 20 au, 13 in.
  const Cas cas[] = {
      {"Bonjour", {15, 22, 17, 8, 14}},
      {"vite", {21, 5, 16}},
      {"Été", {0, 16, 0}},
      {"France", {21, 14, 18, 12}},
      {"moi", {15, 19, 6}},
      {"eau", {20}},
      {"vin", {21, 13}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Bouches(c.texte), c.bouches) << c.texte;
  // Pauses at punctuation, none for spaces.
  const auto sons = mkdata::Phonetiser("Oui, non.");
  EXPECT_EQ(std::count_if(sons.begin(), sons.end(), [](const mkdata::Son& s) { return s.genre == mkdata::GenreSon::Silence; }), 2);
}

}  // namespace
