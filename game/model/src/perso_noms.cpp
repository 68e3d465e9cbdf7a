// The persons' name tables: 12 surname tables, one per origin (their counts
// are fixed: saved persons address them by index), 8 first-name tables,
// and for each state the surname origins allowed for each ethnic group and
// the first-name table of each sex.  All names are invented.
#include "model/perso.h"

namespace {
// Surname table for origin 0. It is visible only in this file and is reached through sTableauNom.
// Its position and order are what a saved person's index selects, so reordering or inserting names
// changes the names of loaded persons.
const char* const Noms0[] = {"Vernadet",  "Courlanges", "Mabrouillet", "Sautereau", "Pellissard",
                             "Grandvaux", "Lormeyrac",  "Tavernois",   "Bussignac", "Ferrandier",
                             "Dauvergnat", "Corbignol", "Chastelain"};
const char* const Noms1[] = {"Kervadec",  "Le Guirrec", "Tréhonnic", "Quelvennec", "Morvannou", "Pennarvic",
                             "Kerdaniel", "Le Brevadec", "Goazivec", "Trévalou",   "Penhoadec"};
// The tables differ in length, from 8 to 13 names. Code that picks a name has to use the count
// that T stores beside each table, not a shared size.
const char* const Noms2[] = {"Bellacorta", "Santorelli", "Vicondo",    "Marraspina",
                             "Olivazzi",   "Terzaghetti", "Calvarone", "Lupiccini"};
const char* const Noms3[] = {"Hartenbrück", "Wolkmann", "Steinhalter", "Brennwald", "Ulmrich",
                             "Kästlinger",  "Dornfeld", "Rauchberg",   "Vielhaber"};
const char* const Noms4[] = {"Vorenko",  "Malitchev", "Dubrovane",   "Kazarine",   "Polenkov",
                             "Stravinek", "Iaroslavine", "Tchernadov", "Oblomine", "Rezvanski"};
const char* const Noms5[] = {"Albarrosa", "Castelvero", "Mendaluz",   "Quiroguera", "Salvedra",
                             "Orozquín",  "Barandiel",  "Valdemonte", "Arroyana",   "Tejeruelo"};
const char* const Noms6[] = {"Halvorsten", "Lindqvaard", "Brekkesund", "Tordalen", "Vikström",
                             "Ekhaldt",    "Skjoldvik",  "Ravnsberg",  "Alfredal", "Nordhalm"};
const char* const Noms7[] = {"Xenaridis", "Pelagonis", "Kalimeridis", "Stavrakos",  "Lefkadinos",
                             "Argyropalos", "Dimanthos", "Korvelis",  "Thessaridis"};
const char* const Noms8[] = {"Benzarel", "El Haddouri", "Mansourat", "Kaddaoui",  "Belhachem",
                             "Zerhaniel", "Bouhamdine", "Tasfaoui",  "Medjarik", "Aït Lounas"};
const char* const Noms9[] = {"Ndiambo", "Okerefu",  "Kamtenga",  "Mbolasi", "Diakatou",  "Tiemboko",
                             "Nkoyendi", "Ouedrali", "Bakassoum", "Essimbé", "Lomangui"};
const char* const Noms10[] = {"Tanzaki",  "Morishida", "Hakuroshi", "Kenyamoto", "Shiradate", "Fujinara",
                              "Okubara", "Nakamoshi", "Yorihata",  "Sakurane",  "Imagawari"};
const char* const Noms11[] = {"Ashbourne", "Whitcombe", "Pembridge", "Harrowgate", "Fennimoor",
                              "Caldwick",  "Brightstone", "Marlowby", "Quenton",   "Sheffordale"};

// First-name tables are used in pairs: tPrenomEtat always names an even table and the odd one
// after it. Every table here holds ten names, but the static_assert below does not check their
// lengths.
const char* const Prenoms0[] = {"Aurélien", "Bastien", "Clément", "Didier",  "Étienne",
                                "Fabrice",  "Gaspard", "Hugues",  "Lucien",  "Octave"};
const char* const Prenoms1[] = {"Agathe", "Bérénice", "Clémence", "Delphine", "Éloïse",
                                "Florence", "Hortense", "Irène",  "Mathilde", "Solange"};
const char* const Prenoms2[] = {"Alonso",  "Bruno",   "Carlo",  "Dario",   "Emilio",
                                "Fausto",  "Lorenzo", "Matteo", "Rodrigo", "Valerio"};
const char* const Prenoms3[] = {"Alba",   "Bianca",  "Carmela", "Dolores", "Elena",
                                "Fiorella", "Lucia", "Marisol", "Paola",   "Rosalia"};
const char* const Prenoms4[] = {"Anders", "Boris",  "Dmitri", "Erik",  "Gustav",
                                "Ivan",   "Lars",   "Oskar",  "Piotr", "Viktor"};
const char* const Prenoms5[] = {"Astrid", "Birgit", "Dagny",  "Ingrid", "Katia",
                                "Ludmila", "Nadia", "Olga",   "Sigrid", "Vera"};
const char* const Prenoms6[] = {"Amadou", "Farid",  "Hiroshi", "Idriss", "Kenji",
                                "Kofi",   "Malik",  "Omar",    "Sékou",  "Tarek"};
const char* const Prenoms7[] = {"Aïcha",  "Fatou",  "Keiko",  "Leïla", "Mariam",
                                "Nadira", "Rokia",  "Salma",  "Yumi",  "Zeynab"};

// Builds a table descriptor from a reference to the array itself. N is deduced by the compiler, so
// the stored count always equals the number of names. For example, T(Noms2) yields {Noms2, 8}.
template <size_t N>
constexpr STableauNoms T(const char* const (&t)[N]) {
  return {t, static_cast<int32_t>(N)};
}

// Allowed surname origins for the ethnic groups 0-5 of a state, by
// country: French and Breton, Italian and Iberian, Germanic and Nordic,
// Slavic and Greek, Arab and African, Asian and English.
constexpr uint16_t MasquesPays[5][6] = {
    {0x0003, 0x0024, 0x0048, 0x0090, 0x0300, 0x0C00},
    {0x0048, 0x0003, 0x0090, 0x0024, 0x0C00, 0x0300},
    {0x0024, 0x0090, 0x0003, 0x0048, 0x0300, 0x0C00},
    {0x0300, 0x0C00, 0x0024, 0x0003, 0x0090, 0x0048},
    {0x0C00, 0x0003, 0x0300, 0x0048, 0x0024, 0x0090},
};
}  // namespace

