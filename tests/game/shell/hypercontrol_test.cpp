// The panel control: layout files, placement of each zone type, drawing
// geometry and colours, the slider and push-button state machines, check and
// radio zones, conditional records and the state kept between pages.
#include <gtest/gtest.h>

#include <compat/bytes.h>
#include <compat/testing.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/sprites.h"
#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "shell/liaison.h"
#include "testutil.h"

namespace {

// Callbacks answering from tables; everything else as the game's defaults
// for literals.
struct FausseLiaison : ILiaison {
  std::map<int, int> onoff, couleur, spr, nb, curseur;
  std::map<int, float> range;
  std::map<int, double> valeur;
  std::map<int, std::string> texte;
  std::vector<std::pair<int, float>> ecrits;
  int resultat_set = 0;

  int GetOnOff(int id) override { return onoff.count(id) ? onoff[id] : 1; }
  int GetColor(int id) override { return couleur.count(id) ? couleur[id] : id < 0x8000 ? id : 0; }
  int GetSprCurseur(int id) override { return curseur.count(id) ? curseur[id] : id < 0x8000 ? id : 0; }
  int Getspr(int id) override { return spr.count(id) ? spr[id] : id; }
  int GetNbItem(int id) override { return nb.count(id) ? nb[id] : id & ~0xFF; }
  float GetRange(int id) override { return range.count(id) ? range[id] : id < 0x8000 ? float(id) : 0.0f; }
  double GetValeur(int id) override { return valeur.count(id) ? valeur[id] : id < 0x8000 ? id : 0.0; }
  int SetValeur(int id, float v) override {
    ecrits.push_back({id, v});
    valeur[id] = v;
    return resultat_set;
  }
  const char* GetTexte(int id) override { return texte.count(id) ? texte[id].c_str() : nullptr; }
};

// A bank of n sprites: sprite k is w x h, filled with colour 40 + k, hot spot 0, 0.
std::vector<uint8_t> Banque(const std::vector<std::pair<int, int>>& tailles) {
  std::vector<std::vector<uint8_t>> sprites;
  for (size_t k = 0; k < tailles.size(); ++k) {
    auto [w, h] = tailles[k];
    std::vector<uint8_t> px(size_t(w) * h, uint8_t(40 + k));
    sprites.push_back(sprites::EncodeRunSprite(w, h, 0, 0, px.data()));
  }
  std::vector<uint8_t> pal(1024);
  for (int i = 0; i < 256; ++i) {
    pal[4 * i] = uint8_t(i);
    pal[4 * i + 1] = uint8_t(i * 7);
    pal[4 * i + 2] = uint8_t(255 - i);
  }
  // The bevel colours of zone borders, exactly.
  pal[4 * 250] = 140, pal[4 * 250 + 1] = 132, pal[4 * 250 + 2] = 140;
  pal[4 * 251] = 0, pal[4 * 251 + 1] = 0, pal[4 * 251 + 2] = 0;
  return sprites::BuildBankFile(pal.data(), sprites::BuildBankImage(sprites));
}

HCONTROL Zone(uint16_t type, int x1, int y1, int x2, int y2, uint8_t flags = HC_ACTIF) {
  HCONTROL r;
  r.Type = type;
  r.Flags = flags;
  r.X1 = uint16_t(x1);
  r.Y1 = uint16_t(y1);
  r.X2 = uint16_t(x2);
  r.Y2 = uint16_t(y2);
  r.Action = kActionInerte;
  return r;
}

class Controle : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLiaison(&l);
    std::copy(std::begin(Exec), std::end(Exec), std::begin(jeu_));  // the game's actions, put back after
    for (auto& e : Exec) e = ActionNulle;
    ClicEnCours = 0;
    // Sprites 0-3 arrows 10 x 8, 4 thumb 6 x 8, 5-9 compact, 10 and up 12 x 12.
    std::vector<std::pair<int, int>> t = {{10, 8}, {10, 8}, {10, 8}, {10, 8}, {6, 8}, {8, 4}, {8, 4},
                                          {8, 4},  {8, 4},  {4, 4},  {12, 12}, {12, 12}, {12, 12}};
    kvtest::write_file(dir / "b.hif", Banque(t));
  }
  void TearDown() override {
    SetLiaison(nullptr);
    std::copy(std::begin(jeu_), std::end(jeu_), std::begin(Exec));
    ClicEnCours = 0;
  }
  // A control over pages on a 200 x 100 surface of the given depth.
  CHyperControl& Creer(const std::vector<std::vector<HCONTROL>>& pages, int bits = 8, int w = 200, int h = 100,
                       int dw = 0, int dh = 0) {
    auto img = HWIN::Ecrire(pages);
    layout = std::make_unique<HWIN>();
    EXPECT_TRUE(HWIN::Lire(img.data(), img.size(), layout.get()));
    surface.reset(new CBitmap(w, h, DIB_RGB_COLORS, TRUE, uint16_t(bits)));
    EXPECT_EQ(surface->LoadBankSpr((dir / "b.hif").c_str(), 0, nullptr), kBankOk);
    surface->SelectBankSpr(0);
    hc = std::make_unique<CHyperControl>(layout.get(), surface.get(), layout->NbPages(), dw ? dw : w,
                                         dh ? dh : h);
    return *hc;
  }
  uint8_t Px(int x, int y) { return *surface->Pixel8(x, y); }

  FausseLiaison l;
  ActionFn jeu_[kNbActions];
  kvtest::TempDir dir;
  std::unique_ptr<HWIN> layout;
  std::unique_ptr<CBitmap> surface;
  std::unique_ptr<CHyperControl> hc;
};

std::vector<uint8_t> Octets(std::initializer_list<uint32_t> table, size_t records, uint8_t last_flags) {
  std::vector<uint8_t> f(4 * table.size() + kTailleHControl * records, 0);
  size_t i = 0;
  for (uint32_t o : table) compat::store_le32(f.data() + 4 * i++, o);
  if (records) f[4 * table.size() + kTailleHControl * (records - 1) + 2] = last_flags;
  return f;
}

}  // namespace

// ---- layout files --------------------------------------------------------------------

TEST(LayoutFichier, RoundTripKeepsEveryFieldAndMarksLastRecords) {
  HCONTROL a = Zone(HT_TEXTE, 1, 2, 3, 4);
  a.Flags2 = 0xA5;
  a.Border = 2;
  a.Libre5 = 7;
  a.Action = 0x1234;
  a.Libre16 = 0xBEEF;
  a.Cursor = 0x8001;
  a.Item = 0x8102, a.Item2 = 3, a.Item3 = 4, a.Item4 = 5, a.Item5 = 6, a.Item6 = 7, a.Item7 = 0xFFFF;
  HCONTROL b = Zone(HT_FOND, 0, 0, 0, 0, 0);
  auto img = HWIN::Ecrire({{a, b}, {b}});
  ASSERT_EQ(img.size(), 8 + 3 * kTailleHControl);
  EXPECT_EQ(compat::load_le32(img.data()), 8u);
  EXPECT_EQ(compat::load_le32(img.data() + 4), 8u + 2 * kTailleHControl);
  HWIN h;
  ASSERT_TRUE(HWIN::Lire(img.data(), img.size(), &h));
  ASSERT_EQ(h.NbPages(), 2);
  ASSERT_EQ(h.NbZones(0), 2);
  EXPECT_EQ(h.Page(0)[0], a);
  EXPECT_EQ(h.Page(0)[1].Flags, HC_DERNIER);
  EXPECT_EQ(h.Page(1)[0].Flags, HC_DERNIER);
  EXPECT_EQ(h.Page(2), nullptr);
  // Field offsets in the record.
  EXPECT_EQ(compat::load_le16(img.data() + 8 + 14), 0x1234);
  EXPECT_EQ(compat::load_le16(img.data() + 8 + 32), 0xFFFF);
  EXPECT_EQ(img[8 + 3], 0xA5);
}

