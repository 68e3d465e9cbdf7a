// Fixed tables of the states' land: the cost of urbanising per ground
// type, the names of ground types, public buildings, products and
// exploitation series.
#include "model/etat_terres.h"

// Each factor sits at the same index as its ground type in ttTerrain. For example, the first
// entry, 2.0, belongs to "Océan" and entry 7, 1.0, belongs to "Prairie". Adding, removing or
// reordering a ground type means editing both tables together.
const float tCoutUrban[NB_TERRAINS] = {2.0f, 0.0f, 2.0f, 1.4f, 1.3f, 1.5f, 1.05f, 1.0f,
                                       1.1f, 1.15f, 1.05f, 1.0f, 1.0f, 1.1f, 1.6f, 2.0f};

// Ground type names, indexed by ground type. The order must stay the same as in tCoutUrban,
// because the two tables are read with the same index.
const char* const ttTerrain[NB_TERRAINS] = {
    "Océan", "Lagune", "Lac", "Marécages", "Dunes", "Désert", "Steppe", "Prairie",
    "Plaine", "Bocage", "Collines", "Forêt", "Forêt dense", "Plateau", "Montagne", "Glacier"};

// Names of the public building types, one per type from 0 to NB_TYPES_BAT - 1. They are used only
// as labels, so an index outside that range must not reach this table.
const char* const ttBatiment[NB_TYPES_BAT] = {
    "Ecoles primaires", "Ecoles techniques", "Ecoles scientifiques", "Ecoles Militaires",
    "Ecoles de gestion", "Ecoles d'ingénieurs", "Hôpitaux", "Centres sportifs",
    "Centres Artistiques", "Médiathèques", "Tribunaux", "Commissariats",
    "Administrations", "Routes", "Voies ferrées", "Télécom"};

// Products in their numbering: 0-3 natural resources, 4-6 farming,
// 7 energy, 8 arms, 9-10 goods.
const char* const ttProduit[NB_NOMS_PRODUITS] = {
    "Pétrole", "Uranium",     "Minerai",      "Bois",
    "Céréales", "Viande",     "Poisson",      "Électricité",
    "Armement", "Produits alimentaires", "Biens industriels"};
// Units, index for index with ttProduit. Product 0, "Pétrole", is counted in "barils" and product
// 7, "Électricité", in "MWh". A product added to one table needs its unit or name at the same
// place in the other.
const char* const ttUniteProduit[NB_NOMS_PRODUITS] = {
    "barils", "T", "T", "stères", "T", "T", "T", "MWh", "unités", "T", "unités"};

// A layer number is 1-based and 0 stands for no product. So 1 gives ttProduit[0], "Pétrole", and
// NB_NOMS_PRODUITS gives the last product.
const char* NomNappe(uint32_t nappe) {
  // Both 0 and any number above the product count return nullptr rather than a name, so callers
  // have to test the result before printing it.
  return nappe >= 1 && nappe <= NB_NOMS_PRODUITS ? ttProduit[nappe - 1] : nullptr;
}

// Exploitation categories (bits 11-15 of a kind); 25-27 are the military
// bases.
const char* const ttExplo[NB_SERIES_EXPLO] = {
    "Habitat",
    "Hydrocarbures",
    "Mines",
    "Uranium",
    "Agriculture",
    "Élevage",
    "Pêche",
    "Énergie thermique",
    "Énergie nucléaire",
    "Énergie hydraulique",
    "Énergies nouvelles",
    "Énergies marines",
    "Industrie lourde",
    "Forêts",
    "Agro-alimentaire",
    "Industrie manufacturière",
    "Aquaculture",
    "Pisciculture",
    "Chimie",
    "Électronique",
    "Alimentation",
    "Armement",
    "Dépollution",
    "Recyclage",
    "Recherche",
    "Base militaire Terre",
    "Base militaire Mer",
    "Base militaire Air"};

// The 112 kinds, four levels a category.
const char* const ttModeleExplo[NB_TYPES_EXPLO] = {
    "Cité ouvrière", "Ville idéale", "cité Nomadis", "Cité orbitale",
    "Puits de pétrole", "Ressources hydro-carburant", "Plate-forme pétrolière", "Forage profond",
    "Mine de fer", "Carbo-ressources", "Mine à ciel ouvert", "Extraction automatisée",
    "Mine d'uranium", "Gisement d'uranium", "Uranium enrichi", "Extraction isotopique",
    "Ferme céréalière", "Centre biomasse", "Agriculture intensive", "Culture hydroponique",
    "Ranch", "Élevage intensif", "Élevage industriel", "Élevage génétique",
    "Port de pêche", "Flottille hauturière", "Chalutier-usine", "Pêche océanique",
    "Centrale au charbon", "Centrale thermique", "Centrale à gaz", "Centrale à cycle combiné",
    "Centrale nucléaire", "Surgénérateur", "Réacteur à fusion", "Réacteur Tokamak",
    "Barrage", "Centrale hydroélectrique", "Centrale au fil de l'eau", "Grand barrage",
    "Parc éolien", "Centrale solaire", "Bio générateur", "Capteur solaire orbital",
    "Hydrolienne", "Centrale Marémotrice", "Centrale houlomotrice", "Centrale thermique des mers",
    "Aciérie", "Complexe sidérurgique", "Métallurgie fine", "Nouveaux matériaux",
    "Exploitation forestière", "Scierie", "Sylviculture", "Collecteur forestier",
    "Conserverie", "Usine agro-alimentaire", "Minoterie industrielle", "Complexe agro-alimentaire",
    "Usine textile", "Usine mécanique", "Chaîne robotisée", "Usine orbitale",
    "Parc à huîtres", "Ferme marine", "Exploitation Aquacole", "Ferme sous-marine",
    "Bassin d'élevage", "Ferme piscicole", "Pisciculture intensive", "Écloserie géante",
    "Usine chimique", "Raffinerie", "Pétrochimie", "Biochimie",
    "Usine électronique", "Fonderie de composants", "Supraconducteurs", "Nanotechnologies",
    "Laiterie", "Boulangerie industrielle", "Plats cuisinés", "Aliments de synthèse",
    "Arsenal", "Manufacture d'armes", "Industrie Armement ", "Spatio-Armement",
    "Station d'épuration", "Usine de retraitement", "Incinérateur", "Bactéries antipollution",
    "Centre de tri", "Usine de recyclage", "Décharge contrôlée", "Recyclage intégral",
    "Bureau d'études", "Laboratoire de recherche", "Centre de recherche ", "Université de recherche",
    "Caserne", "Régiment de Terre", "Division blindée", "Armée de Terre",
    "Base navale", "Flotte de surface", "Flotte sous-marine", "Groupe aéronaval",
    "Base aérienne", "Escadrille", "Base de missiles", "Base spatiale"};

// Kinds run from 0 to NB_TYPES_EXPLO - 1 and come in blocks of four per ttExplo category. For
// example, kind 5, "Ressources hydro-carburant", gives 5 / 4 = 1, "Hydrocarbures". Unlike
// NomNappe, an index out of range yields an empty string, never nullptr, so the result can be
// printed directly.
const char* NomModeleExplo(int type) { return type >= 0 && type < NB_TYPES_EXPLO ? ttModeleExplo[type] : ""; }
