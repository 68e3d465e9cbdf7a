// The face animation on a fake play cursor, tick by tick: the voice's
// start, the look-ahead in the lip-sync list, the morphs started, the
// interval clamp, the cursor kept in its list, the end of the phrase; the
// files' faults; blinks and head turns.
#include "driver_fixture.h"

#include <compat/crt.h>
#include <compat/detail/host.h>
#include <compat/testing.h>

namespace {

struct Appel {
  uint8_t aimant;
  float fx, fy, fz;
  int16_t pas;
};

struct VisageFactice : IVisageDialogue {
  std::vector<Appel> morphs;
  std::vector<int32_t> remis;  // vertices put back
  int images = 0, morphings = 0;
  int32_t obs[3] = {1200, 0, 0};
  std::vector<SPositionSommet> InitDataMorph(uint8_t) override { return {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}; }
  void CloseDataMorph() override {}
  void InitMorph(uint8_t m, float fx, float fy, float fz, int16_t pas) override { morphs.push_back({m, fx, fy, fz, pas}); }
  void Morphing() override { ++morphings; }
  void DirectMorph(int32_t v, int16_t, int16_t, int16_t) override { remis.push_back(v); }
  int32_t GetObs(int a) override { return obs[a]; }
  void PutObs(int a, int32_t v) override { obs[a] = v; }
  void NouvelleImage() override { ++images; }
};

// The mouth moves of a phoneme (the seven magnets, in order).
std::vector<Appel> Mouvements(const std::vector<Appel>& morphs) {
  std::vector<Appel> out;
  for (const Appel& a : morphs)
    if (a.aimant != 4 && a.aimant != 5 && a.aimant != 6 && a.aimant != 7) out.push_back(a);
  return out;
}

struct BancAnim : dlgtest::Banc {
  kvtest::TempDir disc{"kvanim"};
  VisageFactice visage;
  explicit BancAnim(uint8_t sexe = 0) : Banc("dialogue 1 { parle fin }", 2, sexe) {
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disc.path().c_str());
    shell.son = shell.perso = 1;
    SetVisageDialogue(&visage);
    SexeVisage = sexe;
    compat::rt_srand(3);
  }
  void Tick(int32_t ms) {
    voix.position = static_cast<uint32_t>(ms) * 22;  // 11025 Hz, 16 bits, mono
    visage.morphs.clear();
    TimerRunAnim(nullptr, WM_TIMER, 1, 0);
  }
};

const std::vector<SEntreeSynchro> kListe = {{0, 26},    {100, 3},   {200, 8},   {300, 12},  {400, 5},
                                            {520, 10},  {600, 9},   {700, 4},   {800, 26},  {900, 26},
                                            {1000, 7},  {1100, 7},  {1200, 7},  {1300, 7}};

