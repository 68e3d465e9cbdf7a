// The authored panel layouts: every source compiles, the compiler refuses
// what it must, every page the game opens exists, and every page draws on
// its panel's surface with its banks.  With KV_APERCU_PANNEAUX=<folder>
// each page is also saved there as a picture, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>

#include <compat/bytes.h>
#include <compat/cp1252.h>

#include "../../tools/mkdata/src/panneaux_art.h"
#include "mkdata/panneaux.h"
#include "dialogue/dialogue.h"
#include "model/banque.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/perso.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "model/textes.h"
#include "platform/bitmap.h"
#include "platform/sprites.h"
#include "shell/actions.h"
#include "shell/carte.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/noms.h"
#include "shell/liaison.h"
#include "shell/textes.h"
#include "dialogues_parcours.h"
#include "testutil.h"

using mkdata::panneaux::Panneau;

namespace {

const Panneau* Trouver(const std::vector<Panneau>& l, const std::string& nom) {
  for (const Panneau& p : l)
    if (p.nom == nom) return &p;
  return nullptr;
}

bool EstTexte(uint16_t type) {
  return type == HT_TEXTE || type == HT_TEXTE_DROITE || type == HT_TEXTE_CENTRE || type == HT_PARAGRAPHE ||
         type == HT_BOUTON_TEXTE;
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
      {"zoom2", 1},         {"theme3", 1},   {"thermometre5", 1}, {"info6", 1}, {"statistique4", 50},
      {"transparence1", 38}, {"HCGChant", 1}, {"HCElec", 7},        {"hcvisio", 1}, {"hcregla", 1},
  };
  for (const auto& [nom, pages] : minimum) {
    const Panneau* p = Trouver(l, nom);
    ASSERT_NE(p, nullptr) << nom;
    EXPECT_GE(static_cast<int>(p->pages.size()), pages) << nom;
    for (const auto& page : p->pages) EXPECT_FALSE(page.empty()) << nom;
  }
}

// The information buttons' unavailable sprite (8 + 3k + 2) is plainly
// greyed: nothing in it stands out from the panel's background, where the
// available one (8 + 3k) shows its icon in colour.
TEST(Panneaux, UnavailableInformationButtonsAreFlatAndDim) {
  const std::vector<art::panneaux::Banque> banques = art::panneaux::Banques();
  const art::panneaux::Banque* info = nullptr;
  for (const auto& b : banques)
    if (std::string(b.file) == "info6.hif") info = &b;
  ASSERT_NE(info, nullptr);
  uint8_t fr, fg, fb;
  art::panneaux::Couleur(COUL_FOND, &fr, &fg, &fb);
  // The largest difference of a channel from the background over a sprite's
  // drawn pixels (0 is transparent).
  auto ecart = [&](const art::Canvas& c) {
    int e = 0;
    for (uint8_t p : c.px) {
      if (p == 0) continue;
      uint8_t r, g, b;
      art::panneaux::Couleur(p, &r, &g, &b);
      e = std::max({e, std::abs(r - fr), std::abs(g - fg), std::abs(b - fb)});
    }
    return e;
  };
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    ASSERT_LT(static_cast<size_t>(10 + 3 * k), info->sprites.size());
    EXPECT_LE(ecart(info->sprites[10 + 3 * k]), 24);
    EXPECT_GE(ecart(info->sprites[8 + 3 * k]), 100);
  }
}

// Each law with a name has its row on its page of the laws (22 laws a
// page from overlay page 7): its name, its slider and its value.
TEST(Panneaux, EveryNamedLawHasItsRow) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const Panneau* p = Trouver(l, "transparence1");
  ASSERT_NE(p, nullptr);
  int lois = 0;
  for (int n = 0; n < NB_LOIS_TABLE; ++n) {
    if (!sLois[n].Nom) continue;
    ++lois;
    const size_t page = 7 + n / 22;
    ASSERT_LT(page, p->pages.size());
    const uint8_t i = static_cast<uint8_t>(n % 22);
    for (uint16_t id : {ItemId(T_LOI, i), ItemId(V_LOI, i), ItemId(T_LOI_TEXTE, i)}) {
      const bool la = std::any_of(p->pages[page].begin(), p->pages[page].end(),
                                  [&](const HCONTROL& z) { return z.Item2 == id || z.Item6 == id; });
      EXPECT_TRUE(la) << sLois[n].Nom << ": no zone " << std::hex << id << " on page " << std::dec << page;
    }
  }
  EXPECT_GE(lois, 40);
}

// The compact sliders of a page that start from a reference of 100 % (the
// budget shares, the sales rates, the programme) put it at one place on
// the screen, with one scale, so that a share at 100 % ("0 %") stands
// where the others' do, even on a slider of a shorter range (the defence
// effort, 5 to 150 %).  Each is placed as the panel control places it:
// the design scaled to the panel, fixed arrows of 16 and a thumb of 6.
TEST(Panneaux, SlidersFromOneHundredPutItInOnePlace) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
    const KvLayout lay = ComputeLayout(w, h);
    for (const auto& [nom, r] : {std::pair{"transparence1", lay.transparance1}, std::pair{"HCElec", lay.elec}}) {
      const Panneau* p = Trouver(l, nom);
      ASSERT_NE(p, nullptr);
      const double sx = static_cast<double>(r.w) / p->largeur;
      for (size_t page = 0; page < p->pages.size(); ++page) {
        struct Colonne {
          int x1;  // design
          double x, echelle;
        };
        std::vector<Colonne> colonnes;  // each column's first slider: its left, the place of 100, the scale
        for (const HCONTROL& z : p->pages[page]) {
          if (z.Type != HT_CURSEUR2 || !(z.Flags2 & HC2_COMPACT) || z.Item7 != 100 || z.Item4 >= 0x8000 ||
              z.Item5 >= 0x8000)
            continue;
          const int x1 = static_cast<int>(std::lround(z.X1 * sx)), x2 = static_cast<int>(std::lround(z.X2 * sx));
          const double piste = x2 - x1 - 2 * 16 - 6, echelle = piste / (z.Item5 - z.Item4);
          const double x = x1 + 16 + echelle * (100 - z.Item4);
          SCOPED_TRACE(std::string(nom) + " page " + std::to_string(page) + " at " + std::to_string(w) + ", slider from " +
                       std::to_string(z.X1));
          auto c = std::find_if(colonnes.begin(), colonnes.end(),
                                [&z](const Colonne& k) { return std::abs(z.X1 - k.x1) < 40; });
          if (c == colonnes.end()) {
            colonnes.push_back({z.X1, x, echelle});
            continue;
          }
          EXPECT_NEAR(x, c->x, 2.0);
          EXPECT_NEAR(echelle, c->echelle, 0.05 * c->echelle);
        }
      }
    }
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
  // A text button comes after its face.
  ASSERT_EQ(p.pages[0].size(), 2u);
  EXPECT_EQ(p.pages[0][0].Type, HT_BOITE);
  EXPECT_EQ(p.pages[0][0].Item2, COUL_BOUTON);
  EXPECT_FALSE(p.pages[0][0].Flags & HC_ACTIF);
  EXPECT_EQ(p.pages[0][1].Item2, ItemId(T_INTERFACE, static_cast<uint8_t>(ChercherMotInterface("Retour"))));
  EXPECT_EQ(p.pages[0][1].Action, 0x0003);
  EXPECT_TRUE(p.pages[0][1].Flags & HC_ACTIF);
}

