// Fixed tables of the states' land and of the adviser subjects: the cost
// of urbanising per ground type, the names of ground types, public
// buildings, products and exploitation series, and the labels of the
// subjects a state answers (GetValeurSujet).
#include <cstdio>

#include "model/etat_terres.h"

const float tCoutUrban[NB_TERRAINS] = {2.0f, 0.0f, 2.0f, 1.4f, 1.3f, 1.5f, 1.05f, 1.0f,
                                       1.1f, 1.15f, 1.05f, 1.0f, 1.0f, 1.1f, 1.6f, 2.0f};

const char* const ttTerrain[NB_TERRAINS] = {
    "Océan", "Lagune", "Lac", "Marécages", "Dunes", "Désert", "Steppe", "Prairie",
    "Plaine", "Bocage", "Collines", "Forêt", "Forêt dense", "Plateau", "Montagne", "Glacier"};

const char* const ttBatiment[NB_TYPES_BAT] = {
    "Ecoles primaires", "Ecoles techniques", "Ecoles scientifiques", "Ecoles Militaires",
    "Ecoles de gestion", "Ecoles d'ingénieurs", "Hôpitaux", "Centres sportifs",
    "Centres Artistiques", "Médiathèques", "Tribunaux", "Commissariats",
    "Administrations", "Routes", "Voies ferrées", "Télécom"};

const char* const ttProduit[NB_NOMS_PRODUITS] = {
    "Minerais", "Hydrocarbures", "Bois", "Matériaux", "Céréales", "Elevage",
    "Produits frais", "Energie", "Biens d'équipement", "Biens de consommation", "Produits chimiques"};

const char* const ttSerieExplo[NB_SERIES_EXPLO] = {
    "Mine",           "Puits",           "Carrière",          "Scierie",
    "Ferme",          "Ranch",           "Maraîchage",        "Centrale thermique",
    "Centrale hydraulique", "Centrale nucléaire", "Usine mécanique", "Usine textile",
    "Raffinerie",     "Chantier naval",  "Laboratoire",       "Station d'épuration",
    "Port",           "Aéroport",        "Gare de triage",    "Entrepôt",
    "Pêcherie",       "Verrerie",        "Aciérie",           "Cimenterie",
    "Centre de tri",  "Incinérateur",    "Usine de recyclage", "Parc éolien"};

const char* NomModeleExplo(int type) {
  static char nom[48];
  static const char* const niveaux[4] = {"", " II", " III", " IV"};
  if (type < 0 || type >= NB_TYPES_EXPLO) return "";
  std::snprintf(nom, sizeof nom, "%s%s", ttSerieExplo[type / 4], niveaux[type % 4]);
  return nom;
}

namespace {
struct SNomSujet {
  int groupe, de, a;
  const char* nom;
};
// The subjects GetValeurSujet maps (groups 0, 2 and 3; numbers de..a).
constexpr SNomSujet kSujets[] = {
    {0, 1, 1, "Déficit budgétaire"},
    {0, 2, 2, "Emeutes"},
    {0, 3, 8, "Emploi par catégorie"},
    {0, 9, 14, "Population"},
    {0, 15, 16, "Dépenses de recherche"},
    {0, 17, 18, "Dépenses de défense"},
    {0, 19, 24, "Désaccord politique"},
    {0, 25, 26, "Désaccord religieux"},
    {2, 0, 0, "Impôt sur le revenu"},
    {2, 1, 1, "TVA"},
    {2, 2, 2, "Salaire moyen"},
    {2, 3, 3, "Chômeurs"},
    {2, 4, 11, "Equipements publics"},
    {2, 12, 18, "Population"},
    {2, 19, 19, "Pollution des villes"},
    {2, 20, 20, "Pollution par parcelle"},
    {2, 21, 26, "Réseaux des villes"},
    {2, 27, 27, "Revendications"},
    {2, 28, 54, "Chantiers d'exploitation"},
    {2, 55, 255, "Lois"},
    {3, 1, 1, "Rapports des produits"},
    {3, 2, 2, "Population"},
    {3, 3, 6, "Satisfaction des besoins"},
    {3, 7, 12, "Emploi par catégorie"},
    {3, 13, 15, "Infrastructures"},
    {3, 16, 16, "Grèves"},
    {3, 17, 255, "Lois"},
};
}  // namespace

const char* NomSujet(int sujet) {
  const int g = GroupeSujet(sujet), n = NumeroSujet(sujet);
  for (const SNomSujet& s : kSujets)
    if (s.groupe == g && n >= s.de && n <= s.a) return s.nom;
  return nullptr;
}
