// Titles and descriptions of the building sites shown by the site panel.
// The title of a kind takes the name of what the site works on: the
// exploitation kind (low byte) for construction, demolition and renovation,
// the public building (low 4 bits) for great works.
#include <cstdio>

#include "model/etat_terres.h"
#include "model/terre.h"

namespace {
// Sites are indexed by Genre(), and kind 0 has empty texts.
constexpr int NB_GENRES_CHANTIER = 8;

// Only entries with %s use NomArgument. For the others snprintf ignores the extra argument, so the
// title is the plain text.
const char* const ttTitreChantier[NB_GENRES_CHANTIER] = {
    "",
    "Construction: %s",
    "Démolition: %s",
    "Rénovation: %s",
    "Urbanisation",
    "Désurbanisation",
    "Exploration",
    "Grands travaux: %s",
};

// The great-works entry is empty because GetDescription takes those texts from
// ttDescriptionGrandTravail.
const char* const ttDescriptionChantier[NB_GENRES_CHANTIER] = {
    "",
    "Les ouvriers bâtissent une nouvelle exploitation sur la parcelle. Elle produira dès la fin du chantier.",
    "Les bulldozers rasent l'exploitation. La parcelle restera urbanisée et pourra accueillir une autre construction.",
    "L'exploitation est remise à neuf: elle retrouve son plein rendement et pollue moins.",
    "La parcelle est viabilisée: routes, réseaux et terrassements la préparent à recevoir une exploitation.",
    "Les aménagements sont démontés et la parcelle est rendue à la nature.",
    "Les géologues sondent le sous-sol de la parcelle à la recherche de ressources naturelles.",
    "",
};

// Great works: one description per public-building kind (ttBatiment order).
const char* const ttDescriptionGrandTravail[NB_TYPES_BAT] = {
    "De nouvelles écoles primaires ouvrent leurs portes aux enfants de la ville.",
    "Des écoles techniques forment les ouvriers qualifiés dont l'industrie a besoin.",
    "Des écoles scientifiques forment les chercheurs de demain.",
    "Des écoles militaires forment les officiers de l'armée.",
    "Des écoles de gestion forment les cadres des entreprises et de l'administration.",
    "Des écoles d'ingénieurs forment les bâtisseurs du pays.",
    "De nouveaux hôpitaux soignent la population de la ville.",
    "Des centres sportifs gardent la population en forme.",
    "Des centres artistiques rendent la culture accessible à tous.",
    "Des médiathèques mettent livres, films et réseaux à la portée de chacun.",
    "De nouveaux tribunaux rendent la justice plus vite.",
    "De nouveaux commissariats veillent à la sécurité des habitants.",
    "De nouvelles administrations servent les citoyens.",
    "De nouvelles routes relient la ville au reste de l'État.",
    "De nouvelles voies ferrées transportent voyageurs et marchandises.",
    "Le réseau de télécommunications de la ville s'étend.",
};

// Exploitation kinds read the low byte of Code. Great works read the low 4 bits, values 0 to 15,
// matching the 16 building descriptions.
const char* NomArgument(const CChantier& c) {
  switch (c.Genre()) {
    case CH_CONSTRUIRE:
    case CH_DEMOLIR:
    case CH_RENOVER: return NomModeleExplo(c.Code & 0xFF);
    case CH_GRANDS_TRAVAUX: return ttBatiment[c.Code & 0xF];
    default: return "";
  }
}
}  // namespace

const char* CChantier::GetTitre() const {
  // The buffer is static, so each call overwrites the previous title and a caller must copy it
  // before asking again. Titles longer than 95 characters are cut by snprintf.
  static char txtTitreChantier[96];
  const int genre = Genre();
  if (genre >= NB_GENRES_CHANTIER) return "";
  std::snprintf(txtTitreChantier, sizeof txtTitreChantier, ttTitreChantier[genre], NomArgument(*this));
  return txtTitreChantier;
}

const char* CChantier::GetDescription() const {
  const int genre = Genre();
  // Great works are tested first because their generic entry is empty. The low 4 bits select one
  // of the 16 texts.
  if (genre == CH_GRANDS_TRAVAUX) return ttDescriptionGrandTravail[Code & 0xF];
  return genre < NB_GENRES_CHANTIER ? ttDescriptionChantier[genre] : "";
}
