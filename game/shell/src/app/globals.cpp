// One definition of each shared global of the shell (shell/globals.h).
#include "shell/globals.h"

HWND hWndDialog, hWndGC, hWndStatus;

// pbmDialog owns nothing: InitGame points it at pbmElec, and FreeGame only nulls it without
// deleting it.
CBitmap *pbmIso, *pbmMap, *pbmAtlas, *pbmzoom2, *pbmtheme3, *pbmthermometre5, *pbminfo6, *pbmtransparance1,
    *pbmStatis, *pbmGC, *pbmElec, *pbmVisio, *pbmDialog;

HWIN *pHWinStatis, *pHWinzoom2, *pHWintheme3, *pHWinthermometre5, *pHWininfo6, *pHWintransparance1, *pHWinGC,
    *pHWinElec, *pHWinVisio, *pHWinRegla;
// pHCDialog likewise starts as pHCElec, and OpenDialog and OpenElec repoint it to the control they
// are given.
CHyperControl *pHCStatis, *pHCzoom2, *pHCtheme3, *pHCthermometre5, *pHCinfo6, *pHCtransparance1, *pHCGC, *pHCElec,
    *pHCVisio, *pHCDialog;

int32_t bGameInit;

// The last mouse position in client coordinates, read as signed 16-bit, so a point left of or
// above the window is negative.
int32_t MouseX, MouseY;
HWND hWndMouse;
int32_t MouseMapX, MouseMapY;
HCURSOR hCursApp;
HCURSOR hCursStat[2];
// Each holds the hCursStat index last shown (0 or 1), or -1 for the "no" cursor, so the cursor
// changes only when the index does.
int32_t StatCursor, VisioCursor, DialogCursor, GCCursor;
HCURSOR hCursMap[2];
int32_t MapCursType;
HCURSOR hCursHau, hCursBas, hCursGau, hCursDro;
HCURSOR hCursTop;
HCURSOR hCursParc;
// Nonzero while a gauge arrow is held.
int32_t thermplus, thermmoins;
// 0 for the dialogue and election windows, Xgc1 for the large-works window; each procedure sets it
// on every message.
int32_t OffsetTrans;

int32_t StatusX, StatusY;
const char* tStatus;

int32_t dial_ouvert;
int32_t FullWin_On;
int32_t interlocuteur_selectionne;
int32_t NumHWinStat;

SFenetreElection FenetreElection;
// These references read and write FenetreElection's fields under their plain names.
SBoutonElection (&BoutonsElectionsOnOff)[NB_PROGRAMME] = FenetreElection.BoutonsElectionsOnOff;
int32_t& SujetImportant = FenetreElection.SujetImportant;
int32_t& SujetOcculte = FenetreElection.SujetOcculte;
int32_t& Election_On = FenetreElection.Election_On;
int32_t& NiveauElec = FenetreElection.NiveauElec;
int32_t& LoisElec_On = FenetreElection.LoisElec_On;
int32_t& NumEtatSelect = FenetreElection.NumEtatSelect;
int32_t& NumPaysSelect = FenetreElection.NumPaysSelect;
int32_t& OldSelection = FenetreElection.OldSelection;

int32_t& Popup_On = InterfaceSauvee.Popup_On;
int32_t& LastExploSelect = InterfaceSauvee.LastExploSelect;
uint8_t (&FliJoue)[TAILLE_FLI_JOUE] = InterfaceSauvee.FliJoue;
uint8_t (&LastFli)[NB_LAST_FLI][TAILLE_LAST_FLI] = InterfaceSauvee.LastFli;

int32_t PopupScrollEnCours;
RECT PopupScrollRect;
int32_t PopupDelais, HelpPopup;
