// The sample disc's voices: French speech of the synthesiser, canonical WAV
// files the game accepts, lip-sync lists that line up with the sound, a
// man's and a woman's voice for each speaker, the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/voix.h"
#include "mkdata/voix.h"

namespace {

mkdata::VoixSynthetique Dire(const std::string& texte, uint8_t orateur = 0, uint8_t sexe = 0) {
  mkdata::VoixSynthetique v;
  EXPECT_TRUE(mkdata::Synthetiser(texte, orateur, sexe, &v)) << texte;
  return v;
}

std::vector<int16_t> Bouches(const std::string& texte) {
  std::vector<int16_t> out;
  for (const mkdata::PhonemeDit& p : Dire(texte).phonemes)
    if (p.bouche != PHONEME_REPOS) out.push_back(p.bouche);
  return out;
}

// The samples of a voice centred on 0.
std::vector<double> Echantillons(const mkdata::VoixSynthetique& v) {
  std::vector<double> x;
  for (size_t k = 44; k < v.wav.size(); ++k) x.push_back(v.wav[k] - 128.0);
  return x;
}

double Energie(const std::vector<double>& x, uint32_t de_ms, uint32_t a_ms) {
  const size_t de = de_ms * mkdata::kFrequenceVoix / 1000, a = std::min(x.size(), size_t(a_ms) * mkdata::kFrequenceVoix / 1000);
  double e = 0;
  for (size_t k = de; k < a; ++k) e += x[k] * x[k];
  return a > de ? std::sqrt(e / static_cast<double>(a - de)) : 0;
}

// Median pitch (Hz) of the loud parts, by autocorrelation of 40 ms windows.
double Hauteur(const mkdata::VoixSynthetique& v) {
  const std::vector<double> x = Echantillons(v);
  const size_t n = 441;
  std::vector<double> f0;
  for (size_t d = 0; d + n < x.size(); d += n / 2) {
    double e = 0;
    for (size_t k = 0; k < n; ++k) e += x[d + k] * x[d + k];
    if (e / n < 400) continue;
    double meilleur = 0;
    size_t decalage = 0;
    for (size_t l = mkdata::kFrequenceVoix / 400; l < mkdata::kFrequenceVoix / 60; ++l) {
      double c = 0;
      for (size_t k = 0; k + l < n; ++k) c += x[d + k] * x[d + k + l];
      if (c > meilleur) meilleur = c, decalage = l;
    }
    if (decalage) f0.push_back(static_cast<double>(mkdata::kFrequenceVoix) / static_cast<double>(decalage));
  }
  if (f0.empty()) return 0;
  std::nth_element(f0.begin(), f0.begin() + static_cast<long>(f0.size() / 2), f0.end());
  return f0[f0.size() / 2];
}

TEST(SampleVoices, AVoiceIsFrenchSpeechOfItsLengthWithAListThatLinesUp) {
  const std::string texte = "Monsieur le Président, nos hôpitaux ne suffisent plus ! Voulez-vous agir ?";
  const mkdata::VoixSynthetique v = Dire(texte);
  SFormatVoix f;
  ASSERT_TRUE(LireFormatVoix(v.wav.data(), v.wav.size(), v.wav.size(), &f));
  EXPECT_EQ(f.Frequence, 11025u);
  EXPECT_EQ(f.Bits, 8);
  EXPECT_EQ(f.Canaux, 1);
  EXPECT_EQ(f.TailleDonnees + 44, v.wav.size());
  // About as long as the text said at a speaking pace.
  const uint32_t duree = f.TailleDonnees * 1000 / f.Frequence;
  EXPECT_GT(duree, 45 * texte.size());
  EXPECT_LT(duree, 110 * texte.size());

  // Every sound is French; sounds follow each other up to the end.
  ASSERT_FALSE(v.phonemes.empty());
  for (size_t k = 0; k < v.phonemes.size(); ++k) {
    EXPECT_GE(v.phonemes[k].bouche, 0) << v.phonemes[k].nom;
    EXPECT_LE(v.phonemes[k].debut, v.phonemes[k].fin);
    if (k > 0) {
      EXPECT_EQ(v.phonemes[k].debut, v.phonemes[k - 1].fin);
    }
  }
  EXPECT_EQ(v.phonemes.back().fin, duree);
  // The sound is there where the list says a vowel is, and quiet where it
  // says a pause is (the comma and the exclamation mark).
  const std::vector<double> x = Echantillons(v);
  const double moyenne = Energie(x, 0, duree);
  int voyelles = 0, pauses = 0;
  for (const mkdata::PhonemeDit& p : v.phonemes) {
    if (p.fin - p.debut < 50) continue;
    const double e = Energie(x, p.debut, p.fin);
    if (p.bouche == 6 || p.bouche == 5 || p.bouche == 8 || p.bouche == 0 || p.bouche == 7) {
      EXPECT_GT(e, 0.5 * moyenne) << p.nom << " at " << p.debut;
      ++voyelles;
    } else if (p.bouche == PHONEME_REPOS && p.fin < duree) {
      EXPECT_LT(e, 0.2 * moyenne) << p.nom << " at " << p.debut;
      ++pauses;
    }
  }
  EXPECT_GT(voyelles, 5);
  EXPECT_GE(pauses, 2);

  // The file's list: a rest at 0, the shapes of the sounds in order at their
  // start, two rests at the end (which the game replaces).
  std::vector<SEntreeSynchro> l;
  const std::vector<uint8_t> syc = EcrireSynchro(v.synchro);
  ASSERT_TRUE(LireSynchro(syc.data(), syc.size(), &l));
  EXPECT_EQ(l[0].Temps, 0u);
  EXPECT_EQ(l[0].Phoneme, PHONEME_REPOS);
  for (size_t k = 1; k < l.size(); ++k) EXPECT_LE(l[k - 1].Temps, l[k].Temps);
  EXPECT_EQ(l[l.size() - 1].Phoneme, PHONEME_REPOS);
  EXPECT_EQ(l[l.size() - 2].Temps, duree);
  std::vector<int16_t> formes, attendues;
  for (const SEntreeSynchro& e : l)
    if (e.Phoneme != PHONEME_REPOS) formes.push_back(e.Phoneme);
  for (const mkdata::PhonemeDit& p : v.phonemes)
    if (p.bouche != PHONEME_REPOS) attendues.push_back(p.bouche);
  EXPECT_EQ(formes, attendues);
}

// The synthesiser opens a sound output it never plays on; without a
// runtime folder its sound-server client would make ~/.config/pulse.
// Speaking leaves the user's configuration alone.
TEST(SampleVoices, SpeakingLeavesNoSoundServerFolder) {
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("PULSE_SERVER");
  Dire("Bonjour.");
  const std::string config = std::getenv("XDG_CONFIG_HOME"), home = std::getenv("HOME");
  EXPECT_FALSE(std::filesystem::exists(config + "/pulse"));
  EXPECT_FALSE(std::filesystem::exists(home + "/.config/pulse"));
}

TEST(SampleVoices, SoundsOfFrenchWordsTakeTheirMouthShapes) {
  struct Cas {
    const char* texte;
    std::vector<int16_t> bouches;
  };
  // 15 p b m, 6 a, 22 on, 17 ch j, 8 ou, 14 r, 21 f v, 5 i, 16 t d n k g,
  // 0 é, 18 an, 12 s z, 19 w, 13 in, 1 u, 23 l, 7 è.
  const Cas cas[] = {
      {"papa", {15, 6, 15, 6}},
      {"Bonjour", {15, 22, 17, 8, 14}},
      {"vite", {21, 5, 16}},
      {"été", {0, 16, 0}},
      {"France", {21, 14, 18, 12}},
      {"moi", {15, 19, 6}},
      {"vin", {21, 13}},
      {"lune", {23, 1, 16}},
      {"budget", {15, 1, 17, 7}},  // dj, tch: the mouth of j, ch
      {"tchèque", {16, 17, 7, 16}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Bouches(c.texte), c.bouches) << c.texte;
  EXPECT_EQ(mkdata::BoucheDe("_:"), PHONEME_REPOS);
  EXPECT_EQ(mkdata::BoucheDe("T"), -1);  // an English sound
}

TEST(SampleVoices, TheSpokenTextLeavesInsertsOutAndRespellsWhatWouldSoundEnglish) {
  struct Cas {
    std::string phrase;
    const char* dite;
  };
  const Cas cas[] = {
      {std::string("Dans \xF0\xC1\x03\x00 jours.", 16), "Dans  jours."},
      {std::string("Il reste \xF0\xD1\x05 jours.", 19), "Il reste  jours."},
      {"L'ethnie majoritaire", "L'etnie majoritaire"},
      {"Ethnies et euthanasie", "Etnies et eutanasie"},
      {"le dos tourné", "le d\xC3\xB4 tourn\xC3\xA9"},
      {"dossier", "dossier"},
  };
  for (const Cas& c : cas) EXPECT_EQ(mkdata::TexteParle(c.phrase), c.dite) << c.dite;
  // Nothing of another language is heard.
  for (const char* t : {"Les privilèges accordés à l'ethnie majoritaire.", "Tourner le dos aux convictions.",
                        "L'euthanasie des malades."})
    for (const mkdata::PhonemeDit& p : Dire(t).phonemes) EXPECT_GE(p.bouche, 0) << t << ": " << p.nom;
}

TEST(SampleVoices, MenAndWomenSoundDifferentAndEachSpeakerKeepsItsVoice) {
  const std::string texte = "Nos forces armées surpassent désormais nettement celles de la Valdorie.";
  for (uint8_t orateur : {0, 1, 2, 3, 5}) {
    const double homme = Hauteur(Dire(texte, orateur, 0)), femme = Hauteur(Dire(texte, orateur, 1));
    EXPECT_GT(homme, 70) << int(orateur);
    EXPECT_LT(homme, 140) << int(orateur);
    EXPECT_GT(femme, 1.5 * homme) << int(orateur);
  }
  // A speaker speaks every phrase with one voice: the same text gives the
  // same sound whoever spoke before, and another speaker another sound.
  const mkdata::VoixSynthetique a = Dire(texte, 3, 1);
  Dire("Autre chose, dite par un autre.", 2, 0);
  EXPECT_EQ(Dire(texte, 3, 1).wav, a.wav);
  EXPECT_NE(Dire(texte, 0, 1).wav, a.wav);
  // Speaker types that share voice numbers share the voice.
  EXPECT_EQ(Dire(texte, 6, 0).wav, Dire(texte, 2, 0).wav);
  EXPECT_EQ(Dire(texte, 4, 0).wav, Dire(texte, 5, 0).wav);
}

TEST(SampleVoices, EachSpeakerTypeOwnsItsRangeOfVoices) {
  // The first minister's phrases 0-44 have voices 78-122, 45-52 none; 53 on
  // reach the second minister's voices and are left to no phrase.
  const std::vector<int> premier = mkdata::VoixDesNumeros(0);
  EXPECT_EQ(premier[0], 78);
  EXPECT_EQ(premier[44], 122);
  EXPECT_EQ(premier[45], 0);
  EXPECT_EQ(premier[53], -1);
  EXPECT_EQ(premier.size(), size_t(NB_CONVERT_PHRASE - 123));
  // The secret service's range shares voices between numbers (23 at 22, 28
  // and 37).
  const std::vector<int> espion = mkdata::VoixDesNumeros(5);
  EXPECT_EQ(espion[22], 23);
  EXPECT_EQ(espion[28], 23);
  EXPECT_EQ(espion[123], -1);
  for (int v = 1; v <= 312; ++v) {
    const uint8_t o = mkdata::OrateurDeVoix(v);
    if (v == 63) {
      EXPECT_EQ(o, 0xFF);  // no index of the table gives 63
    } else {
      EXPECT_NE(o, 0xFF) << v;
    }
  }
  EXPECT_EQ(mkdata::OrateurDeVoix(1), 5);
  EXPECT_EQ(mkdata::OrateurDeVoix(78), 0);
  EXPECT_EQ(mkdata::OrateurDeVoix(123), 3);
  EXPECT_EQ(mkdata::OrateurDeVoix(149), 1);
  EXPECT_EQ(mkdata::OrateurDeVoix(312), 2);
}

}  // namespace
