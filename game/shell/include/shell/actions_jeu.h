// The handlers of the 48 button actions (the table Exec, shell/actions.h)
// and the other actions the shell, the shortcuts and the model call.  A
// handler's result asks its panel to redraw the zone (non-zero) or says it
// redrew what it changed itself (0).
#pragma once

#include <cstdint>
#include <string>

// --- the saved-game list and the confirmations ---
// (the list, its two fields and their entries index_ecriture and
// index_lecture are the model's: model/partie.h)
extern int32_t NewSave;         // the save field holds a typed name
extern int32_t SelectDepartJeu;  // chosen start country 1-5
constexpr int kMaxNomJoueur = 15;
// The names of saved games (kMaxNomSauvegarde, RefusNomSauvegarde) are the
// model's: model/partie.h.
// The overlay page of the options and saved games (information button
// 10), where the confirmations show and Enter confirms.
constexpr int kPageOptions = 37;

int S_moins(int);
int S_plus(int);
int S_insert(int);
int C_moins(int);
int C_plus(int);
int C_insert(int);
int Confirmer(int n);
int Valider(int n);
int Annuler(int);
// A save under a name: 1 written (the list then holds it), 0 refused or
// failed (told to the player; the list and the files as they were).
int Sauver(const char* nom);
// A load of a listed name: 1 loaded, 0 failed (the game as it was).
int Charger(const char* nom);

// --- start, restart, options, credits ---
int BoutonsDepartJeu(int a);
void Rejouer();
// The start pages come back when the window over them closed while no game
// runs (the load page, the credits).
void RetourDepart();
int SelectPage800(int p);
int Options(int a);
int Credits(int);

// --- the dialogue overlay and the advisers ---
int GotoHDial(int p);
int Passage_X_480(int p);
// The overlay's own "Fermer": ExitDialog, then back to the start pages
// when no game runs.
int FermerDialogue(int lancer);
int Passage_X_FullWin(int p);
int Repondre(int n);
int SelectPerso(int s);
int Dialoguer(int);
void AffUrgent();

// --- building sites, exploitations, research ---
int AffExploitSelect(int);
int ExitChantier(int lancer);
int SelectExplo(int k);
int ExecStatParc(int a);
int Detruit(int a);
int SelectExploGC(int slot);
int LanceGrandChantier(int);
int LanceConstructionUrbaine(int);
int SelectInvention(int i);
int LanceRecherche(int a);
// Routine a of the parcel statistics StatParc (the shortcuts', the
// overlay's): the action that line a of the parcel window offers on the
// current parcel.  A parcel action prepares its site in ChantierCour
// (building: the kind last chosen) and gives 1; a cancel acts at once and
// gives 0, as does a line that offers nothing.
int RoutineParcelle(int a);
// Starts the prepared site ChantierCour on the current parcel; the parcel,
// the availability, the statistics and the gauges follow.
void LancerChantierParcelle();
// The research figures, in percent: a country's (the mean level of its
// states x 80, plus 20 x its scientists against the most of any country),
// a state's in one sector (that sector's inventions found x 80, plus 20 x
// its scientists against the most of any state), and a state's over all
// its inventions, as the sector's.
double CalcNivRecherche(int pays);
double CalcPerfSectRecherche(int etat, int secteur);
double CalcNivRechercheEtat(int etat);

// --- time, elections, treaties, the journal ---
int gotoavancetime(int a);
int gotothermometre5(int a);
void RunAn();
void RunMois();
void RunJour();
int BoutonsElections(int s);
int SujetsElec(int s);
int CalculeElection(int);
int CoupEtatOui(int);
int CoupEtatNon(int);
int PyramideAges(int a);
int TraiteProposition(int k);
void ReponseTraiteDia(int pays, int genre, int accepte);
void Journal();
void EffaceJournal();
int NextTelex(int);
int GoJournal(int);

// --- navigation (shell/navigation.h holds the selection itself) ---
int GotoHWin(int p);
int GotoSaveHWin(int);
int gotozoom2(int niveau);
int gototheme3(int t);
int gotoinfo6(int b);
int SelectStatPays(int pays);
void Update_Dispo_info();
// Short forms of the navigation, for a key or menu that would jump to a
// level or a theme; not called by the game (its buttons go through the
// actions' table).
void SelectMonde();
void SelectPays();
void SelectEtat();
void SelectRegion();
void GotoThemeEco();
void GotoThemeEnv();
void GotoThemeSoc();
void GotoThemeSci();
void UpdateStatisRb();  // not called by the game: the right button's city selection on the map