namespace {

// How the game builds each panel (the shell's table): its surface, depth and
// banks, and the bank each page selects.
struct Surface {
  const char* nom;
  int largeur, hauteur, design_l, design_h, bits;
  std::span<const SBanquePanneau> banques;
  int32_t (*banque_page)(int page);
};

// A 24-bit picture of a surface (8-bit through its colour table, 16-bit
// from RGB555), for the previews.
void Ecrire24(CBitmap& b, int w, int h, const std::string& f) {
  const int ligne = (w * 3 + 3) & ~3;
  std::vector<uint8_t> o(54 + static_cast<size_t>(ligne) * h, 0);
  o[0] = 'B', o[1] = 'M';
  compat::store_le32(&o[2], static_cast<uint32_t>(o.size()));
  compat::store_le32(&o[10], 54);
  compat::store_le32(&o[14], 40);
  compat::store_le32(&o[18], static_cast<uint32_t>(w));
  compat::store_le32(&o[22], static_cast<uint32_t>(h));
  compat::store_le16(&o[26], 1);
  compat::store_le16(&o[28], 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t r, g, bl;
      if (b.BitCount() == 8) {
        const RGBQUAD q = b.bmi.bmiColors[*b.Pixel8(x, y)];
        r = q.rgbRed, g = q.rgbGreen, bl = q.rgbBlue;
      } else {
        const uint16_t c = *b.Pixel16(x, y);
        r = static_cast<uint8_t>(((c >> 10) & 31) << 3), g = static_cast<uint8_t>(((c >> 5) & 31) << 3);
        bl = static_cast<uint8_t>((c & 31) << 3);
      }
      uint8_t* p = &o[54 + static_cast<size_t>(h - 1 - y) * ligne + x * 3];
      p[0] = bl, p[1] = g, p[2] = r;
    }
  kvtest::write_file(f, o);
}

std::vector<Surface> Surfaces(const KvLayout& l) {
  std::vector<Surface> out;
  for (const SPanneauJeu& p : PanneauxJeu()) {
    const KvRect& r = l.*p.zone;
    out.push_back({p.nom, r.w, r.h, p.largeurDessin, p.hauteurDessin, p.bits, p.banques, p.banquePage});
    // The regulation pages, loaded with the game, on the statistics surface.
    if (std::string(p.nom) == "statistique4") out.push_back(out.back()), out.back().nom = "hcregla";
  }
  return out;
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
  // Each panel of the layouts at hres x vres: its layout and its control on
  // a surface of the panel's size (with its sprite banks when `banques`).
  static void ChaquePanneau(const std::vector<Panneau>& l, int hres, int vres, bool banques,
                            const std::function<void(const Surface&, CBitmap&, HWIN&, CHyperControl&)>& fn) {
    for (const Surface& s : Surfaces(ComputeLayout(hres, vres))) {
      const Panneau* p = Trouver(l, s.nom);
      ASSERT_NE(p, nullptr) << s.nom;
      CBitmap surface(s.largeur, s.hauteur, DIB_RGB_COLORS, TRUE, static_cast<uint16_t>(s.bits));
      for (const SBanquePanneau& b : s.banques) {
        if (!banques) break;
        ASSERT_EQ(surface.LoadBankSpr((*dir / b.fichier).c_str(), b.slot, nullptr), kBankOk) << b.fichier;
      }
      auto image = HWIN::Ecrire(p->pages);
      HWIN layout;
      ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
      CHyperControl c(&layout, &surface, layout.NbPages(), s.design_l, s.design_h);
      fn(s, surface, layout, c);
    }
  }
  // Each text zone of every page at both window sizes, placed as the
  // control draws it with the fullest series, with what the game can show
  // there (asked once for both sizes) and a device context in the zone's
  // font; on the sample world, in the game's own face.  `taille` follows
  // each size, its fonts still made.
  using FnTexte = std::function<void(const Surface&, int page, int hres, CHyperControl&, const ZONE&, HDC,
                                     const std::set<std::string>&)>;
  static void ChaqueTexte(const std::vector<Panneau>& l, const FnTexte& fn,
                          const std::function<void(int hres, int vres)>& taille = {});
  static kvtest::TempDir* dir;
};
kvtest::TempDir* Apercu::dir = nullptr;

}  // namespace

TEST_F(Apercu, EveryPageDrawsOnItsPanel) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const char* sortie = std::getenv("KV_APERCU_PANNEAUX");
  for (const auto& taille : {std::pair{800, 600}, std::pair{1024, 768}}) {
    const int hres = taille.first, vres = taille.second;  // named: clang 14 captures no structured binding
    HRes = hres;
    VRes = vres;
    CreerPolices();
    ChaquePanneau(l, hres, vres, true, [&](const Surface& s, CBitmap& surface, HWIN& layout, CHyperControl& c) {
      for (int page = 0; page < layout.NbPages(); ++page) {
        surface.SelectBankSpr(s.banque_page(page));
        surface.Cls(0);
        c.NewHWin(page);
        // The page covers its panel: no pixel is left at the cleared value.
        int noirs = 0;
        for (int y = 0; y < s.hauteur; ++y)
          for (int x = 0; x < s.largeur; ++x)
            noirs += s.bits == 8 ? *surface.Pixel8(x, y) == 0 : *surface.Pixel16(x, y) == 0;
        EXPECT_LT(noirs, s.largeur * s.hauteur / 50) << s.nom << " page " << page;
        if (sortie) {
          const std::string f = std::string(sortie) + "/" + s.nom + "-" + std::to_string(page) + "-" +
                                std::to_string(hres) + ".bmp";
          Ecrire24(surface, s.largeur, s.hauteur, f);
        }
      }
    });
    for (HFONT& f : hFont) {
      DeleteObject(f);
      f = nullptr;
    }
  }
}

namespace {
// Fixed answers: every value 50 of a range of 100, colours as given, texts
// a short word.
struct Fixe : ILiaison {
  int GetOnOff(int) override { return 1; }
  int GetColor(int id) override { return id < 0x8000 ? id : COUL_TEXTE; }
  int Getspr(int id) override { return id < 0x8000 ? id : id & 0xFF; }
  int GetNbItem(int id) override { return id < 0x8000 ? id & ~0xFF : 3; }
  float GetRange(int id) override { return id < 0x8000 ? static_cast<float>(id) : 100.0f; }
  double GetValeur(int id) override { return id < 0x8000 ? id : 50.0; }
  int SetValeur(int, float) override { return 0; }
  const char* GetTexte(int) override { return "Ardanie"; }
};
}  // namespace

