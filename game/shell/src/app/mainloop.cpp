// The main loop, the message pump and the time step.
#include "model/horloge.h"
#include "shell/aide.h"
#include "shell/clavier.h"
#include "shell/mainloop.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "model/map.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/popup.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

int32_t RunFlags = 0;
uint32_t TimerInc = 0, Timer16 = 0, TimerMove = 0, TimerHeures = 0, TimerAnim = 0;
int32_t GlobeCount = 0;
int32_t ClicEnCours = 0;
uint8_t ClicFirst = 0;
DWORD ClicTime = 0;
int32_t ClicX = 0, ClicY = 0;
int32_t HelpProcessEnCours = 0;

namespace {

// The screens that took the flags, in the order they came, each with the
// flags it found.
struct Pris {
  Arret arret;
  int32_t trouve;
};
Pris g_pris[3];
int g_nb_pris = 0;

int Index(Arret arret) {
  for (int i = 0; i < g_nb_pris; ++i)
    if (g_pris[i].arret == arret) return i;
  return -1;
}

void Poser(int32_t value) {
  if (RunFlags & RF_GAME_OVER) {
    if (value == RF_CREDITS) RunFlags = value;
    return;
  }
  RunFlags = value;
}

// Takes screen i out of the list: what it found goes to the one over it.
void Oter(int i) {
  if (i + 1 < g_nb_pris) g_pris[i + 1].trouve = g_pris[i].trouve;
  for (int j = i; j + 1 < g_nb_pris; ++j) g_pris[j] = g_pris[j + 1];
  --g_nb_pris;
}

}  // namespace

void SetRunFlags(int32_t value) {
  g_nb_pris = 0;
  Poser(value);
}

void PrendreRunFlags(Arret arret, int32_t value) {
  const int i = Index(arret);
  // Shown anew over others, a screen stands over what shows now.
  if (i < 0 || i + 1 < g_nb_pris) {
    if (i >= 0) Oter(i);
    g_pris[g_nb_pris++] = {arret, RunFlags};
  }
  Poser(value);
}

void RendreRunFlags(Arret arret) {
  const int i = Index(arret);
  if (i < 0) return;
  if (i + 1 == g_nb_pris) Poser(g_pris[i].trouve);
  Oter(i);
}

uint32_t TicksEntre(int64_t lap, int64_t now, int64_t frequency) {
  const int64_t per_tick = frequency >> 4;
  if (per_tick <= 0 || now <= lap) return 0;
  const uint64_t ticks = static_cast<uint64_t>(now - lap) / static_cast<uint64_t>(per_tick);
  return ticks > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(ticks);
}

ClicAction ClicPas(DWORD now) {
  const DWORD passe = now - ClicTime;  // tick counts compared unsigned
  if (ClicFirst == 1) {
    if (passe > 500) {
      ClicTime = now;
      ClicFirst = 2;
      return ClicAction::Repete;
    }
    return ClicAction::Rien;
  }
  if (passe > 20) {
    ClicTime = now;
    if (ClicFirst == 0) {
      ClicFirst = 1;
      return ClicAction::Arme;
    }
    return ClicAction::Repete;
  }
  return ClicAction::Rien;
}

namespace {

bool g_message_handled = false;

void feed_music() {
  if (Musique_On) NourrirMusique();
}

}  // namespace

