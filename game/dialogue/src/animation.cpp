// The face animation and lip sync (see dialogue/animation.h).
#include "dialogue/animation.h"

#include <climits>
#include <cmath>
#include <string>

#include <compat/crt.h>

#include "dialogue/dialogue.h"
#include "dialogue_interne.h"

namespace {

// The phoneme factors: magnet 3 (fx, fy, fz), 8 (fx, fy), 9 (fx, fy, fz),
// 10 (fx, fy, fz); magnets 1, 13 and 14 go back to rest, magnet 8 keeps fz 0.
constexpr float kFacteurs[NB_PHONEMES][11] = {
    {0.2f, 0, 0, -0.2f, -0.4f, 0, 0.8f, 0, -0.7f, 0, 0},
    {-0.6f, 0, 0, 0, 0, 0, 0.95f, -0.9f, 0.6f, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {-0.8f, 0, 0, -0.1f, -0.2f, 0, 0, 0, 0.5f, 0, 0},
    {-0.8f, 0, 0, 0, -0.6f, 0, 0.5f, 0, 0.8f, 0, 0},
    {0.4f, 0, 0, 0, 0.1f, 0, 0.2f, 0, -0.6f, 0, 0},
    {0, 0, 0, 0, -0.8f, 0, -0.1f, 0, 0, 0, 0},
    {0.3f, 0, 0, 0, -0.8f, 0, 0, 0, -0.5f, 0, 0},
    {-1.7f, 0, 0, 0, -0.3f, 0, 0.3f, 0, 1.1f, 0, 0},
    {-1, 0, 0, 0, -0.4f, 0, 0.3f, 0, 1, 0, 0},
    {-1.8f, 0, 0, 0.4f, -1, 0, -0.1f, 0, 1.3f, 0, 0},
    {-0.5f, 0, 0, 0, -0.4f, 0, -0.1f, 0, 0.6f, 0, 0},
    {0.5f, 0, 0, 0, -0.3f, 0.8f, -0.4f, 0, -0.6f, 0, 0},
    {0.4f, 0, 0, 0, -0.3f, 0, 0.2f, 0, -0.4f, 0, 0},
    {-0.1f, 0, 0, -0.7f, -0.6f, 0, 0, 0, 0.1f, 0, 0},
    {-0.05f, 0, 0, 0, 0, 0, 0.8f, -1, -0.05f, 0, 0},
    {0, 0, 0, 0, -0.4f, 0, 0, 0, 0, 0, 0},
    {0.05f, 0, 0.35f, 0, -1, 0, 1, 0, -0.05f, 0, 0.35f},
    {0, 0, 0, 0, -0.7f, 0, 0.1f, 0, 0, 0, 0},
    {-1, 0, 0, 0, -0.2f, 0, 0.6f, 0, 0.9f, 0, 0},
    {-1, 0, 0, 0, -0.3f, 0, 1, 0, 1, 0, 0},
    {0, 0, 0, 0, 0.2f, 0, -0.3f, 0, 0, 0, 0},
    {-0.6f, 0, 0, 0, -0.3f, 0, 0.3f, 0, 0.6f, 0, 0},
    {-0.2f, 0, 0, 0, -0.5f, -0.9f, 0.6f, 0, 0.2f, 0, 0},
    {0.65f, 0.5f, 0, 0, 0, 0, 0.2f, 0, -0.65f, 0.5f, 0},
    {0, 0, 0, 0, -0.8f, 0, 0.2f, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct TablePhonemes {
  SMouvementAimant m[NB_PHONEMES][7];
};
// Each phoneme gets seven magnet moves: magnets 1, 13 and 14 with zero factors, and 3, 8, 9 and 10
// taken from its kFacteurs row. For example, row 8 gives magnet 3 (-1.7, 0, 0), magnet 8 (0, -0.3,
// 0), magnet 9 (0, 0.3, 0) and magnet 10 (1.1, 0, 0).
constexpr TablePhonemes Construire() {
  TablePhonemes t{};
  for (int p = 0; p < NB_PHONEMES; ++p) {
    const float* f = kFacteurs[p];
    t.m[p][0] = {1, 0, 0, 0};
    t.m[p][1] = {3, f[0], f[1], f[2]};
    t.m[p][2] = {8, f[3], f[4], 0};
    t.m[p][3] = {9, f[5], f[6], f[7]};
    t.m[p][4] = {10, f[8], f[9], f[10]};
    t.m[p][5] = {13, 0, 0, 0};
    t.m[p][6] = {14, 0, 0, 0};
  }
  return t;
}
constexpr TablePhonemes kPhonemes = Construire();

constexpr int kTimer = 1;
// Timer period in ms: TimerRunAnim runs about 20 times a second while a face is shown.
constexpr int kPasTimer = 50;
// Cap in ms on the time measured between two ticks; a larger or negative gap is read as this
// value.
constexpr int kIntervalleMax = 120;
constexpr int kEssaisVoix = 3;  // play requests without the voice heard before the phrase ends

// Jouer calls made since the phrase started; reset in CommenceLecturePhrase.
int32_t essais_voix = 0;
// Phrases ended so far (TermineLecturePhrase).
uint32_t phrases_terminees = 0;

// Clamps to the int16 range and otherwise truncates toward zero: 40000.0 gives 32767, -1e6 gives
// -32768 and 2.9 gives 2.
int16_t Entier16(float v) {
  if (!(v > -32768.0f)) return INT16_MIN;  // also NaN
  if (v > 32767.0f) return INT16_MAX;
  return static_cast<int16_t>(v);
}

uint32_t Aleatoire() { return static_cast<uint32_t>(compat::rt_rand()); }

// One frame of the face, shown.
void Image() {
  VisageDialogue().NouvelleImage();
  DialogueShell().DrawClone();
}

void MontrerVisage() {
  DialogueShell().SetLetDrawTheClone(1);
  if (HWND h = DialogueShell().FenetreVisage()) ShowWindow(h, SW_SHOW);
}

// Indexes past the end give the last entry, so look-ahead such as curseur_pho + 4 stays in range;
// callers only use it on a non-empty list.
const SEntreeSynchro& Entree(size_t i) {
  return liste_pho[i < liste_pho.size() ? i : liste_pho.size() - 1];
}

void Avancer() {
  if (curseur_pho + 1 < liste_pho.size()) ++curseur_pho;
}

// sens 5 means still, 1 means moving down and 2 means moving up. For original 0, pas 300 and
// limite 1500, sens 1 steps -300 … -1500, then -1800, and stops there because -1800 < -1500. Once
// still, each tick has a 1 in 12 chance of heading back, and reaching 0 exactly stops it again.
void MouvementDeTete(int32_t& decal, int32_t original, int16_t& sens, int32_t pas, int32_t limite) {
  if (sens == 5 && Aleatoire() % 12 == 1) {
    if (decal < original)
      sens = 2;
    else if (decal > original)
      sens = 1;
    else
      sens = (Aleatoire() & 1) ? 1 : 2;
  }
  if (sens == 1) {
    if (decal < original - limite)
      sens = 5;
    else
      decal -= pas;
  } else if (sens == 2) {
    if (decal > original + limite)
      sens = 5;
    else
      decal += pas;
  }
  if (decal == original) sens = 5;
}

// Draws a frame before every step. Offsets only ever move in steps of the same pas from original
// (see MouvementDeTeteX/Y/Z and RestartCamera), so the loops land exactly on original.
void RamenerAxe(int axe, int32_t& decal, int32_t original, int32_t pas) {
  IVisageDialogue& v = VisageDialogue();
  while (decal < original) {
    Image();
    decal += pas;
    v.PutObs(axe, decal);
  }
  while (decal > original) {
    Image();
    decal -= pas;
    v.PutObs(axe, decal);
  }
}

void MessageFichier(const char* format, const std::string& nom) {
  const std::string texte = std::string(format) + nom;
  MessageBoxA(nullptr, texte.c_str(), "RB Error !!", MB_OK);
}

}  // namespace

const SMouvementAimant (&phoneme)[NB_PHONEMES][7] = kPhonemes.m;

uint8_t SexeVisage = 0;
// 1 while a phrase is animating and its timer is set; cleared by TermineLecturePhrase.
int32_t flag_synchro = 0;
// Set to 1 when the current phrase should end; while it is non-zero, the timer switches to idle
// head motion.
int16_t fin = 0;
// Stays 1 until the first phrase records the head's rest position on all three axes.
int16_t first_of_the_first = 1;
std::vector<SEntreeSynchro> liste_pho;
size_t curseur_pho = 0;
SFormatVoix wavheader;
int32_t voix_chargee = 0;
// Set once the voice is known to play (Joue, or a position past 0); it stops further Jouer
// attempts.
int32_t voix_entendue = 0;
int32_t ancienne_trame = 0, temps_de_retour = 0;
// synchro_parti counts the lip-sync entries passed in the current phrase; cligne is 1 while the
// eyes are shut.
int16_t synchro_parti = 0, cligne = 0, sourcil = 0;
int32_t head_mov_original_X = 0, head_mov_original_Y = 0, head_mov_original_Z = 0;
int32_t head_mov_decal_X = 0, head_mov_decal_Y = 0, head_mov_decal_Z = 0;
int16_t head_mov_sens_X = 5, head_mov_sens_Y = 5, head_mov_sens_Z = 5;
int16_t delai_de_mouvement = 110;
// Ticks since the last play attempt; playing is tried when it passes 5.
uint8_t DelayPlayVoice = 0;
uint8_t DelayBlitHead3D = 0;
// Vertex rest positions from InitDataMorph, written back by RestartVisage.
std::vector<SPositionSommet> coord;

// Returns every global above to its initial value; phrases_terminees is kept.
void ReinitAnimation() {
  SexeVisage = 0;
  flag_synchro = 0;
  fin = 0;
  first_of_the_first = 1;
  liste_pho.clear();
  curseur_pho = 0;
  wavheader = SFormatVoix{};
  voix_chargee = voix_entendue = essais_voix = 0;
  ancienne_trame = temps_de_retour = 0;
  synchro_parti = cligne = sourcil = 0;
  head_mov_original_X = head_mov_original_Y = head_mov_original_Z = 0;
  head_mov_decal_X = head_mov_decal_Y = head_mov_decal_Z = 0;
  head_mov_sens_X = head_mov_sens_Y = head_mov_sens_Z = 5;
  delai_de_mouvement = 110;
  DelayPlayVoice = 0;
  DelayBlitHead3D = 0;
  coord.clear();
}

// nom is the voice path without its extension. The order is: end any running phrase, set up the
// face, load the lip-sync list and reset the camera, then load the voice, then start the timer.
void CommenceLecturePhrase(const char* nom) {
  IDialogueShell& shell = DialogueShell();
  IVisageDialogue& v = VisageDialogue();
  const bool perso = shell.PersoOn() != 0, son = shell.SoundOn() != 0;
  if (perso) {
    if (flag_synchro == 1) TermineLecturePhrase(0);
    if (first_of_the_first == 0) {
      v.CloseDataMorph();
    } else {
      head_mov_decal_X = head_mov_original_X = v.GetObs(0);
      head_mov_decal_Y = head_mov_original_Y = v.GetObs(1);
      head_mov_decal_Z = head_mov_original_Z = v.GetObs(2);
      first_of_the_first = 0;
      DelayBlitHead3D = 0;
    }
    // Reloaded for every phrase, after CloseDataMorph has released the previous one.
    coord = v.InitDataMorph(SexeVisage != 0 ? 1 : 0);
  }
  const std::string base = nom ? nom : "";
  const std::string synchro = base + ".syc", son_nom = base + ".wav";
  if (perso) {
    InitSynchro(synchro.c_str());
    RestartCamera();
  }
  synchro_parti = 0;
  voix_entendue = essais_voix = 0;
  if (son) {
    voix_chargee = 0;
    FichierDisque f;
    if (!f.Ouvrir(son_nom)) {
      MessageFichier("Fichier non trouve : ", son_nom);
    } else if (std::vector<uint8_t> tete; !f.Lire(&tete, 4096) ||
                                           !LireFormatVoix(tete.data(), tete.size(), f.Taille(), &wavheader)) {
      MessageFichier("Fichier incorrect : ", son_nom);
    } else {
      f.Fermer();
      const uint32_t terminees = phrases_terminees;
      voix_chargee = VoixDialogue().Charger(CheminDisque(son_nom).c_str(), wavheader) ? 1 : 0;
      // The load may wait for the application to be active again, handling
      // messages meanwhile: a conversation that ended then took this phrase
      // with it, and it is not started.
      if (phrases_terminees != terminees) {
        if (voix_chargee) VoixDialogue().Liberer();
        voix_chargee = 0;
        return;
      }
    }
    DelayPlayVoice = 0;
    // A phrase without its voice ends at once.
    if (!voix_chargee) fin = 1;
  }
  if (perso) {
    // The cursor starts at entry 1, so entry 0 is only reached again through its copies in the
    // list's tail.
    if (!liste_pho.empty()) curseur_pho = 1;
    flag_synchro = 1;
    SetTimer(shell.FenetreVisage(), kTimer, kPasTimer, TimerRunAnim);
    temps_de_retour = 0;
    ancienne_trame = 0;
    // After the phrase, MouvementHorsDialogue counts this from 0 up to 3 and skips blinking and
    // morphing during those three ticks.
    delai_de_mouvement = 0;
  }
}

// The list is left empty when the sound is off, the file is missing, or the file is invalid.
void InitSynchro(const char* nom) {
  liste_pho.clear();
  curseur_pho = 0;
  if (!DialogueShell().SoundOn()) return;
  const std::string n = nom ? nom : "";
  FichierDisque f;
  if (!f.Ouvrir(n)) {
    MessageFichier("Fichier non trouve : ", n);
    return;
  }
  std::vector<uint8_t> octets;
  std::vector<SEntreeSynchro> e;
  // Reads at most the header plus 65535 entries, the most a u16 count allows.
  if (!f.Lire(&octets, TAILLE_ENTETE_SYNCHRO + 0xFFFF * TAILLE_ENTREE_SYNCHRO) ||
      !LireSynchro(octets.data(), octets.size(), &e)) {
    MessageFichier("Fichier incorrect : ", n);
    return;
  }
  // From entry N - 2 on, the entries repeat entry 0 (to the end of the N + 10).
  const size_t n_entrees = e.size();
  e.resize(n_entrees + 10);
  // LireSynchro guarantees at least two entries, so n_entrees - 2 cannot wrap. With 5 entries, the
  // list grows to 15 and entries 3 through 14 all equal entry 0.
  for (size_t k = n_entrees - 2; k < e.size(); ++k) e[k] = e[0];
  liste_pho = std::move(e);
}

void TermineLecturePhrase(uint8_t restart_camera) {
  IDialogueShell& shell = DialogueShell();
  // Bumped before anything else, so a CommenceLecturePhrase waiting in its voice load sees that
  // the phrase ended.
  ++phrases_terminees;
  if (restart_camera == 1) RestartCamera();
  if (shell.SoundOn() && voix_chargee) VoixDialogue().Liberer();
  voix_chargee = 0;
  liste_pho.clear();
  curseur_pho = 0;
  if (shell.PersoOn()) {
    synchro_parti = 0;
    // Because cligne is set, this call reopens the eyes and restores the face; the chance is not
    // used.
    if (cligne) CligneDesYeux(18);
    RestartVisage();
    Image();
    KillTimer(shell.FenetreVisage(), kTimer);
    flag_synchro = 0;
    fin = 0;
  }
}

namespace {
// Counts 0 to 6, then jumps to 99 and stays there.
void CompterAffichage() {
  if (DelayBlitHead3D > 5)
    DelayBlitHead3D = 99;
  else
    ++DelayBlitHead3D;
}
}  // namespace

// While the phrase runs with sound on: play attempts, the blink and eyebrow chances, a morph step,
// a frame, then the sync check that may set fin. Otherwise it runs idle head motion.
void CALLBACK TimerRunAnim(HWND, UINT, UINT_PTR, DWORD) {
  if (fin == 0 && DialogueShell().SoundOn() == 1) {
    // Starting from 0, ticks 1 to 6 count up and tick 7 calls Jouer, about 350 ms in; failed
    // attempts repeat every seventh tick.
    if (DelayPlayVoice > 5) {
      if (voix_chargee && !voix_entendue) {
        IVoixDialogue& voix = VoixDialogue();
        voix.Jouer();
        ++essais_voix;
        if (voix.Joue()) voix_entendue = 1;
      }
      DelayPlayVoice = 0;
    } else {
      ++DelayPlayVoice;
    }
    CompterAffichage();
    CligneDesYeux(25);
    BougeLesSourcils();
    VisageDialogue().Morphing();
    Image();
    fin = AffSynchro();
  } else {
    MouvementHorsDialogue();
    CompterAffichage();
  }
}

int16_t AffSynchro() {
  IVoixDialogue& voix = VoixDialogue();
  const uint32_t position = voix_chargee ? voix.Position() : 0;
  const uint32_t par_ms = wavheader.OctetsParMs();
  // Converts the play position in bytes to ms. For 16-bit stereo at 22050 Hz, OctetsParMs is 2 * 2
  // * 22050 / 1000 = 88, so byte 8800 is 100 ms.
  int32_t now = par_ms ? static_cast<int32_t>(std::min<uint32_t>(position / par_ms, INT32_MAX)) : 0;
  if (now < 0) now = 0;
  if (now > 0) voix_entendue = 1;
  MontrerVisage();
  temps_de_retour = now - ancienne_trame;
  ancienne_trame = now;
  if (temps_de_retour > kIntervalleMax || temps_de_retour < 0) temps_de_retour = kIntervalleMax;
  int16_t resultat = 0;
  // The voice has played out (or could never be heard).
  const bool terminee = now == 0 && (synchro_parti > 3 || (voix_entendue && !voix.Joue()) ||
                                     !voix_chargee || (essais_voix >= kEssaisVoix && !voix_entendue));
  if (terminee) {
    resultat = 1;
    synchro_parti = 0;
    cligne = 0;
    MorphPhoneme(PHONEME_REPOS, 2);
    VisageDialogue().NouvelleImage();
    RestartVisage();
    DialogueShell().DrawClone();
  }
  const int32_t intervalle = temps_de_retour;
  // The target lies three tick intervals ahead. With now 1000 and an interval of 50, cible is
  // 1150: the cursor passes the entries before 1150, and an entry timed between 1150 and 1200 is
  // morphed.
  const int64_t cible = static_cast<int64_t>(now) + 3 * intervalle;
  if (cible > 0 && resultat != 1 && !liste_pho.empty()) {
    while (Entree(curseur_pho).Temps < cible && curseur_pho + 1 < liste_pho.size()) {
      Avancer();
      ++synchro_parti;
    }
    const SEntreeSynchro& e = Entree(curseur_pho);
    if (e.Temps > cible && static_cast<int64_t>(e.Temps) - intervalle < cible && intervalle > 0) {
      ++synchro_parti;
      // The morph speed is the gap between entries cursor+3 and cursor+4 counted in tick
      // intervals, clamped to 2..5. A 200 ms gap at 50 ms gives 4; at the tail, where entries
      // repeat, it gives 2.
      uint32_t pas = (Entree(curseur_pho + 4).Temps - Entree(curseur_pho + 3).Temps) / static_cast<uint32_t>(intervalle);
      if (pas < 2) pas = 2;
      if (pas > 5) pas = 5;
      // Two rest entries in a row among the next few entries close the mouth instead of showing
      // the phoneme.
      if (test_vide()) {
        MorphPhoneme(PHONEME_REPOS, 2);
        RestartVisage();
      } else {
        MorphPhoneme(e.Phoneme, static_cast<int>(pas));
      }
      Avancer();
    }
  }
  return resultat;
}

int16_t test_vide() {
  if (liste_pho.empty()) return 0;
  for (size_t i = curseur_pho; i < curseur_pho + 5; ++i)
    if (Entree(i).Phoneme == PHONEME_REPOS && Entree(i + 1).Phoneme == PHONEME_REPOS) return 1;
  return 0;
}

// Any number outside 0..26 shows the rest shape. When SexeVisage is not 1, fx and fy are halved
// and fz is kept.
void MorphPhoneme(int num, int pas) {
  if (num < 0 || num >= NB_PHONEMES) num = PHONEME_REPOS;
  IVisageDialogue& v = VisageDialogue();
  const int16_t p = static_cast<int16_t>(pas);
  for (const SMouvementAimant& m : kPhonemes.m[num]) {
    if (SexeVisage == 1)
      v.InitMorph(m.Aimant, m.fx, m.fy, m.fz, p);
    else
      v.InitMorph(m.Aimant, m.fx * 0.5f, m.fy * 0.5f, m.fz, p);
  }
}

void RestartVisage() {
  IVisageDialogue& v = VisageDialogue();
  for (size_t i = 0; i + 1 < coord.size(); ++i)
    v.DirectMorph(static_cast<int32_t>(i), Entier16(coord[i].x), Entier16(coord[i].y), Entier16(coord[i].z));
}

void RestartCamera() {
  // The steps equal those of MouvementDeTeteX/Y/Z, so each axis returns exactly to its rest value.
  RamenerAxe(0, head_mov_decal_X, head_mov_original_X, 300);
  RamenerAxe(1, head_mov_decal_Y, head_mov_original_Y, 100);
  RamenerAxe(2, head_mov_decal_Z, head_mov_original_Z, 100);
}

// While the eyes are shut, the next call reopens them. Otherwise it shuts them with odds of 1 in
// |chance|: chance 25 blinks on about 1 tick in 25, and a chance of 0, 1 or -1 never blinks.
void CligneDesYeux(int16_t chance) {
  if (cligne) {
    cligne = 0;
    RestartVisage();
    return;
  }
  const uint32_t r = chance ? Aleatoire() % static_cast<uint32_t>(chance < 0 ? -chance : chance) : 0;
  if (r == 1) {
    cligne = 1;
    VisageDialogue().InitMorph(4, 0, -0.8f, 0, 1);
    VisageDialogue().InitMorph(5, 0, -0.8f, 0, 1);
  }
}

// A raise starts with a 1 in 30 chance while sourcil is 0. The counter then reads 2, 3 and 4 on
// the next ticks, and at 4 the brows are lowered and the counter returns to 0, three ticks after
// the raise.
void BougeLesSourcils() {
  IVisageDialogue& v = VisageDialogue();
  if (sourcil > 3) {
    sourcil = 0;
    v.InitMorph(7, 0, -0.2f, 0, 3);
    v.InitMorph(6, 0, -0.2f, 0, 3);
  }
  if (Aleatoire() % 30 == 1 && sourcil == 0) {
    sourcil = 1;
    v.InitMorph(6, 0, 0.2f, 0, 3);
    v.InitMorph(7, 0, 0.2f, 0, 3);
  }
  if (sourcil != 0) ++sourcil;
}

void MouvementDeTeteX() { MouvementDeTete(head_mov_decal_X, head_mov_original_X, head_mov_sens_X, 300, 1500); }
void MouvementDeTeteY() { MouvementDeTete(head_mov_decal_Y, head_mov_original_Y, head_mov_sens_Y, 100, 500); }
void MouvementDeTeteZ() { MouvementDeTete(head_mov_decal_Z, head_mov_original_Z, head_mov_sens_Z, 100, 500); }

void MouvementHorsDialogue() {
  // Between phrases, the dialogue is asked for its next phrase whenever the sound is on.
  if (DialogueShell().SoundOn() == 1 && pDialogue) pDialogue->PrepareLecturePhrase();
  MontrerVisage();
  MouvementDeTeteX();
  MouvementDeTeteY();
  MouvementDeTeteZ();
  IVisageDialogue& v = VisageDialogue();
  v.PutObs(0, head_mov_decal_X);
  v.PutObs(1, head_mov_decal_Y);
  v.PutObs(2, head_mov_decal_Z);
  if (delai_de_mouvement > 2) {
    CligneDesYeux(30);
    v.Morphing();
  } else {
    ++delai_de_mouvement;
  }
  Image();
}