// The world economy page at 800 x 600, drawn headless: geometry and colours
// (glyph shapes are the font's, so text is only looked for in its band).
TEST_F(Apercu, WorldEconomyPageGeometryAndColours) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const Panneau* p = Trouver(l, "statistique4");
  ASSERT_NE(p, nullptr);
  HRes = 800;
  VRes = 600;
  CreerPolices();
  Fixe f;
  SetLiaison(&f);
  const KvLayout lay = ComputeLayout(800, 600);
  CBitmap s(lay.statistique4.w, lay.statistique4.h, DIB_RGB_COLORS, TRUE, 8);
  ASSERT_EQ(s.LoadBankSpr((*dir / "statistique4.hif").c_str(), 0, nullptr), kBankOk);
  s.SelectBankSpr(0);
  auto image = HWIN::Ecrire(p->pages);
  HWIN layout;
  ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
  CHyperControl c(&layout, &s, layout.NbPages(), 469, 167);
  c.NewHWin(0);
  auto px = [&](int x, int y) { return static_cast<int>(*s.Pixel8(x, y)); };
  // Background, the rule under the title, the title's band.
  EXPECT_EQ(px(300, 160), COUL_FOND);
  EXPECT_EQ(px(200, 21), COUL_GRILLE);
  EXPECT_EQ(px(5, 21), COUL_FOND);
  int titre = 0;
  for (int y = 3; y < 19; ++y)
    for (int x = 8; x < 200; ++x) titre += px(x, y) == COUL_TITRE;
  EXPECT_GT(titre, 30);
  // Five gauges, half full in their country's colour, the rest shaded.
  for (int k = 0; k < 5; ++k) {
    const int y = 47 + 24 * k;
    EXPECT_EQ(px(106, y), COUL_PAYS0 + k) << k;
    EXPECT_EQ(px(126, y), COUL_PAYS0 + k) << k;
    EXPECT_EQ(px(132, y), COUL_FOND + 32) << k;
    EXPECT_EQ(px(152, y), COUL_FOND + 32) << k;
    EXPECT_EQ(px(155, y), COUL_FOND) << k;
    // The country's shield: a radio zone placed where the layout puts it.
    const ZONE* z = c.GetZoneXY(12, 44 + 24 * k);
    ASSERT_NE(z, nullptr) << k;
    EXPECT_EQ(z->rc.left, 8);
    EXPECT_EQ(z->rc.right, 24);
    EXPECT_EQ(z->hc->Action, MotAction(A_SelectStatPays, k));
    EXPECT_EQ(px(10, 48 + 24 * k), COUL_PAYS0 + k) << k;
  }
  // The two buttons at the bottom right, with their faces.
  const ZONE* b = c.GetZoneXY(300, 148);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->hc->Action, MotAction(A_GotoHWin, 3));
  EXPECT_EQ(px(270, 150), COUL_BOUTON);
  // Choosing a country frames its shield in the selection colour (the
  // action redraws the panel; here it does nothing, so redraw by hand).
  c.LeftButtonDown(12, 68);
  EXPECT_EQ(c.GetSelect(), 1);
  c.Update(nullptr);
  EXPECT_EQ(px(8, 64), 19);
  SetLiaison(nullptr);
  for (HFONT& h : hFont) {
    DeleteObject(h);
    h = nullptr;
  }
}

// The requests' tube holds the whole pile: the mercury rises by the pile's
// height (VRes x 53 / 24000 pixels a request) and reaches the tube's top
// only when the pile counts the nb_message_max requests the advisers' page
// shows the count against; the "Requêtes" label stays clear of the tube.
TEST_F(Apercu, TheRequestsTubeFillsAtTheFullPile) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  HRes = 1024;
  VRes = 768;  // the game's one screen
  CreerPolices();
  struct Pile : Fixe {
    double hauteur = 0;
    double GetValeur(int id) override { return id == ItemId(V_HAUTEUR_REQUETES, 0) ? hauteur : Fixe::GetValeur(id); }
  } pile;
  SetLiaison(&pile);
  bool vu = false;
  ChaquePanneau(l, HRes, VRes, true, [&](const Surface& s, CBitmap& surface, HWIN&, CHyperControl& c) {
    if (std::string(s.nom) != "thermometre5") return;
    vu = true;
    auto px = [&](int x, int y) { return static_cast<int>(*surface.Pixel8(x, y)); };
    // The tube's inside left empty with n requests in the pile: its pixels
    // in the columns of the empty tube, and its top row.
    std::vector<int> colonnes;
    int haut = s.hauteur;
    auto vides = [&](int n) {
      pile.hauteur = static_cast<double>(n) * VRes * 53 / 24000;
      surface.SelectBankSpr(s.banque_page(0));
      surface.Cls(0);
      c.NewHWin(0);
      if (n == 0)
        for (int x = 0; x < s.largeur; ++x) {
          int k = 0;
          for (int y = 0; y < s.hauteur; ++y) k += px(x, y) == COUL_FOND_CLAIR;
          if (k > s.hauteur / 4) colonnes.push_back(x);
        }
      int v = 0;
      for (int x : colonnes)
        for (int y = 0; y < s.hauteur; ++y)
          if (px(x, y) == COUL_FOND_CLAIR) ++v, haut = std::min(haut, y);
      return v;
    };
    const int vide = vides(0);
    ASSERT_FALSE(colonnes.empty());
    int titre = -1;  // the label's lowest row above the tube
    for (int y = 0; y < haut; ++y)
      for (int x = 0; x < s.largeur; ++x)
        if (px(x, y) == COUL_TITRE) titre = y;
    EXPECT_LT(titre, haut - 1);
    const int moitie = vides(nb_message_max / 2);
    EXPECT_GT(moitie, vide / 3);
    EXPECT_LT(moitie, vide * 2 / 3);
    EXPECT_GT(vides(nb_message_max - 1), 0);
    EXPECT_EQ(vides(nb_message_max), 0);
  });
  EXPECT_TRUE(vu);
  SetLiaison(nullptr);
  for (HFONT& h : hFont) {
    DeleteObject(h);
    h = nullptr;
  }
}

// Every item of every authored page asked for its value and text on the
// sample start state, the selection set as each page is shown: nothing
// fails, values are finite, and texts are there where the world has data.
TEST(PanneauxLiaison, EveryItemOfEveryPageAnswersOnTheSampleWorld) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  CreerPartieExemple();
  // Texts that may be empty on a new game: the parcel window, the
  // dialogue, the telex, the archive, the treaty partners, save names...
  const std::set<int> peut_etre_vide = {
      T_VIDE, T_STAT_PARC, T_STAT_PARC2, T_TITRE_PARC, T_FICHE_EXPLO, T_RESULTAT_GC, T_TEXTE, T_FICHE_PERSO,
      T_DESC_INVENTION, T_DIALOGUE_LISTE, T_ANNEE_TEXTE, T_PARTENAIRE, T_STATUT_TRAITE, T_VILLE, T_VILLE_SELECT,
      T_STATUT_INVENTION, T_NOM_SAUVEGARDE, T_TITRE_CHANTIER, T_DESC_CHANTIER, T_JOUEUR, T_ETAT_SELECT, T_NOM_ETAT};
  int textes = 0;
  for (const Panneau& p : l)
    for (size_t page = 0; page < p.pages.size(); ++page) {
      NumHWinTrans = static_cast<int32_t>(page);
      NumPaysSelect = 0;
      NumEtatSelect = 3;
      Niveau = 2;
      for (const HCONTROL& z : p.pages[page]) {
        SCOPED_TRACE(p.nom + " page " + std::to_string(page));
        for (uint16_t id : {z.Item2, z.Item3, z.Item4, z.Item5, z.Item6, z.Item7}) {
          EXPECT_TRUE(std::isfinite(GetValeur(id))) << std::hex << id;
          EXPECT_TRUE(std::isfinite(GetRange(id))) << std::hex << id;
          (void)GetColor(id);
        }
        (void)GetNbItem(z.Item);
        if ((z.Flags2 & HC2_COND) && !GetOnOff(z.Item)) continue;  // not shown now
        if (z.Type == HT_SPRITE || z.Type == HT_REMPLI) (void)Getspr(z.Item2);
        const bool texte = z.Type == HT_TEXTE || z.Type == HT_TEXTE_DROITE || z.Type == HT_TEXTE_CENTRE ||
                           z.Type == HT_PARAGRAPHE || z.Type == HT_BOUTON_TEXTE;
        if (!texte) continue;
        const char* t = GetTexte(z.Item2);
        ASSERT_NE(t, nullptr) << std::hex << z.Item2;
        ++textes;
        if (!peut_etre_vide.count(CodeDe(z.Item2))) {
          EXPECT_NE(std::string(t), "") << std::hex << z.Item2 << " " << NomDeCode(FamilleCode::Texte, CodeDe(z.Item2));
        }
        EXPECT_NE(std::string(t), "Texte") << std::hex << z.Item2;
        // Lines are the zones' own: no text carries a line break.
        EXPECT_EQ(std::string(t).find_first_of("\r\n"), std::string::npos) << std::hex << z.Item2 << " " << t;
      }
    }
  EXPECT_GT(textes, 500);
  DetruireModele();
}

