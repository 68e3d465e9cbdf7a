// The authored panel layouts: every source compiles, the compiler refuses
// what it must, every page the game opens exists, and every page draws on
// its panel's surface with its banks.  With KV_APERCU_PANNEAUX=<folder>
// each page is also saved there as a picture, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include <compat/cp1252.h>

#include "../../tools/mkdata/src/panneaux_art.h"
#include "mkdata/panneaux.h"
#include "platform/bitmap.h"
#include "platform/sprites.h"
#include "shell/codes_liaison.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/liaison.h"
#include "shell/textes.h"
#include "testutil.h"

using mkdata::panneaux::Panneau;

namespace {

const Panneau* Trouver(const std::vector<Panneau>& l, const std::string& nom) {
  for (const Panneau& p : l)
    if (p.nom == nom) return &p;
  return nullptr;
}

std::string Erreur(const std::string& source) {
  Panneau p;
  std::string e;
  if (mkdata::panneaux::Compiler("essai", source, &p, &e)) return "";
  return e;
}

}  // namespace

TEST(Panneaux, EverySourceCompilesAndEveryOpenedPageExists) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  // Pages the game opens, by panel.
  const std::map<std::string, int> minimum = {
      {"zoom2", 1}, {"theme3", 1}, {"thermometre5", 1}, {"info6", 1}, {"statistique4", 50},
  };
  for (const auto& [nom, pages] : minimum) {
    const Panneau* p = Trouver(l, nom);
    ASSERT_NE(p, nullptr) << nom;
    EXPECT_GE(static_cast<int>(p->pages.size()), pages) << nom;
    for (const auto& page : p->pages) EXPECT_FALSE(page.empty()) << nom;
  }
}

TEST(Panneaux, CompilerRefusesWhatItCannotPlace) {
  const std::string tete = "panneau p fichier=p.bin largeur=100 hauteur=50\npage 0\n";
  struct Cas {
    std::string source, message;
  } cas[] = {
      {tete + "texte x=1 y=1 texte=T_INCONNU:3\n", "essai:3: code inconnu pour texte: T_INCONNU"},
      {tete + "texte x=1 y=1 texte=V_COMPTE:3\n", "essai:3: code inconnu pour texte: V_COMPTE"},
      {tete + "texte x=1 y=1 texte=\"Mot qui n'existe pas\"\n", "mot d'interface inconnu"},
      {tete + "jauge x=1 y=1 valeur=V_COMPTE:1 max=R_PLAN:300\n", "index hors de 0..255"},
      {tete + "boite x=1 y=1 action=Voler:1\n", "action inconnue: Voler"},
      {tete + "boite x=1 y=1 l=200 h=5\n", "x hors du panneau"},
      {tete + "boite x=1 y=1 poids=3\n", "clé inconnue"},
      {tete + "texte x=1 y=1\n", "demande texte="},
      {tete + "rien x=1 y=1 volant\n", "mot inconnu: volant"},
      {tete + "repeter 2\nboite x=1 y=1\n", "« repeter » sans « fin »"},
      {"panneau p fichier=p.bin largeur=100 hauteur=50\npage 1\nfond couleur=3\n", "la page 0 manque"},
      {"page 0\n", "commence par « panneau »"},
  };
  // Messages come out in UTF-8.
  for (const Cas& c : cas)
    EXPECT_NE(Erreur(c.source).find(compat::cp1252_to_utf8(c.message)), std::string::npos) << Erreur(c.source);
  // A repeat moves its zones and numbers its codes.
  Panneau p;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::Compiler(
      "essai", tete + "repeter 3 dy=10\n  texte x=2 y=5 texte=T_PAYS:{i}*2+1 couleur=COUL_PAYS0+{i}\nfin\n", &p, &e))
      << e;
  ASSERT_EQ(p.pages[0].size(), 3u);
  EXPECT_EQ(p.pages[0][2].Y1, 25);
  EXPECT_EQ(p.pages[0][2].Item2, ItemId(T_PAYS, 5));
  EXPECT_EQ(p.pages[0][2].Item4, COUL_PAYS0 + 2);
  EXPECT_EQ(p.pages[0][2].Action, 0x8000);
  EXPECT_EQ(p.pages[0][0].Item3, 0);  // font 0 by default
  // A quoted word is its interface index.
  ASSERT_TRUE(mkdata::panneaux::Compiler("essai", tete + "bouton rect=1,1,40,12 texte=\"Retour\" action=GotoHWin:3\n",
                                         &p, &e))
      << e;
  EXPECT_EQ(p.pages[0][0].Item2, ItemId(T_INTERFACE, static_cast<uint8_t>(ChercherMotInterface("Retour"))));
  EXPECT_EQ(p.pages[0][0].Action, 0x0003);
  EXPECT_TRUE(p.pages[0][0].Flags & HC_ACTIF);
}