TEST(FaceAnimation, LipSyncTickByTick) {
  BancAnim b;
  dlgtest::EcrireVoix(b.disc, "francais\\homme\\fra0001", kListe);
  CommenceLecturePhrase("francais\\homme\\fra0001");
  ASSERT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_EQ(liste_pho.size(), kListe.size() + 10);
  EXPECT_EQ(liste_pho[12].Temps, 0u);  // entries N - 2 on repeat entry 0
  EXPECT_EQ(curseur_pho, 1u);
  EXPECT_EQ(head_mov_original_X, 1200);  // the first phrase saves the camera
  EXPECT_EQ(DelayBlitHead3D, 0);

  // The voice starts on the seventh tick, once.
  for (int t = 0; t < 6; ++t) b.Tick(0);
  EXPECT_EQ(b.voix.joues, 0);
  b.Tick(0);
  EXPECT_EQ(b.voix.joues, 1);
  EXPECT_EQ(DelayBlitHead3D, 99);
  for (int t = 0; t < 7; ++t) b.Tick(0);
  EXPECT_EQ(b.voix.joues, 1);  // heard: never asked again

  // 60 ms: look 3 intervals ahead (240): entries before it are passed
  // without a morph, the next one is not within one interval.
  b.Tick(60);
  EXPECT_EQ(curseur_pho, 3u);
  EXPECT_TRUE(Mouvements(b.visage.morphs).empty());
  // 110 ms: target 260, entry 3 (300) is within 50 ms: its phoneme (12) in
  // (700 - 600) / 50 = 2 steps (entries 7 and 6), half open for a man.
  b.Tick(110);
  auto m = Mouvements(b.visage.morphs);
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[1].aimant, 3);
  EXPECT_FLOAT_EQ(m[1].fx, 0.25f);
  EXPECT_EQ(m[3].aimant, 9);
  EXPECT_FLOAT_EQ(m[3].fx, 0.4f);
  EXPECT_FLOAT_EQ(m[3].fy, -0.2f);
  EXPECT_EQ(m[1].pas, 2);
  EXPECT_EQ(curseur_pho, 4u);
  // 230 ms (interval 120, target 590): entry 6 is morphed, but two rests
  // follow within six entries: the mouth goes to rest in 2 steps instead.
  b.visage.remis.clear();
  b.Tick(230);
  m = Mouvements(b.visage.morphs);
  ASSERT_EQ(m.size(), 7u);
  for (const Appel& a : m) EXPECT_EQ(a.fx, 0.0f);
  EXPECT_EQ(m[0].pas, 2);
  EXPECT_EQ(b.visage.remis, (std::vector<int32_t>{0, 1}));  // the last vertex is not put back
  // An interval above 120 or negative counts as 120.
  b.Tick(430);
  EXPECT_EQ(temps_de_retour, 120);
  b.Tick(300);
  EXPECT_EQ(temps_de_retour, 120);
  // Far past the list: the cursor stops at its last entry.
  b.Tick(100000);
  EXPECT_EQ(curseur_pho, liste_pho.size() - 1);
  b.Tick(200000);
  EXPECT_EQ(curseur_pho, liste_pho.size() - 1);
  EXPECT_EQ(fin, 0);
  // The voice back at 0 after more than three entries: the end.
  b.voix.joue = false;
  b.Tick(0);
  EXPECT_EQ(fin, 1);
  m = Mouvements(b.visage.morphs);
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[0].pas, 2);
  // Then idle ticks: the queue is empty, the head turns, the camera follows.
  const int images = b.visage.images;
  b.Tick(0);
  EXPECT_GT(b.visage.images, images);
  EXPECT_EQ(b.voix.joues, 1);
  TermineLecturePhrase(1);
  EXPECT_EQ(flag_synchro, 0);
  EXPECT_EQ(b.voix.liberees, 1);
  EXPECT_EQ(head_mov_decal_X, head_mov_original_X);
}

TEST(FaceAnimation, WomenOpenTheMouthTwiceAsFarAsMen) {
  for (uint8_t sexe : {0, 1}) {
    BancAnim b(sexe);
    MorphPhoneme(10, 3);
    auto m = Mouvements(b.visage.morphs);
    ASSERT_EQ(m.size(), 7u);
    const uint8_t aimants[7] = {1, 3, 8, 9, 10, 13, 14};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(m[k].aimant, aimants[k]);
    EXPECT_FLOAT_EQ(m[1].fx, sexe ? -1.8f : -0.9f);
    EXPECT_FLOAT_EQ(m[2].fy, sexe ? -1.0f : -0.5f);
    EXPECT_EQ(m[2].pas, 3);
  }
  // The phoneme table as given: magnets 1, 13, 14 rest, magnet 8 keeps fz 0.
  for (const auto& p : phoneme) {
    EXPECT_EQ(p[0].fx + p[0].fy + p[0].fz + p[5].fx + p[6].fy + p[2].fz, 0.0f);
  }
  EXPECT_FLOAT_EQ(phoneme[17][1].fz, 0.35f);
  EXPECT_FLOAT_EQ(phoneme[24][4].fy, 0.5f);
  EXPECT_FLOAT_EQ(phoneme[23][3].fx, -0.9f);
}