// The state's management pages show one state's figures, at a country's
// level those of its default state, and the inventions' pages its
// research: each names that state.
TEST(PanneauxLiaison, TheStatesPagesNameTheirState) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const Panneau* p = Trouver(l, "transparence1");
  ASSERT_NE(p, nullptr);
  CreerPartieExemple();
  for (int niveau : {1, 2})
    for (int pays = 0; pays < NB_PAYS; ++pays)
      for (size_t page : {0, 1, 2, 3, 4, 5, 23, 24, 25, 26, 38}) {
        ASSERT_LT(page, p->pages.size());
        Niveau = niveau;
        NumPaysSelect = pays;
        NumEtatSelect = tNumEtat[pays][2];
        NumHWinTrans = static_cast<int32_t>(page);
        const bool nomme = std::any_of(p->pages[page].begin(), p->pages[page].end(), [](const HCONTROL& z) {
          return EstTexte(z.Type) && std::string(GetTexte(z.Item2)) == ttEtat[NumEtatSelect];
        });
        EXPECT_TRUE(nomme) << "page " << page << " at level " << niveau << " of country " << pays;
      }
  DetruireModele();
}

// Each start page names, under "Votre État", the state whose governor the
// player becomes when he starts with that page's country.
TEST(PanneauxLiaison, TheStartPagesNameTheStateOfTheirCareer) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  const Panneau* p = Trouver(l, "HCElec");
  ASSERT_NE(p, nullptr);
  CreerPartieExemple();
  for (int choix = 1; choix <= 5; ++choix) {
    const size_t page = static_cast<size_t>(choix) + 1;  // BoutonsDepartJeu(choix) opens it
    ASSERT_LT(page, p->pages.size());
    std::vector<std::string> textes;
    for (const HCONTROL& z : p->pages[page])
      if (EstTexte(z.Type)) textes.push_back(GetTexte(z.Item2));
    const auto titre = std::find(textes.begin(), textes.end(), std::string("Votre État"));
    ASSERT_NE(titre, textes.end()) << "page " << page;
    ASSERT_NE(titre + 1, textes.end()) << "page " << page;
    EXPECT_EQ(titre[1], ttEtat[DepartJeu(choix).etat]) << "page " << page;
  }
  DetruireModele();
}

namespace {
// Every series as full as the world can make it: the most states of a
// country, every conditional zone shown.
struct Pleine : Fixe {
  int GetNbItem(int id) override {
    if (id < 0x8000) return id & ~0xFF;
    int n = 0;
    for (const auto& p : tNumEtat) n = std::max(n, p[1] - p[0] + 1);
    return n;
  }
};

int Largeur(HDC dc, const char* t) {
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &s);
  return s.cx;
}

}  // namespace

// Every text of every page, its rows placed as the control draws them with
// the fullest series, has its whole box on its panel; on the state's
// production page no product name runs into the quantity beside it.
// Every record that answers the mouse gets its zone when a page is placed:
// a button in a series row counts its row only when its series head is
// placed, so a head left inactive leaves the buttons of its rows unclickable.
TEST_F(Apercu, EveryActiveRecordIsPlacedAndClickable) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  Pleine f;
  SetLiaison(&f);
  int boutons_en_serie = 0;
  ChaquePanneau(l, 1024, 768, false, [&](const Surface& s, CBitmap&, HWIN& layout, CHyperControl& c) {
    for (int page = 0; page < layout.NbPages(); ++page) {
      c.NewHWin(page);
      if (c.ZoneCount >= kMaxZones) continue;
      for (const ZONE& z : c.Emplacements()) {
        if (!(z.hc->Flags & HC_ACTIF) || !z.hc->Action || z.hc->Action == kActionInerte) continue;
        const bool place = std::any_of(c.Zones, c.Zones + c.ZoneCount, [&](const ZONE& p) { return p.hc == z.hc; });
        EXPECT_TRUE(place) << s.nom << " page " << page << ": the record of action " << std::hex << z.hc->Action
                           << std::dec << " at " << z.rc.left << "," << z.rc.top << " has no zone";
        if (!place || z.rc.right - z.rc.left < 2 || z.rc.bottom - z.rc.top < 2) continue;
        if (z.hc->Flags & HC_SERIE) ++boutons_en_serie;
        const int x = (z.rc.left + z.rc.right) / 2, y = (z.rc.top + z.rc.bottom) / 2;
        const ZONE* sous = c.GetZoneXY(x, y);
        EXPECT_TRUE(sous && sous->hc->Action && sous->hc->Action != kActionInerte) << s.nom << " page " << page << ": the middle of the record of action "
                                              << std::hex << z.hc->Action << " answers no action";
      }
    }
  });
  EXPECT_GT(boutons_en_serie, 0);
  SetLiaison(nullptr);
}

// The management's Commerce page (overlay page 4) sets the rates of the
// player's other countries toward the country shown: they move only for a
// president of several countries.  He alone is given sliders there, and a
// press on a slider's minus arrow lowers the rate of each of his other
// countries toward that one by a point; anyone else is shown gauges, and a
// press at the same place moves nothing.
TEST_F(Apercu, TheCommercePagesSlidersAreForAPresidentOfSeveralCountries) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  CreerPartieExemple();
  const struct {
    const char* nom;
    std::vector<int> pays, etats;  // held countries, and states held beside them
    int niveau, etat;              // the selection (its country is the page's)
    bool curseurs;
  } cas[] = {
      {"gouverneur", {}, {3}, 2, 3, false},
      {"president d'un pays", {0}, {}, 1, 1, false},
      // His country's rate toward this one is set on this one's partner page.
      {"president d'un pays, gouverneur ailleurs", {0}, {6}, 2, 6, false},
      {"president de deux pays", {0, 1}, {}, 1, 1, true},
      {"president de deux pays, chez l'autre", {0, 1}, {}, 2, 7, true},
      {"president des cinq pays", {0, 1, 2, 3, 4}, {}, 1, 16, true},
  };
  ChaquePanneau(l, 1024, 768, true, [&](const Surface& s, CBitmap&, HWIN& layout, CHyperControl& c) {
    if (std::string(s.nom) != "transparence1") return;
    for (const auto& k : cas) {
      SCOPED_TRACE(k.nom);
      std::memset(tPaysJoueur, 0, sizeof tPaysJoueur);
      std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
      for (int p : k.pays) {
        tPaysJoueur[p] = 1;
        for (int t = tNumEtat[p][0]; t <= tNumEtat[p][1]; ++t) tEtatJoueur[t] = 1;
      }
      for (int t : k.etats) tEtatJoueur[t] = 1;
      bPresident = !k.pays.empty();
      bGouverneur = !k.etats.empty();
      InitPaysTraite();
      Niveau = k.niveau;
      NumEtatSelect = k.etat;
      NumPaysSelect = tPaysEtat[k.etat];
      NumHWinTrans = 4;
      c.NewHWin(4);
      const HCONTROL* r = layout.Page(4);
      for (uint8_t g = 0; g < NB_PRODUITS; ++g) {
        const HCONTROL* curseur = nullptr;
        for (int i = 0; i < layout.NbZones(4); ++i)
          if (r[i].Type == HT_CURSEUR2 && r[i].Item6 == ItemId(V_MARCHE_PAYS, g)) curseur = &r[i];
        ASSERT_NE(curseur, nullptr) << int{g};
        const int x = curseur->X1 + 3, y = (curseur->Y1 + curseur->Y2) / 2;  // its minus arrow
        const ZONE* z = c.GetZoneXY(x, y);
        EXPECT_EQ(z && z->hc->Type == HT_CURSEUR2, k.curseurs) << int{g};
        float avant[NB_PAYS][NB_PAYS];
        std::memcpy(avant, cBanque.tCoef[g], sizeof avant);
        c.LeftButtonDown(x, y);
        c.LeftButtonUp();
        ClicEnCours = 0;
        for (int v = 0; v < NB_PAYS; ++v)
          for (int a = 0; a < NB_PAYS; ++a) {
            const bool baisse = k.curseurs && tPaysJoueur[v] && v != a && a == NumPaysSelect;
            EXPECT_NEAR(cBanque.tCoef[g][v][a], avant[v][a] - (baisse ? 0.01f : 0.0f), 1e-5)
                << int{g} << ": " << v << "->" << a;
          }
      }
    }
  });
  std::memset(tPaysJoueur, 0, sizeof tPaysJoueur);
  std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
  bPresident = bGouverneur = 0;
  InitPaysTraite();
  DetruireModele();
}

