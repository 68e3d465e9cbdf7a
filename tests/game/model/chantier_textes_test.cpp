// Titles and descriptions of building sites.
#include <gtest/gtest.h>

#include <string>

#include "model/etat_terres.h"
#include "model/terre.h"

namespace {
// Sets only Code on a default CChantier, so each case checks text that depends on the code alone.
CChantier Site(uint16_t code) {
  CChantier c;
  c.Code = code;
  return c;
}
}  // namespace

TEST(ChantierTextes, TitleNamesWhatTheSiteWorksOn) {
  const struct {
    // The high byte picks the site kind. For kinds 1 to 3 the low byte names the exploitation
    // after the kind's label. For 0x700 the low 4 bits pick the building, so 0x713 gives building
    // 3.
    uint16_t code;
    std::string titre;
  } cas[] = {
      {0x100 | 17, std::string("Construction: ") + NomModeleExplo(17)},
      {0x200 | 111, std::string("Démolition: ") + NomModeleExplo(111)},
      {0x300 | 0, std::string("Rénovation: ") + NomModeleExplo(0)},
      {CODE_URBANISER, "Urbanisation"},
      {0x500, "Désurbanisation"},
      {0x600, "Exploration"},
      {0x700 | 0x13, "Grands travaux: Ecoles Militaires"},  // low 4 bits: building 3
      {0x70F, "Grands travaux: Télécom"},
      {0x000, ""},
      {0x800, ""},
      {0xF00 | 5, ""},
      {0x100 | 200, "Construction: "},  // no such exploitation kind
  };
  // std::hex prints a failing code in the same form as the table.
  for (const auto& c : cas) EXPECT_EQ(Site(c.code).GetTitre(), c.titre) << std::hex << c.code;
}

TEST(ChantierTextes, DescriptionOfTheKindOrOfTheGreatWork) {
  EXPECT_EQ(std::string(Site(0x600).GetDescription()),
            "Les géologues sondent le sous-sol de la parcelle à la recherche de ressources naturelles.");
  EXPECT_EQ(std::string(Site(0x706).GetDescription()), "De nouveaux hôpitaux soignent la population de la ville.");
  // Construction, demolition and renovation describe the kind, whatever
  // is built.
  EXPECT_STREQ(Site(0x100 | 3).GetDescription(), Site(0x100 | 90).GetDescription());
  // Every kind from 1 to 7 must give a non-empty text, whatever the low byte, even 111.
  for (uint16_t genre = 1; genre <= 7; ++genre)
    for (uint16_t bas : {0, 15, 111})
      EXPECT_STRNE(Site(static_cast<uint16_t>(genre << 8 | bas)).GetDescription(), "") << genre << " " << bas;
  // Kinds 0, 8 and 0xF give an empty description, as they give an empty title.
  for (uint16_t code : {0x000, 0x800, 0xF0F}) EXPECT_STREQ(Site(code).GetDescription(), "") << code;
  // Every building kind has its own text.
  for (int b = 1; b < NB_TYPES_BAT; ++b)
    EXPECT_STRNE(Site(static_cast<uint16_t>(0x700 | b)).GetDescription(),
                 Site(static_cast<uint16_t>(0x700 | (b - 1))).GetDescription());
}
