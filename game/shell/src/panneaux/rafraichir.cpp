// The refreshers and the dialogue windows' opening and closing.
#include "shell/rafraichir.h"

#include <cstring>

#include "model/election.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "platform/bitmap.h"
#include "shell/carte.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

// Page 39 selects sprite bank 7; every other statistics page uses bank 0.
int32_t BanqueStat(int page) { return page == 39 ? 7 : 0; }

// Transparency pages come in pairs that share a bank (15 and 19 use 2, 16 and 20 use 1, 17 and 21
// use 4, 18 and 22 use 3), pages 23 to 26 use bank 5, and any other page uses bank 0. For example,
// NumHWinTrans 17 selects bank 4.
int32_t BanqueTrans(int page) {
  switch (page) {
    case 15: case 19: return 2;
    case 16: case 20: return 1;
    case 17: case 21: return 4;
    case 18: case 22: return 3;
    case 23: case 24: case 25: case 26: return 5;
    default: return 0;
  }
}

namespace {

ObservateurRafraichir g_observateur = nullptr;
// Forwards the refresher's name to the observer. It does nothing while no observer is set.
void Noter(const char* nom) {
  if (g_observateur) g_observateur(nom);
}

// Returns a panel's control to page 0 and invalidates the whole window with its background erased.
// The paint waits for the message loop, unlike PageRepeinte.
void Page0(CHyperControl* hc, HWND h) {
  if (!hc) return;
  hc->NewHWin(0);
  if (h) InvalidateRect(h, nullptr, TRUE);
}

// A page of a control shown again, its window (when one is open) painted
// at once.
void PageRepeinte(CHyperControl* hc, int32_t page, HWND h) {
  if (hc) hc->NewHWin(page);
  if (!h) return;
  InvalidateRect(h, nullptr, FALSE);
  UpdateWindow(h);
}

// A window opened in place of another leaves none behind it: the one
// shown goes first (with the major-project window beside the overlay).
void FermerFenetres() {
  if (hWndGC && IsWindow(hWndGC)) DestroyWindow(hWndGC);
  hWndGC = nullptr;
  if (hWndDialog && IsWindow(hWndDialog)) DestroyWindow(hWndDialog);
  hWndDialog = nullptr;
}

}  // namespace

void SetObservateurRafraichir(ObservateurRafraichir o) { g_observateur = o; }
void NoterRafraichir(const char* nom) { Noter(nom); }

void Updatezoom2() {
  Noter("Updatezoom2");
  Page0(pHCzoom2, hWndzoom2);
}
void Updatetheme3() {
  Noter("Updatetheme3");
  Page0(pHCtheme3, hWndtheme3);
}
void Updatethermometre5() {
  Noter("Updatethermometre5");
  Page0(pHCthermometre5, hWndthermometre5);
}

// Unlike the other page-0 panels, the control is left alone while the window is absent. When the
// window exists, UpdateWindow paints it at once.
void Updateinfo6() {
  Noter("Updateinfo6");
  if (!hWndinfo6) return;
  Page0(pHCinfo6, hWndinfo6);
  UpdateWindow(hWndinfo6);
}

// The bank is selected before NewHWin so the page draws with its own sprites. The control's check
// is then read back into NumCheckMap and given to the map.
void UpdateStatis() {
  Noter("UpdateStatis");
  if (!pHCStatis) return;
  if (pbmStatis) pbmStatis->SelectBankSpr(BanqueStat(NumHWinStat));
  pHCStatis->NewHWin(NumHWinStat);
  NumCheckMap = pHCStatis->GetCheck();
  carte::InitCheck(NumCheckMap);
  if (hWndStatis) InvalidateRect(hWndStatis, nullptr, TRUE);
}

void UpdateVisio() {
  Noter("UpdateVisio");
  if (!pHCVisio) return;
  pHCVisio->DeselectAll();
  if (hWndVisio) InvalidateRect(hWndVisio, nullptr, TRUE);
}

void UpdateDialog() {
  Noter("UpdateDialog");
  PageRepeinte(pHCDialog, NumHWinTrans, hWndDialog);
}

void UpdateFullWin() {
  Noter("UpdateFullWin");
  PageRepeinte(pHCElec, NumHWinTrans, hWndDialog);
}

void UpdateGC() {
  Noter("UpdateGC");
  PageRepeinte(pHCGC, 0, hWndGC);
}

// The bank follows the page and becomes the dialog's bitmap. The open windows are destroyed before
// OpenDialog creates the new one.
void Updatetransparance1() {
  Noter("Updatetransparance1");
  if (pbmtransparance1) pbmtransparance1->SelectBankSpr(BanqueTrans(NumHWinTrans));
  pbmDialog = pbmtransparance1;
  dial_ouvert = 1;
  FermerFenetres();
  OpenDialog(pHCtransparance1, NumHWinTrans, Largtransparance1, Hauttransparance1);
}

// Page 0 computes the results maximum. Page 1 computes the programme maximum and copies the laws,
// which happens only once while LoisElec_On stays set.
void PreparerPageElection(int p) {
  if (p == 0) Calc_Elec_Bilan_Max();
  if (p != 1) return;
  Calc_Elec_Prog_Max();
  if (LoisElec_On) return;
  // The laws of the election's state; a country's election takes its
  // default state's (whatever level the map shows).
  const int etat = NiveauElec == 1 ? tNumEtat[NumPaysSelect < 0 || NumPaysSelect > 4 ? 0 : NumPaysSelect][2]
                                   : NumEtatSelect;
  // A NumPaysSelect outside 0..4 reads row 0 of tNumEtat.
  for (int l = 0; l < NB_LOIS_TABLE; ++l) LoisElec[l] = ValeurLoiEtat(l, etat);
  LoisElec_On = 1;
}

// The same order as the transparency dialog: set the bitmap and flags, prepare the page, close the
// windows, then open.
void CreateElecWin() {
  Noter("CreateElecWin");
  pbmDialog = pbmElec;
  dial_ouvert = 1;
  FullWin_On = 1;
  PreparerPageElection(NumHWinTrans);
  FermerFenetres();
  OpenElec(pHCElec, NumHWinTrans, LargElec, HautElec);
}

void RafraichirElection() {
  // Refreshes only a running election whose full window holds the election control on page 0 or 1.
  if (!Election_On || !FullWin_On || pHCDialog != pHCElec || NumHWinTrans < 0 || NumHWinTrans > 1) return;
  PreparerPageElection(NumHWinTrans);
  UpdateFullWin();
}

void RefreshPanneaux() {
  UpdateStatis();
  Updatezoom2();
  Updatetheme3();
  Updatethermometre5();
  Updateinfo6();
}