TEST(LayoutFichier, BrokenFilesAreRefused) {
  struct Cas {
    const char* quoi;
    std::vector<uint8_t> octets;
  } cas[] = {
      {"empty", {}},
      {"short table", {4, 0, 0}},
      {"first offset 0", Octets({0}, 1, 1)},
      {"first offset not a multiple of 4", Octets({6}, 1, 1)},
      {"first offset past the end", Octets({400}, 1, 1)},
      {"page offset inside the table", Octets({8, 4}, 1, 1)},
      {"page offset past the end", Octets({8, 9000}, 1, 1)},
      {"no last record", Octets({4}, 3, 0)},
      {"record cut short", [] {
         auto f = Octets({4}, 1, 0);
         f.resize(f.size() - 1);
         return f;
       }()},
  };
  for (const Cas& c : cas) {
    HWIN h;
    EXPECT_FALSE(HWIN::Lire(c.octets.data(), c.octets.size(), &h)) << c.quoi;
    EXPECT_EQ(h.NbPages(), 0) << c.quoi;
  }
  // A page of more records than any layout holds.
  std::vector<uint8_t> long_(4 + kTailleHControl * (kMaxZonesPage + 1), 0);
  compat::store_le32(long_.data(), 4);
  long_.back() = 0;
  long_[4 + kTailleHControl * kMaxZonesPage + 2] = HC_DERNIER;
  HWIN h;
  EXPECT_FALSE(HWIN::Lire(long_.data(), long_.size(), &h));
}

TEST(LayoutFichier, ChargerNamesTheFileOnError) {
  kvtest::TempDir d;
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", d.path().c_str());
  _pLastError = nullptr;
  EXPECT_EQ(HWIN::Charger("Cabsent.bin"), nullptr);
  EXPECT_STREQ(_pLastError, "%s est introuvable!");
  kvtest::write_file(d / "casse.bin", Octets({4}, 2, 0));
  EXPECT_EQ(HWIN::Charger("Ccasse.bin"), nullptr);
  EXPECT_STREQ(_pLastError, "%s a un problème de lecture!");
  EXPECT_NE(std::string(_pLastFile).find("casse.bin"), std::string::npos);
  auto img = HWIN::Ecrire({{Zone(HT_FOND, 0, 0, 0, 0)}});
  kvtest::write_file(d / "bon.bin", img);
  auto h = HWIN::Charger("Cbon.bin");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->NbPages(), 1);
  _pLastError = nullptr;
  _txtExtCD[0] = 0;
}

// ---- placement ------------------------------------------------------------------------

TEST_F(Controle, PlacesEachKindOfZone) {
  l.valeur[100] = 100;
  HCONTROL spr = Zone(HT_SPRITE, 5, 6, 0, 0);
  spr.Item2 = 11;
  spr.Item3 = 100;  // 100 %
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0);
  HCONTROL liste = Zone(HT_LISTE, 0, 50, 100, 0);
  liste.Item = 0x8003;
  l.nb[0x8003] = 3;
  liste.Item2 = 10;
  liste.Item3 = 50;  // half size: 6 x 6
  HCONTROL cell = Zone(HT_CELLULE, 0, 50, 0, 0);
  cell.Item2 = 10;
  cell.Item3 = 50;
  HCONTROL texte = Zone(HT_TEXTE, 120, 10, 110, 20);  // X2 < X1: swapped
  HCONTROL inactif = Zone(HT_BOITE, 0, 0, 200, 100, 0);
  auto& c = Creer({{spr, fond, liste, cell, cell, cell, texte, inactif}});
  c.NewHWin(0);
  ASSERT_EQ(c.ZoneCount, 7);
  auto rc = [&](int i) { return std::vector<LONG>{c.Zones[i].rc.left, c.Zones[i].rc.top, c.Zones[i].rc.right, c.Zones[i].rc.bottom}; };
  EXPECT_EQ(rc(0), (std::vector<LONG>{5, 6, 17, 18}));
  EXPECT_EQ(rc(1), (std::vector<LONG>{0, 0, 100, 100}));
  // Three items over 0..100: cells at 25, 50, 75; the fourth cell has no item.
  EXPECT_EQ(rc(2), (std::vector<LONG>{25, 50, 31, 56}));
  EXPECT_EQ(rc(3), (std::vector<LONG>{50, 50, 56, 56}));
  EXPECT_EQ(rc(4), (std::vector<LONG>{75, 50, 81, 56}));
  EXPECT_EQ(rc(5), (std::vector<LONG>{0, 0, 0, 0}));
  EXPECT_EQ(rc(6), (std::vector<LONG>{110, 10, 120, 20}));
  EXPECT_EQ(c.GetZoneXY(200, 200), nullptr);
}

TEST_F(Controle, SeriesGiveRowsAndStopWhenNoneIsLeft) {
  HCONTROL serie = Zone(HT_SERIE, 0, 10, 100, 70);
  serie.Item = 0x8100;
  l.nb[0x8100] = 3;  // pitch 20, first row at 20
  std::vector<HCONTROL> page = {serie};
  for (int i = 0; i < 4; ++i) page.push_back(Zone(HT_TEXTE, 10, 0, 90, 12, HC_ACTIF | HC_SERIE));
  auto& c = Creer({page});
  c.NewHWin(0);
  ASSERT_EQ(c.ZoneCount, 4);  // the series head and three rows
  EXPECT_EQ(c.Zones[1].rc.top, 20);
  EXPECT_EQ(c.Zones[1].rc.bottom, 32);
  EXPECT_EQ(c.Zones[2].rc.top, 40);
  EXPECT_EQ(c.Zones[3].rc.top, 60);
}

TEST_F(Controle, OverlappingZonesLaterAnswers) {
  HCONTROL a = Zone(HT_BOITE, 0, 0, 50, 50);
  a.Action = MotAction(3, 1);
  HCONTROL b = Zone(HT_BOITE, 20, 20, 70, 70);
  b.Action = MotAction(3, 2);
  auto& c = Creer({{a, b}});
  c.NewHWin(0);
  EXPECT_EQ(c.GetZoneXY(30, 30)->hc->Action & 0xFF, 2);
  EXPECT_EQ(c.GetZoneXY(10, 10)->hc->Action & 0xFF, 1);
  EXPECT_EQ(c.GetZoneXY(50, 10), nullptr);  // right edge excluded
  EXPECT_EQ(c.GetZoneXY(69, 69)->hc->Action & 0xFF, 2);
}

