// Random input over every window of the real program (a "monkey"), in
// this process on the virtual clock: seeded clicks, drags and keys
// anywhere on the screen (clips, dialogues, elections, saves, help pages
// and the start pages again, wherever they lead), with a check every 20 s
// that the game can still go on: closing what is open (Escape, also out of
// a loop that polls the keys without turning the main loop, an adviser
// answered, an election run and settled, a game started from the start
// pages) and pressing the day button must move the date within a few
// steps, unless the game ended.  The run must also end cleanly: each
// game's WinMain returns 0 and no "BUG" box was shown; a crash or a
// sanitizer report ends the test's process, which fails it.  The same seed
// gives the same run.
// A run starts from the start pages (a new governor's game, as a player
// starts), or from the saved game of a role written by kvrun (a president
// of each country, a war under way, the eve of a lost election, the last
// years before 2500: role_sauve.h), loaded from the start pages at each
// start of the program.
// CI plays a few seeds from a new game, and a few roles briefly;
// KV_SOAK_SECONDS (virtual seconds) lengthens each, KV_SOAK_SEED replaces
// the seed and KV_SOAK_ROLE the role ("NOUVELLE": a new game) of the one
// played (scripts/soak.sh runs the first instance so).  A failure prints its seed, the
// last input and the state, and keeps the last pictures (in
// KV_SCREENSHOTS, else in a folder named after the seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "role_sauve.h"
#include "dialogue/dialogue.h"
#include "model/election.h"
#include "model/horloge.h"
#include "shell/cinema.h"
#include "shell/credits.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

using compat::host::InputEvent;

constexpr uint64_t kPasMs = 100;         // between two random inputs
constexpr uint64_t kVerifMs = 20000;     // between two checks
constexpr uint64_t kImageMs = 2000;      // between two kept pictures
constexpr int kImages = 10;              // pictures kept
constexpr int kEtapesMax = 40;           // steps of a check
constexpr uint64_t kEtapeMs = 250;       // between two steps of a check

uint64_t Env(const char* nom, uint64_t defaut) {
  const char* v = std::getenv(nom);
  return v && *v ? std::strtoull(v, nullptr, 10) : defaut;
}

// The original runtime's generator, by its rule: the same numbers on
// every machine.
struct Hasard {
  uint32_t etat;
  uint32_t operator()(uint32_t n) {
    etat = etat * 214013u + 2531011u;
    const uint32_t haut = (etat >> 16) & 0x7FFF;
    etat = etat * 214013u + 2531011u;
    return ((haut << 15) | ((etat >> 16) & 0x7FFF)) % n;
  }
};

const int kTouches[] = {VK_ESCAPE, VK_RETURN, VK_TAB, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_DELETE, VK_INSERT,
                        VK_SPACE,  VK_BACK,   VK_F1,  VK_F5, VK_F6,   VK_F7,    VK_F8,   VK_F9,     VK_F10,
                        VK_F11,    VK_F12,    'J',    'N',   'U',     'E',      'S',     'A',       'Z',
                        '1',       VK_NUMPAD2};

class Macaque {
 public:
  // `role`: the save loaded at each start of the program, or none.
  explicit Macaque(uint32_t graine, uint64_t secondes, std::string role = "")
      : graine_(graine), hasard_{graine}, duree_(secondes * 1000), role_(std::move(role)) {}

  // Runs the program until the stretch is over (starting it again when
  // the random input quits it); false when a check failed.
  bool Jouer(const std::string& dossier) {
    dossier_ = dossier;
    courant_ = this;
    debut_ = GetTickCount();
    // The input goes on in the loops that poll the keys and sleep without
    // turning the main loop (the typing of a name).
    compat::testing::on_sleep(Sommeil);
    while (!fini_ && !echec_) {
      chargement_ = role_.empty() ? -1 : 0;
      EXPECT_EQ(jeurun::Lancer(Tour), 0);
      ++parties_;
    }
    compat::testing::on_sleep(nullptr);
    courant_ = nullptr;
    return !echec_;
  }
  int Parties() const { return parties_; }
  int Chargees() const { return chargees_; }
  int Verifications() const { return verifications_; }

 private:
  static void Tour() {
    jeurun::Garde::Tour();
    courant_->dernier_tour_ = GetTickCount();
    courant_->Pas();
  }
  static void Sommeil() {
    jeurun::Garde::Sommeil();
    if (!courant_ || !bRun) return;
    courant_->sommeil_ = true;
    courant_->Pas();
    courant_->sommeil_ = false;
  }