namespace {

// The texts the data can put in a zone, beyond what the sample world shows
// on its own: the telexes, what the advisers say and answer, the cards, the
// inventions, the sites.  Each source is set up as the game sets it and
// the binding asked; the globals it needs are put back afterwards.

// The arguments the model hands the telexes (names and numbers), the
// longest of them, and the longest name the player can type.
std::vector<std::string> ArgumentsTelex() {
  std::vector<std::string> noms;
  auto table = [&](const char* const* t, int n) {
    for (int k = 0; k < n; ++k)
      if (t[k]) noms.push_back(t[k]);
  };
  table(ttEtat, NB_ETATS);
  table(ttPays, NB_PAYS);
  table(ttBatiment, NB_TYPES_BAT);
  table(ttProduit, NB_NOMS_PRODUITS);
  table(ttModeleExplo, NB_TYPES_EXPLO);
  table(ttParti, 3);
  for (const STableauNoms& t : sTableauNom) table(t.Noms, t.Nombre);
  noms.push_back(txtNomVilleDefaut);
  std::stable_sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  noms.resize(4);
  noms.push_back(std::string(sizeof txtNomJoueur - 1, 'W'));
  return noms;
}

// Every page of the telex, headline and body: each argument the longest of
// its kind, and the censored page.
std::set<std::string> TextesTelex(int i) {
  std::set<std::string> out;
  SInformation info;
  SInformation* avant = pInfo;
  pInfo = &info;
  for (const std::string& a : ArgumentsTelex()) {
    const char* const args[4] = {a.c_str(), a.c_str(), a.c_str(), a.c_str()};
    for (const STexteTelex& t : tInfoJournal) {
      FormaterTelex(info.bufTitre, sizeof info.bufTitre, t.titre, args);
      FormaterTelex(info.bufTexte, sizeof info.bufTexte, t.corps, args);
      info.Titre = info.bufTitre;
      info.Texte = info.bufTexte;
      out.insert(GetTexte(ItemId(T_TEXTE, static_cast<uint8_t>(i))));
    }
  }
  pInfo = avant;
  return out;
}

// What the advisers say in a turn and the answers they offer, along every
// path of every dialogue of the disc.
const parcours::Walker& Dialogues(parcours::Script s) {
  static std::map<parcours::Script, std::unique_ptr<parcours::Walker>> faits;
  auto& w = faits[s];
  if (!w) {
    w = std::make_unique<parcours::Walker>(s);
    parcours::Parcourir(*w);
  }
  return *w;
}

std::set<std::string> TextesDialogue(int i) {
  std::set<std::string> out;
  CDialogue dialogue(CDialogue::Interpretes{}, 8);
  CDialogue* avant = pDialogue;
  pDialogue = &dialogue;
  dialogue.Occupe = 1;
  auto prendre = [&](const std::string& t, bool reponse) {
    if (reponse) {
      std::snprintf(dialogue.Reponses[i - 5], TAILLE_REPONSE, "%s", t.c_str());
      dialogue.NbReponses = i - 4;
    } else {
      std::snprintf(dialogue.Texte, TAILLE_TEXTE, "%s", t.c_str());
    }
    out.insert(GetTexte(ItemId(T_TEXTE, static_cast<uint8_t>(i))));
  };
  for (parcours::Script s : parcours::kScripts) {
    const parcours::Walker& w = Dialogues(s);
    for (const std::string& t : i == 4 ? w.tours : w.reponses) prendre(t, i != 4);
  }
  if (i != 4) prendre(kFinDeDialogue, true);
  pDialogue = avant;
  return out;
}

// The card of the person in dialogue: each line as each of its figures can
// make it (the lines are independent).
std::set<std::string> TextesFichePerso(int i) {
  std::set<std::string> out;
  CPerso perso;
  perso.Naitre(PERSO_GOUVERNEMENT, 0);
  CDialogue dialogue(CDialogue::Interpretes{}, 8);
  CDialogue* avant = pDialogue;
  pDialogue = &dialogue;
  dialogue.Occupe = 1;
  dialogue.Requete.SetPerso(perso.GetId());
  auto prendre = [&] { out.insert(GetTexte(ItemId(T_FICHE_PERSO, static_cast<uint8_t>(i)))); };
  for (uint8_t type = 0; type < NB_FONCTIONS; ++type)
    for (int8_t age : {40, 70}) perso.Type = type, perso.Age = age, prendre();
  for (uint8_t etat = 0; etat < NB_ETATS + NB_PAYS; ++etat) perso.Etat = etat, prendre();
  perso.Etat = 0;
  for (uint8_t e = 0; e < 6; ++e) perso.Ethnie = e, prendre();
  for (uint8_t r = 0; r < 2; ++r) perso.Religion = r, prendre();
  for (uint8_t p = 0; p < 3; ++p) perso.Politique = p, prendre();
  for (uint8_t p : {0, 4, 11, 13}) dialogue.Requete.Priorite = p, prendre();
  pDialogue = avant;
  return out;
}

// The card of every exploitation kind, chosen (lines 0-3) or the parcel's
// (4-7), and of none.
std::set<std::string> TextesFicheExplo(int i) {
  std::set<std::string> out;
  const int32_t explo = ExploSelect, iso = iso_select;
  const SFenetreParc fenetre = FenetreParc;
  iso_select = 1;
  for (int k = -1; k < NB_TYPES_EXPLO; ++k) {
    ExploSelect = k < 0 ? NB_TYPES_EXPLO : k;
    FenetreParc.TypeAffiche = k;
    out.insert(GetTexte(ItemId(T_FICHE_EXPLO, static_cast<uint8_t>(i))));
  }
  ExploSelect = explo, iso_select = iso, FenetreParc = fenetre;
  return out;
}

// The overlay's pages where an invention is chosen: elsewhere none is
// (changing page forgets the choice).
bool PageInvention(int page) {
  static const std::set<int> pages = [] {
    std::set<int> out;
    std::vector<Panneau> l;
    std::string e;
    EXPECT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
    const Panneau* p = Trouver(l, "transparence1");
    for (size_t k = 0; p && k < p->pages.size(); ++k)
      for (const HCONTROL& z : p->pages[k])
        if (z.Action >> 8 == A_SelectInvention) out.insert(static_cast<int>(k));
    return out;
  }();
  return pages.count(page) > 0;
}

// The invention chosen on the page, found or not; what the parcel window's
// choice misses.
std::set<std::string> TextesInvention(int page) {
  std::set<std::string> out;
  const int32_t avant = InventionSelect, iso = iso_select;
  const SFenetreParc fenetre = FenetreParc;
  CRecherche& r = *ptRecherche[NumEtatSelect];
  for (int a = 0; a < NB_INVENTIONS && PageInvention(page); ++a) {
    InventionSelect = a;
    const uint8_t statut = r.tInvention[a].Etat();
    for (uint8_t s : {INV_NON, INV_TROUVEE}) {
      r.tInvention[a].SetEtat(s);
      out.insert(GetTexte(ItemId(T_DESC_INVENTION, 0)));
    }
    r.tInvention[a].SetEtat(statut);
  }
  InventionSelect = AUCUNE_INVENTION;
  iso_select = 1;
  FenetreParc = SFenetreParc{};
  for (const char* c : ttCatPop) {
    std::snprintf(FenetreParc.txtExpEmpManque, sizeof FenetreParc.txtExpEmpManque, "%s", c);
    out.insert(GetTexte(ItemId(T_DESC_INVENTION, 0)));
  }
  FenetreParc.txtExpEmpManque[0] = 0;
  for (const char* p : ttProduit) {
    std::snprintf(FenetreParc.txtExpProdManque, sizeof FenetreParc.txtExpProdManque, "%s", p);
    out.insert(GetTexte(ItemId(T_DESC_INVENTION, 0)));
  }
  InventionSelect = avant, iso_select = iso, FenetreParc = fenetre;
  return out;
}

// Research slot i with each invention of its domain under research, and
// with none.
std::set<std::string> TextesRecherche(int i) {
  std::set<std::string> out;
  if (i >= NB_DOMAINES_RECHERCHE) return out;
  CRecherche& r = *ptRecherche[NumEtatSelect];
  const CRecherche garde = r;
  for (uint8_t a : tNumInventionDomaine[i])
    if (r.tInvention[a].Etat() == INV_RECHERCHE) r.tInvention[a].SetEtat(INV_NON);
  out.insert(GetTexte(ItemId(T_RECHERCHE_SLOT, static_cast<uint8_t>(i))));
  for (uint8_t a : tNumInventionDomaine[i]) {
    r.tInvention[a].SetEtat(INV_RECHERCHE);
    out.insert(GetTexte(ItemId(T_RECHERCHE_SLOT, static_cast<uint8_t>(i))));
    r.tInvention[a].SetEtat(INV_NON);
  }
  for (int a = 0; a < NB_INVENTIONS; ++a) r.tInvention[a] = garde.tInvention[a];
  return out;
}

// Every page of the parcel window: a parcel record at each stage of its
// works with each site, deposit and kind; an exploitation of every kind of
// every country, at work or not, young or old; virgin land; another
// state's land.
std::vector<SInfoParc> FenetresParc() {
  std::vector<SInfoParc> out;
  SInfoParc info;
  std::vector<uint16_t> sites = {0, CODE_URBANISER, CODE_DESURBANISER, CODE_EXPLORER, CH_RENOVER << 8,
                                 CH_DEMOLIR << 8};
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) sites.push_back(static_cast<uint16_t>(CH_CONSTRUIRE << 8 | k));
  for (uint16_t code : sites) {
    CChantier site;
    site.Code = code;
    const CChantier* s = code ? &site : nullptr;
    const char* nom = code ? NomModeleExplo(code & 0xFF) : "";
    for (uint16_t urbain : {0, 1, 2, 3})
      for (uint16_t explore : {0, 4, 8})
        for (uint16_t construit : {0, 0x20}) {
          CParcel p;
          p.Flags = static_cast<uint16_t>(urbain | explore | construit);
          for (int r = -1; r < (explore == 8 ? NB_NOMS_PRODUITS : 0); ++r) {
            p.GetInfoParcel(info, r < 0 ? nullptr : ttProduit[r], s, nom);
            out.push_back(info);
          }
        }
  }
  for (int pays = 0; pays < NB_PAYS; ++pays)
    for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
      const SFaitsExplo faits = ptEtat[tNumEtat[pays][2]]->FaitsExplo(k);
      for (uint16_t travaux : {0, 1, 2}) {
        CChantier site;
        site.Code = static_cast<uint16_t>((travaux == 1 ? CH_RENOVER : CH_DEMOLIR) << 8 | k);
        CConst c;
        c.Code = static_cast<uint16_t>(k << 9 | travaux);
        c.AnneeConstruction = 2000;
        for (float etat : {0.0f, 1.0f}) {
          c.Etat = etat;
          for (int32_t annee : {2000, 2099}) {
            c.GetInfoExplo(info, faits, annee, travaux ? &site : nullptr);
            out.push_back(info);
          }
        }
      }
    }
  for (bool constructible : {false, true}) {
    LignesTerrainVierge(info, constructible);
    out.push_back(info);
  }
  LignesEtatEtranger(info);
  out.push_back(info);
  return out;
}

