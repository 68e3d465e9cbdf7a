// The gates of the window procedures: which window takes which mouse input
// in which state of the game (run flags, a playing video, an election,
// the game-start screen, the help viewer, an open dialogue, game over).
// Each window applies its own list of gates, in order, before it acts.
#pragma once

#include <cstdint>

enum class Fenetre : uint8_t { Statis, Zoom, Theme, Thermo, Info, Visio, Dialog, GC, Elec, Map };
enum class Souris : uint8_t { Bouge, Gauche, Relache, Droite };

// The gates of one window and one input, in order.
enum class Porte : uint8_t {
  Bit,              // stop while the window's run-flag bit is clear
  FinDeJeu,         // game over: the sequence is asked of the main loop; stop
  ElecVideoDepart,  // an election, a video or the start screen: stop
  ElecVideo,        // an election or a video: stop
  Video,            // a video: stop
  ElecDepart,       // the start screen or a running election: stop
  Aide,             // the help viewer runs: it is ended (and the input goes on)
  PopupScroll,      // a popup scroll runs: it is ended (and the input goes on)
  Dialogue,         // a dialogue open with no interlocutor chosen: it closes; stop
  DialogueStat,     // the same, except on statistics pages 38 and 39
  Fermer,           // an open dialogue with no interlocutor chosen closes (the input goes on)
};

// The run-flag bit of a window's gates (0: none).
int32_t BitPortes(Fenetre f);
// The gate list of a window and input; its length in *n.
const Porte* Portes(Fenetre f, Souris s, int* n);
// Applies them: true when the input goes on to the window.
bool Passer(Fenetre f, Souris s);
