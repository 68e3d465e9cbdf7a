// The laws table sLois and the programme won at an election.
#include "model/lois.h"

#include <cstring>

#include "model/monde_tables.h"

namespace {

// Numero is the law's index in sLois. Etat0 is the value given to state 0 only.
struct SLoiInit {
  int Numero;
  const char* Nom;
  float Min, Max, Poids, Etat0;
};

// The named laws; every other entry has no name, range 0..1, weight 0.
const SLoiInit kLoisNommees[] = {
    {0, "Rationnement du Pétrole (100% = pas de rationnement)", 0, 100, 0, 100},
    {1, "Rationnement de la Biomasse (100% = pas de rationnement)", 0, 100, 0, 100},
    {2, "Rationnement de l'Electricité (100% = pas de rationnement)", 0, 100, 0, 100},
    {3, "Achat d'armes interdit", 0, 1, 0, 1},
    {4, "Exonération de T.V.A. sur Produits nationaux", 0, 1, 2, 0},
    {5, "Durée hebdomadaire du travail", 20, 80, 0, 40},
    {6, "L'état indemnise les chômeurs", 0, 1, 0, 0},
    {7, "Age de la retraite", 30, 150, 0, 60},
    {8, "Retraite interdite", 0, 1, 0, 0},
    {9, "Droit de travail aux femmes", 0, 1, 0, 1},
    {10, "Droit de travail aux hommes", 0, 1, 0, 1},
    {22, "Taxe sur pollution", 0, 100, 0, 0},
    {23, "Taxe sur déchets", 0, 100, 0, 0},
    {24, "Voitures interdites en ville", 0, 1, -1, 0},
    {25, "Limiter les concentrations urbaines", 0, 1, -1, 0},
    {26, "Exploitations trop polluantes interdites", 0, 1, 0, 0},
    {27, "Rénovation obligatoire", 0, 1, 0, 0},
    {44, "Emigration Interdite", 0, 1, -2, 0},
    {45, "Immigration Interdite", 0, 1, 1, 0},
    {46, "Ethnie majoritaire privilégiée", 0, 1, -1, 0},
    {47, "Religieux privilégiés", 0, 1, -1, 0},
    {48, "Ethnie minoritaire Interdite", 0, 1, -2, 0},
    {49, "Religion Interdite", 0, 1, -2, 0},
    {50, "Métissage interdit", 0, 1, -2, 0},
    {51, "Scolarisation obligatoire", 0, 1, 1, 1},
    {52, "Etudes supérieures obligatoires", 0, 1, 0, 0},
    {53, "Loi Martiale", 0, 1, -5, 0},
    {54, "Mobilisation Générale", 0, 1, -10, 0},
    {55, "Prière obligatoire", 0, 1, -1, 0},
    {56, "Jeûne obligatoire", 0, 1, -1, 0},
    {57, "L'état doit fournir à chaque citoyen un logement", 0, 1, 2, 0},
    {58, "Censure", 0, 1, -1, 0},
    {59, "Peine de mort", 0, 1, 0, 0},
    {60, "Liberté de culte", 0, 1, 0, 0},
    {61, "Liberté de la presse", 0, 1, 2, 0},
    {66, "Prime au 3eme enfant", 0, 1, 1, 0},
    {67, "Taxes au 2eme enfant", 0, 1, -1, 0},
    {68, "Avortement interdit", 0, 1, -1, 0},
    {69, "Contraception interdite", 0, 1, -1, 0},
    {70, "Euthanasie des malades", 0, 1, -5, 0},
    {71, "Limiter les naissances de filles", 0, 1, -2, 0},
    {72, "Limiter les naissances de garçons", 0, 1, -2, 0},
};

// Its constructor fills the laws table; the static instance below runs it once.
struct SInitLois {
  SInitLois() { InitLois(); }
};

}  // namespace

// Indexed by law number. Each law holds one value per state, up to NB_ETATS_LOIS states.
SLoi sLois[NB_LOIS_TABLE];
// The values of the programme won at an election, one per law. AppliquerLois copies them into a
// state's column.
float LoisElec[NB_LOIS_TABLE];

// Calling this again resets every law of every state, and so discards any laws already in force.
void InitLois() {
  // Every entry is first given the unnamed defaults with all state values at 0. Numbers missing
  // from the named list, such as 11 to 21, keep these defaults.
  for (SLoi& l : sLois) l = SLoi{nullptr, 0, 1, 0, {}};
  for (const SLoiInit& i : kLoisNommees) {
    // Numero must be below NB_LOIS_TABLE for this index to stay inside the table.
    SLoi& l = sLois[i.Numero];
    l.Nom = i.Nom;
    l.Min = i.Min;
    l.Max = i.Max;
    l.Poids = i.Poids;
    // Only state 0 gets the start value; the other states begin with every law at 0.
    l.Valeur[0] = i.Etat0;
  }
}

// The table is filled before main, after the zero initialisation above.
static SInitLois s_initLois;

float ValeurLoiEtat(int loi, int etat) {
  // Out-of-range laws and states read as 0, which LoiEnVigueur counts as not in force.
  if (loi < 0 || loi >= NB_LOIS_TABLE || etat < 0 || etat >= NB_ETATS_LOIS) return 0;
  return sLois[loi].Valeur[etat];
}

void AppliquerLois(int etat) {
  // Does nothing while bPresident is set. Otherwise every law of the state, including ones the
  // programme leaves at 0, is overwritten.
  if (bPresident || etat < 0 || etat >= NB_ETATS_LOIS) return;
  for (int l = 0; l < NB_LOIS_TABLE; ++l) sLois[l].Valeur[etat] = LoisElec[l];
}

// Writes the digit over the character just before the first '.'. For example, "loi 0.5" with 7
// becomes "loi 7.5". With no dot, or a dot as the first character, the text is left as it is.
void InsertChiffre(char* texte, char chiffre) {
  if (!texte) return;
  const char* point = std::strchr(texte, '.');
  if (!point || point == texte) return;
  texte[point - texte - 1] = static_cast<char>('0' + chiffre);
}