// Broken or missing files: a message, and the phrase goes on without them.
TEST(FaceAnimation, FilesThatAreMissingOrBrokenNeverStopThePhrase) {
  struct Cas {
    const char* nom;
    std::vector<SEntreeSynchro> liste;
    uint32_t frequence;
    bool wav, syc;
    const char* message;  // empty: none
    bool voix;
  };
  const Cas cas[] = {
      {"francais\\homme\\fra0002", {{0, 26}}, 11025, true, true, "Fichier incorrect : francais\\homme\\fra0002.syc", true},
      {"francais\\homme\\fra0003", kListe, 11025, true, false, "Fichier non trouve : francais\\homme\\fra0003.syc", true},
      {"francais\\homme\\fra0004", kListe, 11025, false, true, "Fichier non trouve : francais\\homme\\fra0004.wav", false},
      {"francais\\homme\\fra0005", kListe, 800, true, true, "Fichier incorrect : francais\\homme\\fra0005.wav", false},
  };
  for (const Cas& c : cas) {
    BancAnim b;
    compat::testing::clear_message_boxes();
    dlgtest::EcrireVoix(b.disc, c.nom, c.liste, c.frequence);
    std::string chemin = b.disc / c.nom;
    for (char& ch : chemin)
      if (ch == '\\') ch = '/';
    if (!c.wav) std::filesystem::remove(chemin + ".wav");
    if (!c.syc) std::filesystem::remove(chemin + ".syc");
    CommenceLecturePhrase(c.nom);
    const auto boites = compat::testing::message_boxes();
    ASSERT_EQ(boites.size(), 1u) << c.nom;
    EXPECT_EQ(boites[0].caption, "RB Error !!");
    EXPECT_EQ(boites[0].text, c.message);
    EXPECT_TRUE(liste_pho.empty() || c.syc);
    if (!c.voix) {
      EXPECT_EQ(fin, 1) << c.nom;  // silent: ends at once
      continue;
    }
    // Without a list: the voice plays, then ends once it has played out.
    for (int t = 0; t < 7; ++t) b.Tick(0);
    b.Tick(400);
    EXPECT_EQ(fin, 0);
    b.voix.joue = false;
    b.Tick(0);
    EXPECT_EQ(fin, 1) << c.nom;
  }
}

// F1 (the game's help key) held while a phrase speaks never holds the
// face's tick: the speech goes on to its end.
TEST(FaceAnimation, AHeldF1NeverHoldsTheTick) {
  compat::testing::use_virtual_clock(true);
  compat::host::InputEvent down;
  down.kind = compat::host::InputEvent::Kind::KeyDown;
  down.vkey = VK_F1;
  compat::host::inject(down);
  Sleep(2);  // the layer takes the key on its next reading
  ASSERT_TRUE(GetAsyncKeyState(VK_F1) & 0x8000);
  BancAnim b;
  dlgtest::EcrireVoix(b.disc, "francais\\homme\\fra0007", kListe);
  CommenceLecturePhrase("francais\\homme\\fra0007");
  for (int t = 0; t < 7; ++t) b.Tick(0);
  for (int ms = 100; ms <= 1400; ms += 100) b.Tick(ms);
  b.voix.joue = false;
  b.Tick(0);
  EXPECT_EQ(fin, 1);
  EXPECT_TRUE(GetAsyncKeyState(VK_F1) & 0x8000);  // still held throughout
  compat::host::InputEvent up = down;
  up.kind = compat::host::InputEvent::Kind::KeyUp;
  compat::host::inject(up);
  compat::testing::use_virtual_clock(false);
}

