// The ends of a game: the winning end (end clip, credits, the program
// stops) and the game-over sequence (credits, then a new game).
//
// Each runs where it is called (the clock's run of days, a window
// procedure, the choice of the year's clips) with a loop of its own that
// pumps the messages until the credits end.  The loop also ends when the
// credits window is gone or the program is asked to stop (bRun drops), so
// that a frame closed meanwhile never leaves it turning.
#pragma once

// Credits, then a new game (Rejouer) unless the program is stopping.
void GameOverSequence();
// The year 2500 with every country the player's: the end clip, every
// state the player's, the credits; then the main loop ends (bRun 0).
void FinVictoire();

// Pumps messages until the credits window is gone (the credits close it
// once they have ended) or the program stops; true when the credits ended,
// false when they were cut short (window destroyed, program stopping).
bool AttendreFinCredits();
