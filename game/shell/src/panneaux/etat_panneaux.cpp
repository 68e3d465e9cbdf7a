// The shell's state that the panels show (shell/etat_panneaux.h).
#include "shell/etat_panneaux.h"

#include "model/monde_tables.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/windows.h"

int32_t InventionSelect = AUCUNE_INVENTION;
int32_t construct_select = 0;
int32_t type_explo_select = 0;
// Starts one past the last valid kind, which ttExplo maps to an empty name.
int32_t ExploSelect = NB_TYPES_EXPLO;
uint8_t ConstructionUrbaine[NB_BATIMENTS_URBAINS];
// One cap per urban building kind, indexed like ConstructionUrbaine.
const uint8_t MaxConstBat[NB_BATIMENTS_URBAINS] = {20, 20, 10, 10, 10, 8, 8, 8, 6, 6, 6, 5, 5, 4, 4, 4};
int32_t interlocuteur_selectionne_icone = 0;
int32_t Tete_Enfonce[NB_TETES];
int32_t DialogueTraites = 0;
uint8_t info[NB_BOUTONS_INFO];
int32_t isclik = 0;
int32_t DispoJoueur = 5;
int32_t FlgConfirmation = 0;
int32_t Erreur_Chargement = 0;
char txtConfirmation[32];
char txtNomJoueur[20];
int32_t Volume_Courant = 40;
// A difference of 50 steps of -200 hundredths of a decibel is silence.
int32_t Max_Volume = 50, Max_Musique = 50;
int32_t test_tut = 0;
int32_t nb_message_max = 60;
CEtat* pEtatCour = nullptr;
const char* const txtVide = "";
// Points at the empty text until one of the two ttResultatGrandChantier messages is chosen.
const char* ptxtResultGrandChantier = txtVide;
const char* const ttResultatGrandChantier[2] = {
    "Votre projet est incompatible avec le plan d'occupation des sols de la région", "Grands travaux en cours"};
SInformation* pInfo = nullptr;
// Filled by g_init_spr during static initialization: [0] is the series and [1] the bank, or -1 for
// both.
int8_t tSprGrandChantier[NB_TYPES_EXPLO][2];

namespace {
// Each exploitation category has its icon (16 + the category) in the bank
// of its family.
struct InitSpr {
  // Each row lists the series that belong to one bank, and -1 pads a row. All four kinds of a
  // listed series get the same pair. For example, series 13 in row 3 gives kinds 52 to 55 the pair
  // {13, 3}.
  InitSpr() {
    // Banks of pbmGC: 0 industry and energy, 1 research and environment,
    // 2 infrastructures, 3 natural resources.
    const int familles[4][11] = {{7, 8, 9, 10, 11, 12, 15, 18, 19, 21, -1},
                                 {22, 23, 24, -1, -1, -1, -1, -1, -1, -1, -1},
                                 {0, 14, 20, 25, 26, 27, -1, -1, -1, -1, -1},
                                 {1, 2, 3, 4, 5, 6, 13, 16, 17, -1, -1}};
    // Reset first, so that the kinds of any series missing from the rows keep -1.
    for (auto& t : tSprGrandChantier) t[0] = t[1] = -1;
    for (int b = 0; b < 4; ++b)
      for (int j = 0; j < 11; ++j)
        if (familles[b][j] >= 0)
          for (int n = 0; n < 4; ++n) {
            // This needs familles[b][j] * 4 + 3 < NB_TYPES_EXPLO; the largest listed series, 27,
            // reaches kind 111.
            tSprGrandChantier[familles[b][j] * 4 + n][0] = static_cast<int8_t>(familles[b][j]);
            tSprGrandChantier[familles[b][j] * 4 + n][1] = static_cast<int8_t>(b);
          }
  }
} g_init_spr;
}  // namespace

// Pages 11 to 14 and 27 to 30 map to slots 0 to 3 of tPaysTraite, so page 28 reads slot 1. Any
// other page, or a slot holding NB_PAYS or more, gives -1.
int PartenairePage(int page) {
  int k = -1;
  if (page >= 11 && page <= 14) k = page - 11;
  else if (page >= 27 && page <= 30) k = page - 27;
  if (k < 0) return -1;
  const int p = tPaysTraite[k];
  return p < NB_PAYS ? p : -1;
}

namespace {
// The game's windows: their globals as the procedures keep them.
class FenetresDuJeu final : public IFenetresPanneaux {
 public:
  bool ThermoPlus() override { return thermplus != 0; }
  bool ThermoMoins() override { return thermmoins != 0; }
  int TourneGlobe() override { return tourne_globe; }
  // Null while iso_select is 0.
  const SFenetreParc* FenetreParc() override { return iso_select ? &::FenetreParc : nullptr; }
  // 255 when there is no dialogue control, which is the same value GetSelect returns when nothing
  // is selected.
  int SelectionDialogue() override { return pHCDialog ? pHCDialog->GetSelect() : 255; }
  CBitmap* SurfaceGrandsTravaux() override { return pbmGC; }
};
FenetresDuJeu g_fenetres;
}  // namespace

// Every caller gets the same file-static instance.
IFenetresPanneaux& FenetresPanneaux() { return g_fenetres; }
