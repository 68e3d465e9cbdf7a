// Navigation: the selection levels (Niveau 0 world, 1 country, 2 state,
// 3 region), the map clicks that move down and up, the statistics page of
// a level and theme, the one-page stack, the themes and their task list.
#pragma once

#include <cstdint>

// Selection codes: 0-30 a state, 33-37 a country (33 + country), 39 and
// above the world.  31, 32 and 38 name nothing and are refused.
extern int32_t EtatSelect;
extern int32_t Lastetatp, Lastetate, Lastetatr;
extern int32_t last_etat[5];
extern int32_t Lastx, Lasty;
extern int32_t SaveNumHWin;
extern int32_t PaysStatSelect[4];
extern const int32_t tHWinStat[4][4];

void InitSelection(int code);
// After a game is started or loaded: the levels' memory (the state the
// keys F6 to F8 go to from the world) is the player's own state, his
// first one (or his first country's capital), not the last one looked at.
void RetenirEtatJoueur();
void Descendre(int x, int y);
void Monter();
// page -1: the page of the level and theme; another page is made current.
void SelectNumHWin(int page);
void PushHWin();
void PopHWin();
// Theme t; the current theme again (below 4) does nothing (0).  The task
// list is rebuilt for the theme's chosen country (themes 0-3 only).
int InitTheme(int t);
