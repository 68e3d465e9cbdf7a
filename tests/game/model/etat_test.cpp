// The state: its 1,318-byte record, construction and destruction, the
// saved block (tables bounded, short reads failing, the best city kept as a
// key), the steps after a load and the map re-marking.
#include <gtest/gtest.h>

#include <compat/winbase.h>

#include <cstring>
#include <string>

#include "etat_fakes.h"
#include "model/champs.h"
#include "model/map.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "record_check.h"
#include "testutil.h"

namespace {

// Record serializes only the fixed-size record through model::Ecrire. Bloc below serializes the
// whole saved block through EcrireBloc. A failed write is reported as a test failure, but Bloc
// still returns whatever bytes were written.
std::vector<uint8_t> Record(const CEtat& e) {
  compat::ByteWriter w;
  model::Ecrire(w, e);
  return w.data();
}
std::vector<uint8_t> Bloc(const CEtat& e) {
  compat::ByteWriter w;
  EXPECT_TRUE(e.EcrireBloc(w));
  return w.data();
}

}  // namespace

// Each field gets a recognizable value and is then read back at its byte offset, little-endian.
// The eight four-byte slots at 8 to 20 and 30 to 42 are never set here and must read zero.
TEST(Etat, RecordIs1318BytesAtTheStatedOffsets) {
  AvecEtats f;
  CEtat e(12, 1, nullptr);
  e.CaseCapitale = 0x01020304;
  e.NoteMoyenneVilles = 0xBEEF;
  e.tEmploi[6].Part = 0.5f;
  e.PrixUC = 2.5;
  e.TauxImpotAn = 0.125f;
  e.Octets190[3] = 0x5A;
  e.tFacteurBatVoulu[15] = 3.0f;
  e.tSalaireVoulu[6].Pourcent = 42.0f;
  e.PollutionVillesAn = -7;
  e.DelaiTravaux = 123;
  e.Emeute = 0.75f;
  e.tElec[21] = 9.5;
  e.Reserve[39] = 0x77;
  const auto b = Record(e);
  ASSERT_EQ(b.size(), size_t{TAILLE_ETAT});
  EXPECT_EQ(compat::load_le32(&b[0]), 12u);
  EXPECT_EQ(compat::load_le32(&b[4]), 1u);
  for (size_t slot : {8, 12, 16, 20, 30, 34, 38, 42}) EXPECT_EQ(compat::load_le32(&b[slot]), 0u) << slot;
  EXPECT_EQ(compat::load_le32(&b[24]), 0x01020304u);
  EXPECT_EQ(compat::load_le16(&b[28]), 0xBEEF);
  EXPECT_EQ(compat::load_lef32(&b[46 + 6 * 8 + 4]), 0.5f);
  EXPECT_EQ(compat::load_lef64(&b[146]), 2.5);
  EXPECT_EQ(compat::load_lef32(&b[186]), 0.125f);
  EXPECT_EQ(b[193], 0x5A);
  EXPECT_EQ(compat::load_lef32(&b[538 + 15 * 4]), 3.0f);
  // Offsets 874 and 882 are not set by the test, so these two checks read the values the state
  // holds after construction in this fake world.
  EXPECT_EQ(compat::load_lef32(&b[874]), 0.02f);
  EXPECT_EQ(compat::load_lef32(&b[882]), 0.2f);
  EXPECT_EQ(compat::load_lef32(&b[902 + 6 * 8 + 4]), 42.0f);
  EXPECT_EQ(static_cast<int32_t>(compat::load_le32(&b[1014])), -7);
  EXPECT_EQ(compat::load_le32(&b[1066]), 123u);
  EXPECT_EQ(compat::load_lef32(&b[1098]), 0.75f);
  EXPECT_EQ(compat::load_lef64(&b[1270]), 9.5);
  EXPECT_EQ(b[1317], 0x77);

  // Any record comes back byte for byte; a short one changes nothing.
  auto motif = MotifOctets(TAILLE_ETAT, 3);
  // The round-trip pattern needs zeros in the slots the writer always writes as zero; otherwise
  // the bytes could not come back equal. The state and country numbers are set to 30 and 4, the
  // last ones in the fake world (states 28 to 30 belong to country 4).
  for (size_t slot : {8, 12, 16, 20, 30, 34, 38, 42})
    for (int k = 0; k < 4; ++k) motif[slot + k] = 0;
  compat::store_le32(&motif[0], 30);
  compat::store_le32(&motif[4], 4);
  CEtat autre(0, 0, nullptr);
  compat::ByteReader r(motif.data(), motif.size());
  ASSERT_TRUE(model::Lire(r, autre));
  EXPECT_EQ(Record(autre), motif);
  // A reader one byte short makes Lire fail, and autre must still serialize to the pattern. So a
  // failed Lire leaves the object as it was.
  compat::ByteReader court(b.data(), b.size() - 1);
  EXPECT_FALSE(model::Lire(court, autre));
  EXPECT_EQ(Record(autre), motif);
}