// Line i of the parcel window, its status (T_STAT_PARC) or its action.
std::set<std::string> TextesParc(int code, int i) {
  static const std::vector<SInfoParc> fenetres = FenetresParc();
  std::set<std::string> out;
  const int32_t iso = iso_select;
  const SFenetreParc avant = FenetreParc;
  iso_select = 1;
  for (const SInfoParc& info : fenetres) {
    FenetreParc.Info = info;
    out.insert(GetTexte(ItemId(static_cast<uint8_t>(code), static_cast<uint8_t>(i))));
  }
  iso_select = iso, FenetreParc = avant;
  return out;
}

// The parcel window's title: the ground's name of every ground, and the
// kind's name of every exploitation, on a bare cell read by a held state.
std::set<std::string> TextesTitreParc() {
  std::set<std::string> out;
  constexpr int s = 3;
  CEtat* e = ptEtat[s];
  int32_t p = 0;
  while (pMap && pMap->pGeo && p < MAP_CELLULES && pMap->pGeo[p] & 0xC000) ++p;
  if (!e || !pMap || !pMap->pGeo || p == MAP_CELLULES) {
    ADD_FAILURE() << "no bare parcel to title";
    return out;
  }
  const uint16_t cellule = pMap->pGeo[p];
  const int32_t parc = NumParcCour, ville = ParcVilleCour;
  CEtat* const etat = pEtatCour;
  const uint8_t joueur = tEtatJoueur[s];
  tEtatJoueur[s] = 1, pEtatCour = e, NumParcCour = p, ParcVilleCour = AUCUNE_VILLE;
  auto prendre = [&] { out.insert(GetTexte(ItemId(T_TITRE_PARC, 0))); };
  for (uint16_t sol = 0; sol < NB_TERRAINS; ++sol) {
    pMap->pGeo[p] = static_cast<uint16_t>((cellule & ~0x78) | sol << 3);
    prendre();
  }
  pMap->pGeo[p] = static_cast<uint16_t>(cellule | 0x8000);
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
    CConst c;
    c.Parcelle = p;
    c.Code = static_cast<uint16_t>(k << 9);
    EcrireConst(*e->Exploitations(), c);
    prendre();
    EffacerRecord(*e->Exploitations(), p);
  }
  pMap->pGeo[p] = cellule;
  tEtatJoueur[s] = joueur, pEtatCour = etat, NumParcCour = parc, ParcVilleCour = ville;
  return out;
}

std::set<std::string> TextesGrandsTravaux() {
  std::set<std::string> out;
  const char* avant = ptxtResultGrandChantier;
  for (const char* t : ttResultatGrandChantier) {
    ptxtResultGrandChantier = t;
    out.insert(GetTexte(ItemId(T_RESULTAT_GC, 0)));
  }
  ptxtResultGrandChantier = avant;
  return out;
}