TEST_F(Controle, ScalingLeavesZeroAndFlaggedCoordinates) {
  HCONTROL a = Zone(HT_BOITE, 10, 0, 0x8005, 33);
  auto& c = Creer({{a}}, 8, 200, 100, 100, 300);  // x 2, y 1/3
  const HCONTROL& r = c.Layout->Page(0)[0];
  EXPECT_EQ(r.X1, 20);
  EXPECT_EQ(r.Y1, 0);
  EXPECT_EQ(r.X2, 0x8005);
  EXPECT_EQ(r.Y2, 11);
  // Rounded to nearest: 20 x 0.4 = 8, 23 x 0.4 = 9.2, 4 x 0.4 = 1.6.
  HCONTROL b = Zone(HT_BOITE, 20, 23, 4, 0);
  auto& d = Creer({{b}}, 8, 80, 100, 200, 100);
  EXPECT_EQ(d.Layout->Page(0)[0].X1, 8);
  EXPECT_EQ(d.Layout->Page(0)[0].X2, 2);
  EXPECT_EQ(d.Layout->Page(0)[0].Y1, 23);
}

TEST_F(Controle, ConditionalRecordLeavesPlacementAndDrawing) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL boite = Zone(HT_BOITE, 10, 10, 30, 30);
  boite.Flags2 = HC2_COND;
  boite.Item = 0x8305;
  boite.Item2 = 77;
  auto& c = Creer({{fond, boite}});
  l.onoff[0x8305] = 0;
  c.NewHWin(0);
  EXPECT_EQ(c.ZoneCount, 0);
  EXPECT_EQ(Px(15, 15), 3);
  l.onoff[0x8305] = 1;
  c.NewHWin(0);
  EXPECT_EQ(c.ZoneCount, 1);
  EXPECT_EQ(Px(15, 15), 77);
  EXPECT_EQ(Px(30, 15), 3);
}

TEST_F(Controle, PlacementPublishesButtonRectangles) {
  HCONTROL info = Zone(HT_SPRITE, 20, 30, 0, 0);
  info.Item2 = 10;
  info.Item3 = 100;
  info.Action = MotAction(23, 4);
  HCONTROL zoom = info;
  zoom.X1 = 50;
  zoom.Action = MotAction(20, 2);
  HCONTROL theme = info;
  theme.X1 = 80;
  theme.Action = MotAction(21, 4);
  auto& c = Creer({{info, zoom, theme}});
  c.NewHWin(0);
  EXPECT_EQ(btI[4].left, 18);
  EXPECT_EQ(btI[4].top, 28);
  EXPECT_EQ(btI[4].right, 32);
  EXPECT_EQ(btI[4].bottom, 42);
  EXPECT_EQ(btZ[1].left, 48);
  EXPECT_EQ(btZ[1].right, 63);
  EXPECT_EQ(btZ[1].bottom, 43);
  EXPECT_EQ(btT[3].left, 78);
  EXPECT_EQ(btT[3].right, 92);
}

// ---- drawing -------------------------------------------------------------------------

TEST_F(Controle, DrawsBoxesGaugesFramesAndBevels) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL jauge = Zone(HT_JAUGE, 10, 10, 112, 20, 0);  // bar over 11..110, 100 px
  jauge.Item2 = 0x8000;
  l.couleur[0x8000] = 60;
  jauge.Item3 = 200;  // range
  jauge.Item4 = 0x8001;
  l.valeur[0x8001] = -50;  // absolute value: a quarter
  HCONTROL cadre = Zone(HT_CADRE, 10, 40, 30, 60, 0);
  cadre.Item2 = 0x1261;  // low byte
  HCONTROL bosse = Zone(HT_BOITE, 50, 40, 70, 60, 0);
  bosse.Item2 = 5;
  bosse.Border = HCB_BOSSE;
  auto& c = Creer({{fond, jauge, cadre, bosse}});
  c.NewHWin(0);
  EXPECT_EQ(Px(11, 15), 60);
  EXPECT_EQ(Px(35, 15), 60);
  EXPECT_NE(Px(36, 15), 60);
  EXPECT_NE(Px(36, 15), 3);  // the shaded rest of the gauge
  EXPECT_EQ(Px(10, 40), 0x61);
  EXPECT_EQ(Px(29, 59), 0x61);
  EXPECT_EQ(Px(20, 50), 3);
  // Raised bevel: light grey on the top and left just outside, black on
  // the bottom and right.
  EXPECT_EQ(Px(55, 45), 5);
  EXPECT_EQ(Px(55, 39), 250);
  EXPECT_EQ(Px(49, 45), 250);
  EXPECT_EQ(Px(55, 60), 251);
  EXPECT_EQ(Px(70, 45), 251);
}

TEST_F(Controle, UpdateKeepsToItsClip) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 0x8000;
  auto& c = Creer({{fond}});
  fond.Item2 = 7;
  c.Layout->Page(0)[0].Item2 = 7;
  c.NewHWin(0);
  c.Layout->Page(0)[0].Item2 = 9;
  RECT r{20, 30, 40, 50};
  c.Update(&r);
  EXPECT_EQ(Px(20, 30), 9);
  EXPECT_EQ(Px(39, 49), 9);
  EXPECT_EQ(Px(40, 49), 7);
  EXPECT_EQ(Px(39, 50), 7);
  EXPECT_EQ(Px(19, 30), 7);
}

