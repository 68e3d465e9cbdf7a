// The ends of a game: the winning end (end clip, credits, the program
// stops), the clip of a state taxed too hard followed by the game-over
// sequence, and the game-over sequence itself (credits, then a new game).
//
// Each needs a nested message loop, so none runs where it is asked for
// (inside the clock's run of days, a window procedure or a clip choice):
// the request is kept and the main loop runs it at its next turn
// (DeroulerFinEnAttente).  The nested loops end when the credits end, when
// the credits window is gone or when the program is asked to stop (bRun
// drops); none starts while another runs.
#pragma once

// Pending endings, by priority: a later request never replaces a stronger
// one.
enum class FinDemandee : int { Aucune = 0, GameOver = 1, Impots = 2, Victoire = 3 };

void DemanderFin(FinDemandee fin);
FinDemandee FinEnAttente();
// Forgets a pending ending (a game loaded or started over it).
void OublierFin();
// The main loop's turn: runs the pending ending, if any.
void DeroulerFinEnAttente();
// True while an ending's nested loop runs.
bool FinEnCours();

// Credits, then a new game (Rejouer): asked for, run by the main loop.
void GameOverSequence();

// Pumps messages until the credits window is gone (the credits close it
// once they have ended) or the program stops; true when the credits ended,
// false when they were cut short (window destroyed, program stopping).
bool AttendreFinCredits();
