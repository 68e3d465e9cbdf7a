// The shell's shared state: its windows, drawing surfaces, panel layouts
// and controls, the mouse and cursor state of the window procedures, and
// the flags the procedures test (their gates).  One definition of each
// lives in src/globals.cpp; every part of the shell includes this header.
// Pointers are null while their object does not exist; FreeGame nulls what
// it deletes.
#pragma once

#include <compat/win32.h>

#include <cstdint>

#include "model/host.h"
#include "model/partie.h"

class CBitmap;
class CHyperControl;
class HWIN;

// --- windows (the permanent panels are in shell/windows.h) ---
extern HWND hWndDialog;   // the dialogue overlay ("NRDIALOG") or the election window ("NRElec")
extern HWND hWndGC;       // the major-project window, beside the overlay
extern HWND hWndStatus;   // the status popup ("NRStatus")

// --- drawing surfaces (built by InitGame) ---
extern CBitmap* pbmIso;    // isometric view, every bank of the bank list
extern CBitmap* pbmMap;    // flat map view: 0 "Catlas.hif", 1 "Cpoints.hif"
extern CBitmap* pbmAtlas;  // the atlas picture under the flat views
extern CBitmap* pbmzoom2;
extern CBitmap* pbmtheme3;
extern CBitmap* pbmthermometre5;
extern CBitmap* pbminfo6;
extern CBitmap* pbmtransparance1;  // the dialogue overlay
extern CBitmap* pbmStatis;
extern CBitmap* pbmGC;
extern CBitmap* pbmElec;
extern CBitmap* pbmVisio;
extern CBitmap* pbmDialog;  // the surface the "NRDIALOG"/"NRElec" window shows (overlay or election)
extern CBitmap* pbmInit;    // the splash picture (kvapp_splash.cpp)

// --- panel layouts (whole files, kept for the run) and their controls ---
extern HWIN* pHWinStatis;
extern HWIN* pHWinzoom2;
extern HWIN* pHWintheme3;
extern HWIN* pHWinthermometre5;
extern HWIN* pHWininfo6;
extern HWIN* pHWintransparance1;
extern HWIN* pHWinGC;
extern HWIN* pHWinElec;
extern HWIN* pHWinVisio;
extern HWIN* pHWinRegla;  // "Chcregla.bin", no control
extern CHyperControl* pHCStatis;
extern CHyperControl* pHCzoom2;
extern CHyperControl* pHCtheme3;
extern CHyperControl* pHCthermometre5;
extern CHyperControl* pHCinfo6;
extern CHyperControl* pHCtransparance1;
extern CHyperControl* pHCGC;
extern CHyperControl* pHCElec;
extern CHyperControl* pHCVisio;
extern CHyperControl* pHCDialog;  // the control the dialogue window serves (overlay or election)

// --- game objects ---
extern int32_t bGameInit;  // InitGame went through

// --- mouse and cursors of the window procedures ---
extern int32_t MouseX, MouseY;        // last position, client coordinates of hWndMouse
extern HWND hWndMouse;                // window that recorded it
extern int32_t MouseMapX, MouseMapY;  // last position over the map window
extern HCURSOR hCursApp;              // cursor last given to a panel class
extern HCURSOR hCursStat[2];          // arrow, "CursorPoint"; by a control's GetCursor
extern int32_t StatCursor, VisioCursor, DialogCursor, GCCursor;  // -1: the "no" cursor shows
extern HCURSOR hCursMap[2];           // "CursorZoomPlus", "CursorPoint"
extern int32_t MapCursType;
extern HCURSOR hCursHau, hCursBas, hCursGau, hCursDro;  // edge scrolling
extern HCURSOR hCursTop;   // cursor shown on the map
extern HCURSOR hCursParc;  // over the credits
extern int32_t thermplus, thermmoins;  // a gauge arrow shows pressed
extern int32_t OffsetTrans;            // 0, or Xgc1 in the major-project window

// --- status popup ---
extern int32_t StatusX, StatusY;  // where it opened (map client coordinates)
extern const char* tStatus;       // its text (not owned)

// --- gates ---
extern int32_t dial_ouvert;        // the dialogue overlay (or election window) is open
extern int32_t FullWin_On;         // the overlay is the full election window
extern int32_t interlocuteur_selectionne;
extern int32_t NumHWinStat;        // page of the statistics panel

// --- the election window and the selection: the fields of FenetreElection
// (model/host.h), which the model's elections reach through the host ---
extern SFenetreElection FenetreElection;
extern SBoutonElection (&BoutonsElectionsOnOff)[NB_PROGRAMME];
extern int32_t& SujetImportant;  // a subject of the programme is marked important
extern int32_t& SujetOcculte;    // a subject of the programme is hidden
extern int32_t& Election_On;  // an election window is open
extern int32_t& NiveauElec;   // 1 country election, 2 state election
extern int32_t& LoisElec_On;
extern int32_t& NumEtatSelect;
extern int32_t& NumPaysSelect;
extern int32_t& OldSelection;  // the selection to return to

// --- what the saved game holds of the shell: the fields of the save's
// InterfaceSauvee (model/partie.h) ---
extern int32_t& Popup_On;         // the popup scroll is on
extern int32_t& LastExploSelect;  // the exploitation kind chosen last
extern uint8_t (&FliJoue)[TAILLE_FLI_JOUE];              // clips played
extern uint8_t (&LastFli)[NB_LAST_FLI][TAILLE_LAST_FLI];  // archive list, kept as bytes

// --- popup scroll (its timer and texts belong to the popup scroll) ---
extern int32_t PopupScrollEnCours;
extern RECT PopupScrollRect;
extern int32_t PopupDelais, HelpPopup;