// A redraw draws only the zones that have a pixel in its clip; redrawing a
// page piece by piece must then give what one whole redraw gives, for
// every kind of zone: bevels around a zone just outside a piece, a wide
// pen coming from far off the panel, texts running out of their zone,
// series rows and list cells whose first rows lie in another piece.
TEST_F(Controle, ARedrawByPiecesEqualsAWholeRedraw) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  std::vector<HCONTROL> page = {fond};
  page.reserve(64);  // the pointers below stay valid
  auto ajouter = [&](HCONTROL z, uint8_t bord = HCB_BOSSE) {
    z.Border = bord;
    page.push_back(z);
    return &page.back();
  };
  HCONTROL* b = ajouter(Zone(HT_BOITE, 20, 8, 45, 21, 0));
  b->Item2 = 5;
  ajouter(Zone(HT_CADRE, 60, 5, 80, 30, 0), HCB_CREUX)->Item2 = 0x8040;
  HCONTROL* j = ajouter(Zone(HT_JAUGE, 90, 40, 170, 47, 0));
  j->Item2 = 0x8000, j->Item3 = 200, j->Item4 = 0x8001;
  l.couleur[0x8000] = 60;
  l.valeur[0x8001] = 120;
  HCONTROL* large = ajouter(Zone(HT_LIGNE, 900, 500, 150, 60, 0), 0);  // from far off the panel
  large->Item2 = 30, large->Item3 = 0x8002, large->Item4 = 1;
  l.valeur[0x8002] = 9;
  HCONTROL* xor_ = ajouter(Zone(HT_LIGNE, 0, 99, 199, 0, 0), 0);
  xor_->Item2 = 200, xor_->Item3 = 3, xor_->Item4 = 6;  // R2_XORPEN
  HCONTROL* t = ajouter(Zone(HT_TEXTE, 100, 2, 102, 14, 0), 0);  // runs far right of its zone
  t->Item2 = 0x8010, t->Item4 = 0x8011;
  l.texte[0x8010] = "MMMM MMMM MMMM";
  l.couleur[0x8011] = 200;
  HCONTROL* td = ajouter(Zone(HT_TEXTE_DROITE, 150, 16, 196, 28, 0), 0);
  td->Item2 = 0x8010, td->Item4 = 0x8011;
  HCONTROL* tc = ajouter(Zone(HT_TEXTE_CENTRE, 0, 86, 60, 98, 0), 0);
  tc->Item2 = 0x8010, tc->Item4 = 0x8011;
  HCONTROL* para = ajouter(Zone(HT_PARAGRAPHE, 5, 50, 60, 80, 0), 0);
  para->Item2 = 0x8012, para->Item4 = 0x8011;
  l.texte[0x8012] = "Un deux trois quatre cinq six sept huit neuf dix";
  HCONTROL* curseur = ajouter(Zone(HT_CURSEUR2, 100, 70, 190, 78, 0));
  curseur->Item2 = 0x8000, curseur->Item3 = 0x8011, curseur->Item4 = 0x8020, curseur->Item5 = 0x8021,
  curseur->Item6 = 0x8022, curseur->Item7 = 0x8023;
  l.range[0x8020] = 0, l.range[0x8021] = 10, l.range[0x8023] = 2;
  l.valeur[0x8022] = 7;
  HCONTROL* serie = ajouter(Zone(HT_SERIE, 0, 30, 100, 90, 0), 0);
  serie->Item = 0x8100;
  l.nb[0x8100] = 4;
  for (int i = 0; i < 4; ++i) {
    HCONTROL* rang = ajouter(Zone(HT_BOITE, 70 + 2 * i, 0, 85 + 2 * i, 8, HC_SERIE));
    rang->Item2 = static_cast<uint16_t>(40 + i);
  }
  // Text buttons (their texts within them), one on its own and one per row
  // of a second series; a bevelled text whose text runs out of its zone.
  l.texte[0x8013] = "Ok";
  HCONTROL* bouton = ajouter(Zone(HT_BOUTON_TEXTE, 120, 50, 150, 62, 0));
  bouton->Item2 = 0x8013;
  HCONTROL* serie2 = ajouter(Zone(HT_SERIE, 0, 10, 100, 60, 0), 0);
  serie2->Item = 0x8101;
  l.nb[0x8101] = 3;
  for (int i = 0; i < 3; ++i) ajouter(Zone(HT_BOUTON_TEXTE, 30, 0, 66, 12, HC_SERIE))->Item2 = 0x8013;
  HCONTROL* tb = ajouter(Zone(HT_TEXTE, 150, 88, 160, 96, 0), HCB_CREUX);
  tb->Item2 = 0x8010, tb->Item4 = 0x8011;
  HCONTROL* liste = ajouter(Zone(HT_LISTE, 100, 84, 196, 0), 0);
  liste->Item = 0x8003, liste->Item2 = 10, liste->Item3 = 100;
  l.nb[0x8003] = 3;
  l.valeur[100] = 100;
  for (int i = 0; i < 3; ++i) {
    HCONTROL* cell = ajouter(Zone(HT_CELLULE, 100, 84, 0, 0), 0);
    cell->Item2 = 11, cell->Item3 = 100;
  }
  auto& c = Creer({page});
  c.NewHWin(0);
  const std::vector<uint8_t> entier(surface->pBits, surface->pBits + surface->ImageSize);
  std::memset(surface->pBits, 0, surface->ImageSize);
  for (int y = 0; y < 100; y += 23)
    for (int x = 0; x < 200; x += 37) {
      RECT r{x, y, std::min(x + 37, 200), std::min(y + 23, 100)};
      c.Update(&r);
    }
  // (Boxes under a clip stop one pixel short of the panel's last column
  // and row, as CBitmap's clips do: those are left out.)
  for (int y = 0; y < 99; ++y)
    for (int x = 0; x < 199; ++x) {
      const size_t at = static_cast<size_t>(surface->Pixel8(x, y) - surface->pBits);
      ASSERT_EQ(surface->pBits[at], entier[at]) << x << ", " << y;
    }
}

// A layout that repeats one bevelled zone a thousand times (with boxes, a
// sunken bevel of the same place and a series between the copies) draws
// what the page of its last copies alone draws, with the same lines: the
// lines of a redraw are bounded by what the panel shows, not by the
// number of records.
TEST_F(Controle, ARepeatedBevelIsDrawnOnceARedraw) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  auto biseau = [](int x1, int y1, int x2, int y2, uint8_t bord, uint8_t flags = 0) {
    HCONTROL z = Zone(HT_RIEN, x1, y1, x2, y2, flags);
    z.Border = bord;
    return z;
  };
  HCONTROL boite = Zone(HT_BOITE, 30, 5, 60, 40, 0);
  boite.Item2 = 5;
  HCONTROL serie = Zone(HT_SERIE, 0, 50, 100, 90, 0);
  serie.Item = 0x8100;
  l.nb[0x8100] = 2;
  const HCONTROL a = biseau(20, 10, 180, 90, HCB_BOSSE), creux = biseau(20, 10, 180, 90, HCB_CREUX),
                 b = biseau(40, 30, 120, 70, HCB_CREUX), rang = biseau(10, 0, 60, 8, HCB_BOSSE, HC_SERIE);
  std::vector<HCONTROL> repetee = {fond};
  for (int i = 0; i < 1000; ++i) {
    repetee.push_back(i % 2 ? a : b);
    if (i % 250 == 0) repetee.insert(repetee.end(), {boite, creux, serie, rang, rang});
  }
  repetee.insert(repetee.end(), {boite, a, b});
  // The same page with the last copy of each bevel only; the two rows of
  // the series stand at different places and both stay.
  const std::vector<HCONTROL> seule = {fond, serie, rang, rang, creux, boite, a, b};
  auto& c = Creer({repetee, seule});
  struct Dessin {
    std::vector<uint8_t> pixels;
    uint64_t lignes;
  };
  auto dessiner = [&](int32_t page) {
    c.NewHWin(page);
    std::memset(surface->pBits, 0, surface->ImageSize);
    const uint64_t avant = compat::testing::line_pixels_drawn();
    c.Update(nullptr);
    return Dessin{std::vector<uint8_t>(surface->pBits, surface->pBits + surface->ImageSize),
                  compat::testing::line_pixels_drawn() - avant};
  };
  const Dessin r = dessiner(0), s = dessiner(1);
  EXPECT_GT(s.lignes, 0u);
  EXPECT_EQ(r.lignes, s.lignes);
  EXPECT_TRUE(r.pixels == s.pixels);
  EXPECT_NE(Px(19, 50), 3);  // a bevel is there
}

TEST_F(Controle, TextIsDrawnInItsColourAndAlignment) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL g = Zone(HT_TEXTE, 10, 10, 100, 30, 0);
  g.Item2 = 0x8001;
  g.Item4 = 0x8002;
  l.couleur[0x8002] = 200;
  l.texte[0x8001] = "MMMM";
  HCONTROL d = g;
  d.Type = HT_TEXTE_DROITE;
  d.Y1 = 50, d.Y2 = 70;
  HCONTROL vide = g;
  vide.Item2 = 0x8009;  // null text: nothing
  vide.Y1 = 80, vide.Y2 = 95;
  auto& c = Creer({{fond, g, d, vide}});
  c.NewHWin(0);
  auto compte = [&](int x0, int y0, int x1, int y1, int& gauche, int& droite) {
    int n = 0;
    gauche = 1000, droite = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Px(x, y) == 200) {
          ++n;
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    return n;
  };
  int a, b;
  EXPECT_GT(compte(0, 10, 200, 30, a, b), 10);
  EXPECT_GE(a, 10);
  EXPECT_LE(a, 12);
  EXPECT_GT(compte(0, 50, 200, 70, a, b), 10);
  EXPECT_LE(b, 100);
  EXPECT_GE(b, 97);
  EXPECT_EQ(compte(0, 80, 200, 100, a, b), 0);
}