void GererMessages() {
  if (Musique_On) EntretienMusique();
  MSG msg;
  g_message_handled = false;
  // Messages for the frame window and its children only; once the frame is
  // gone (hWndApp 0), any message of the thread.  No yield: the loops that
  // call this wait by themselves when they have nothing to do.
  while (PeekMessageA(&msg, hWndApp, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    g_message_handled = true;
    feed_music();
    if (hAccel && hWndApp && TranslateAcceleratorA(hWndApp, hAccel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (!bRun) break;
  }
}

void AvancerTemps(int32_t minutes) {
  cHorloge.Run(minutes);
  RafraichirElection();
}

void AvancerJour() { AvancerTemps(MINUTES_JOUR); }

bool TempsPasse() {
  PopupScroll();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (!(RunFlags & RF_TEMPS)) {
    Cpu_Lap = now;  // stopped time is not caught up later
    return false;
  }
  TimerInc = TicksEntre(Cpu_Lap.QuadPart, now.QuadPart, Cpu_Freq.QuadPart);
  if (TimerInc == 0) return false;  // fractions of a tick carry over
  Cpu_Lap = now;
  Timer16 += TimerInc;
  TimerMove += TimerInc;
  TimerHeures += TimerInc;
  TimersDialogue();
  StatusCarte();
  if (RunFlags & RF_MAP) AnimCarte();
  TimersPanneaux();
  if (TimerHeures >= 16) {
    TimerHeures = 0;
    if (++GlobeCount >= 24) {
      GlobeCount = 0;
      AvancerJour();
    }
    DrawGlobe();
    Updateinfo6();
  }
  return true;
}

bool TourBoucle() {
  Raccourcis();
  if (HelpProcessEnCours == 1 && AideTerminee()) FinAide();
  GererMessages();
  bool busy = g_message_handled;
  if (ClicEnCours == 1 && ClicPas(GetTickCount()) == ClicAction::Repete) RepeteClicDialogue(ClicX, ClicY);
  if (bRun) busy = TempsPasse() || busy;
  return busy;
}

namespace {
TourHook g_tour_hook = nullptr;
}  // namespace

void SetTourHook(TourHook hook) { g_tour_hook = hook; }

uint32_t TicksAvantTravail() {
  // The next whole second: the globe, the information panel and, every 24
  // of them, a game day.
  uint32_t n = TimerHeures < 16 ? 16 - TimerHeures : 1;
  auto au_plus = [&n](uint32_t ticks) { n = std::clamp<uint32_t>(ticks, 1, n); };
  // A panel's arrow under the mouse steps every tick (CHyperControl::Time).
  for (auto [c, h] : {std::pair{pHCDialog, hWndDialog}, {pHCStatis, hWndStatis}, {pHCVisio, hWndVisio}})
    if (c && h && c->Hover) au_plus(1);
  // The map's status once the mouse has rested over it for 9 ticks.
  if (hWndMap && hWndMouse == hWndMap && !hWndStatus && pMap) au_plus(TimerMove <= 8 ? 9 - TimerMove : 1);
  if ((RunFlags & RF_MAP) && hWndMap && pMap) {
    if (carte::ScrollAutoArme()) au_plus(1);
    // The isometric view's next frame, 3 ticks after the last.
    if (pMap->Zoom == 8) au_plus(Timer16 - TimerAnim <= 2 ? TimerAnim + 3 - Timer16 : 1);
  }
  return n;
}

// How long a turn with nothing to do may wait for a message: until the next
// tick of game time that has work (TicksAvantTravail), the next look for a
// popup, or the next step of a held click; at most 35 ms while the popup
// scrolls or the help viewer is watched, else a second (the music's ring
// holds half a minute of sound, and the end of a track posts a message).
DWORD AttenteTour() {
  int64_t ms = PopupScrollEnCours == 1 || HelpProcessEnCours == 1 ? 35 : 1000;
  ms = std::min<int64_t>(ms, PopupScrollAttente());
  if (RunFlags & RF_TEMPS) {
    const int64_t per_tick = Cpu_Freq.QuadPart >> 4;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (per_tick > 0) {
      const int64_t left = Cpu_Lap.QuadPart + per_tick * TicksAvantTravail() - now.QuadPart;
      ms = std::min<int64_t>(ms, left <= 0 ? 0 : (left * 1000 + Cpu_Freq.QuadPart - 1) / Cpu_Freq.QuadPart);
    }
  }
  if (ClicEnCours == 1) {
    const DWORD passe = GetTickCount() - ClicTime;
    const DWORD pas = ClicFirst == 1 ? 501 : 21;
    ms = std::min<int64_t>(ms, passe >= pas ? 0 : pas - passe);
  }
  return static_cast<DWORD>(ms);
}

void BoucleJeu() {
  while (bRun) {
    // Nothing was due: wait for a message or the next due step.
    if (!TourBoucle() && bRun) MsgWaitForMultipleObjects(0, nullptr, FALSE, AttenteTour(), QS_ALLINPUT);
    if (g_tour_hook) g_tour_hook();
  }
}
