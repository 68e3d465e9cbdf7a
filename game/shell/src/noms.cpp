// Name tables of the panels.
#include "shell/noms.h"

#include <cstdio>

#include "model/etat_terres.h"

// Each table's size comes from its count constant, so an initializer list longer than the count
// fails to compile; callers index these tables with values from 0 to count minus one.
const char* const ttSecteur[NB_SECTEURS_ECO] = {"Matières premières", "Agriculture", "Energie",
                                                "Produits manufacturés", "Armement"};
const char* const ttDomaine[NB_DOMAINES_RECHERCHE] = {"Environnement et énergie", "Espace et technologie",
                                                      "Médecine", "Société et communication"};
const char* const ttEthnie[NB_ETHNIES] = {"Ardans", "Valdes", "Kestrins", "Rivois", "Insulaires", "Gens du Nord"};
const char* const ttReligion[NB_RELIGIONS] = {"Eglise de la Lumière", "Culte des Anciens"};
const char* const ttParti[NB_PARTIS] = {"Parti de l'Ordre", "Union du Progrès", "Mouvement Vert"};
const char* const ttFonction[NB_FONCTIONS] = {"Premier ministre",     "Président", "Chef de parti",
                                              "Ministre des finances", "Directeur de la recherche",
                                              "Chef des services secrets", "Chef religieux"};
const char* const ttTraiteStatus[NB_STATUTS_TRAITE] = {"Pas d'accord", "Accord en vigueur", "Proposition refusée"};
const char* const tStatusInv[NB_STATUTS_INVENTION] = {"Inconnue", "Recherche en cours", "Découverte",
                                                      "Mise en application", "Appliquée"};
const char* const ttGenreTraite[NB_GENRES_TRAITE] = {
    "Accord commercial",       "Marché commun",  "Protocole sur l'environnement", "Agence commune de l'environnement",
    "Libre circulation des personnes", "Union sociale", "Coopération scientifique", "Programme de recherche commun"};
// The size is the literal 11 rather than a count constant, so valid indexes run from 0 to 10 and
// nothing here ties them to a product count.
const char* const ttUniteProduit[11] = {"T", "barils", "stères", "T", "T", "têtes", "T", "MWh", "unités", "unités",
                                        "T"};

namespace {
// Short series names, indexed by series just as ttSerieExplo is; Noms reads them at k / 4.
const char* const kCourt[NB_SERIES_EXPLO] = {
    "Mine",      "Puits",     "Carrière", "Scierie",  "Ferme",     "Ranch",     "Maraîchage", "C. thermique",
    "C. hydraul.", "C. nucléaire", "Us. mécanique", "Us. textile", "Raffinerie", "Ch. naval", "Laboratoire",
    "Epuration", "Port",      "Aéroport", "Gare",     "Entrepôt",  "Pêcherie",  "Verrerie",   "Aciérie",
    "Cimenterie", "Tri",      "Incinérateur", "Recyclage", "Eoliennes"};
// Level suffix chosen by k % 4: level 0 gets no suffix. For example, kind 9 is series 2 at level
// 1, so its short name becomes "Carrière II".
const char* const kNiveau[4] = {"", " II", " III", " IV"};

// Each kind's names, built once.
struct Noms {
  // Fixed buffers: snprintf truncates a longer name to fit and always ends it with a terminator.
  char longs[NB_TYPES_EXPLO][48];
  char courts[NB_TYPES_EXPLO][24];
  // This assumes four consecutive kinds per series, so NB_TYPES_EXPLO / 4 must not exceed
  // NB_SERIES_EXPLO or k / 4 reads past kCourt.
  Noms() {
    for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
      std::snprintf(longs[k], sizeof longs[k], "%s%s", ttSerieExplo[k / 4], kNiveau[k % 4]);
      std::snprintf(courts[k], sizeof courts[k], "%s%s", kCourt[k / 4], kNiveau[k % 4]);
    }
  }
};
// A function-local static is built on the first call rather than at static initialization; the
// language makes that construction run once even with concurrent first callers.
const Noms& LesNoms() {
  static const Noms n;
  return n;
}
}  // namespace

// An out-of-range kind gives an empty string, never null. The returned pointer lives as long as
// the program, because it points into the static Noms.
const char* ttExplo(int kind) { return kind >= 0 && kind < NB_TYPES_EXPLO ? LesNoms().longs[kind] : ""; }
const char* ttExploCourt(int kind) { return kind >= 0 && kind < NB_TYPES_EXPLO ? LesNoms().courts[kind] : ""; }
// A model's name is the kind's long name.
const char* ttModeleExplo(int kind) { return ttExplo(kind); }