// One line of text is drawn whole: a text wider than its box runs out of it
// on the side its alignment leaves free (both sides when centred).
TEST_F(Controle, ALineOfTextWiderThanItsBoxIsDrawnWhole) {
  struct Cas {
    uint16_t type;
    bool gauche, droite;  // pixels left of X1, right of X2
  } const cas[] = {{HT_TEXTE, false, true}, {HT_TEXTE_DROITE, true, false}, {HT_TEXTE_CENTRE, true, true}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.type);
    HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
    fond.Item2 = 3;
    HCONTROL t = Zone(k.type, 90, 10, 110, 30, 0);
    t.Item2 = 0x8001;
    t.Item4 = 0x8002;
    l.couleur[0x8002] = 200;
    l.texte[0x8001] = "MMMM MMMM MMMM";
    auto& c = Creer({{fond, t}});
    c.NewHWin(0);
    int gauche = 1000, droite = -1;
    for (int y = 10; y < 30; ++y)
      for (int x = 0; x < 200; ++x)
        if (Px(x, y) == 200) gauche = std::min(gauche, x), droite = std::max(droite, x);
    ASSERT_GE(droite, 0);
    EXPECT_EQ(gauche < 88, k.gauche) << gauche;
    EXPECT_EQ(droite > 111, k.droite) << droite;
    // As wide as the text is.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, hFont[0] ? hFont[0] : GetStockObject(DEFAULT_GUI_FONT));
    SIZE taille{};
    GetTextExtentPoint32A(dc, "MMMM MMMM MMMM", 14, &taille);
    DeleteDC(dc);
    EXPECT_GE(droite - gauche + 4, taille.cx);
  }
}

// A text block lays words separated by blanks into lines no wider than
// its zone (a word wider than that alone on its line, leading blanks
// skipped) and draws them down from its top while a line's top is above
// Y2: the last one may reach below Y2.  A line feed is no blank and breaks
// no line.
TEST_F(Controle, ATextBlocksLinesGoDownWhileAboveItsBottom) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, hFont[0] ? hFont[0] : GetStockObject(DEFAULT_GUI_FONT));
  SIZE m{}, mot{};
  GetTextExtentPoint32A(dc, "M", 1, &m);
  GetTextExtentPoint32A(dc, "MMM", 3, &mot);
  DeleteDC(dc);
  const int h = m.cy;
  ASSERT_GT(h, 0);
  struct Cas {
    const char* texte;
    int largeur;   // of the zone
    int hauteur;   // of the zone, in 1/4 of a line
    int lignes;    // drawn
  } const cas[] = {
      {"MMM MMM MMM MMM", 0, 4 * 5, 4},   // one word a line
      {"MMM MMM MMM MMM", 0, 4 * 2, 2},   // the third line's top is at Y2
      {"MMM MMM MMM MMM", 0, 4 * 2 + 1, 3},  // ... just above it: drawn whole
      {"MMM MMM MMM MMM", 0, 1, 1},
      {"   MMM", 0, 4 * 5, 1},            // leading blanks skipped
      {"MMMMMMMMM MMM", 0, 4 * 5, 2},     // a wider word alone
      {"MMM MMM", 1, 4 * 5, 1},           // both fit
      {"MMM\nMMM", 0, 4 * 5, 1},          // no line breaks at a line feed
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.texte + std::string(" ") + std::to_string(k.hauteur));
    HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
    fond.Item2 = 3;
    const int largeur = k.largeur ? 3 * mot.cx : mot.cx + 2;
    HCONTROL t = Zone(HT_PARAGRAPHE, 10, 4, 10 + largeur, 4 + k.hauteur * h / 4, 0);
    t.Item2 = 0x8001;
    t.Item4 = 0x8002;
    l.couleur[0x8002] = 200;
    l.texte[0x8001] = k.texte;
    auto& c = Creer({{fond, t}}, 8, 200, 4 + 6 * h);
    c.NewHWin(0);
    int lignes = 0;
    for (int n = 0; n < 5; ++n) {
      bool encre = false;
      for (int y = 4 + n * h; y < 4 + (n + 1) * h; ++y)
        for (int x = 0; x < 200; ++x) encre = encre || Px(x, y) == 200;
      if (encre) lignes = n + 1;
    }
    EXPECT_EQ(lignes, k.lignes);
  }
}

namespace {
int g_actions = 0, g_dernier_arg = -1;
int Compter(int a) {
  ++g_actions;
  g_dernier_arg = a;
  return 1;
}
}  // namespace

// ---- sliders -------------------------------------------------------------------------

class Curseur : public Controle {
 protected:
  // A type 8 slider over 0..100 from x 20 to 146: arrows 10 wide, thumb 6,
  // track 100.
  CHyperControl& Glissiere(double valeur, float max = 100) {
    HCONTROL g = Zone(HT_CURSEUR, 20, 10, 146, 18);
    g.Item2 = 12;
    g.Item3 = 0x8200;
    g.Item4 = 0x8201;
    l.range[0x8200] = max;
    l.valeur[0x8201] = valeur;
    auto& c = Creer({{g}});
    c.NewHWin(0);
    return c;
  }
};

TEST_F(Curseur, ArrowsStepAndRepeatUntilTheLimit) {
  auto& c = Glissiere(50);
  ASSERT_NE(c.LeftButtonDown(22, 12), nullptr);  // minus arrow
  EXPECT_EQ(ClicEnCours, 1);
  ASSERT_EQ(l.ecrits.size(), 1u);
  EXPECT_EQ(l.ecrits[0], (std::pair<int, float>{0x8201, 49.0f}));
  // Five quiet ticks, then one step a tick.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Time(), nullptr);
  EXPECT_NE(c.Time(), nullptr);
  EXPECT_EQ(l.valeur[0x8201], 48);
  l.valeur[0x8201] = 0;
  EXPECT_EQ(c.Time(), nullptr);  // at the limit: nothing
  EXPECT_EQ(l.ecrits.size(), 2u);
  EXPECT_NE(c.LeftButtonUp(), nullptr);
  EXPECT_EQ(c.Time(), nullptr);
}

TEST_F(Curseur, AtItsMaximumThePlusArrowDoesNothing) {
  auto& c = Glissiere(100);
  EXPECT_EQ(c.LeftButtonDown(143, 12), nullptr);
  EXPECT_EQ(ClicEnCours, 0);
  EXPECT_TRUE(l.ecrits.empty());
  EXPECT_EQ(c.LeftButtonUp(), nullptr);
}

TEST_F(Curseur, TrackPagesAndThumbDrags) {
  auto& c = Glissiere(50);  // thumb at 30 + 50 = 80..86
  c.LeftButtonDown(40, 12);
  ASSERT_EQ(l.ecrits.size(), 1u);
  EXPECT_FLOAT_EQ(l.ecrits[0].second, 40.0f);  // a tenth of the span
  c.LeftButtonUp();
  l.valeur[0x8201] = 50;
  c.LeftButtonDown(120, 12);
  EXPECT_FLOAT_EQ(l.ecrits[1].second, 60.0f);
  c.LeftButtonUp();
  l.valeur[0x8201] = 50;
  l.ecrits.clear();
  EXPECT_EQ(c.LeftButtonDown(82, 12), nullptr);  // inside the thumb: drag
  EXPECT_TRUE(l.ecrits.empty());
  EXPECT_NE(c.MouseMove(92, 12), nullptr);
  ASSERT_EQ(l.ecrits.size(), 1u);
  EXPECT_FLOAT_EQ(l.ecrits[0].second, 60.0f);
  c.MouseMove(500, 12);  // off the zone: the drag ends
  EXPECT_EQ(c.MouseMove(95, 12), nullptr);
  EXPECT_EQ(l.ecrits.size(), 1u);
}

