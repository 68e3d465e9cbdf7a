// Every page-switching record of every layout of the sample disc names a
// page that exists; a row of tabs (three or more page buttons side by
// side under the page's title) holds the tab of the page it is on; any
// other labelled button opens the page its label names: the label is in
// the target page's title, or the pair is one of the known ones below.
// Every page of the dialogue overlay is reached from the pages the
// information buttons open.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "shell/liaison.h"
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
    {"Métiers", "Chômage par métier"},  {"Élections", "Votre programme"},
};

TEST(NavigationPages, EveryPageSwitchOpensAPageThatExistsAndThatItsLabelNames) {
  kvtest::TempDir dir("kvnavpages");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install"));
  std::map<std::string, Layout> layouts;
  for (const char* f : {"hcmaxi.bin", "zoom2.bin", "theme3.bin", "thermometre5.bin", "info6.bin", "transparence1.bin",
                        "HCGChant.bin", "HCElec.bin", "hcvisio.bin"}) {
    Layout& l = layouts[f];
    l.fichier = f;
    const std::vector<uint8_t> octets = kvtest::read_file(dir / ("disc/" + std::string(f)));
    ASSERT_TRUE(HWIN::Lire(octets.data(), octets.size(), l.hwin.get())) << f;
  }
  // Action -> the layout it switches and the page an argument names.
  struct Cible {
    const char* action;
    const char* layout;
    int decalage;
  };
  const Cible cibles[] = {{"GotoHDial", "transparence1.bin", -1},   {"Passage_X_480", "transparence1.bin", 0},
                          {"Passage_X_FullWin", "HCElec.bin", 0}, {"SelectPage800", "HCElec.bin", 0},
                          {"GotoHWin", "hcmaxi.bin", -1}};
  int vus = 0;
  std::map<int, std::set<int>> liens;  // overlay page -> the overlay pages it opens
  std::set<int> racines = {11, 0, 23, 32, 34, 19, 33, 15, 31, 7, 36, 37,  // the information buttons'
                           5};                                            // the S key's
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
          if (c.decalage < 0 && arg == 0) continue;  // 0: no page
          HWIN& cible = *layouts[c.layout].hwin;
          const int vise = arg + c.decalage;
          const std::string ou = nom + " page " + std::to_string(page) + " " + c.action + ":" + std::to_string(arg);
          ++vus;
          ASSERT_LT(vise, cible.NbPages()) << ou;
          if (std::strcmp(c.layout, "transparence1.bin") == 0) {
            if (nom == "transparence1.bin") liens[page].insert(vise);
            else racines.insert(vise);
          }
          if (r[i].Type != 15) continue;
          if (r[i].Y1 < 60) rangees[{c.layout, r[i].Y1}].insert(vise);
          const char* t = GetTexte(r[i].Item2);
          const std::string label = t ? t : "", titre = Titre(cible, vise);
          if (label.empty() || label == "Retour" || titre.find(label) != std::string::npos ||
              kConnus.count({label, titre}))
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
  std::set<int> atteintes = racines;
  for (std::vector<int> file(racines.begin(), racines.end()); !file.empty();) {
    const int page = file.back();
    file.pop_back();
    for (int vise : liens[page])
      if (atteintes.insert(vise).second) file.push_back(vise);
  }
  // The game opens page 6 itself (the lost election); a page that holds
  // nothing but its background only keeps the numbers of those after it.
  HWIN& overlay = *layouts["transparence1.bin"].hwin;
  for (int page = 0; page < overlay.NbPages(); ++page) {
    if (page == 6 || (overlay.NbZones(page) == 1 && overlay.Page(page)[0].Type == HT_FOND)) continue;
    EXPECT_TRUE(atteintes.count(page)) << "transparence1.bin page " << page;
  }
}

}  // namespace