// _pLastError is saved first and restored at the end, so the pending error set for this test does
// not leak into later ones.
TEST(Etat, ConstructorAlwaysNullsTheTables) {
  AvecEtats f;
  const char* avant = _pLastError;
  _pLastError = "une erreur en attente";
  {
    CEtat e(3, 0, nullptr);  // no reset: the tables stay empty slots
    EXPECT_EQ(e.Villes(), nullptr);
    EXPECT_EQ(e.ParcellesT(), nullptr);
    EXPECT_EQ(e.Exploitations(), nullptr);
    EXPECT_EQ(e.ChantiersT(), nullptr);
    compat::ByteWriter w;
    // With null tables, EcrireBloc and Save both report failure rather than writing a partial
    // block.
    EXPECT_FALSE(e.EcrireBloc(w));
    EXPECT_EQ(e.Save(nullptr), 0);
    e.RunMois();  // nothing to do, nothing to crash
    e.RunAn();
  }  // and the destructor frees nothing it did not make
  _pLastError = avant;
}

TEST(Etat, BlockRoundTripKeepsTheLiveBestCity) {
  AvecEtats f;
  auto e = EtatExemple(17);
  ASSERT_GT(e->Villes()->GetCount(), 1);
  e->NoteVilles();
  const auto b = Bloc(*e);
  // Expected size: the record, four 4-byte counts, then parcels at 8 bytes, exploitations at 16,
  // cities at 104 and works at 24 each, followed by the population and accounts blocks.
  EXPECT_EQ(b.size(), TAILLE_ETAT + 4 * 4 + e->ParcellesT()->GetCount() * 8u + e->Exploitations()->GetCount() * 16u +
                          e->Villes()->GetCount() * 104u + e->ChantiersT()->GetCount() * 24u + TAILLE_GENS +
                          TAILLE_COMPTA);

  // State 17 belongs to country 2 in the fake split (15 to 19). MeilleureVille is set to city 1's
  // parcel before the load. It must survive LireBloc and then be found among the loaded cities.
  CEtat autre(17, 2, nullptr);
  const int32_t cle = CVille::FromLongs(e->Villes()->GetRecord(1)).Parcelle;
  autre.MeilleureVille = cle;
  compat::ByteReader r(b.data(), b.size());
  ASSERT_TRUE(autre.LireBloc(r));
  // The reader must stop exactly at the block's end, so that the next block in a file starts where
  // this one ends.
  EXPECT_EQ(r.offset(), b.size());
  EXPECT_EQ(Bloc(autre), b);
  EXPECT_EQ(autre.MeilleureVille, cle);  // from the live object, never the file
  EXPECT_EQ(autre.Gens()->pEtat, &autre);
  EXPECT_EQ(autre.Compta()->pGens, autre.Gens());
  CVille v;
  ASSERT_TRUE(autre.GetMeilleureVille(v));
  EXPECT_EQ(v.Parcelle, cle);
}

TEST(Etat, BrokenBlocksFailAndChangeNothing) {
  AvecEtats f;
  auto e = EtatExemple(2);
  const auto b = Bloc(*e);
  CEtat autre(2, 0, nullptr);
  const auto vide = Bloc(autre);
  // With no tables filled, the block is the record, four zero counts, and the population and
  // accounts blocks.
  ASSERT_EQ(vide.size(), size_t{TAILLE_ETAT + 16 + TAILLE_GENS + TAILLE_COMPTA});  // four zero counts
  {
    compat::ByteReader r(vide.data(), vide.size());
    ASSERT_TRUE(autre.LireBloc(r));
    EXPECT_EQ(autre.Villes()->GetCount(), 0);
  }
  const auto lu = Bloc(autre);
  // The parcel count is the first of the four counts, right after the record. Overwriting it at
  // offset TAILLE_ETAT tests bad counts.
  const size_t compteParcelles = TAILLE_ETAT;
  struct {
    const char* quoi;
    size_t taille;
    uint32_t compte;
  } cas[] = {
      {"short by one byte", b.size() - 1, 0},
      {"record only", TAILLE_ETAT, 0},
      {"huge count", b.size(), 0xFFFFFFFFu},
      {"count above the grid", b.size(), 259201},
      {"count beyond the data", b.size(), 200000},
  };
  for (auto& c : cas) {
    auto x = b;
    // A zero compte means the case only shortens the input and keeps the real count.
    if (c.compte) compat::store_le32(&x[compteParcelles], c.compte);
    compat::ByteReader r(x.data(), c.taille);
    EXPECT_FALSE(autre.LireBloc(r)) << c.quoi;
    EXPECT_EQ(Bloc(autre), lu) << c.quoi;
  }
  // State and country numbers out of range.
  for (auto [off, val] : {std::pair<size_t, uint32_t>{0, 31}, {0, 0xFFFFFFFFu}, {4, 5}}) {
    auto x = b;
    compat::store_le32(&x[off], val);
    compat::ByteReader r(x.data(), x.size());
    EXPECT_FALSE(autre.LireBloc(r)) << off << " " << val;
    EXPECT_EQ(Bloc(autre), lu);
  }
}