TEST_F(Curseur, FullRedrawWhenTheModelSaysSo) {
  auto& c = Glissiere(50);
  l.resultat_set = 1;
  EXPECT_EQ(c.LeftButtonDown(22, 12), &c.FullRect);
  l.resultat_set = 0;
  RECT* r = c.LeftButtonDown(22, 12);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->left, 20);
  EXPECT_EQ(r->right, 146);
}

TEST_F(Curseur, EmptySpanOrTrackNeverMoves) {
  // Type 19 with minimum = maximum, and a slider too narrow for a track.
  HCONTROL g = Zone(HT_CURSEUR2, 20, 10, 140, 18);
  g.Item4 = 0x8300;
  g.Item5 = 0x8301;
  g.Item6 = 0x8302;
  g.Item7 = 0x8300;
  l.range[0x8300] = 5;
  l.range[0x8301] = 5;
  l.valeur[0x8302] = 5;
  HCONTROL etroit = Zone(HT_CURSEUR, 150, 10, 170, 18);
  etroit.Item3 = 0x8303;
  l.range[0x8303] = 0;  // the range counts as 1
  etroit.Item4 = 0x8304;
  auto& c = Creer({{g, etroit}});
  c.NewHWin(0);
  EXPECT_EQ(c.LeftButtonDown(80, 12), nullptr);
  EXPECT_EQ(c.MouseMove(90, 12), nullptr);
  EXPECT_EQ(c.LeftButtonDown(160, 12), nullptr);
  EXPECT_EQ(c.MouseMove(165, 12), nullptr);
  EXPECT_TRUE(l.ecrits.empty());
}

// The page shown again (a refresh, such as the information panel's every
// second) keeps the gesture under way: a drag goes on, a pressed button
// fires on its release.  Another page ends every gesture, and so does a
// release made elsewhere (seen as a move with the button up): the slider
// no longer follows the mouse, the button lets go without acting.
TEST_F(Curseur, ARefreshKeepsTheGestureUnderWayAnotherPageOrAReleaseElsewhereEndsIt) {
  auto& c = Glissiere(50);  // thumb at 80..86
  ASSERT_EQ(c.LeftButtonDown(82, 12), nullptr);  // a drag begins
  c.NewHWin(0);
  EXPECT_NE(c.MouseMove(92, 12), nullptr);
  ASSERT_EQ(l.ecrits.size(), 1u);
  EXPECT_FLOAT_EQ(l.ecrits[0].second, 60.0f);
  EXPECT_NE(c.AnnulerGeste(), nullptr);  // released elsewhere
  EXPECT_EQ(c.MouseMove(100, 12), nullptr);
  EXPECT_EQ(l.ecrits.size(), 1u);
  EXPECT_EQ(c.LeftButtonUp(), nullptr);

  g_actions = 0;
  Exec[5] = Compter;
  HCONTROL b = Zone(HT_BOUTON_TEXTE, 10, 40, 60, 52);
  b.Action = MotAction(5, 1);
  auto& d = Creer({{b}, {Zone(HT_BOITE, 0, 0, 10, 10)}});
  HCONTROL& enfonce = layout->Page(0)[0];
  d.NewHWin(0);
  d.LeftButtonDown(20, 45);
  d.NewHWin(0);
  EXPECT_TRUE(enfonce.Flags & HC_ENFONCE);
  EXPECT_EQ(d.LeftButtonUp(), &d.FullRect);
  EXPECT_EQ(g_actions, 1);
  d.LeftButtonDown(20, 45);
  EXPECT_NE(d.AnnulerGeste(), nullptr);
  EXPECT_FALSE(enfonce.Flags & HC_ENFONCE);
  EXPECT_EQ(d.LeftButtonUp(), nullptr);
  d.LeftButtonDown(20, 45);
  d.NewHWin(1);
  d.NewHWin(0);
  EXPECT_FALSE(enfonce.Flags & HC_ENFONCE);
  EXPECT_EQ(d.LeftButtonUp(), nullptr);
  EXPECT_EQ(g_actions, 1);
}

// A two-bound slider takes its bounds as they come: with the maximum below
// the minimum its value stands at the maximum and neither arrow moves it.
TEST_F(Curseur, BoundsAreTakenAsTheyCome) {
  HCONTROL envers = Zone(HT_CURSEUR2, 20, 10, 140, 18);
  envers.Item2 = 70, envers.Item3 = 71, envers.Item4 = 200, envers.Item5 = 0, envers.Item6 = 0x8303;
  envers.Item7 = 100;
  l.valeur[0x8303] = 150;
  auto& c = Creer({{envers}});
  c.NewHWin(0);
  for (int x : {22, 138}) {
    EXPECT_EQ(c.LeftButtonDown(x, 12), nullptr) << x;
    c.LeftButtonUp();
  }
  EXPECT_TRUE(l.ecrits.empty());
  EXPECT_EQ(ClicEnCours, 0);
}

// A dragged two-bound slider counts its thumb's place from its minimum: a
// slider from 100 to 300 reaches 300 at the track's end, and the value
// does not jump when the drag starts (counted from 0 it would fall to the
// minimum and never pass 200).
TEST_F(Curseur, ATwoBoundSliderIsDraggedFromItsMinimum) {
  HCONTROL g = Zone(HT_CURSEUR2, 20, 10, 146, 18);  // track 100
  g.Item4 = 100, g.Item5 = 300, g.Item6 = 0x8302, g.Item7 = 100;
  l.valeur[0x8302] = 200;  // thumb 80..86
  auto& c = Creer({{g}});
  c.NewHWin(0);
  ASSERT_EQ(c.LeftButtonDown(82, 12), nullptr);
  c.MouseMove(84, 12);
  c.MouseMove(92, 12);
  c.MouseMove(132, 12);
  ASSERT_EQ(l.ecrits.size(), 3u);
  EXPECT_FLOAT_EQ(l.ecrits[0].second, 204.0f);
  EXPECT_FLOAT_EQ(l.ecrits[1].second, 220.0f);
  EXPECT_FLOAT_EQ(l.ecrits[2].second, 300.0f);
  c.LeftButtonUp();
}

TEST_F(Curseur, TwoBoundSliderDrawsItsBarFromTheReference) {
  HCONTROL g = Zone(HT_CURSEUR2, 20, 10, 140, 18);
  g.Item2 = 70;  // reference above the value
  g.Item3 = 71;  // value above the reference
  g.Item4 = 0;
  g.Item5 = 200;
  g.Item6 = 0x8302;
  g.Item7 = 100;
  l.valeur[0x8302] = 150;
  auto& c = Creer({{g}});
  c.NewHWin(0);
  // Track 94: value v at 30 + 94 v / 200 + 3 (thumb centre): the bar runs
  // from the reference (80) to the value (103).
  EXPECT_EQ(Px(81, 12), 71);
  EXPECT_EQ(Px(99, 12), 71);
  EXPECT_NE(Px(78, 12), 71);
  l.valeur[0x8302] = 20;  // at 42: the bar 42..80 in the other colour
  c.Update(nullptr);
  EXPECT_EQ(Px(60, 12), 70);
  EXPECT_NE(Px(60, 12), 71);
}

