// Saved blocks through real files: records written and read on a handle,
// and a file cut short failing the load.
#include <gtest/gtest.h>

#include <compat/winbase.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "testutil.h"

namespace {
// In write mode the file is created or truncated. In read mode it must already exist.
HANDLE Ouvrir(const std::string& chemin, bool ecrire) {
  return CreateFileA(chemin.c_str(), ecrire ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                     ecrire ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

TEST(Fichiers, BlocksFollowEachOtherAndACutFileFails) {
  AvecFakes f;
  kvtest::TempDir dir;
  const std::string chemin = dir / "partie.sav";
  CCompta c;
  c.Tresor = 123.5;
  c.tStock[10] = 9;
  const char* t = TexteInventionsExemple();
  CRecherche r(12, t, std::strlen(t));
  r.LanceRecherche(4);
  CTableLong villes(CVille::NB_LONGS, 2, 2);
  // The cities are inserted as 300, 100, 200. After reloading, record 0 is parcel 100, so the
  // table comes back ordered by parcel.
  for (int32_t p : {300, 100, 200}) {
    CVille v;
    v.Parcelle = p;
    EcrireVille(villes, v);
  }

  HANDLE h = Ouvrir(chemin, true);
  ASSERT_TRUE(model::Sauver(h, c));
  ASSERT_TRUE(model::Sauver(h, r));
  compat::ByteWriter table;
  EcrireTableTerre(table, villes);
  DWORD ecrits = 0;
  ASSERT_TRUE(WriteFile(h, table.data().data(), static_cast<DWORD>(table.size()), &ecrits, nullptr));
  CloseHandle(h);
  const auto octets = kvtest::read_file(chemin);
  // The three blocks sit back to back: the accounts, the research, then the city table's 4-byte
  // count and three city records.
  EXPECT_EQ(octets.size(), size_t{TAILLE_COMPTA + TAILLE_RECHERCHE + 4 + 3 * CVille::TAILLE});

  CCompta c2;
  CRecherche r2(0, "", 0);
  CTableLong v2(CVille::NB_LONGS, 1, 1);
  h = Ouvrir(chemin, false);
  ASSERT_TRUE(model::Charger(h, c2));
  ASSERT_TRUE(model::Charger(h, r2));
  std::vector<uint8_t> lus;
  // LireOctetsTableTerre takes the count and the records' bytes from the handle. LireTableTerre
  // then parses them from memory.
  ASSERT_TRUE(LireOctetsTableTerre(h, CVille::NB_LONGS, lus));
  compat::ByteReader lr(lus.data(), lus.size());
  ASSERT_TRUE(LireTableTerre(lr, v2));
  CloseHandle(h);
  EXPECT_EQ(c2.Tresor, 123.5);
  EXPECT_EQ(c2.tStock[10], 9);
  EXPECT_EQ(r2.NumEtat, 12);
  EXPECT_EQ(r2.GetStatInvention(4), INV_RECHERCHE);
  ASSERT_EQ(v2.GetCount(), 3);
  EXPECT_EQ(v2.GetRecord(0)[0], 100);

  // The same file cut inside the city table: its bytes cannot be read.
  kvtest::write_file(chemin, std::vector<uint8_t>(octets.begin(), octets.end() - 10));
  h = Ouvrir(chemin, false);
  ASSERT_TRUE(model::Charger(h, c2));
  ASSERT_TRUE(model::Charger(h, r2));
  lus.clear();
  EXPECT_FALSE(LireOctetsTableTerre(h, CVille::NB_LONGS, lus));
  CloseHandle(h);

  // Cut inside the accounts.
  kvtest::write_file(chemin, std::vector<uint8_t>(octets.begin(), octets.begin() + 1000));
  h = Ouvrir(chemin, false);
  CCompta c3;
  EXPECT_FALSE(model::Charger(h, c3));
  EXPECT_EQ(c3.Tresor, 0);
}
