// The saved games a player meets in the real program, headless on the
// sample disc: two and three saves, in every order of age against the
// order of their names, loaded and saved through the pages as a player
// does (the start page's "Charger une partie", the load field's arrows and
// typed name, Enter on the start page, the options page in a game, the
// save field's arrows): the save read is always the one the load field
// shows, and the file written the one the save field shows.  Each save
// holds a game of its own year, which tells which file was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "partie_sauvee.h"
#include "model/election.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "shell/actions_jeu.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/windows.h"

namespace {

// The saves, in the order of their names, with their years.
const char* const kNoms[] = {"AVANT", "BILAN", "CARNET"};
int Annee(const std::string& nom) {
  for (int i = 0; i < 3; ++i)
    if (nom == kNoms[i]) return 2001 + i;
  return 0;
}

// An order of age: the names from the oldest save to the newest.
struct Ordre {
  std::vector<std::string> ages;
};

void PrintTo(const Ordre& o, std::ostream* os) {
  for (const std::string& a : o.ages) *os << a << " ";
}

std::string Nom(const ::testing::TestParamInfo<Ordre>& i) {
  std::string n;
  for (const std::string& a : i.param.ages) n += a.substr(0, 1);
  return n.size() == 2 ? "Deux_" + n : "Trois_" + n;
}

bool JeuLibre() { return !dial_ouvert && !Election_On && (RunFlags & RF_MAP) && !DepartJeuEnCours; }

// A save's file: its bytes and when it was written.
struct Etat {
  std::vector<uint8_t> octets;
  std::filesystem::file_time_type quand;
  bool operator==(const Etat& o) const { return octets == o.octets && quand == o.quand; }
};

class Sauvegardes : public ::testing::TestWithParam<Ordre> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(jeurun::PreparerDisque(dir));
    std::vector<PartieASauver> parties;
    for (const std::string& nom : GetParam().ages)
      parties.push_back({nom, [nom] {
                           std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
                           tEtatJoueur[3] = 1;
                           FirstPaysJoueur = 0;
                           PlayerName[0] = 0;  // the start page's name field stays empty
                           cHorloge.Annee = Annee(nom);
                         }});
    SauverParties(dir / "disc", dir / "install", parties);
    // Ages an hour apart, well in the past: a file written by the run is
    // the newest of all.
    const auto t0 = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (size_t i = 0; i < parties.size(); ++i)
      std::filesystem::last_write_time(Fichier(parties[i].nom), t0 + std::chrono::hours(i));
    noms = GetParam().ages;
    std::sort(noms.begin(), noms.end());
    for (const std::string& n : noms) annees[n] = Annee(n);
  }

  std::string Fichier(const std::string& nom) const { return dir / ("install/saves/" + nom + ".sav"); }
  std::map<std::string, Etat> Etats() const {
    std::map<std::string, Etat> e;
    for (const std::string& n : noms) e[n] = {kvtest::read_file(Fichier(n)), std::filesystem::last_write_time(Fichier(n))};
    return e;
  }
  // The name after (sens 1) or before (-1) `nom` in the list, round.
  std::string Voisin(const std::string& nom, int sens) const {
    const int n = static_cast<int>(noms.size());
    const int i = static_cast<int>(std::find(noms.begin(), noms.end(), nom) - noms.begin());
    return noms[static_cast<size_t>(((i + sens) % n + n) % n)];
  }

  // The options page opened from the information panel, in a game (or
  // still open).
  void Options(jeurun::Parcours& p, const std::string& etape) {
    p.pas.push_back({etape, [] {
                       if (dial_ouvert && jeurun::Titre(pHCtransparance1) == "Options") return true;
                       return JeuLibre() && jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions);
                     }});
    p.pas.push_back({etape + "-ouvertes", [] { return jeurun::Titre(pHCtransparance1) == "Options"; }, 5});
  }
  // A click on the options page.
  static jeurun::Pas Clic(const std::string& etape, const char* action, int argument) {
    return {etape, [action, argument] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, action, argument); }};
  }
  // "Oui" to the question `question`, then the game `nom` is the one played.
  void Chargee(jeurun::Parcours& p, const std::string& etape, const std::string& nom, const char* question) {
    p.pas.push_back({etape + "-oui", [question] {
                       EXPECT_STREQ(txtConfirmation, question);
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0);
                     }});
    p.pas.push_back({etape + "-chargee",
                     [this, nom, etape] {
                       if (!JeuLibre()) return false;
                       EXPECT_EQ(cHorloge.Annee, annees[nom]) << etape << ": the game read is not " << nom;
                       return true;
                     },
                     10});
  }
  // The save field shows `nom`: "Sauver", the question, "Oui"; the file of
  // `nom`, and none other, is written (with the game moved to a year of
  // its own).
  void Sauvee(jeurun::Parcours& p, const std::string& etape, const std::string& nom) {
    auto avant = std::make_shared<std::map<std::string, Etat>>();
    p.pas.push_back({etape, [this, avant, nom] {
                       EXPECT_STREQ(txtNomSave, nom.c_str());
                       *avant = Etats();
                       cHorloge.Annee = 2010 + static_cast<int>(annees.size()) + sauvees++;  // a game of its own year
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 1);
                     }});
    p.pas.push_back({etape + "-oui", [] {
                       EXPECT_STREQ(txtConfirmation, "Voulez-vous SAUVER ?");
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0);
                     }});
    p.pas.push_back({etape + "-ecrite",
                     [this, avant, nom] {
                       const auto apres = Etats();
                       if (apres.at(nom) == avant->at(nom)) return false;
                       annees[nom] = cHorloge.Annee;  // the game saved
                       for (const std::string& n : noms)
                         EXPECT_TRUE(n == nom || apres.at(n) == avant->at(n)) << n << " was written, not " << nom;
                       return true;
                     },
                     10});
  }

  kvtest::TempDir dir{"kvsauvegardes"};
  std::vector<std::string> noms;  // in the list's order
  std::map<std::string, int> annees;  // the year of the game each file holds
  int sauvees = 0;
};

