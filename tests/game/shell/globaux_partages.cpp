// The shell's and the model's globals that the tests of this folder change
// and that a game keeps between its runs (the selections, the open panels
// and pages, the dialogue's choices, the election's programme): each test
// starts with them as the first test found them.  The objects a game
// builds are freed by the tests that build them (FreeGame, DetruireModele).
#include "model/election.h"
#include "model/etat_terres.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/terre.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/etat_panneaux.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/windows.h"
#include "testutil.h"

namespace {

template <class... T>
bool Remettre(T&... globaux) {
  return (kvtest::restore_before_each_test(globaux) && ...);
}

[[maybe_unused]] const bool enregistres =
    // what is chosen: level, theme, country, state, parcel, city
    Remettre(Niveau, Theme, NumPaysSelect, NumEtatSelect, NumParcCour, ParcVilleCour, EtatSelect, Lastetatp,
             Lastetate, Lastetatr, last_etat, SaveNumHWin, PaysStatSelect, SelectDepartJeu, pEtatCour) &&
    // the map: the parcel window, the groups and states shown
    Remettre(iso_select, MarqueurParc, tExploSelect, FenetreParc, tEtatSelect, last_region, tourne_globe) &&
    // the panels: their pages, the open overlay, the gates of the loop
    Remettre(NumHWinTrans, NumHWinDial, NumHWinStat, dial_ouvert, FullWin_On, interlocuteur_selectionne,
             thermplus, thermmoins, OffsetTrans, DepartJeuEnCours, RunFlags, GlobeCount, HelpProcessEnCours) &&
    // the dialogue's choices and confirmations
    Remettre(InventionSelect, construct_select, type_explo_select, ExploSelect, ConstructionUrbaine,
             interlocuteur_selectionne_icone, Tete_Enfonce, DialogueTraites, info, isclik, DispoJoueur,
             FlgConfirmation, Erreur_Chargement, index_ecriture, index_lecture, txtConfirmation, txtNomJoueur,
             ptxtResultGrandChantier, pInfo, LastExploSelect, Chantier_On, ChantierCour, Popup_On) &&
    // the election window and its programme, the president's or governor's seat
    Remettre(BoutonsElectionsOnOff, LoisElec, LoisElec_On, Election_On, NiveauElec, OldSelection, SujetImportant,
             SujetOcculte, bPresident, bGouverneur) &&
    // the election gauges' ends, from the last game's figures
    Remettre(Elec_Bilan_Max, Elec_Bilan_Prod_Max, Elec_Bilan_Pollu_Max, Elec_Bilan_Villes_Max, Elec_Bilan_Demo_Max,
             Elec_Prog_Max, Elec_Prog_Prod_Max, Elec_Prog_Pollu_Max, Elec_Prog_Villes_Max, Elec_Prog_Demo_Max);

}  // namespace
