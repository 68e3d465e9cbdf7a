// The refreshers: each redraws one panel from the model by showing its
// current page again; and the windows over the map that show a panel (the
// dialogue overlay, the election window) opened and closed.
#pragma once

#include <cstdint>

// Sprite bank of each statistics page and of each overlay page.
int32_t BanqueStat(int page);
int32_t BanqueTrans(int page);

void Updatezoom2();
void Updatetheme3();
void Updatethermometre5();
void Updateinfo6();
void UpdateStatis();
void UpdateVisio();
void UpdateDialog();
void UpdateFullWin();
void UpdateGC();
// The overlay opened (or shown again) on page NumHWinTrans.
void Updatetransparance1();
// The election window on page NumHWinTrans.
void CreateElecWin();
// The election's page p made ready: the balance's or the programme's chart
// scales; the programme's law table, the first time, from the election's
// state.
void PreparerPageElection(int p);
// The election window on its balance or programme page drawn again with
// its charts' scales made anew: an election called by the year's run opens
// before the run has summed the year's figures.
void RafraichirElection();
// The five lower panels, in order (start-up).
void RefreshPanneaux();

// Closes the dialogue overlay (or the election window); launch non-zero
// starts the site being prepared.
int ExitDialog(int launch);
// ExitDialog(0) when a dialogue is open.
void FinishDialog();

// Tests: every refresher names itself to the observer when one is set.
using ObservateurRafraichir = void (*)(const char* nom);
void SetObservateurRafraichir(ObservateurRafraichir o);
void NoterRafraichir(const char* nom);
