// The world map: files checked against their buffers, deposits, neighbours,
// the sea-level swap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fakes.h"
#include "model/champs.h"
#include "model/map.h"
#include "platform/files.h"
#include "record_check.h"
#include "testutil.h"

namespace {

// A host that records each atlas the map loads; with echec set, the load reports failure.
struct HostAtlas : FakeHost {
  std::vector<std::string> atlas;
  bool echec = false;
  bool ChargerAtlas(const char* nom) override {
    atlas.push_back(nom);
    return !echec;
  }
};

// A disc with both map sets: unflooded cells carry state (row % 31) and
// ground 3; the flooded set drowns row 10 (ground 1) and owns nothing.
struct Disque {
  kvtest::TempDir dir;
  Disque() {
    // Points the game's disc path at the temporary folder, with a trailing slash, so the map files
    // are read from there.
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", dir.path().c_str());
    for (int niveau = 0; niveau < 2; ++niveau) {
      // Two bytes per cell. The layer is filled with niveau + 1, so 1 marks the unflooded layer
      // and 2 the flooded one.
      std::vector<uint8_t> cellules(MAP_CELLULES * 2), couche(MAP_CELLULES, static_cast<uint8_t>(niveau + 1));
      for (int32_t p = 0; p < MAP_CELLULES; ++p) {
        const int ligne = p / MAP_LARGEUR;
        // The state sits in the high byte and the ground starts at bit 3: row 40 gives state 9 and
        // (9 << 8) | 24.
        uint16_t c = static_cast<uint16_t>(((ligne % 31) << 8) | (3 << 3));
        if (niveau == 1 && ligne == 10) c = static_cast<uint16_t>((0x3F << 8) | (1 << 3));
        compat::store_le16(&cellules[2 * p], c);
      }
      kvtest::write_file(dir / (niveau ? "map2.dat" : "map.dat"), cellules);
      kvtest::write_file(dir / (niveau ? "couche2_2.dat" : "couche2.dat"), couche);
    }
  }
};

}  // namespace

TEST(Map, BuildsFromTheDiscFilesWithItsView) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  Disque d;
  CMap m(800, 600);
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(host.atlas, std::vector<std::string>{"Catlasgui.tga"});
  EXPECT_EQ(m.CentreX, 400);
  EXPECT_EQ(m.CentreY, 300);
  EXPECT_EQ(m.PasZoom, 4);
  EXPECT_EQ(m.ParcelleSelect, -1);
  EXPECT_EQ(m.GetEtatParc(5 * MAP_LARGEUR + 3), 5);
  // GetEtatParc leaves the cell word it read in wGeoParcCour.
  EXPECT_EQ(wGeoParcCour, (5 << 8) | (3 << 3));
  EXPECT_EQ(m.pCouche2[0], 1);
  // Puts the fixture's host back before the local one goes out of scope.
  SetModelHost(&f.host);
}

TEST(Map, FilesOfTheWrongSizeOrMissingFailWithTheirMessage) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  struct Cas {
    const char* fichier;
    size_t taille;  // 0: removed
    const char* message;
  };
  const Cas cas[] = {
      {"map.dat", MAP_CELLULES * 2 - 1, "%s a un problème de lecture!"},
      {"map.dat", MAP_CELLULES * 2 + 1, "%s a un problème de lecture!\n(il est plus grand qu'un tel fichier ne peut l'être)"},
      {"couche2.dat", 10, "%s a un problème de lecture!"},
      {"map.dat", 0, "%s est introuvable!"},
  };
  for (const Cas& c : cas) {
    // A fresh disc for each case, so a file spoiled by an earlier case does not carry over. The
    // error is cleared so a stale message cannot pass.
    Disque d;
    if (c.taille) kvtest::write_file(d.dir / c.fichier, std::vector<uint8_t>(c.taille, 0));
    else std::remove((d.dir / c.fichier).c_str());
    _pLastError = nullptr;
    CMap m(800, 600);
    EXPECT_FALSE(m.IsValid()) << c.fichier;
    ASSERT_NE(_pLastError, nullptr);
    EXPECT_STREQ(_pLastError, c.message) << c.fichier << " " << c.taille;
    // _pLastFile holds the path of the failing file.
    EXPECT_NE(std::string(_pLastFile).find(c.fichier), std::string::npos);
  }
  SetModelHost(&f.host);
}