// Indexed by origin 0-11 in the order Noms0 to Noms11. Swapping two entries would remap the
// surname origin of every saved person.
const STableauNoms sTableauNom[NB_ORIGINES] = {T(Noms0), T(Noms1), T(Noms2),  T(Noms3),  T(Noms4),  T(Noms5),
                                               T(Noms6), T(Noms7), T(Noms8),  T(Noms9),  T(Noms10), T(Noms11)};
// Pins every surname table's length at compile time, so adding or removing a name breaks the build
// instead of silently shifting the indices that saved persons hold. Noms0, for instance, must keep
// exactly 13 names.
static_assert(sizeof(Noms0) / sizeof(*Noms0) == 13 && sizeof(Noms1) / sizeof(*Noms1) == 11 &&
              sizeof(Noms2) / sizeof(*Noms2) == 8 && sizeof(Noms3) / sizeof(*Noms3) == 9 &&
              sizeof(Noms4) / sizeof(*Noms4) == 10 && sizeof(Noms5) / sizeof(*Noms5) == 10 &&
              sizeof(Noms6) / sizeof(*Noms6) == 10 && sizeof(Noms7) / sizeof(*Noms7) == 9 &&
              sizeof(Noms8) / sizeof(*Noms8) == 10 && sizeof(Noms9) / sizeof(*Noms9) == 11 &&
              sizeof(Noms10) / sizeof(*Noms10) == 11 && sizeof(Noms11) / sizeof(*Noms11) == 10);

// Eight first-name tables, indices 0-7, which are the values stored in tPrenomEtat.
const STableauNoms sTableauPrenom[NB_TABLES_PRENOM] = {T(Prenoms0), T(Prenoms1), T(Prenoms2), T(Prenoms3),
                                                       T(Prenoms4), T(Prenoms5), T(Prenoms6), T(Prenoms7)};

// Expands to the six masks of country row p, one per ethnic group 0-5. Every state listed under
// the same country therefore gets an identical row.
#define ETATS_PAYS(p) MasquesPays[p][0], MasquesPays[p][1], MasquesPays[p][2], MasquesPays[p][3], \
                      MasquesPays[p][4], MasquesPays[p][5]
// One row per state, in state order, grouped by country: 6, 9, 5, 8 and 3 states, which makes 31
// rows. Moving a state to another country means moving its row into that country's block and
// changing the ETATS_PAYS argument.
const uint16_t tNomEtatEthnie[NB_ETATS_PERSO][6] = {
    // country 0: states 0-5
    {ETATS_PAYS(0)}, {ETATS_PAYS(0)}, {ETATS_PAYS(0)}, {ETATS_PAYS(0)}, {ETATS_PAYS(0)}, {ETATS_PAYS(0)},
    // country 1: states 6-14
    {ETATS_PAYS(1)}, {ETATS_PAYS(1)}, {ETATS_PAYS(1)}, {ETATS_PAYS(1)}, {ETATS_PAYS(1)}, {ETATS_PAYS(1)},
    {ETATS_PAYS(1)}, {ETATS_PAYS(1)}, {ETATS_PAYS(1)},
    // country 2: states 15-19
    {ETATS_PAYS(2)}, {ETATS_PAYS(2)}, {ETATS_PAYS(2)}, {ETATS_PAYS(2)}, {ETATS_PAYS(2)},
    // country 3: states 20-27
    {ETATS_PAYS(3)}, {ETATS_PAYS(3)}, {ETATS_PAYS(3)}, {ETATS_PAYS(3)}, {ETATS_PAYS(3)}, {ETATS_PAYS(3)},
    {ETATS_PAYS(3)}, {ETATS_PAYS(3)},
    // country 4: states 28-30
    {ETATS_PAYS(4)}, {ETATS_PAYS(4)}, {ETATS_PAYS(4)},
};
#undef ETATS_PAYS

// For each state, two indices into sTableauPrenom, one per sex. Unlike the surname masks, states
// of the same country may differ: state 4 uses tables 2 and 3, while the other states of country 0
// use 0 and 1.
const uint8_t tPrenomEtat[NB_ETATS_PERSO][2] = {
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {2, 3}, {0, 1},                  // 0-5
    {4, 5}, {4, 5}, {4, 5}, {0, 1}, {4, 5}, {4, 5}, {2, 3}, {4, 5}, {4, 5},  // 6-14
    {2, 3}, {2, 3}, {2, 3}, {0, 1}, {2, 3},                          // 15-19
    {6, 7}, {6, 7}, {6, 7}, {6, 7}, {2, 3}, {6, 7}, {6, 7}, {6, 7},  // 20-27
    {0, 1}, {4, 5}, {6, 7},                                          // 28-30
};
