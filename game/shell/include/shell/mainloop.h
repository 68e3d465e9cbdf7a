// The main loop and game-time pacing.
//
// One thread polls: shortcuts, the help viewer watch, the message pump with
// the music feed, the auto-repeat of a held dialogue button and the time
// step.  Game time: ticks of 1/16 s from the performance counter; every 16
// ticks a second passes, every 24 seconds one game day.  Counter
// differences are taken in 64 bits, so neither a long pause nor weeks of
// uptime make a step jump or hang.
#pragma once

#include <compat/win32.h>

#include <cstdint>

// Run flags.
constexpr int32_t RF_BOUTONS = 0x01;     // frame buttons react
constexpr int32_t RF_MAP = 0x04;         // map scrolls, animates, reacts
constexpr int32_t RF_STATIS = 0x08;      // statistics panel reacts
constexpr int32_t RF_TEMPS = 0x20;       // game time runs
constexpr int32_t RF_MODAL = 0x40;       // modal windows react
constexpr int32_t RF_VISIO = 0x80;       // face panel reacts
constexpr int32_t RF_CREDITS = 0x100;    // the credits run
constexpr int32_t RF_GAME_OVER = 0x200;  // every panel refuses clicks

extern int32_t RunFlags;
// Stores the flags, except after game over, when only 0x100 is taken.
// Flags set outright start afresh: no screen that took them before (next)
// gives anything back.
void SetRunFlags(int32_t value);
// The screens that stop the game while they show: a page over the map (the
// overlay or the election window, with a conversation in it), the telex
// journal, the help.  Each takes the flags as it shows and gives back
// those it found as it goes; one that goes from under another leaves what
// it found to the one over it, and one shown anew over others stands over
// them.  Nothing is given back over game over.
// Mend: the plain steps set 0xFF as each of these went and let time run
// behind another still shown (the journal under a page, a page under the
// journal).
enum class Arret : uint8_t { Page, Journal, Aide };
void PrendreRunFlags(Arret arret, int32_t value);
void RendreRunFlags(Arret arret);

// Time base.
extern uint32_t TimerInc, Timer16, TimerMove, TimerHeures, TimerAnim;
extern int32_t GlobeCount;

// Whole ticks of 1/16 s between two counter readings (0 when the counter
// went backwards or the frequency is below 16).
uint32_t TicksEntre(int64_t lap, int64_t now, int64_t frequency);

// Auto-repeat of a held dialogue button.
extern int32_t ClicEnCours;
extern uint8_t ClicFirst;
extern DWORD ClicTime;
extern int32_t ClicX, ClicY;
// What one auto-repeat pass does at time now (ms).
enum class ClicAction { Rien, Arme, Repete };
ClicAction ClicPas(DWORD now);

// Help viewer watch.
extern int32_t HelpProcessEnCours;

void GererMessages();  // one pass of the message pump
bool TempsPasse();     // one time step; true when a tick passed
// One turn of the main loop; true when it did something (a message, a tick).
bool TourBoucle();
void BoucleJeu();  // while bRun
// Milliseconds a turn with nothing to do may wait for a message.
DWORD AttenteTour();
// Ticks of game time from the last step to the next one that has work
// (1 to 16); the ticks in between only add up, and one step adds them all.
uint32_t TicksAvantTravail();

// Called after every turn of BoucleJeu when set (tests that run the whole
// program watch it from here: screenshots, closing the frame).
using TourHook = void (*)();
void SetTourHook(TourHook hook);

// Game time run on by `minutes` (the clock's run), then the election window
// that the run opened shown as the run left the figures.
void AvancerTemps(int32_t minutes);
// A game day advanced by the loop.
void AvancerJour();