  void Noter(const std::string& quoi) {
    journal_.push_back(std::to_string(GetTickCount() - debut_) + " " + quoi);
    if (journal_.size() > 40) journal_.pop_front();
  }
  void Injecter(InputEvent e, const std::string& quoi) {
    compat::host::inject(e);
    Noter(quoi);
  }
  void Souris(InputEvent::Kind k, int x, int y, int bouton = 0) {
    InputEvent e;
    e.kind = k, e.x = x, e.y = y, e.button = bouton;
    static const char* const noms[] = {"move", "down", "up"};
    Injecter(e, std::string(noms[static_cast<int>(k)]) + " " + std::to_string(x) + " " + std::to_string(y) +
                    (bouton ? " right" : ""));
  }
  void Touche(int vk, bool bas) {
    InputEvent e;
    e.kind = bas ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.vkey = vk;
    Injecter(e, std::string(bas ? "keydown " : "keyup ") + std::to_string(vk));
  }
  // What is held goes up: a key pressed last turn, the mouse.
  void Relacher() {
    if (touche_) Touche(touche_, false);
    touche_ = 0;
  }

  void Pas() {
    const uint64_t t = GetTickCount() - debut_;
    if (t >= prochaine_image_) {
      images_.push_back({t, compat::host::read_desktop({0, 0, 1024, 768})});
      if (images_.size() > kImages) images_.pop_front();
      prochaine_image_ = t + kImageMs;
    }
    if (chargement_ >= 0) return Charger(t);
    if (verif_ >= 0) return Verifier(t);
    if (t >= duree_) {
      Relacher();
      fini_ = true;
      jeurun::Garde::Fermer(hWndApp);
      return;
    }
    if (t < prochain_pas_) return;
    prochain_pas_ = t + kPasMs;
    if (t >= prochaine_verif_) {
      Relacher();
      verif_ = 0;
      date_ = cHorloge.Chrono;
      prochaine_etape_ = t + kEtapeMs;
      ++verifications_;
      return;
    }
    Hasard& h = hasard_;
    if (touche_) return Relacher();  // a key goes up on the turn after
    const int x = static_cast<int>(h(1024)), y = static_cast<int>(h(768));
    const uint32_t quoi = h(100);
    if (quoi < 55) {  // a click
      const int bouton = h(10) == 0 ? 1 : 0;
      Souris(InputEvent::Kind::MouseMove, x, y);
      Souris(InputEvent::Kind::MouseDown, x, y, bouton);
      Souris(InputEvent::Kind::MouseUp, x, y, bouton);
    } else if (quoi < 70) {  // a drag
      const int x2 = std::clamp(x + static_cast<int>(h(201)) - 100, 0, 1023);
      const int y2 = std::clamp(y + static_cast<int>(h(61)) - 30, 0, 767);
      Souris(InputEvent::Kind::MouseMove, x, y);
      Souris(InputEvent::Kind::MouseDown, x, y);
      Souris(InputEvent::Kind::MouseMove, (x + x2) / 2, (y + y2) / 2);
      Souris(InputEvent::Kind::MouseMove, x2, y2);
      Souris(InputEvent::Kind::MouseUp, x2, y2);
    } else {  // a key, up on the next turn
      touche_ = kTouches[h(sizeof kTouches / sizeof kTouches[0])];
      Touche(touche_, true);
    }
  }