TEST_P(Sauvegardes, TheSaveReadOrWrittenIsTheOneShown) {
  const std::string recent = GetParam().ages.back();
  const std::string suivant = Voisin(recent, 1);
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  // The start page's "Charger une partie": the newest save, shown and read.
  p.pas.push_back({"depart", [] {
                     EXPECT_TRUE(DepartJeuEnCours);
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", kPageOptions);
                   }});
  p.pas.push_back({"depart-options", [recent] {
                     if (jeurun::Titre(pHCtransparance1) != "Options") return false;
                     EXPECT_STREQ(txtNomLoad, recent.c_str());
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 2);
                   },
                   5});
  Chargee(p, "depart", recent, "Voulez-vous CHARGER ?");
  // In the game, the options page: the save field still shows the newest
  // save, and the save replaces its file.
  Options(p, "options");
  Sauvee(p, "sauver", recent);
  // The load field's arrow: the next save, shown and read.
  Options(p, "fleche");
  p.pas.push_back(Clic("fleche-plus", "C_plus", 0));
  p.pas.push_back({"fleche-charger", [suivant] {
                     EXPECT_STREQ(txtNomLoad, suivant.c_str());
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 2);
                   }});
  Chargee(p, "fleche", suivant, "Voulez-vous CHARGER ?");
  // The save field's arrow: a load left the field on the save written
  // last; the save before it, written.
  Options(p, "fleche-sauver");
  p.pas.push_back({"fleche-sauver-champ", [recent] {
                     EXPECT_STREQ(txtNomSave, recent.c_str());
                     return true;
                   }});
  p.pas.push_back(Clic("fleche-sauver-moins", "S_moins", 0));
  Sauvee(p, "fleche-sauver-s", Voisin(recent, -1));
  // Back to the start pages, then Enter with the name field empty: the
  // start page asks for the save the load field shows, and "Oui" reads it.
  Options(p, "rejouer");
  p.pas.push_back(Clic("rejouer-clic", "Confirmer", 4));
  p.pas.push_back({"rejouer-oui", [] {
                     EXPECT_STREQ(txtConfirmation, "Voulez-vous REJOUER ?");
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0);
                   }});
  p.pas.push_back({"entree", [] {
                     if (!DepartJeuEnCours || !FullWin_On) return false;
                     EXPECT_EQ(txtNomJoueur[0], 0);
                     jeurun::Touche(VK_RETURN, true);
                     return true;
                   },
                   5});
  p.pas.push_back({"entree-haut", [] {
                     jeurun::Touche(VK_RETURN, false);
                     return true;
                   }});
  p.pas.push_back({"entree-question", [suivant] {
                     EXPECT_TRUE(DepartJeuEnCours);
                     EXPECT_STREQ(txtConfirmation, "Voulez-vous CHARGER ?");
                     EXPECT_STREQ(txtNomLoad, suivant.c_str());  // shown under the question
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "Valider", 0);
                   }});
  p.pas.push_back({"entree-chargee",
                   [this, suivant] {
                     if (!JeuLibre()) return false;
                     EXPECT_EQ(cHorloge.Annee, annees[suivant]) << "the game read is not " << suivant;
                     return true;
                   },
                   10});
  // A name typed in the load field: that save, read.
  const std::string tape = Voisin(suivant, 1);
  Options(p, "saisie");
  p.pas.push_back({"saisie-nom", [tape] {
                     jeurun::Frappe::Taper(tape, txtNomLoad);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "C_insert", 0);
                   }});
  p.pas.push_back({"saisie-vue", [tape] {
                     EXPECT_STREQ(txtNomLoad, tape.c_str());
                     return true;
                   }});
  Chargee(p, "saisie", tape, "Voulez-vous CHARGER ?");
  p.JouerEnEntier();
}