// The widest amount a figure can show, signed, in the unit its text gives
// it (" M#" thousands, " #" units): a state's yearly amounts stay under
// 3e9 over the sample world's 500 years, whose world then holds at most
// 1e10 people; the long-run check lets it hold ten times more, so a
// state's amount stays under 1e11 (8 digits of thousands), a total of a
// country or of the world (at most 31 states) under 1e13 (10 digits).  The
// text with its number so widened; a text with no amount as it is.
std::string MontantLePlusLarge(const std::string& t, int code) {
  const int milliers = code == T_MILLIERS || code == T_VALEUR ? 10 : 8;
  for (const auto& [unite, chiffres] : {std::pair{" M#", milliers}, std::pair{" #", milliers + 3}}) {
    const size_t fin = t.find(unite);
    if (fin == std::string::npos) continue;
    size_t debut = fin;
    auto chiffre = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ','; };
    while (debut > 0 && chiffre(t[debut - 1])) --debut;
    if (debut == fin) return t;
    if (debut > 0 && t[debut - 1] == '-') --debut;
    const size_t virgule = t.find(',', debut);
    const int decimales = virgule < fin ? static_cast<int>(fin - virgule - 1) : 0;
    return t.substr(0, debut) + Mille(-(std::pow(10.0, chiffres) - 1), 0, decimales) + t.substr(fin);
  }
  return t;
}

// Every text the game can put in a zone of one line: the binding's own
// answer, asked for each state of the world and selection the text depends
// on (the sample world's names, laws, dates, statuses and figures).
std::set<std::string> TextesPossibles(uint16_t id, int page) {
  std::set<std::string> out;
  auto prendre = [&] {
    if (const char* t = GetTexte(id)) out.insert(t);
  };
  auto chaque_etat = [&](int niveau) {
    Niveau = niveau;
    for (int e = 0; e < NB_ETATS; ++e) {
      NumEtatSelect = e;
      NumPaysSelect = tPaysEtat[e];
      prendre();
    }
  };
  NumHWinTrans = page;
  const int i = IndexDe(id);
  switch (CodeDe(id)) {
    case T_ETAT_SELECT:
    case T_INFO_ETAT:
    case T_VALEUR_ETAT:
      for (int n = 0; n < 4; ++n) chaque_etat(n);
      break;
    case T_PAYS_SELECT:
    case T_NOM_ETAT:
      for (int n = 0; n < 4; ++n)
        for (int p = 0; p < NB_PAYS; ++p) {
          Niveau = n;
          NumPaysSelect = p;
          NumEtatSelect = tNumEtat[p][2];
          prendre();
        }
      break;
    case T_SELECTION:
      for (int32_t president : {0, 1}) {
        bPresident = president;
        chaque_etat(2);
      }
      bPresident = 0;
      break;
    case T_PARTENAIRE:
      for (int p = 0; p < NB_PAYS && i < 4; ++p) {
        tPaysTraite[i] = static_cast<uint8_t>(p);
        prendre();
      }
      break;
    case T_STATUT_TRAITE:
      for (int p = 0; p < NB_PAYS; ++p)
        for (int k = 0; k < 4; ++k) tPaysTraite[k] = static_cast<uint8_t>(p);
      for (int p = 0; p < NB_PAYS && i < NB_TRAITES; ++p)
        for (int st = 0; st < NB_STATUTS_TRAITE; ++st) {
          for (int k = 0; k < 4; ++k) tPaysTraite[k] = static_cast<uint8_t>(p);
          tTraiteStatus[p][i] = static_cast<uint8_t>(st);
          prendre();
        }
      break;
    case T_LOI_TEXTE: {
      const int n = (page - 7) * 22 + i;
      if (n < 0 || n >= NB_LOIS_TABLE) break;
      LoisElec_On = 1;
      for (float v : {sLois[n].Min, sLois[n].Max, (sLois[n].Min + sLois[n].Max) / 2}) {
        LoisElec[n] = v;
        prendre();
      }
      LoisElec_On = 0;
      break;
    }
    case T_DATE:
      for (int m = 0; m < 12; ++m)
        for (int j = 0; j < 7; ++j)
          for (int jour : {1, 28, 31})
            for (int32_t an : {2000, 2250, 2500}) {
              cHorloge.Mois = m, cHorloge.JourSemaine = j, cHorloge.Jour = jour, cHorloge.Annee = an;
              prendre();
            }
      break;
    case T_TITRE_AN:
    case T_RECETTES_AN:
    case T_DEPENSES_AN:
    case T_OBJECTIF:
      for (int32_t an : {2000, 2250, 2500}) {
        cHorloge.Annee = an;
        prendre();
      }
      break;
    case T_ELEC_CHANGE:
      for (double c : {-100.0, 0.0, 100.0})
        if (i < NB_PROGRAMME) {
          BoutonsElectionsOnOff[i].Changement = c;
          prendre();
        }
      break;
    case T_TEXTE:
      if (i <= 1) out = TextesTelex(i);
      else if (i >= 4 && i <= 8) out = TextesDialogue(i);
      else chaque_etat(2);
      break;
    case T_FICHE_PERSO: out = TextesFichePerso(i); break;
    case T_FICHE_EXPLO: out = TextesFicheExplo(i); break;
    case T_DESC_INVENTION: out = TextesInvention(page); break;
    case T_RECHERCHE_SLOT:
      for (int e = 0; e < NB_ETATS; ++e) {
        NumEtatSelect = e;
        out.merge(TextesRecherche(i));
      }
      break;
    case T_RESULTAT_GC: out = TextesGrandsTravaux(); break;
    case T_TITRE_PARC: out = TextesTitreParc(); break;
    case T_STAT_PARC:
    case T_STAT_PARC2: out = TextesParc(CodeDe(id), i); break;
    case T_DISPO:
      for (int32_t d = 1; d <= 10; ++d) {
        DispoJoueur = d;
        prendre();
      }
      break;
    default:
      // Figures: as every state of the sample world shows them.
      chaque_etat(2);
      break;
  }
  // Amounts: also the widest the figure can reach.
  std::set<std::string> larges;
  for (const std::string& t : out) larges.insert(MontantLePlusLarge(t, CodeDe(id)));
  out.merge(larges);
  return out;
}

}  // namespace

namespace {

void Apercu::ChaqueTexte(const std::vector<Panneau>& l, const FnTexte& fn,
                         const std::function<void(int, int)>& taille) {
  Pleine f;
  SetLiaison(&f);
  ASSERT_EQ(f.GetNbItem(ItemId(N_ETATS, 0)), 9);
  CreerPartieExemple();
  bFontLoaded = 1;  // the game's own face
  std::map<std::pair<int, uint16_t>, std::set<std::string>> possibles;
  for (const auto& t : {std::pair{800, 600}, std::pair{1024, 768}}) {
    const int hres = t.first, vres = t.second;  // named: clang 14 captures no structured binding
    HRes = hres;
    VRes = vres;
    CreerPolices();
    ChaquePanneau(l, hres, vres, false, [&](const Surface& s, CBitmap&, HWIN& layout, CHyperControl& c) {
      for (int page = 0; page < layout.NbPages(); ++page) {
        c.NewHWin(page);
        for (const ZONE& z : c.Emplacements()) {
          if (!EstTexte(z.hc->Type)) continue;
          const int pg = s.nom == std::string("transparence1") ? page : -1;
          auto cle = std::pair{pg, z.hc->Item2};
          if (!possibles.count(cle)) possibles[cle] = TextesPossibles(z.hc->Item2, pg);
          HDC dc = CreateCompatibleDC(nullptr);
          SelectObject(dc, hFont[z.hc->Item3]);
          fn(s, page, hres, c, z, dc, possibles[cle]);
          DeleteDC(dc);
        }
      }
    });
    if (taille) taille(hres, vres);
    for (HFONT& h : hFont) {
      DeleteObject(h);
      h = nullptr;
    }
  }
  SetLiaison(nullptr);
  DetruireModele();
}

std::string Ou(const Surface& s, int page, int hres, const ZONE& z, const std::string& t) {
  const uint16_t id = z.hc->Item2;
  return std::string(s.nom) + " page " + std::to_string(page) + " at " + std::to_string(hres) + ": \"" +
         compat::cp1252_to_utf8(t) + "\" (" + NomDeCode(FamilleCode::Texte, CodeDe(id)) + ":" +
         std::to_string(IndexDe(id)) + ")";
}

}  // namespace