TEST(FaceAnimation, AVoiceNeverHeardEndsAfterThreeRequests) {
  struct Muette : dlgtest::VoixFactice {
    void Jouer() override { ++joues; }
  };
  BancAnim b;
  Muette muette;
  SetVoixDialogue(&muette);
  dlgtest::EcrireVoix(b.disc, "francais\\homme\\fra0006", kListe);
  CommenceLecturePhrase("francais\\homme\\fra0006");
  int ticks = 0;
  while (!fin && ticks < 100) {
    TimerRunAnim(nullptr, WM_TIMER, 1, 0);
    ++ticks;
  }
  EXPECT_EQ(fin, 1);
  EXPECT_EQ(muette.joues, 3);
}

// The voice's load may wait for the application to be active again,
// handling messages meanwhile; a conversation that ends then (the player
// closed its page) takes the phrase with it: no phrase is under way
// afterwards, no face timer runs and the loaded voice is freed.
TEST(FaceAnimation, APhraseEndedWhileItsVoiceLoadsIsNotStarted) {
  struct Interrompue : dlgtest::VoixFactice {
    bool Charger(const char* chemin, const SFormatVoix& f) override {
      VoixFactice::Charger(chemin, f);
      TermineLecturePhrase(1);  // the conversation's end, handled within the load
      return true;
    }
  };
  BancAnim b;
  Interrompue voix;
  SetVoixDialogue(&voix);
  dlgtest::EcrireVoix(b.disc, "francais\\homme\\fra0006", kListe);
  CommenceLecturePhrase("francais\\homme\\fra0006");
  EXPECT_EQ(voix.charges.size(), 1u);
  EXPECT_EQ(flag_synchro, 0);
  EXPECT_EQ(voix_chargee, 0);
  EXPECT_EQ(voix.liberees, 1);
  EXPECT_TRUE(liste_pho.empty());
}

TEST(FaceAnimation, HeadTurnsStayWithinTheirSwingAndBlinksLastOneTick) {
  BancAnim b;
  head_mov_original_X = head_mov_decal_X = 600;
  head_mov_original_Y = head_mov_decal_Y = -100;
  bool bouge = false;
  for (int t = 0; t < 2000; ++t) {
    MouvementDeTeteX();
    MouvementDeTeteY();
    EXPECT_LE(std::abs(head_mov_decal_X - 600), 1800);
    EXPECT_EQ((head_mov_decal_X - 600) % 300, 0);
    EXPECT_LE(std::abs(head_mov_decal_Y + 100), 600);
    bouge |= head_mov_decal_X != 600;
  }
  EXPECT_TRUE(bouge);
  // A blink closes the eyes (magnets 4 and 5 in one step) for one tick.
  int fermes = 0;
  for (int t = 0; t < 500; ++t) {
    const int16_t avant = cligne;
    b.visage.morphs.clear();
    CligneDesYeux(25);
    if (!avant && cligne) {
      ++fermes;
      ASSERT_EQ(b.visage.morphs.size(), 2u);
      EXPECT_EQ(b.visage.morphs[0].aimant, 4);
      EXPECT_FLOAT_EQ(b.visage.morphs[0].fy, -0.8f);
      EXPECT_EQ(b.visage.morphs[1].pas, 1);
    }
    if (avant) {
      EXPECT_EQ(cligne, 0);
    }
  }
  EXPECT_GT(fermes, 5);
  // The brows go up, and down again on the third tick after.
  sourcil = 0;
  int montees = 0;
  for (int t = 0; t < 300 && !montees; ++t) {
    b.visage.morphs.clear();
    BougeLesSourcils();
    if (sourcil == 2) montees = 1;
  }
  ASSERT_EQ(montees, 1);
  BougeLesSourcils();
  BougeLesSourcils();
  b.visage.morphs.clear();
  BougeLesSourcils();
  ASSERT_GE(b.visage.morphs.size(), 2u);
  EXPECT_FLOAT_EQ(b.visage.morphs[0].fy, -0.2f);
}

}  // namespace