  // One step of a check: done when the date moved or the game ended;
  // else what a player would do next to go on.
  void Verifier(uint64_t t) {
    if (t < prochaine_etape_) return;
    prochaine_etape_ = t + kEtapeMs;
    if (touche_) return Relacher();
    if ((RunFlags & RF_GAME_OVER) || cHorloge.Chrono != date_) {
      verif_ = -1;
      prochaine_verif_ = t + kVerifMs;
      return;
    }
    if (++verif_ > kEtapesMax) return Echouer(t);
    // A click on a zone of a panel (or in the middle of a window without
    // one).
    auto zone = [&](HWND w, CHyperControl* c, const char* action, int argument) {
      if (!c) {
        RECT r;
        GetWindowRect(w, &r);
        jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      } else if (!jeurun::CliquerZone(w, c, action, argument)) {
        return false;
      }
      Noter(std::string("check: ") + (c ? action : "click") + " " + std::to_string(argument));
      return true;
    };
    auto echap = [&] {
      touche_ = VK_ESCAPE;
      Touche(touche_, true);
      return true;
    };
    // The first of these that can be done.
    const bool fait =
        (sommeil_ && GetTickCount() - dernier_tour_ > 1000 && echap()) ||  // a modal loop: left
        (FlagOnRvf && echap()) ||                                           // a clip: skipped
        (hWndCredits && IsWindowVisible(hWndCredits) && zone(hWndCredits, nullptr, "", 0)) ||
        (pDialogue && pDialogue->Occupe && pDialogue->NbReponses > 0 && zone(hWndDialog, pHCDialog, "Repondre", 1)) ||
        (Election_On && (zone(hWndDialog, pHCtransparance1, "CoupEtatNon", 0) ||
                         // the laws opened from the programme: back to the election
                         (pHCDialog == pHCtransparance1 &&
                          zone(hWndDialog, pHCtransparance1, "Passage_X_FullWin", 1)) ||
                         zone(hWndDialog, pHCElec, "CalculeElection", 1))) ||
        // A page over the start pages or the map: its own Fermer, else Escape.
        (dial_ouvert && (pHCDialog != pHCElec || !DepartJeuEnCours) &&
         (zone(hWndDialog, pHCDialog, "ExitDialog", 0) || echap()));
    if (fait) return;
    if (DepartJeuEnCours) {
      if (!txtNomJoueur[0] || txtNomJoueur[0] == '|') std::strcpy(txtNomJoueur, "SINGE");  // the name a player types
      zone(hWndDialog, pHCElec, "BoutonsDepartJeu", 200);        // Commencer
    } else {
      zone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);  // the day button
    }
  }

  // The role's save loaded from the start pages, as a player loads it:
  // "Charger une partie", "Charger", "Oui"; then the random input begins.
  void Charger(uint64_t t) {
    if (t < prochaine_etape_ || sommeil_) return;
    prochaine_etape_ = t + kEtapeMs;
    const bool fait =
        (chargement_ == 0 && DepartJeuEnCours && jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", 37)) ||
        (chargement_ == 1 && jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 2)) ||
        (chargement_ == 2 && jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0));
    if (fait) {
      Noter("load " + role_ + ": step " + std::to_string(chargement_));
      ++chargement_, essais_ = 0;
    } else if (chargement_ == 3 && !DepartJeuEnCours && !dial_ouvert) {
      Noter("loaded " + role_);
      if (!chargees_++)
        std::printf("soak: %s loaded, %02d/%02d/%04d\n", role_.c_str(), cHorloge.Jour, cHorloge.Mois + 1,
                    cHorloge.Annee);
      chargement_ = -1;
      prochaine_verif_ = t + kVerifMs;
    } else if (++essais_ > kEtapesMax) {
      chargement_ = -1;
      Echouer(t, "the saved game " + role_ + " does not load from the start pages");
    }
  }

  void Echouer(uint64_t t, const std::string& quoi = "") {
    echec_ = true;
    std::string etat = "RunFlags " + std::to_string(RunFlags) + ", dial_ouvert " + std::to_string(dial_ouvert) +
                       ", Election_On " + std::to_string(Election_On) + ", DepartJeuEnCours " +
                       std::to_string(DepartJeuEnCours) + ", NumHWinTrans " + std::to_string(NumHWinTrans) +
                       ", FlagOnRvf " + std::to_string(FlagOnRvf) + ", dialogue " +
                       std::to_string(pDialogue ? pDialogue->Occupe : -1) + "/" +
                       std::to_string(pDialogue ? pDialogue->NbReponses : -1);
    std::string dernieres;
    for (const std::string& j : journal_) dernieres += "  " + j + "\n";
    std::filesystem::create_directories(dossier_);
    for (const auto& [quand, pixels] : images_) {
      std::vector<uint8_t> rgb;
      rgb.reserve(pixels.size() * 3);
      for (uint32_t p : pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
      const std::vector<uint8_t> png = compat::host::encode_png(rgb, 1024, 768);
      kvtest::write_file(dossier_ + "/singe-" + std::to_string(quand) + ".png", png);
    }
    ADD_FAILURE() << "seed " << graine_ << (role_.empty() ? "" : ", role " + role_) << ": at " << t << " ms (game "
                  << parties_ + 1 << ") "
                  << (quoi.empty() ? "the date does not move after " + std::to_string(kEtapesMax) +
                                         " steps of closing and the day button"
                                   : quoi)
                  << "\n"
                  << etat << "\nthe last input:\n"
                  << dernieres << "the last pictures are in " << dossier_;
    jeurun::Garde::Fermer(hWndApp);
  }

  static inline Macaque* courant_ = nullptr;
  const uint32_t graine_;
  Hasard hasard_;
  const uint64_t duree_;
  const std::string role_;
  int chargement_ = -1;  // the step of the role's load under way, -1 none
  int chargees_ = 0;     // the role's loads done
  int essais_ = 0;
  std::string dossier_;
  DWORD debut_ = 0, dernier_tour_ = 0;
  bool sommeil_ = false;  // called from a Sleep of the program
  uint64_t prochain_pas_ = 0, prochaine_verif_ = kVerifMs, prochaine_etape_ = 0, prochaine_image_ = 0;
  int verif_ = -1;  // the step of the check under way, -1 none
  int32_t date_ = 0;
  int touche_ = 0;  // a key down, to go up
  bool fini_ = false, echec_ = false;
  int parties_ = 0, verifications_ = 0;
  std::deque<std::string> journal_;
  std::deque<std::pair<uint64_t, std::vector<uint32_t>>> images_;
};

