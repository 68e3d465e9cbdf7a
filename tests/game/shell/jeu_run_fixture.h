// The real program run in the test process on the sample disc: the disc
// mapped as D: with the install folder, a 1024 x 768 desktop, clicks given
// as host input, and WinMain run on the virtual clock with a hook on each
// turn of its main loop.
#pragma once

#include <compat/detail/desktop.h>
#include <compat/detail/host.h>
#include <compat/paths.h>
#include <compat/testing.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "testutil.h"

namespace jeurun {

// The sample disc and install folder in dir, D: mapped on the disc, and a
// 1024 x 768 desktop; false when one fails.
inline bool PreparerDisque(const kvtest::TempDir& dir) {
  if (!kvtest::sample_disc(dir / "disc", dir / "install", "--map-drive D")) return false;
  compat::set_drive('D', dir / "disc");  // this process may have seen another disc
  setenv(kInstallEnv, (dir / "install").c_str(), 1);
  return compat::desktop::set_mode(1024, 768, 16);
}

// Where the screenshots go: KV_SCREENSHOTS, else the test's folder.
inline std::string DossierImages(const kvtest::TempDir& dir) {
  const char* garder = std::getenv("KV_SCREENSHOTS");
  return garder && *garder ? garder : dir.path();
}

// Distinct colours of a desktop rectangle, and a checksum of its pixels.
inline void Pixels(const RECT& r, int* couleurs, uint64_t* somme) {
  std::lock_guard<std::recursive_mutex> verrou(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  std::set<uint16_t> vues;
  *somme = 0;
  for (int y = r.top; y < r.bottom && y < fb.height; ++y)
    for (int x = r.left; x < r.right && x < fb.width; ++x) {
      const uint16_t p = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x] & 0x7FFF;
      vues.insert(p);
      *somme = *somme * 1099511628211ull + p;
    }
  *couleurs = static_cast<int>(vues.size());
}

inline RECT Ecran(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// At a desktop point, `bouton` 0 left, 1 right: the pointer moved there
// (Souris), then the button pressed (Presser), released (Relacher), or
// both (Cliquer).
inline void Souris(compat::host::InputEvent::Kind kind, int x, int y, int bouton = 0) {
  compat::host::InputEvent e;
  e.kind = kind, e.x = x, e.y = y, e.button = bouton;
  compat::host::inject(e);
}
inline void Presser(int x, int y, int bouton = 0) {
  Souris(compat::host::InputEvent::Kind::MouseMove, x, y, bouton);
  Souris(compat::host::InputEvent::Kind::MouseDown, x, y, bouton);
}
inline void Relacher(int x, int y, int bouton = 0) { Souris(compat::host::InputEvent::Kind::MouseUp, x, y, bouton); }
inline void Cliquer(int x, int y, int bouton = 0) {
  Presser(x, y, bouton);
  Relacher(x, y, bouton);
}

// The watch on a run held in a loop that sleeps and never ends (a test
// would wait for ever): Sommeil, called at the program's sleeps, ends the
// test process with a failure when the main loop has not turned for two
// minutes of the program's own time, or when the program still runs a
// minute after Fermer posted its close.
class Garde {
 public:
  static void Tour() { tour_ = GetTickCount(); }
  static void Fermer(HWND fenetre) {
    if (!fermee_) fermee_ = true, depuis_ = GetTickCount();
    if (fenetre) PostMessageA(fenetre, WM_CLOSE, 0, 0);
  }
  static void Sommeil() {
    const DWORD t = GetTickCount();
    if (fermee_ && t - depuis_ >= 60000) Echec("the program was closed a minute ago and still runs");
    if (t - tour_ >= 120000) Echec("the main loop has not turned for two minutes");
  }
  static void Debut() { fermee_ = false, tour_ = GetTickCount(); }

 private:
  static void Echec(const char* quoi) {
    std::fprintf(stderr, "FAILED: %s (held in a loop)\n", quoi);
    std::fflush(stdout);
    std::_Exit(1);
  }
  static inline bool fermee_ = false;
  static inline DWORD depuis_ = 0, tour_ = 0;
};

// WinMain with `tour` called on each turn of the main loop; its result.
// The run is on the virtual clock: the program's time is the same however
// busy the machine.
inline int Lancer(void (*tour)()) {
  // The pointer where a new process has it (the screen's middle), not where
  // the run before left it: a help bubble under it would wake the loop.
  SetCursorPos(512, 384);
  SetTourHook(tour);
  compat::testing::use_virtual_clock(true);
  Garde::Debut();
  const int rc = WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr,
                         const_cast<char*>(""), SW_SHOWNORMAL);
  // The process would end here: its quit message goes with it.
  MSG quitter;
  while (PeekMessageA(&quitter, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  compat::testing::use_virtual_clock(false);
  SetTourHook(nullptr);
  return rc;
}

}  // namespace jeurun

#include <compat/detail/desktop.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "shell/actions.h"
#include "shell/credits.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/liaison.h"

namespace jeurun {

// The title of the page a control shows: the text of its first text zone.
inline std::string Titre(const CHyperControl* control) {
  if (!control || !control->Layout) return "";
  const HCONTROL* r = control->Layout->Page(control->PageCourante());
  for (int i = 0; r && i < control->Layout->NbZones(control->PageCourante()); ++i)
    if (r[i].Type >= 9 && r[i].Type <= 11) {
      const char* t = GetTexte(r[i].Item2);
      return t && t != reinterpret_cast<const char*>(-1) ? t : "";
    }
  return "";
}

// The class of the window the overlay or election shows now.
inline std::string Classe() {
  char c[32] = "";
  if (hWndDialog && IsWindow(hWndDialog)) GetClassNameA(hWndDialog, c, sizeof c);
  return c;
}

// The screen point of the first placed zone of `control` (shown in
// `fenetre`) that `choisir` takes, at `fx` of its width (the middle by
// default); false when none is placed.
inline bool PointSi(HWND fenetre, CHyperControl* control, const std::function<bool(const HCONTROL&)>& choisir,
                    POINT* p, double fx = 0.5) {
  if (!control || !fenetre) return false;
  for (int i = 0; i < control->ZoneCount; ++i) {
    const ZONE& z = control->Zones[i];
    if (!choisir(*z.hc)) continue;
    *p = POINT{z.rc.left + static_cast<int>((z.rc.right - z.rc.left - 1) * fx), (z.rc.top + z.rc.bottom) / 2};
    ClientToScreen(fenetre, p);
    return true;
  }
  return false;
}

// A click there.
inline bool CliquerSi(HWND fenetre, CHyperControl* control, const std::function<bool(const HCONTROL&)>& choisir,
                      double fx = 0.5) {
  POINT p{};
  if (!PointSi(fenetre, control, choisir, &p, fx)) return false;
  Cliquer(p.x, p.y);
  return true;
}

// The placed zone of `control` whose action word is action:argument, or
// null.
inline const ZONE* Zone(const CHyperControl* control, const char* action, int argument) {
  uint8_t entree = 0;
  if (!control || !ChercherAction(action, &entree)) return nullptr;
  const uint16_t mot = static_cast<uint16_t>(entree << 8 | argument);
  for (int i = 0; i < control->ZoneCount; ++i)
    if (control->Zones[i].hc->Action == mot) return &control->Zones[i];
  return nullptr;
}

// The screen point of that zone, and a click on it; false when it is not
// placed.
inline bool PointZone(HWND fenetre, CHyperControl* control, const char* action, int argument, POINT* p) {
  const ZONE* z = Zone(control, action, argument);
  return z && PointSi(fenetre, control, [z](const HCONTROL& hc) { return &hc == z->hc; }, p);
}
inline bool CliquerZone(HWND fenetre, CHyperControl* control, const char* action, int argument) {
  POINT p{};
  if (!PointZone(fenetre, control, action, argument, &p)) return false;
  Cliquer(p.x, p.y);
  return true;
}

// A key pressed (bas) or released: the shortcuts read the keys' state
// once a turn, so a press and its release go in different turns.
inline void Touche(int vk, bool bas) {
  using compat::host::InputEvent;
  InputEvent e;
  e.kind = bas ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.vkey = vk;
  compat::host::inject(e);
}

// A name typed as a player types it, then Enter: the game's text entry
// polls the keys and sleeps between passes, so one key event goes at each
// of its sleeps while `entree` (the text it edits) shows the entry's cursor.
class Frappe {
 public:
  static void Taper(const std::string& lettres, const char* entree) {
    using compat::host::InputEvent;
    entree_ = entree;
    for (char c : lettres + "\r") {
      InputEvent e;
      e.kind = InputEvent::Kind::KeyDown;
      e.vkey = c == '\r' ? VK_RETURN : static_cast<unsigned char>(c);
      e.text = std::string(1, c);
      touches_.push_back(e);
      e.kind = InputEvent::Kind::KeyUp;
      e.text.clear();
      touches_.push_back(e);
    }
  }
  static void Sommeil() {
    if (touches_.empty() || !entree_ || !std::strchr(entree_, '|')) return;
    compat::host::inject(touches_.front());
    touches_.pop_front();
  }
  // Once the entry has ended, the key released after it (Enter's) goes at
  // a turn of the main loop: no key stays held for the steps after.
  static void Tour() {
    while (!touches_.empty() && entree_ && !std::strchr(entree_, '|') &&
           touches_.front().kind == compat::host::InputEvent::Kind::KeyUp) {
      compat::host::inject(touches_.front());
      touches_.pop_front();
    }
  }

 private:
  static inline std::deque<compat::host::InputEvent> touches_;
  static inline const char* entree_ = nullptr;
};

// The end credits watched and ended as a player ends them: they run in a
// loop of their own inside a turn of the main loop, sleeping between
// passes, so their input goes at those sleeps while they show: every
// `regard` ms a click (the first speeds them up, the second ends them),
// a screenshot before each of the first two; credits still there after
// four clicks fail the run and end it.
class Generique {
 public:
  static void Attendre(const std::string& images, DWORD regard) {
    images_ = images, regard_ = regard, clics_ = 0, vu_ = false;
  }
  static int Clics() { return clics_; }
  static void Sommeil() {
    if (images_.empty() || clics_ > kClicsMax || !hWndCredits || !IsWindowVisible(hWndCredits)) return;
    const DWORD t = GetTickCount();
    if (!vu_) vu_ = true, depuis_ = t;
    if (t - depuis_ < regard_) return;
    depuis_ = t;
    if (clics_++ == kClicsMax) {
      ADD_FAILURE() << "the credits go on after " << kClicsMax << " clicks";
      Garde::Fermer(hWndApp);
      return;
    }
    if (clics_ <= 2) compat::host::save_screenshot(images_ + (clics_ == 1 ? ".png" : "-vite.png"));
    RECT r{};
    GetWindowRect(hWndCredits, &r);
    Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

 private:
  static constexpr int kClicsMax = 4;
  static inline std::string images_;
  static inline DWORD regard_ = 0, depuis_ = 0;
  static inline int clics_ = 0;
  static inline bool vu_ = false;
};

// What the test gives at the program's sleeps: typed keys, the credits'
// clicks; and the watch on a run held in a loop.
inline void Sommeil() {
  Frappe::Sommeil();
  Generique::Sommeil();
  Garde::Sommeil();
}

// A played run: each step's action is tried on turns of the main loop at
// least 150 ms apart until it returns true (then a screenshot named after
// the step is taken), at most `essais` times; a step that never happens
// fails the run and ends it.
struct Pas {
  std::string nom;
  std::function<bool()> action;
  int essais = 1;
};

class Parcours {
 public:
  std::vector<Pas> pas;
  std::vector<std::string> faits;
  std::string dossier;

  // WinMain over the steps: the program ends with 0 after every step, and
  // no message box came (each one is told).
  void JouerEnEntier() {
    EXPECT_EQ(Jouer(), 0);
    EXPECT_EQ(faits.size(), pas.size());
    for (const auto& b : compat::testing::message_boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
    compat::testing::clear_message_boxes();
  }

  // WinMain over the steps; the program's result.
  int Jouer() {
    courant_ = this;
    index_ = 0, essais_ = 0, fini_ = false;
    depuis_ = GetTickCount();
    compat::testing::on_sleep(Sommeil);
    const int rc = Lancer(Tour);
    compat::testing::on_sleep(nullptr);
    courant_ = nullptr;
    return rc;
  }

 private:
  static void Tour() {
    Garde::Tour();
    Parcours& p = *courant_;
    Frappe::Tour();
    if (p.fini_ || GetTickCount() - p.depuis_ < 150) return;
    p.depuis_ = GetTickCount();
    if (p.index_ >= p.pas.size()) {
      p.fini_ = true;
      Garde::Fermer(hWndApp);
      return;
    }
    Pas& e = p.pas[p.index_];
    if (e.action()) {
      compat::host::save_screenshot(p.dossier + "/" + e.nom + ".png");
      p.faits.push_back(e.nom);
      ++p.index_;
      p.essais_ = 0;
    } else if (++p.essais_ >= e.essais) {
      ADD_FAILURE() << "step " << e.nom << " never happened";
      p.index_ = p.pas.size();
    }
  }

  static inline Parcours* courant_ = nullptr;
  size_t index_ = 0;
  int essais_ = 0;
  DWORD depuis_ = 0;
  bool fini_ = false;
};

}  // namespace jeurun
