// The sample world's city names read as French place names: a capital
// first, capitalised parts joined by hyphens with only linking words in
// lower case, no hyphen left hanging, different names within a state.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "model/noms_villes.h"
#include "model/terre.h"

namespace {

bool Majuscule(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool Minuscule(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }

// Why a name does not read as a place name, or "" when it does.
std::string Defaut(const std::string& nom) {
  static const std::set<std::string> kLiaisons = {"sur", "le", "la", "les", "en", "de", "du", "des"};
  if (nom.empty()) return "empty";
  if (nom.back() == '-' || nom.front() == '-' || nom.find("--") != std::string::npos) return "hanging hyphen";
  std::stringstream parts(nom);
  std::string part;
  bool premiere = true;
  while (std::getline(parts, part, '-')) {
    const auto c0 = static_cast<unsigned char>(part[0]);
    if (!(Majuscule(c0) || (!premiere && kLiaisons.count(part)))) return "part '" + part + "' not capitalised";
    for (size_t k = 1; k < part.size(); ++k)
      if (!Minuscule(static_cast<unsigned char>(part[k]))) return "part '" + part + "' has a capital or a sign inside";
    premiere = false;
  }
  return "";
}

TEST(NomsVilles, EveryCityOfEveryStateReadsAsAPlaceName) {
  // The rule itself, on names that joined syllables can make.
  for (const char* mauvais : {"lyPort-mont", "brumontPort-", "guebersé", "Saint-", "Val-mont"})
    EXPECT_NE(Defaut(mauvais), "") << mauvais;
  for (const char* bon : {"Belcourt", "Saint-Valmont", "Corville-sur-Mer", "Lanières-la-Forêt"})
    EXPECT_EQ(Defaut(bon), "") << bon;

  std::set<std::string> tous;
  for (int etat = 0; etat < 31; ++etat) {
    std::set<std::string> etat_noms;
    for (int ville = 0; ville < 12; ++ville) {
      char nom[CVille::TAILLE_NOM];
      std::memset(nom, 'x', sizeof nom);
      NomVilleExemple(etat, ville, nom, sizeof nom);
      ASSERT_LT(std::strlen(nom), sizeof nom);
      EXPECT_EQ(Defaut(nom), "") << "state " << etat << " city " << ville << ": " << nom;
      EXPECT_TRUE(etat_noms.insert(nom).second) << "state " << etat << " has two cities " << nom;
      tous.insert(nom);
    }
  }
  // Enough variety for a world: most names are the world's only one.
  EXPECT_GT(tous.size(), 250u);
  // A city keeps its name whatever else is asked.
  char a[CVille::TAILLE_NOM], b[CVille::TAILLE_NOM];
  NomVilleExemple(7, 3, a, sizeof a);
  NomVilleExemple(7, 9, b, sizeof b);
  NomVilleExemple(7, 3, b, sizeof b);
  EXPECT_STREQ(a, b);
}

}  // namespace