TEST(Etat, SaveAndLoadThroughAFile) {
  AvecEtats f;
  kvtest::TempDir dir;
  const std::string chemin = dir / "etat.sav";
  auto e = EtatExemple(20);
  e->tSalaire[3] = 4.5f;
  e->TauxImpot = 0.3f;
  e->TVA = 0.1f;
  HANDLE h = CreateFileA(chemin.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(e->Save(h), 1);
  CloseHandle(h);
  const auto octets = kvtest::read_file(chemin);
  EXPECT_EQ(octets, Bloc(*e));

  // The load is given country 3 while the file says 20's real country. After Load, the wished wage
  // takes the current wage at 100 percent, and the yearly tax and VAT take the current rates.
  CEtat autre(20, 3, nullptr);
  h = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(autre.Load(h), 1);
  CloseHandle(h);
  EXPECT_EQ(autre.tSalaireVoulu[3].Salaire, 4.5f);
  EXPECT_EQ(autre.tSalaireVoulu[3].Pourcent, 100.0f);
  EXPECT_EQ(autre.TauxImpotAn, 0.3f);
  EXPECT_EQ(autre.TVAAn, 0.1f);
  EXPECT_EQ(autre.Villes()->GetCount(), e->Villes()->GetCount());

  // A file cut inside the population fails.
  kvtest::write_file(chemin, std::vector<uint8_t>(octets.begin(), octets.end() - TAILLE_COMPTA - 100));
  h = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(autre.Load(h), 0);
}

TEST(Etat, InitGeoDropsRecordsOnOtherStatesCells) {
  AvecEtats f;
  CMap carte(64, 64);  // no map files here: an empty grid
  _pLastError = nullptr;
  ASSERT_NE(carte.pGeo, nullptr);
  CMap* ancienne = pMap;
  pMap = &carte;
  CEtat e(4, 0, nullptr);
  for (int32_t p : {1000, 1001, 1002, 1003, 1004}) {
    // The cell value is built as (state << 8) | 0x4000 | (3 << 3). Cells 1001 and 1002 carry state
    // 9 instead of 4, so InitGeo must drop those parcels.
    carte.pGeo[p] = static_cast<uint16_t>((p == 1001 || p == 1002 ? 9 : 4) << 8 | 0x4000 | (3 << 3));
    CParcel parc;
    parc.Parcelle = p;
    EcrireParcel(*e.ParcellesT(), parc);
  }
  CVille v;
  v.Parcelle = 2000;
  carte.pGeo[2000] = 4 << 8;
  EcrireVille(*e.Villes(), v);
  e.InitGeo();
  EXPECT_EQ(e.ParcellesT()->GetCount(), 3);  // the two in a row are both dropped
  for (int32_t p : {1000, 1003, 1004}) EXPECT_NE(e.ParcellesT()->GetItem(p, 1), nullptr);
  // After InitGeo, the top two bits of a kept parcel's cell read 1 and those of the city's cell
  // read 3. The lower 14 bits keep the state and the 3 << 3 field.
  EXPECT_EQ(carte.pGeo[1000] >> 14, 1);
  EXPECT_EQ(carte.pGeo[1000] & 0x3FFF, (4 << 8) | (3 << 3));
  EXPECT_EQ(carte.pGeo[2000] >> 14, 3);
  pMap = ancienne;
}

TEST(Etat, WarFlagsAndProgrammeLines) {
  AvecEtats f;
  auto e = EtatExemple(1);
  e->DeclarerGuerre(3);
  e->DeclarerGuerre(7);
  EXPECT_EQ(e->tGuerre[3], 1);
  e->CessezLeFeu(3);
  EXPECT_EQ(e->tGuerre[3], 0);
  e->Compta()->tProduitAn[0] = 10;
  e->Compta()->tProduitAn[7] = 5;
  e->Compta()->tDepenseServices[2] = 8;
  // The resource line is tProduitAn[0] + tProduitAn[7] = 10 + 5 = 15.
  EXPECT_EQ(e->GetElecProdResNat(0.5), 15);
  EXPECT_EQ(e->GetElecProdEner(0), 5);
  EXPECT_EQ(e->GetElecProduction(9), e->tElec[3] + e->tElec[4] + e->tElec[5] + e->tElec[2]);
  EXPECT_EQ(e->GetElecEducation(0.25), 10);
  // The education result is also stored in tElec: the line's offset 1222 minus the array start
  // 1102, over 8-byte entries, gives index 15. The record test's tElec[21] at 1270 fits the same
  // rule: 1102 + 21 × 8 = 1270.
  EXPECT_EQ(e->tElec[(1222 - 1102) / 8], 10);
  EXPECT_EQ(e->GetElecDemographie(0), e->Gens()->NbPersTot);
}
