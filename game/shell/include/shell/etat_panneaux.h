// The shell's state that the panels show: the choices made in the dialogue
// pages, the information buttons, the confirmations and the options.  The
// actions set it; the binding callbacks read it.
#pragma once

#include <cstdint>

#include "model/economie_types.h"  // NB_TYPES_EXPLO

class CBitmap;
class CEtat;
struct SInformation;
struct SFenetreParc;

constexpr int32_t AUCUNE_INVENTION = 255;
constexpr int NB_BOUTONS_INFO = 11;
constexpr int NB_BATIMENTS_URBAINS = 16;
constexpr int NB_TETES = 20;

extern int32_t InventionSelect;     // chosen invention (255: none)
extern int32_t construct_select;    // an exploitation kind is being chosen
extern int32_t type_explo_select;   // 1 or 2 while a kind is chosen for the parcel
extern int32_t ExploSelect;         // the kind chosen in the overlay (NB_TYPES_EXPLO: none)
extern uint8_t ConstructionUrbaine[NB_BATIMENTS_URBAINS];  // requested city buildings
extern const uint8_t MaxConstBat[NB_BATIMENTS_URBAINS];    // their most per order
extern int32_t interlocuteur_selectionne_icone;            // 1: an adviser is chosen
extern int32_t Tete_Enfonce[NB_TETES];                     // 1: that head shows pressed
extern int32_t DialogueTraites;     // 1: a treaty dialogue runs
extern uint8_t info[NB_BOUTONS_INFO];  // 0 available, 1 open, 2 unavailable, 3 kept
extern int32_t isclik;              // time button running: 1 day, 2 month, 3 year
extern int32_t DispoJoueur;         // the player's availability, 1-10
extern int32_t FlgConfirmation;     // 0 none, 1 save, 2 load, 3 quit, 4 restart
extern int32_t Erreur_Chargement;   // the typed load name was not found
extern char txtConfirmation[32];    // "Voulez-vous SAUVER ?"...
extern char txtNomJoueur[20];       // the start pages' name field
extern int32_t Volume_Courant;      // music volume, 0..Max_Volume
extern int32_t Max_Volume, Max_Musique;
extern int32_t test_tut;
extern int32_t nb_message_max;      // requests the gauges' tube holds (the pile has no bound)
extern CEtat* pEtatCour;            // state of the parcel under the map cursor
extern const char* ptxtResultGrandChantier;  // the large works' last result
extern const char* const ttResultatGrandChantier[2];  // its texts: 0 refused, 1 placed
extern const char* const txtVide;
extern SInformation* pInfo;         // the telex shown by the journal page
// Sprite and bank of each exploitation kind in the large-works window (-1: none).
extern int8_t tSprGrandChantier[NB_TYPES_EXPLO][2];

// The treaty partner shown by an overlay page (treaties 11-14 and trade
// 27-30: entry k of tPaysTraite); -1 for another page or an empty entry.
int PartenairePage(int page);

// What the panels read of the window procedures and the game builder: their
// globals (thermplus, thermmoins, tourne_globe, the parcel window while a
// parcel is selected, the dialogue control's selection, pbmGC).
struct IFenetresPanneaux {
  virtual ~IFenetresPanneaux() = default;
  virtual bool ThermoPlus() { return false; }   // thermplus
  virtual bool ThermoMoins() { return false; }  // thermmoins
  virtual int TourneGlobe() { return 0; }       // tourne_globe
  virtual const SFenetreParc* FenetreParc() { return nullptr; }
  virtual int SelectionDialogue() { return 255; }   // GetSelect of the dialogue's control
  virtual CBitmap* SurfaceGrandsTravaux() { return nullptr; }  // pbmGC
};
IFenetresPanneaux& FenetresPanneaux();