// A run: where it starts (a role's save, or "NOUVELLE", a new game), its
// seed and its length in virtual seconds.
struct Partie {
  const char* role;
  uint32_t graine;
  uint64_t secondes;
};
void PrintTo(const Partie& p, std::ostream* os) { *os << p.role << ", seed " << p.graine << ", " << p.secondes << " s"; }

class Singe : public testing::TestWithParam<Partie> {};

TEST_P(Singe, RandomInputEndsCleanlyAndNeverLeavesAGameThatCannotGoOn) {
  const uint32_t graine = static_cast<uint32_t>(Env("KV_SOAK_SEED", GetParam().graine));
  const uint64_t secondes = Env("KV_SOAK_SECONDS", GetParam().secondes);
  const char* choisi = std::getenv("KV_SOAK_ROLE");
  const std::string role = choisi && *choisi ? choisi : GetParam().role;
  std::printf("soak: %s, seed %u, %llu s\n", role.c_str(), graine, static_cast<unsigned long long>(secondes));
  kvtest::TempDir dir("kvsinge");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  if (role != "NOUVELLE") {
    const auto& roles = Roles();
    ASSERT_NE(std::find(roles.begin(), roles.end(), role), roles.end()) << "no role " << role;
    ASSERT_TRUE(SauverRole(role, dir / "disc", dir / "install"));
  }
  setenv("COMPAT_OPENER", "true", 1);  // the help viewer opens and closes at once
  const char* garder = std::getenv("KV_SCREENSHOTS");
  const std::string dossier = garder && *garder ? std::string(garder)
                                                : (std::filesystem::temp_directory_path() /
                                                   ("kv-singe-" + std::to_string(graine)))
                                                      .string();
  Macaque singe(graine, secondes, role == "NOUVELLE" ? "" : role);
  EXPECT_TRUE(singe.Jouer(dossier));
  // A check comes 20 s after the last one ended, which took up to 40 steps.
  EXPECT_GE(singe.Verifications(), static_cast<int>(secondes * 1000 / (kVerifMs + kEtapesMax * kEtapeMs)) - 1);
  std::printf("soak: %d games, %d checks\n", singe.Parties(), singe.Verifications());
  if (role != "NOUVELLE") {
    EXPECT_EQ(singe.Chargees(), singe.Parties()) << "the role is loaded at each start";
  }
  for (const auto& b : compat::testing::message_boxes()) {
    std::printf("soak: box %s: %s\n", b.caption.c_str(), b.text.c_str());
    EXPECT_NE(b.caption.rfind("BUG", 0), 0u) << "seed " << graine << ": " << b.caption << ": " << b.text;
  }
  compat::testing::clear_message_boxes();
}

INSTANTIATE_TEST_SUITE_P(Graines, Singe,
                         testing::Values(Partie{"NOUVELLE", 1, 120}, Partie{"NOUVELLE", 2, 120},
                                         Partie{"NOUVELLE", 3, 120}));
INSTANTIATE_TEST_SUITE_P(Roles, Singe,
                         testing::Values(Partie{"PRESIDENT3", 4, 40}, Partie{"GUERRE", 5, 40},
                                         Partie{"VEILLE", 6, 40}, Partie{"DERNIERES", 7, 40}),
                         [](const testing::TestParamInfo<Partie>& i) { return std::string(i.param.role); });

}  // namespace