// ---- buttons, checks, radios -------------------------------------------------------------

TEST_F(Controle, PushButtonFiresOnReleaseAndCancelsWhenLeft) {
  g_actions = 0;
  Exec[5] = Compter;
  HCONTROL b = Zone(HT_BOUTON_TEXTE, 10, 10, 60, 30);
  b.Action = MotAction(5, 9);
  auto& c = Creer({{b}});
  c.NewHWin(0);
  ASSERT_NE(c.LeftButtonDown(20, 20), nullptr);
  EXPECT_TRUE(c.Layout->Page(0)[0].Flags & HC_ENFONCE);
  EXPECT_EQ(g_actions, 0);
  EXPECT_EQ(c.LeftButtonUp(), &c.FullRect);
  EXPECT_EQ(g_actions, 1);
  EXPECT_EQ(g_dernier_arg, 9);
  EXPECT_FALSE(c.Layout->Page(0)[0].Flags & HC_ENFONCE);

  c.LeftButtonDown(20, 20);
  c.MouseMove(100, 80);  // off the button
  EXPECT_FALSE(c.Layout->Page(0)[0].Flags & HC_ENFONCE);
  EXPECT_EQ(c.LeftButtonUp(), nullptr);
  EXPECT_EQ(g_actions, 1);
}

// A pressed text button shows its text in the pressed colour, on the same
// rows as when it is up.
TEST_F(Controle, APressedButtonsTextKeepsItsRows) {
  HCONTROL b = Zone(HT_BOUTON_TEXTE, 10, 10, 90, 40);
  b.Item2 = 0x8001;
  b.Action = kActionInerte;
  l.texte[0x8001] = "MMMM";
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  auto& c = Creer({{fond, b}});
  c.NewHWin(0);
  auto lignes = [&](uint8_t couleur) {
    std::vector<int> ys;
    for (int y = 10; y < 40; ++y)
      for (int x = 12; x < 88; ++x)
        if (Px(x, y) == couleur) {
          ys.push_back(y);
          break;
        }
    return ys;
  };
  const std::vector<int> haut = lignes(18);
  ASSERT_FALSE(haut.empty());
  ASSERT_NE(c.LeftButtonDown(20, 20), nullptr);
  EXPECT_EQ(lignes(17), haut);
  EXPECT_TRUE(lignes(18).empty());
}

TEST_F(Controle, ActionsRunOnPressAndOutOfTableWordsAreIgnored) {
  g_actions = 0;
  Exec[47] = Compter;
  HCONTROL a = Zone(HT_BOITE, 0, 0, 40, 40);
  a.Action = MotAction(47, 3);
  HCONTROL hors = Zone(HT_BOITE, 50, 0, 90, 40);
  hors.Action = 0x3001;  // entry 48
  HCONTROL inerte = Zone(HT_BOITE, 100, 0, 140, 40);
  inerte.Action = kActionInerte | MotAction(47, 1);
  auto& c = Creer({{a, hors, inerte}});
  c.NewHWin(0);
  RECT* r = c.LeftButtonDown(10, 10);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->right, 40);
  EXPECT_EQ(g_actions, 1);
  EXPECT_EQ(c.LeftButtonDown(60, 10), nullptr);
  EXPECT_EQ(c.LeftButtonDown(110, 10), nullptr);
  EXPECT_EQ(g_actions, 1);
}

TEST_F(Controle, CheckAndRadioZones) {
  std::vector<HCONTROL> page;
  for (int i = 0; i < 3; ++i) {
    HCONTROL k = Zone(HT_BOITE, 10 + 30 * i, 10, 30 + 30 * i, 30);
    k.Flags2 = HC2_CHECK;
    k.Action = kActionInerte | MotAction(1, i);
    page.push_back(k);
  }
  for (int i = 0; i < 3; ++i) {
    HCONTROL r = Zone(HT_BOITE, 10 + 30 * i, 50, 30 + 30 * i, 70);
    r.Flags2 = HC2_RADIO;
    r.Action = kActionInerte | MotAction(1, 10 + i);
    page.push_back(r);
  }
  auto& c = Creer({page});
  c.NewHWin(0);
  EXPECT_EQ(c.GetCheck(), 255);
  EXPECT_EQ(c.GetSelect(), 255);
  EXPECT_NE(c.LeftButtonDown(15, 15), nullptr);  // shows the new check
  EXPECT_EQ(c.GetCheck(), 0);
  c.LeftButtonDown(45, 15);
  EXPECT_EQ(c.GetCheck(), 1);  // at most one checked
  c.LeftButtonDown(45, 15);
  EXPECT_EQ(c.GetCheck(), 255);  // clicking the checked one unchecks it
  c.LeftButtonDown(75, 55);
  EXPECT_EQ(c.GetSelect(), 12);
  c.LeftButtonDown(15, 55);
  EXPECT_EQ(c.GetSelect(), 10);
  c.LeftButtonDown(15, 55);
  EXPECT_EQ(c.GetSelect(), 10);  // a radio stays selected
  EXPECT_EQ(Px(10, 50), 19);     // framed
  EXPECT_NE(c.DeselectAll(), 0);
  EXPECT_EQ(c.GetSelect(), 255);
  EXPECT_EQ(c.DeselectAll(), 0);
  EXPECT_EQ(c.Select(), 1);
  EXPECT_EQ(c.GetSelect(), 10);
}

// A check or radio zone with an action: the zone it unchecks or
// deselects loses its frame on the surface, as the one clicked gains it.
TEST_F(Controle, AZoneUncheckedByAnotherLosesItsFrame) {
  Exec[47] = Compter;
  for (int radio : {0, 1}) {
    std::vector<HCONTROL> page;
    for (int i = 0; i < 3; ++i) {
      HCONTROL k = Zone(HT_BOITE, 10 + 30 * i, 10, 30 + 30 * i, 30);
      k.Flags2 = radio ? HC2_RADIO : HC2_CHECK;
      k.Action = MotAction(47, i);
      page.push_back(k);
    }
    auto& c = Creer({page});
    c.NewHWin(0);
    for (int i : {0, 2, 1}) {
      ASSERT_NE(c.LeftButtonDown(15 + 30 * i, 15), nullptr);
      for (int j = 0; j < 3; ++j) EXPECT_EQ(Px(10 + 30 * j, 10) == 19, i == j) << radio << " " << i << " " << j;
    }
  }
}

TEST_F(Controle, StateStaysWithItsPageAcrossPageChanges) {
  HCONTROL k = Zone(HT_BOITE, 10, 10, 30, 30);
  k.Flags2 = HC2_CHECK;
  k.Action = kActionInerte | MotAction(1, 4);
  HCONTROL pre = Zone(HT_BOITE, 40, 10, 60, 30, HC_ACTIF | HC_SELECT);  // authored selected
  pre.Action = kActionInerte | MotAction(1, 6);
  auto& c = Creer({{k, pre}, {k}});
  c.NewHWin(0);
  EXPECT_EQ(c.GetSelect(), 6);
  c.LeftButtonDown(15, 15);
  c.DeselectAll();
  EXPECT_EQ(c.GetCheck(), 4);
  c.NewHWin(0);  // the same page again: kept
  EXPECT_EQ(c.GetCheck(), 4);
  EXPECT_EQ(c.GetSelect(), 255);
  c.NewHWin(1);
  EXPECT_EQ(c.GetCheck(), 255);  // the other page has its own records
  c.NewHWin(0);                  // back: as the player left it
  EXPECT_EQ(c.GetCheck(), 4);
  EXPECT_EQ(c.GetSelect(), 255);
  c.NewHWin(7);  // out of range: ignored
  EXPECT_EQ(c.PageCourante(), 0);
}