// A name typed in the load field reads the save of exactly that name: with
// "PARTIE" and "Partie" both there, "PARTIE" is read; a name only another
// case spells ("CARNET" for "Carnet") is in no entry, and the field asks
// again.
TEST(SaisieChargement, ATypedNameReadsTheSaveOfExactlyThatName) {
  kvtest::TempDir dir("kvsaisie");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  const std::string saves = dir / "install/saves/";
  // Files the layer would take for one another are renamed into place.
  const std::pair<std::string, int> parties[] = {{"PARTIE", 2001}, {"AUTRE", 2002}, {"CARNET", 2003}};
  std::vector<PartieASauver> l;
  for (const auto& [nom, annee] : parties)
    l.push_back({nom, [annee = annee] {
                   std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
                   tEtatJoueur[3] = 1;
                   cHorloge.Annee = annee;
                 }});
  SauverParties(dir / "disc", dir / "install", l);
  std::filesystem::rename(saves + "AUTRE.sav", saves + "Partie.sav");
  std::filesystem::rename(saves + "CARNET.sav", saves + "Carnet.sav");
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  p.pas.push_back({"depart", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", kPageOptions); }});
  p.pas.push_back({"saisie", [] {
                     if (jeurun::Titre(pHCtransparance1) != "Options") return false;
                     jeurun::Frappe::Taper("CARNET", txtNomLoad);
                     jeurun::Frappe::Taper("PARTIE", txtNomLoad);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "C_insert", 0);
                   },
                   5});
  p.pas.push_back({"saisie-vue",
                   [] {
                     if (FlgConfirmation != 2) return false;  // the names are still being typed
                     EXPECT_STREQ(txtNomLoad, "PARTIE");
                     EXPECT_EQ(Erreur_Chargement, 0);
                     EXPECT_STREQ(txtConfirmation, "Voulez-vous CHARGER ?");
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0);
                   },
                   20});
  p.pas.push_back({"chargee",
                   [] {
                     if (!JeuLibre()) return false;
                     EXPECT_EQ(cHorloge.Annee, 2001) << "the game read is not PARTIE";
                     return true;
                   },
                   10});
  p.JouerEnEntier();
}

std::vector<Ordre> Ordres() {
  std::vector<Ordre> o = {{{"AVANT", "BILAN"}}, {{"BILAN", "AVANT"}}};
  std::vector<std::string> trois = {"AVANT", "BILAN", "CARNET"};
  do o.push_back({trois});
  while (std::next_permutation(trois.begin(), trois.end()));
  return o;
}

INSTANTIATE_TEST_SUITE_P(Ages, Sauvegardes, ::testing::ValuesIn(Ordres()), Nom);

}  // namespace
