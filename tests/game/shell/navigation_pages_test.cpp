// Every page-switching record of every layout of the sample disc names a
// page that exists; a row of tabs (three or more page buttons side by
// side under the page's title) holds the tab of the page it is on; any
// other labelled button opens the page its label names: the label is in
// the target page's title, or the pair is one of the known ones below.
// Every page of the dialogue overlay and of the statistics panel is
// reached from the pages the game opens itself (the information buttons,
// the levels and themes, the parcel window...), or holds nothing but its
// background; a page reached is never one of those.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/etat_terres.h"
#include "model/monde_tables.h"
#include "panneaux_points.h"
#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/liaison.h"
#include "shell/navigation.h"
#include "testutil.h"

namespace {

struct Layout {
  const char* fichier;
  std::unique_ptr<HWIN> hwin = std::make_unique<HWIN>();
};

// The text of the page's first text zone.
std::string Titre(HWIN& h, int page) {
  const HCONTROL* r = h.Page(page);
  for (int i = 0; r && i < h.NbZones(page); ++i)
    if (r[i].Type >= 9 && r[i].Type <= 11) {
      const char* t = GetTexte(r[i].Item2);
      return t ? t : "";
    }
  return "";
}

// Labels whose page has another title.
const std::set<std::pair<std::string, std::string>> kConnus = {
    {"Charger une partie", "Options"}, {"Les pays", "Les cinq pays"},
    {"Métiers", "Chômage par métier"},  {"Élections", "Votre programme"}, {"Ages", "Pyramide des âges"},
};

TEST(NavigationPages, EveryPageSwitchOpensAPageThatExistsAndThatItsLabelNames) {
  kvtest::TempDir dir("kvnavpages");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install"));
  std::map<std::string, Layout> layouts;
  for (const char* f : {"hcmaxi.bin", "zoom2.bin", "theme3.bin", "thermometre5.bin", "info6.bin", "transparence1.bin",
                        "HCGChant.bin", "HCElec.bin", "hcvisio.bin"}) {
    Layout& l = layouts[f];
    l.fichier = f;
    ASSERT_TRUE(LireCouche(dir / ("disc/" + std::string(f)), l.hwin.get())) << f;
  }
  // Action -> the layout it switches and the page an argument names (-1:
  // none); whether its button's label names that page.
  struct Cible {
    const char* action;
    const char* layout;
    int (*page)(int arg);
    bool etiquette;
  };
  const Cible cibles[] = {
      {"GotoHDial", "transparence1.bin", [](int a) { return a - 1; }, true},
      {"Passage_X_480", "transparence1.bin", [](int a) { return a; }, true},
      {"Passage_X_FullWin", "HCElec.bin", [](int a) { return a; }, true},
      {"SelectPage800", "HCElec.bin", [](int a) { return a; }, true},
      {"GotoHWin", "hcmaxi.bin", [](int a) { return a - 1; }, true},
      // The age pyramids: the country's, or one state's (a row of names).
      {"PyramideAges", "hcmaxi.bin",
       [](int a) {
         PyramideAges(a);
         return static_cast<int>(NumHWinStat);
       },
       false}};
  // The pages each panel opens itself, and the pages each page opens.
  struct Acces {
    std::set<int> racines;
    std::map<int, std::set<int>> liens;
  };
  std::map<std::string, Acces> acces;
  acces["transparence1.bin"].racines = {11, 0, 23, 32, 34, 19, 33, 15, 31, 7, 36, 37,  // the information buttons'
                                        5};                                            // the S key's
  // The statistics panel: the page of each level and theme as the
  // selection gives it (a country held, one not held without a spy, one
  // outside the five), the telex journal, the parcel window's pages.
  std::set<int>& stat = acces["hcmaxi.bin"].racines;
  // The partners' tabs carry the partners' names, whatever tests ran before.
  struct Partenaires {
    uint8_t avant[4];
    Partenaires() {
      for (int k = 0; k < 4; ++k) avant[k] = tPaysTraite[k], tPaysTraite[k] = static_cast<uint8_t>(k + 1);
    }
    ~Partenaires() {
      for (int k = 0; k < 4; ++k) tPaysTraite[k] = avant[k];
    }
  } partenaires;
  tPaysJoueur[0] = 1;
  for (int t = 0; t < 4; ++t)
    for (int n = 0; n < 4; ++n)
      for (int pays : {0, 1, NB_PAYS}) {
        Theme = t, Niveau = n, NumPaysSelect = pays;
        if (pays < NB_PAYS) tEspions[pays][t] = 0;
        SelectNumHWin(-1);
        stat.insert(NumHWinStat);
      }
  stat.insert({39, PAGE_PARC_PARCELLE, PAGE_PARC_EXPLOITATION, PAGE_PARC_VILLE, PAGE_PARC_VILLE_ETRANGERE});
  int vus = 0;
  for (auto& [nom, l] : layouts)
    for (int page = 0; page < l.hwin->NbPages(); ++page) {
      std::map<std::pair<const char*, int>, std::set<int>> rangees;  // (layout, top) -> pages
      const HCONTROL* r = l.hwin->Page(page);
      for (int i = 0; r && i < l.hwin->NbZones(page); ++i) {
        if (r[i].Action & 0x8000) continue;
        for (const Cible& c : cibles) {
          uint8_t entree = 0;
          ASSERT_TRUE(ChercherAction(c.action, &entree));
          if (r[i].Action >> 8 != entree) continue;
          const int arg = r[i].Action & 0xFF;
          const int vise = c.page(arg);
          if (vise < 0) continue;  // no page
          HWIN& cible = *layouts[c.layout].hwin;
          const std::string ou = nom + " page " + std::to_string(page) + " " + c.action + ":" + std::to_string(arg);
          ++vus;
          ASSERT_LT(vise, cible.NbPages()) << ou;
          if (nom == c.layout) acces[c.layout].liens[page].insert(vise);
          else acces[c.layout].racines.insert(vise);
          if (r[i].Type != 15 || !c.etiquette) continue;
          if (r[i].Y1 < 60) rangees[{c.layout, r[i].Y1}].insert(vise);
          const char* t = GetTexte(r[i].Item2);
          const std::string label = t ? t : "", titre = Titre(cible, vise);
          if (label.empty() || label == "Retour" || titre.find(label) != std::string::npos ||
              kConnus.count({label, titre}))
            continue;
          // A partner's tab (treaty, exchange rate) is labelled with the partner's name.
          if (&cible == layouts["transparence1.bin"].hwin.get() && PartenairePage(vise) >= 0 &&
              label == ttPays[PartenairePage(vise)])
            continue;
          if (l.hwin.get() == &cible && r[i].Y1 < 60) continue;  // a tab: checked with its row
          ADD_FAILURE() << ou << ": \"" << label << "\" opens \"" << titre << "\"";
        }
      }
      for (const auto& [rangee, pages] : rangees) {
        if (layouts[rangee.first].hwin.get() == l.hwin.get() && pages.size() >= 3) {
          EXPECT_TRUE(pages.count(page)) << nom << " page " << page << ": its tabs miss it";
        }
      }
    }
  EXPECT_GT(vus, 50);
  // The game also opens overlay page 6 itself (the lost election).  A page
  // that holds nothing but its background only keeps the numbers of those
  // after it: no way may lead there.
  acces["transparence1.bin"].racines.insert(6);
  for (const char* fichier : {"transparence1.bin", "hcmaxi.bin"}) {
    const Acces& a = acces[fichier];
    std::set<int> atteintes = a.racines;
    for (std::vector<int> file(a.racines.begin(), a.racines.end()); !file.empty();) {
      const int page = file.back();
      file.pop_back();
      const auto liens = a.liens.find(page);
      if (liens == a.liens.end()) continue;
      for (int vise : liens->second)
        if (atteintes.insert(vise).second) file.push_back(vise);
    }
    HWIN& h = *layouts[fichier].hwin;
    int pleines = 0;
    for (int page = 0; page < h.NbPages(); ++page) {
      const bool vide = h.NbZones(page) == 1 && h.Page(page)[0].Type == HT_FOND;
      pleines += !vide;
      EXPECT_NE(vide, atteintes.count(page) > 0) << fichier << " page " << page << (vide ? ": empty" : ": no way to it");
    }
    EXPECT_GT(pleines, 20) << fichier;
  }
}

// The age pyramid opened from the population page of a country (a row
// for each state) and of a state: it names that state, and "Retour" comes
// back to the page it was opened from, at the level the map shows.
TEST(NavigationPages, AgesShowTheStatesPyramidAndRetourComesBack) {
  kvtest::TempDir dir("kvages");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install", "--only 30-panneaux"));
  HWIN h;
  ASSERT_TRUE(LireCouche(dir / "disc/hcmaxi.bin", &h));
  auto etiquette = [](const HCONTROL& z) {
    const char* t = z.Type == 15 ? GetTexte(z.Item2) : nullptr;
    return std::string(t && t != reinterpret_cast<const char*>(-1) ? t : "");
  };
  auto retour = [&](int page) -> const HCONTROL* {
    for (int i = 0; i < h.NbZones(page); ++i)
      if (etiquette(h.Page(page)[i]) == "Retour") return &h.Page(page)[i];
    return nullptr;
  };
  DepartJeuEnCours = 0;
  tPaysJoueur[1] = 1;
  Theme = 2;
  const int premier = tNumEtat[1][0], dernier = tNumEtat[1][1];
  for (int niveau : {1, 2}) {
    Niveau = niveau, NumPaysSelect = 1, NumEtatSelect = premier + 2;
    SelectNumHWin(-1);
    const int depart = NumHWinStat;
    int vus = 0;
    for (int i = 0; i < h.NbZones(depart); ++i) {
      const HCONTROL z = h.Page(depart)[i];
      if (etiquette(z) != "Ages") continue;
      const std::string ou = "level " + std::to_string(niveau) + " row " + std::to_string(vus);
      const int etat = niveau == 2 ? NumEtatSelect : premier + vus;
      ++vus;
      ExecAction(z.Action);
      EXPECT_EQ(Titre(h, NumHWinStat), "Pyramide des âges") << ou;
      EXPECT_EQ(NumEtatSelect, etat) << ou;
      const HCONTROL* r = retour(NumHWinStat);
      ASSERT_NE(r, nullptr) << ou;
      ExecAction(r->Action);
      EXPECT_EQ(NumHWinStat, depart) << ou;
    }
    EXPECT_EQ(vus, niveau == 1 ? dernier - premier + 1 : 1) << niveau;
  }
  tPaysJoueur[1] = 0;
}

// The map's checks ("Montrer sur la carte") mark the selected state's
// exploitations, which only the state's flat map draws: each is on a page
// the state's level shows, and on no page of another level.
TEST(NavigationPages, TheMapsChecksAreOnTheStatesPages) {
  kvtest::TempDir dir("kvcoches");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install", "--only 30-panneaux"));
  HWIN h;
  ASSERT_TRUE(LireCouche(dir / "disc/hcmaxi.bin", &h));
  uint8_t entree = 0;
  ASSERT_TRUE(ChercherAction("AffExploitSelect", &entree));
  std::map<int, std::set<int>> niveaux;  // page -> the levels showing it
  tPaysJoueur[0] = 1;
  for (int t = 0; t < 4; ++t)
    for (int n = 0; n < 4; ++n) {
      Theme = t, Niveau = n, NumPaysSelect = 0;
      SelectNumHWin(-1);
      niveaux[NumHWinStat].insert(n);
    }
  int coches = 0;
  for (int page = 0; page < h.NbPages(); ++page)
    for (int i = 0; i < h.NbZones(page); ++i) {
      if (h.Page(page)[i].Action >> 8 != entree) continue;
      ++coches;
      EXPECT_EQ(niveaux[page], std::set<int>{2}) << "page " << page;
    }
  EXPECT_GE(coches, 6);
  tPaysJoueur[0] = 0;
}

}  // namespace