// Every line of text of every page, its rows placed as the control draws
// them with the fullest series, lies on its panel, and every text the game
// can show there (names, laws, dates, the sample world's figures, the
// telexes' headlines, the advisers' answers, the cards) fits its box with
// the game's font at both window sizes: a line is drawn whole, so a longer
// one would run over what stands beside it.
TEST_F(Apercu, EveryTextFitsItsPanel) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  int textes = 0, mesures = 0;
  auto zone = [&](const Surface& s, int page, int hres, CHyperControl& c, const ZONE& z, HDC dc,
                  const std::set<std::string>& possibles) {
    ++textes;
    const RECT& r = c.FullRect;
    EXPECT_TRUE(z.rc.left >= 0 && z.rc.top >= 0 && z.rc.right <= r.right && z.rc.bottom <= r.bottom)
        << s.nom << " page " << page << " at " << hres << ": text " << std::hex << z.hc->Item2 << std::dec
        << " in " << z.rc.left << "," << z.rc.top << " - " << z.rc.right << "," << z.rc.bottom << " of "
        << r.right << " x " << r.bottom;
    // Text blocks: EveryTextBlockFitsItsZone; the player's own words.
    const int code = CodeDe(z.hc->Item2);
    if (z.hc->Type == HT_PARAGRAPHE || code == T_NOM_SAUVEGARDE || code == T_JOUEUR) return;
    const int large = z.rc.right - z.rc.left - (z.hc->Type == HT_BOUTON_TEXTE ? 8 : 0);
    for (const std::string& t : possibles) {
      ++mesures;
      EXPECT_LE(Largeur(dc, t.c_str()), large) << Ou(s, page, hres, z, t) << " in " << large << " pixels (" << Largeur(dc, t.c_str()) << ")";
    }
  };
  // Texts that share a row.  The production page: each product's name,
  // measured in its font, ends before the box its quantity is
  // right-aligned in.
  auto voisins = [&](int hres, int vres) {
    const KvLayout lay = ComputeLayout(hres, vres);
    CBitmap surface(lay.statistique4.w, lay.statistique4.h, DIB_RGB_COLORS, TRUE, 8);
    auto image = HWIN::Ecrire(Trouver(l, "statistique4")->pages);
    HWIN layout;
    ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
    CHyperControl c(&layout, &surface, layout.NbPages(), 469, 167);
    c.NewHWin(7);
    const std::vector<ZONE> zones = c.Emplacements();
    HDC dc = CreateCompatibleDC(nullptr);
    int paires = 0;
    for (const ZONE& nom : zones) {
      if (nom.hc->Type != HT_TEXTE || CodeDe(nom.hc->Item2) != T_PRODUIT) continue;
      const int i = IndexDe(nom.hc->Item2);
      ASSERT_LT(i, NB_NOMS_PRODUITS);
      SelectObject(dc, hFont[nom.hc->Item3]);
      const int fin = nom.rc.left + Largeur(dc, ttProduit[i]);
      // Its quantity: the nearest right-aligned text on its row.
      const ZONE* quantite = nullptr;
      for (const ZONE& q : zones)
        if (q.hc->Type == HT_TEXTE_DROITE && q.rc.top == nom.rc.top && q.rc.left >= nom.rc.left &&
            (!quantite || q.rc.left < quantite->rc.left))
          quantite = &q;
      ASSERT_NE(quantite, nullptr) << ttProduit[i];
      ++paires;
      EXPECT_LE(fin, quantite->rc.left) << hres << ": " << ttProduit[i] << " runs into its quantity";
    }
    EXPECT_EQ(paires, NB_NOMS_PRODUITS);
    // The parcel window's lines: where a status and its action share a
    // row, the status ends before the action begins, whatever the line.
    static const std::vector<SInfoParc> fenetres = FenetresParc();
    const int32_t iso = iso_select;
    const SFenetreParc avant = FenetreParc;
    iso_select = 1;
    int rangs = 0;
    for (int page = 0; page < layout.NbPages(); ++page) {
      c.NewHWin(page);
      const std::vector<ZONE> z = c.Emplacements();
      for (const ZONE& etat : z)
        for (const ZONE& action : z) {
          if (CodeDe(etat.hc->Item2) != T_STAT_PARC || CodeDe(action.hc->Item2) != T_STAT_PARC2 ||
              IndexDe(etat.hc->Item2) != IndexDe(action.hc->Item2) || etat.rc.top != action.rc.top)
            continue;
          ++rangs;
          for (const SInfoParc& info : fenetres) {
            FenetreParc.Info = info;
            const std::string t = GetTexte(etat.hc->Item2), a = GetTexte(action.hc->Item2);
            SelectObject(dc, hFont[etat.hc->Item3]);
            const int fin = etat.rc.left + Largeur(dc, t.c_str());
            SelectObject(dc, hFont[action.hc->Item3]);
            const int debut = action.rc.right - Largeur(dc, a.c_str());
            EXPECT_TRUE(a.empty() || fin < debut) << "page " << page << " at " << hres << ": \""
                                                  << compat::cp1252_to_utf8(t) << "\" runs into \""
                                                  << compat::cp1252_to_utf8(a) << "\"";
          }
        }
    }
    EXPECT_GT(rangs, 0);
    iso_select = iso, FenetreParc = avant;
    DeleteDC(dc);
  };
  ChaqueTexte(l, zone, voisins);
  EXPECT_GT(textes, 500);
  EXPECT_GT(mesures, 2000);
}

// Every text block of every page, at both window sizes, holds every text
// the data can put in it: laid out as the control lays it out, in the
// game's font, each line is no wider than the zone and the last one ends
// above its bottom (the control draws a line while its top is above the
// bottom, so a longer text would run past the zone or lose its end).
TEST_F(Apercu, EveryTextBlockFitsItsZone) {
  std::vector<Panneau> l;
  std::string e;
  ASSERT_TRUE(mkdata::panneaux::ToutCompiler(&l, &e)) << e;
  std::set<int> codes;
  int blocs = 0;
  ChaqueTexte(l, [&](const Surface& s, int page, int hres, CHyperControl&, const ZONE& z, HDC dc,
                     const std::set<std::string>& textes) {
    if (z.hc->Type != HT_PARAGRAPHE) return;
    ++blocs;
    codes.insert(CodeDe(z.hc->Item2));
    const bool vide = std::all_of(textes.begin(), textes.end(), [](const std::string& t) { return t.empty(); });
    EXPECT_FALSE(vide) << Ou(s, page, hres, z, "") << ": nothing known";
    const int32_t largeur = z.rc.right - z.rc.left;
    for (const std::string& t : textes) {
      int32_t bas = z.rc.top, large = 0;
      for (const LigneBloc& ligne : LignesBloc(dc, t.c_str(), largeur)) {
        bas += ligne.hauteur;
        large = std::max(large, ligne.largeur);
      }
      EXPECT_TRUE(large <= largeur && bas <= z.rc.bottom)
          << Ou(s, page, hres, z, t) << " takes " << large << " x " << bas - z.rc.top << " pixels in " << largeur
          << " x " << z.rc.bottom - z.rc.top;
    }
  });
  // The blocks that show the data: the telex, the speaker, the inventions,
  // the research, the large works; and our own words.
  for (int code : {T_TEXTE, T_DESC_INVENTION, T_RECHERCHE_SLOT, T_RESULTAT_GC, T_INTERFACE})
    EXPECT_TRUE(codes.count(code)) << NomDeCode(FamilleCode::Texte, code);
  EXPECT_GT(blocs, 50);
}