TEST(Map, FloodSwapsBothGridsAndTellsTheStatesOnlyWhenWhole) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  Disque d;
  CMap m(800, 600);
  ASSERT_TRUE(m.IsValid());
  const int32_t p = 10 * MAP_LARGEUR + 7;
  // Marks the cell in its two top bits, which ResetGeo removes.
  m.pGeo[p] |= 0xC000;
  m.ResetGeo();
  EXPECT_EQ(m.pGeo[p], (10 << 8) | (3 << 3));

  // A flooded layer cut short: nothing changes, no state is told.
  kvtest::write_file(d.dir / "couche2_2.dat", std::vector<uint8_t>(100, 0));
  // The flooded layer holds 100 bytes instead of one per cell, so the swap returns 0 and leaves
  // both grids as they were.
  EXPECT_EQ(m.MonteeDesEaux(), 0);
  EXPECT_EQ(m.GetEtatParc(p), 10);
  EXPECT_EQ(m.pCouche2[p], 1);
  EXPECT_TRUE(f.monde.montees.empty());

  kvtest::write_file(d.dir / "couche2_2.dat", std::vector<uint8_t>(MAP_CELLULES, 2));
  EXPECT_EQ(m.MonteeDesEaux(), 1);
  EXPECT_EQ(m.GetEtatParc(p), ETAT_AUCUN);
  EXPECT_EQ(m.pCouche2[p], 2);
  EXPECT_EQ(m.NiveauEaux, 1);
  // The world is told once per state, 31 times in all, ending with state 30.
  EXPECT_EQ(f.monde.montees.size(), 31u);
  EXPECT_EQ(f.monde.montees.back(), 30);

  EXPECT_EQ(m.DescenteDesEaux(), 1);
  EXPECT_EQ(m.GetEtatParc(p), 10);
  EXPECT_EQ(m.NiveauEaux, 0);
  // Going back down tells no state, and the atlas is loaded again.
  EXPECT_EQ(f.monde.montees.size(), 31u);
  EXPECT_EQ(host.atlas.back(), "Catlasgui.tga");
  SetModelHost(&f.host);
}

TEST(Map, NeighboursAndPointsStayOnTheGrid) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  Disque d;
  CMap m(800, 600);
  ASSERT_TRUE(m.IsValid());
  // Water at column 0 of row 50 and at row 20, column 100.
  m.pGeo[50 * MAP_LARGEUR] = 2 << 3;
  // The ground is read from bit 3, so 23 has ground 2, the same as 2 << 3.
  m.pGeo[20 * MAP_LARGEUR + 100] = 23;
  const struct {
    int32_t parcelle;
    int cote;
  } cas[] = {
      {50 * MAP_LARGEUR + 719, 1},   // right neighbour wraps to column 0 of the same row
      {49 * MAP_LARGEUR + 719, 0},   // not the next row's first column
      {51 * MAP_LARGEUR + 0, 1},     // below the water
      {21 * MAP_LARGEUR + 100, 1},   // 23 is water
      {0, 0},                        // first row: no row above
      {MAP_CELLULES - 1, 0},         // last row: no row below
      {-1, 0},
      {MAP_CELLULES, 0},
  };
  // A parcel counts as coast when a neighbour is water. The right neighbour of column 719 is
  // column 0 of the same row, and the two parcels off the grid give 0.
  for (auto c : cas) EXPECT_EQ(m.IsCote(c.parcelle), c.cote) << c.parcelle;
  EXPECT_EQ(m.GetEtatParc(-5), ETAT_AUCUN);
  EXPECT_EQ(m.GetEtatParc(MAP_CELLULES), ETAT_AUCUN);

  m.Zoom = 2;
  // At zoom 2, point (10, 6) is column 5, row 3. At zoom 4, x 2884 is column 721, which wraps to
  // 1.
  EXPECT_EQ(m.GetAdrMapXY(10, 6), 3 * MAP_LARGEUR + 5);
  m.Zoom = 4;
  EXPECT_EQ(m.GetAdrMapXY(2884, 8), 2 * MAP_LARGEUR + 1);  // column 721 wraps to 1
  EXPECT_EQ(m.GetAdrMapXY(0, 4 * 360), -1);
  m.Zoom = 8;
  EXPECT_EQ(m.GetAdrMapXY(100, 0), -1);  // above the first row
  EXPECT_EQ(m.GetEtatXY(100, 0), ETAT_AUCUN);
  EXPECT_EQ(m.GetAdrMapXY(0, 20), 1 * MAP_LARGEUR + 0);
  SetModelHost(&f.host);
}