// A series of one row puts it in the middle of the series' height, wherever
// the page or the panel placed another series before (its pitch would
// otherwise be that series').
TEST_F(Controle, AOneRowSeriesStandsInItsMiddleWhateverCameBefore) {
  HCONTROL quatre = Zone(HT_SERIE, 0, 0, 100, 40);
  quatre.Item = 0x8100;
  l.nb[0x8100] = 4;  // pitch 10
  HCONTROL une = Zone(HT_SERIE, 0, 50, 100, 90);
  une.Item = 0x8101;
  l.nb[0x8101] = 1;
  const HCONTROL rang = Zone(HT_BOITE, 10, 0, 90, 6, HC_ACTIF | HC_SERIE);
  auto& c = Creer({{une, rang}, {quatre, rang, rang, rang, rang, une, rang}});
  for (int page : {0, 1, 0}) {
    c.NewHWin(page);
    const ZONE& z = c.Zones[c.ZoneCount - 1];
    EXPECT_EQ(z.rc.top, 70) << page;
    EXPECT_EQ(z.rc.bottom, 76) << page;
  }
}

// A row record of a series with no row left is neither placed nor drawn
// (at the panel's top it would answer for a row that does not exist).
TEST_F(Controle, ARowRecordWithNoRowLeftStaysOff) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL serie = Zone(HT_SERIE, 0, 40, 100, 60);
  serie.Item = 0x8100;
  l.nb[0x8100] = 1;
  HCONTROL rang = Zone(HT_BOITE, 10, 0, 90, 6, HC_ACTIF | HC_SERIE);
  rang.Item2 = 33;
  rang.Action = MotAction(1, 2);
  auto& c = Creer({{fond, serie, rang, rang}});
  c.NewHWin(0);
  EXPECT_EQ(c.ZoneCount, 2);  // the series and its one row
  EXPECT_EQ(Px(50, 52), 33);  // the row, at 50
  for (int y = 0; y < 6; ++y) EXPECT_EQ(Px(50, y), 3) << y;
  EXPECT_EQ(c.GetZoneXY(50, 2), nullptr);
}

// Text buttons moved to their series' rows move their own zones: a row
// button that is not placed (inactive) takes no other zone with it.
TEST_F(Controle, RowButtonsMoveTheirOwnZonesOnly) {
  HCONTROL serie = Zone(HT_SERIE, 0, 10, 100, 70);
  serie.Item = 0x8100;
  l.nb[0x8100] = 3;  // rows at 20, 40, 60
  HCONTROL inactif = Zone(HT_BOUTON_TEXTE, 10, 0, 90, 8, HC_SERIE);
  HCONTROL actif = Zone(HT_BOUTON_TEXTE, 10, 0, 90, 8, HC_ACTIF | HC_SERIE);
  actif.Action = MotAction(1, 3);
  auto& c = Creer({{serie, inactif, actif, actif}});
  c.NewHWin(0);
  ASSERT_EQ(c.ZoneCount, 3);
  EXPECT_EQ(c.Zones[0].rc.top, 10);  // the series keeps its own rectangle
  EXPECT_EQ(c.Zones[0].rc.bottom, 70);
  EXPECT_EQ(c.Zones[1].rc.top, 40);
  EXPECT_EQ(c.Zones[2].rc.top, 60);
  const ZONE* z = c.GetZoneXY(50, 22);  // the inactive button's row
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z, &c.Zones[0]);
}

// A font index beyond the game's ten fonts draws with the first.
TEST_F(Controle, AFontIndexBeyondTheTenDrawsWithTheFirst) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL t = Zone(HT_TEXTE, 10, 10, 100, 30, 0);
  t.Item2 = 0x8001;
  t.Item4 = 200;
  l.texte[0x8001] = "MMMM";
  HCONTROL loin = t;
  loin.Item3 = 0x7FFF;
  loin.Y1 = 50, loin.Y2 = 70;
  auto& c = Creer({{fond, t, loin}});
  c.NewHWin(0);
  int n = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x) {
      EXPECT_EQ(Px(x, 10 + y) == 200, Px(x, 50 + y) == 200) << x << ", " << y;
      n += Px(x, 10 + y) == 200;
    }
  EXPECT_GT(n, 10);
}

TEST_F(Controle, HoverLightsUpAndHighLightFramesAtOnce) {
  HCONTROL a = Zone(HT_BOITE, 10, 10, 30, 30, HC_ACTIF | HC_ALLUME);
  a.Item2 = 5;
  a.Cursor = 0x8000;
  l.curseur[0x8000] = 1;
  auto& c = Creer({{a}});
  c.NewHWin(0);
  RECT* r = c.MouseMove(15, 15);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Px(10, 10), 19);
  EXPECT_EQ(c.GetCursor(), 1);
  EXPECT_NE(c.MouseMove(100, 80), nullptr);
  EXPECT_EQ(Px(10, 10), 5);
  EXPECT_EQ(c.GetCursor(), 0);
  EXPECT_NE(c.HighLight(15, 15), nullptr);
  EXPECT_EQ(Px(10, 10), 17);
  EXPECT_EQ(c.HighLight(16, 16), nullptr);
  EXPECT_NE(c.HighLight(100, 80), nullptr);
  EXPECT_EQ(Px(10, 10), 5);
}

// Going from one statistics zone straight to another frames the new one
// alone: the old one is drawn again without its frame.
TEST_F(Controle, HighLightGoingStraightToAnotherZoneFramesItAlone) {
  HCONTROL a = Zone(HT_BOITE, 10, 10, 30, 30);
  a.Item2 = 5;
  HCONTROL b = Zone(HT_BOITE, 40, 10, 60, 30);
  b.Item2 = 6;
  auto& c = Creer({{a, b}});
  c.NewHWin(0);
  ASSERT_NE(c.HighLight(15, 15), nullptr);
  EXPECT_EQ(Px(10, 10), 17);
  RECT* r = c.HighLight(45, 15);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->left, 10);
  EXPECT_EQ(r->right, 60);
  EXPECT_EQ(Px(10, 10), 5);
  EXPECT_EQ(Px(40, 10), 17);
}

TEST_F(Controle, WorksOnSixteenBitSurfaces) {
  HCONTROL fond = Zone(HT_FOND, 0, 0, 0, 0, 0);
  fond.Item2 = 3;
  HCONTROL ligne = Zone(HT_LIGNE, 10, 50, 100, 50, 0);
  ligne.Item2 = 30;
  ligne.Item3 = 1;
  ligne.Item4 = 1;  // R2_COPYPEN
  HCONTROL inv = Zone(HT_LIGNE, 10, 60, 100, 60, 0);
  inv.Item2 = 30;
  inv.Item3 = 1;
  inv.Item4 = 0;  // R2_BLACK
  auto& c = Creer({{fond, ligne, inv}}, 16);
  c.NewHWin(0);
  const uint16_t* col = surface->Slots[0].Colors;
  EXPECT_EQ(*surface->Pixel16(5, 5), col[3]);
  EXPECT_EQ(*surface->Pixel16(50, 50), col[30]);
  EXPECT_EQ(*surface->Pixel16(50, 60), 0);
}