namespace {

// How the game builds each panel: its surface, depth and banks.
struct Surface {
  const char* nom;
  int largeur, hauteur, design_l, design_h, bits;
  std::vector<std::pair<int, const char*>> banques;  // slot, file
};

std::vector<Surface> Surfaces(const KvLayout& l) {
  return {
      {"zoom2", l.zoom2.w, l.zoom2.h, 527, 40, 8, {{0, "zoom2.hif"}}},
      {"theme3", l.theme3.w, l.theme3.h, 273, 40, 8, {{0, "theme3.hif"}}},
      {"thermometre5", l.thermometre5.w, l.thermometre5.h, 60, 167, 8, {{0, "thermometre5.hif"}}},
      {"info6", l.info6.w, l.info6.h, 273, 167, 8, {{0, "info6.hif"}}},
      {"statistique4",
       l.statistique4.w,
       l.statistique4.h,
       469,
       167,
       8,
       {{0, "statistique4.hif"}, {5, "Interco.hif"}, {7, "journal41.hif"}}},
  };
}

// Writes the panel banks once.
class Apercu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new kvtest::TempDir("kvpanneaux");
    const auto pal = art::panneaux::Palette();
    for (const auto& b : art::panneaux::Banques()) {
      std::vector<std::vector<uint8_t>> s;
      for (size_t i = 0; i < b.sprites.size(); ++i) {
        int hx = 0, hy = 0;
        for (const auto& p : b.points)
          if (p[0] == static_cast<int>(i)) hx = p[1], hy = p[2];
        s.push_back(sprites::EncodeRunSprite(b.sprites[i].w, b.sprites[i].h, hx, hy, b.sprites[i].px.data()));
      }
      kvtest::write_file(*dir / b.file, sprites::BuildBankFile(pal.data(), sprites::BuildBankImage(s)));
    }
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static kvtest::TempDir* dir;
};
kvtest::TempDir* Apercu::dir = nullptr;

}  // namespace

TEST_F(Apercu, EveryPageDrawsOnItsPanel) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const char* sortie = std::getenv("KV_APERCU_PANNEAUX");
  for (const auto& [hres, vres] : {std::pair{800, 600}, std::pair{1024, 768}}) {
    HRes = hres;
    VRes = vres;
    CreerPolices();
    for (const Surface& s : Surfaces(ComputeLayout(hres, vres))) {
      const Panneau* p = Trouver(l, s.nom);
      ASSERT_NE(p, nullptr) << s.nom;
      CBitmap surface(s.largeur, s.hauteur, DIB_RGB_COLORS, TRUE, static_cast<uint16_t>(s.bits));
      for (auto [slot, fichier] : s.banques)
        ASSERT_EQ(surface.LoadBankSpr((*dir / fichier).c_str(), slot, nullptr), kBankOk) << fichier;
      auto image = HWIN::Ecrire(p->pages);
      HWIN layout;
      ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
      CHyperControl c(&layout, &surface, layout.NbPages(), s.design_l, s.design_h);
      for (int page = 0; page < layout.NbPages(); ++page) {
        surface.SelectBankSpr(std::string(s.nom) == "statistique4" && page == 39 ? 7 : 0);
        surface.Cls(0);
        c.NewHWin(page);
        // The page covers its panel: no pixel is left at the cleared value.
        int noirs = 0;
        for (int y = 0; y < s.hauteur; ++y)
          for (int x = 0; x < s.largeur; ++x) noirs += *surface.Pixel8(x, y) == 0;
        EXPECT_LT(noirs, s.largeur * s.hauteur / 50) << s.nom << " page " << page;
        if (sortie) {
          const std::string f = std::string(sortie) + "/" + s.nom + "-" + std::to_string(page) + "-" +
                                std::to_string(hres) + ".bmp";
          surface.SaveDIB(f.c_str());
        }
      }
    }
    for (HFONT& f : hFont) {
      DeleteObject(f);
      f = nullptr;
    }
  }
}