TEST(Map, DepositsAreRectanglesWithAOneEntryCache) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  Disque d;
  CMap m(800, 600);
  // Rows 10-12, columns 715-719 and a crossing one (first column 718, last 2).
  m.tNappe[0] = {1, 10 * 720 + 715, 12 * 720 + 719, 500.0};
  // The first column, 718, is above the last column, 2, so no column lies in that range and this
  // record matches nothing.
  m.tNappe[1] = {2, 20 * 720 + 718, 21 * 720 + 2, 70.0};
  m.tNappe[2] = {3, 10 * 720 + 715, 10 * 720 + 716, 9.0};
  EXPECT_EQ(m.GetNappe(11 * 720 + 717, 1), 500.0);
  EXPECT_EQ(m.GetNappe(11 * 720 + 714, 1), NAPPE_AUCUNE);
  EXPECT_EQ(m.GetNappe(20 * 720 + 719, 2), NAPPE_AUCUNE);  // the column range fails past the wrap
  EXPECT_EQ(m.GetNappe(21 * 720 + 1, 2), NAPPE_AUCUNE);
  // Records 0 and 2 both cover this parcel; the first one, of kind 1, answers.
  EXPECT_EQ(m.IsNappe(10 * 720 + 716), 1u);
  EXPECT_EQ(m.IsNappe(5), 0u);
  EXPECT_EQ(m.GetNappe(10 * 720 + 716, 3), 9.0);
  EXPECT_EQ(m.IsNappe(10 * 720 + 716), 3u);  // from the cache
  m.SetNappe(10 * 720 + 716, 1, 4.0);         // cached parcel: the cached record, whatever the kind
  EXPECT_EQ(m.tNappe[2].Quantite, 4.0);
  EXPECT_EQ(m.tNappe[0].Quantite, 500.0);
  m.SetNappe(12 * 720 + 719, 1, 1.0);
  EXPECT_EQ(m.tNappe[0].Quantite, 1.0);
  EXPECT_EQ(NAPPE_AUCUNE, 3567587327.0);

  // Reading the deposit table and writing it back gives the same bytes.
  std::vector<uint8_t> b = MotifOctets(NB_NAPPES * TAILLE_NAPPE, 11);
  compat::ByteReader lr(b.data(), b.size());
  ASSERT_TRUE(model::Lire(lr, m));
  compat::ByteWriter w;
  model::Ecrire(w, m);
  EXPECT_EQ(w.data(), b);
  compat::ByteReader court(b.data(), b.size() - 1);
  // A read one byte short fails and leaves the table as the full read set it, as the second write
  // shows.
  EXPECT_FALSE(model::Lire(court, m));
  compat::ByteWriter w2;
  model::Ecrire(w2, m);
  EXPECT_EQ(w2.data(), b);
  SetModelHost(&f.host);
}

TEST(Map, StatusNamesANearbyCityOrTheStateOrCountry) {
  AvecFakes f;
  HostAtlas host;
  SetModelHost(&host);
  Disque d;
  CMap m(800, 600);
  ASSERT_TRUE(m.IsValid());
  // The city is 3 rows and 4 columns from the point: it is found within radius 5 and missed within
  // radius 4.
  m.RayonRecherche = 5;
  // Row 7 belongs to state 7 (country 1); a city three rows and four columns away.
  CVille v;
  v.Parcelle = 10 * MAP_LARGEUR + 24;
  std::memcpy(v.Nom, "Velmora-sur-Mer-et-Plus", CVille::TAILLE_NOM);  // fills the name, no zero
  f.monde.villeProche[7] = v;
  m.Zoom = 4;
  // The field copied with no zero comes back one character short.
  EXPECT_STREQ(m.GetStatus(20 * 4, 7 * 4), "Velmora-sur-Mer-et-");
  m.RayonRecherche = 4;
  EXPECT_STREQ(m.GetStatus(20 * 4, 7 * 4), "Pays1");  // distance 5: level 0 names the country
  // At level 1 the state is named only when its country is the selected one; at level 2 a selected
  // state gives no text.
  host.niveau = 1;
  host.fenetre.NumPaysSelect = 1;
  EXPECT_STREQ(m.GetStatus(20 * 4, 7 * 4), "Etat7");
  host.fenetre.NumPaysSelect = 0;
  EXPECT_STREQ(m.GetStatus(20 * 4, 7 * 4), "Pays1");
  host.niveau = 2;
  host.etatsSelect[7] = true;
  EXPECT_EQ(m.GetStatus(20 * 4, 7 * 4), nullptr);
  // At zoom 1 the point is the parcel itself; the country's capital is found within radius 100.
  m.Zoom = 1;
  f.monde.capitalePays[1] = v;
  m.RayonRecherche = 100;
  EXPECT_STREQ(m.GetStatus(20, 7), "Velmora-sur-Mer-et-");
  host.curseurNormal = false;
  EXPECT_EQ(m.GetStatus(20, 7), nullptr);
  host.curseurNormal = true;
  m.pGeo[7 * MAP_LARGEUR + 20] = (0x3F << 8) | (1 << 3);  // sea: nothing
  EXPECT_EQ(m.GetStatus(20, 7), nullptr);
  m.Zoom = 8;
  EXPECT_EQ(m.GetStatus(20, 7), nullptr);
  SetModelHost(&f.host);
}
