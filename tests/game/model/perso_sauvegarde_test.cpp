// Persons: the 11-byte saved form, its checks and the owners' blocks.
#include <compat/win32.h>

#include "acteur_fakes.h"
#include "model/champs.h"
#include "model/perso.h"
#include "testutil.h"

namespace {
// Serialises one person into a fresh buffer; the tests compare these bytes before and after loads.
std::vector<uint8_t> Octets(const CPerso& p) {
  compat::ByteWriter w;
  model::Ecrire(w, p);
  return w.data();
}
// Writing creates or truncates the file; reading requires an existing one; no sharing is allowed.
HANDLE Ouvrir(const std::string& chemin, bool ecrire) {
  return CreateFileA(chemin.c_str(), ecrire ? GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                     ecrire ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

TEST(PersoSauvegarde, ElevenBytesInFieldOrderAndBack) {
  AvecConseillers c;
  CPerso p;
  p.Naitre(PERSO_ESPION, 22);
  p.Score = 77;
  p.Religion = 1;
  p.Politique = 2;
  std::vector<uint8_t> b = Octets(p);
  ASSERT_EQ(b.size(), 11u);
  // One byte per field in this order: sex, age, ethnicity, religion, politics, type, state, score,
  // origin, surname index and first-name index.
  EXPECT_EQ(b, (std::vector<uint8_t>{p.Sexe, static_cast<uint8_t>(p.Age), p.Ethnie, 1, 2, PERSO_ESPION, 22, 77,
                                     p.Origine, p.IndNom, p.IndPrenom}));

  cHorloge.Annee = 2087;  // the loaded game's year
  CPerso q;
  compat::ByteReader r(b.data(), b.size());
  ASSERT_TRUE(model::Lire(r, q));
  EXPECT_EQ(q.Nom, p.Nom);
  EXPECT_EQ(q.Prenom, p.Prenom);
  // The year is not saved, so a load sets AnneeNaissance to the current game year.
  EXPECT_EQ(q.AnneeNaissance, 2087);
  EXPECT_EQ(Octets(q), b);
}

TEST(PersoSauvegarde, IndicesOutsideTheTablesFailTheLoad) {
  AvecConseillers c;
  CPerso p;
  p.Naitre(PERSO_GOUVERNEMENT, 0);
  std::vector<uint8_t> bon = {0, 50, 1, 0, 1, 0, 0, 50, 2, 7, 9};  // origin 2 has 8 names
  struct Cas {
    int offset;
    uint8_t valeur;
    bool valide;
  } cas[] = {
      {0, 1, true},  {0, 2, false},    // sex
      {6, 30, true}, {6, 31, false},   // state
      {8, 11, false},                  // with surname index 10: origin 11 has 10 names
      {8, 12, false},                  // origin
      {9, 8, false},                   // surname index past origin 2's 8 names
      {10, 10, false},                 // first-name index past the table's 10
  };
  for (const Cas& k : cas) {
    std::vector<uint8_t> b = bon;
    b[k.offset] = k.valeur;
    if (k.offset == 8 && k.valeur == 11) b[9] = 10;  // origin 11, index 10 of 10
    CPerso q;
    // q holds a known person, and its bytes are taken first, so each refused load can be shown to
    // leave q unchanged.
    q.Naitre(PERSO_PRESIDENT, 5);
    std::vector<uint8_t> avant = Octets(q);
    compat::ByteReader r(b.data(), b.size());
    EXPECT_EQ(model::Lire(r, q), k.valide) << k.offset << "=" << int(k.valeur);
    if (!k.valide) {
      EXPECT_EQ(Octets(q), avant) << k.offset;
    }
  }
}

TEST(PersoSauvegarde, FileFormFailsAtAShortRead) {
  AvecConseillers c;
  kvtest::TempDir dir;
  CPerso p;
  p.Naitre(PERSO_PRESIDENT, 16);
  HANDLE h = Ouvrir(dir / "p.bin", true);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Sauver writes exactly the 11 bytes that Ecrire produces, as the next comparison checks.
  ASSERT_TRUE(model::Sauver(h, p));
  CloseHandle(h);
  std::vector<uint8_t> b = kvtest::read_file(dir / "p.bin");
  EXPECT_EQ(b, Octets(p));

  CPerso q;
  h = Ouvrir(dir / "p.bin", false);
  ASSERT_TRUE(model::Charger(h, q));
  CloseHandle(h);
  EXPECT_EQ(q.Nom, p.Nom);
  EXPECT_EQ(q.Prenom, p.Prenom);

  // Dropping the last byte leaves a 10-byte file, too short for one person.
  b.pop_back();
  kvtest::write_file(dir / "court.bin", b);
  CPerso r;
  std::vector<uint8_t> avant = Octets(r);
  h = Ouvrir(dir / "court.bin", false);
  EXPECT_FALSE(model::Charger(h, r));
  // A failed Charger leaves the person as it was before the call.
  EXPECT_EQ(Octets(r), avant);
}

TEST(PersoSauvegarde, OwnersSaveTheirPersonsInOrder) {
  AvecConseillers c;
  c.Naitre();
  kvtest::TempDir dir;
  HANDLE h = Ouvrir(dir / "persos.bin", true);
  ASSERT_TRUE(c.presidence->SavePerso(h));
  ASSERT_TRUE(c.gouvernement->SavePerso(h));
  ASSERT_TRUE(c.revendicateur->SavePerso(h));
  ASSERT_TRUE(c.espionnage->SavePerso(h));
  CloseHandle(h);
  std::vector<uint8_t> b = kvtest::read_file(dir / "persos.bin");
  // 2497 bytes: 11 bytes for each of 5 presidents, 62 ministers (two per state), 155 claimants
  // (five per state) and 5 spy chiefs.
  ASSERT_EQ(b.size(), size_t(11 * (5 + 62 + 155 + 5)));
  // Government: state 0's first minister, then its second.
  EXPECT_EQ(b[55 + 5], PERSO_GOUVERNEMENT);
  EXPECT_EQ(b[55 + 11 + 5], PERSO_MINISTRE2);
  EXPECT_EQ(b[55 + 22 + 6], 1);  // state 1 next

  AvecConseillers d;
  h = Ouvrir(dir / "persos.bin", false);
  // Fresh owners read the blocks back in the order in which they were written.
  ASSERT_TRUE(d.presidence->LoadPerso(h));
  ASSERT_TRUE(d.gouvernement->LoadPerso(h));
  ASSERT_TRUE(d.revendicateur->LoadPerso(h));
  ASSERT_TRUE(d.espionnage->LoadPerso(h));
  CloseHandle(h);
  EXPECT_EQ(d.revendicateur->Claimants[30][4].Nom, c.revendicateur->Claimants[30][4].Nom);
  EXPECT_EQ(d.presidence->Presidents[3].Prenom, c.presidence->Presidents[3].Prenom);
}
