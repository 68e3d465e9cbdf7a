// What a save writes, a load takes back, and a load that refuses a file
// says so once: figures past the bounds a load accepts are refused as they
// come in, and never written when play or a bug put them in the game; a
// damaged file is named and called damaged in one box beside the
// developer's; a long name saves.  Then 600 saves damaged as an attacker
// would (bits flipped, cut short, huge counts, NaN and infinities, values
// out of range): each is refused with a message, or is played 30 days,
// saved and loaded again.
#include <gtest/gtest.h>

#include <compat/bytes.h>
#include <compat/cp1252.h>
#include <compat/testing.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lecteur_sauvegarde.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/monde_classe.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "testutil.h"

namespace {

struct HoteBoites : IModelHost {
  std::vector<std::string> bugs;
  void MessageErreur(const char* titre, const char* texte) override {
    bugs.push_back(std::string(titre) + "|" + texte);
  }
};

std::vector<uint8_t> F64(double v) {
  std::vector<uint8_t> b(8);
  compat::store_lef64(b.data(), v);
  return b;
}
std::vector<uint8_t> F32(float v) {
  std::vector<uint8_t> b(4);
  compat::store_lef32(b.data(), v);
  return b;
}
std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  compat::store_le32(b.data(), v);
  return b;
}

class Fiable : public ::testing::Test {
 public:
  void SetUp() override {
    ancienHote = SetModelHost(&hote);
    CreerPartieExemple();
    pMonde->GagnePays(0);  // a president's game
    cHorloge.Run(3 * MINUTES_JOUR);
    ref = Sauver("ref.sav");
    blocs = kvtest::ParcourirSauvegarde(dir.path(), dir / "ref.sav");
    ASSERT_FALSE(blocs.empty());
    Oublier();
  }
  void TearDown() override {
    DetruireModele();
    SetModelHost(ancienHote);
  }

  void Oublier() {
    hote.bugs.clear();
    compat::testing::clear_message_boxes();
  }
  std::vector<uint8_t> Sauver(const std::string& nom) {
    const std::string p = dir / nom;
    EXPECT_TRUE(SaveGame(p.c_str()));
    return kvtest::read_file(p);
  }
  // The offset of the value at `decalage` in the block `bloc` of the
  // reference save.
  size_t Ou(const std::string& bloc, size_t decalage) const {
    const size_t o = kvtest::OffsetBloc(blocs, bloc);
    EXPECT_NE(o, std::string::npos) << bloc;
    return o + decalage;
  }
  // The reference save with bytes at `o`, written as `nom`; its path.
  std::string Avec(const std::string& nom, size_t o, const std::vector<uint8_t>& octets) {
    std::vector<uint8_t> b = ref;
    std::copy(octets.begin(), octets.end(), b.begin() + static_cast<std::ptrdiff_t>(o));
    kvtest::write_file(dir / nom, b);
    return dir / nom;
  }
  std::vector<std::string> Boites() const {
    std::vector<std::string> t;
    for (const auto& m : compat::testing::message_boxes()) t.push_back(m.caption + "|" + m.text);
    return t;
  }
  std::vector<std::string> Temporaires() const {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.path().extension() == ".tmp") noms.push_back(e.path().filename().string());
    return noms;
  }
  // A load refused with the developer's box for the block and one box
  // naming the file and why; the game as it was.
  void Refusee(const std::string& chemin, const char* bloc, const char* pourquoi) {
    Oublier();
    EXPECT_FALSE(LoadGame(chemin.c_str()));
    ASSERT_EQ(hote.bugs.size(), 1u);
    EXPECT_EQ(hote.bugs[0], std::string("BUG dans kvapp|") + bloc);
    const std::vector<std::string> boites = Boites();
    ASSERT_EQ(boites.size(), 1u) << boites[0];
    const std::string debut = "Kalvenor: ERREUR!|Erreur dans " + chemin + " à la ligne ";
    EXPECT_EQ(boites[0].substr(0, debut.size()), debut) << boites[0];
    const std::string fin = std::string("\nCette partie est endommagée : ") + pourquoi + ".";
    ASSERT_GE(boites[0].size(), fin.size());
    EXPECT_EQ(boites[0].substr(boites[0].size() - fin.size()), fin) << boites[0];
    EXPECT_EQ(Sauver("apres.sav"), ref);
  }
  // A save refused for the figure `champ`: one box, the earlier file kept,
  // nothing left beside it.
  void SauvegardeRefusee(const char* champ) {
    const std::string x = dir / "x.sav";
    Oublier();
    EXPECT_FALSE(SaveGame(x.c_str()));
    EXPECT_EQ(kvtest::read_file(x), ref);
    EXPECT_EQ(Temporaires(), std::vector<std::string>{});
    EXPECT_TRUE(hote.bugs.empty());
    EXPECT_EQ(Boites(), std::vector<std::string>{"Kalvenor: ERREUR!|Problème d'écriture dans " + x + " : la valeur " +
                                                 champ +
                                                 " de la partie est impossible (un nombre infini, indéfini ou "
                                                 "hors de ses bornes) ; la partie sauvée avant sous ce nom est "
                                                 "gardée."});
  }
  // Loads, plays `jours` days, saves and loads again.
  void JoueeEtResauvee(const std::string& chemin, int jours) {
    Oublier();
    ASSERT_TRUE(LoadGame(chemin.c_str())) << (hote.bugs.empty() ? "" : hote.bugs[0]);
    cHorloge.Run(jours * MINUTES_JOUR);
    ASSERT_TRUE(SaveGame((dir / "jouee.sav").c_str())) << (Boites().empty() ? "" : Boites()[0]);
    ASSERT_TRUE(LoadGame((dir / "jouee.sav").c_str())) << (hote.bugs.empty() ? "" : hote.bugs[0]);
    EXPECT_TRUE(hote.bugs.empty());
    EXPECT_TRUE(Boites().empty());
  }

  kvtest::TempDir dir;
  HoteBoites hote;
  IModelHost* ancienHote = nullptr;
  std::vector<uint8_t> ref;
  std::vector<kvtest::SBlocLu> blocs;
};

// The offset of the first value of field `nom` of a record's table.
size_t Champ(const model::SDisposition& d, const char* nom) {
  for (uint32_t i = 0; i < d.NbChamps; ++i)
    if (std::strcmp(d.Champs[i].Nom, nom) == 0) return d.Champs[i].Decalage;
  ADD_FAILURE() << nom;
  return 0;
}

// --- the cases found by the attack, one row each (each failed before) ---

struct Cas {
  const char* nom;
  void (*verifier)(Fiable&);
};
// Names the case in the test's listing.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

const Cas kCas[] = {
    // A figure of -1e30 loaded, then a day of play drove it to infinity,
    // and the save the game wrote would not load.
    {"AHugeFigureIsRefusedAsItLoads",
     [](Fiable& f) {
       f.Refusee(f.Avec("stock.sav", f.Ou("compta3", Champ(CCompta::kDisposition, "tStock") + 8), F64(-1e30)),
                 "Voir fonction LoadGame\nVoir ptPays[P]->Load(hFile)", "une de ses valeurs est impossible");
       f.Refusee(f.Avec("loi.sav", f.Ou("lois", 40), F32(-1e30f)), "Voir fonction LoadGame\nLe Chargement des Lois plante",
                 "une de ses valeurs est impossible");
     }},
    // Play or a bug left a figure that is not finite: the save says which
    // and keeps the earlier file.
    {"AFigureThatIsNotFiniteIsNeverSaved",
     [](Fiable& f) {
       kvtest::write_file(f.dir / "x.sav", f.ref);
       double& stock = ptEtat[3]->Compta()->tStock[1];
       const double avant = stock;
       stock = -std::numeric_limits<double>::infinity();
       f.SauvegardeRefusee("CCompta.tStock");
       stock = std::nan("");
       f.SauvegardeRefusee("CCompta.tStock");
       // A finite figure past the bound is saved at the bound.
       stock = -1e30;
       f.Oublier();
       ASSERT_TRUE(SaveGame((f.dir / "x.sav").c_str()));
       ASSERT_TRUE(LoadGame((f.dir / "x.sav").c_str()));
       EXPECT_EQ(stock, -model::kPlafondReel);
       stock = avant;
       f.Oublier();
       EXPECT_TRUE(SaveGame((f.dir / "x.sav").c_str()));
       EXPECT_TRUE(f.Boites().empty());
     }},
    // The clock wrote a year from 4096 on, and a Chrono run past its
    // 32 bits, which its load refuses: the save says which and keeps the
    // earlier file.
    {"AClockALoadWouldRefuseIsNeverSaved",
     [](Fiable& f) {
       kvtest::write_file(f.dir / "x.sav", f.ref);
       const CHorloge avant = cHorloge;
       cHorloge.Annee = 4096;
       f.SauvegardeRefusee("CHorloge.Annee");
       cHorloge = avant;
       cHorloge.Chrono = cHorloge.ChronoJour = INT32_MAX - 100;
       cHorloge.Run(MINUTES_JOUR);
       ASSERT_LT(cHorloge.Chrono, 0);
       f.SauvegardeRefusee("CHorloge.Chrono");
       cHorloge = avant;
     }},
    // A damaged save showed four boxes (the line error twice) and never
    // said it was damaged: the developer's box and one box now.
    {"ACutSaveSaysOnceThatItIsDamaged",
     [](Fiable& f) {
       const std::string coupe = f.dir / "coupe.sav";
       kvtest::write_file(coupe, std::vector<uint8_t>(f.ref.begin(), f.ref.begin() + f.Ou("pays2", 100)));
       f.Refusee(coupe, "Voir fonction LoadGame\nVoir ptPays[P]->Load(hFile)",
                 "le fichier s'arrête avant la fin de la partie");
       // Cut in the clock's lines: the line reader tells nothing of its own.
       kvtest::write_file(coupe, std::vector<uint8_t>(f.ref.begin(), f.ref.begin() + f.Ou("horloge2", 3)));
       f.Refusee(coupe, "Voir fonction LoadGame\nVoir cHorloge.Load(hFile)", "le fichier s'arrête avant la fin de la partie");
     }},
    // A name of 254 bytes is a name the file system takes: its temporary
    // file must fit too.
    {"ALongNameSaves",
     [](Fiable& f) {
       for (const std::string& lettre : {std::string("a"), std::string("\xE9")}) {
         const size_t n = 250 / compat::cp1252_to_utf8(lettre).size();
         std::string nom;
         for (size_t i = 0; i < n; ++i) nom += lettre;
         const std::string chemin = f.dir / (nom + ".sav");
         ASSERT_EQ(compat::cp1252_to_utf8(nom + ".sav").size(), 254u);
         f.Oublier();
         EXPECT_TRUE(SaveGame(chemin.c_str())) << (f.Boites().empty() ? "" : f.Boites()[0]);
         EXPECT_TRUE(LoadGame(chemin.c_str()));
         EXPECT_EQ(f.Temporaires(), std::vector<std::string>{});
       }
     }},
};

class SauvegardeFiable : public Fiable, public ::testing::WithParamInterface<Cas> {};

TEST_P(SauvegardeFiable, Holds) { GetParam().verifier(*this); }

INSTANTIATE_TEST_SUITE_P(Attaque, SauvegardeFiable, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

// Every float of two states' records and accounts at the bound a load
// accepts, either way: the game loads, plays a year, saves and loads.
TEST_F(Fiable, FiguresAtTheBoundPlayAYearAndSaveAgain) {
  std::vector<uint8_t> b = ref;
  for (const auto& [bloc, d] : {std::pair{"compta3", &CCompta::kDisposition}, std::pair{"etat3", &CEtat::kDisposition},
                                std::pair{"compta20", &CCompta::kDisposition}}) {
    const size_t o = Ou(bloc, 0);
    for (uint32_t i = 0; i < d->NbChamps; ++i) {
      const model::SChamp& c = d->Champs[i];
      const double v = (i % 2 ? -1 : 1) * std::min(c.PlafondReel, static_cast<double>(FLT_MAX));
      if (c.Type == model::TypeChamp::F64) compat::store_lef64(&b[o + c.Decalage], v);
      if (c.Type == model::TypeChamp::F32) compat::store_lef32(&b[o + c.Decalage], static_cast<float>(v));
    }
  }
  kvtest::write_file(dir / "bornes.sav", b);
  JoueeEtResauvee(dir / "bornes.sav", 366);
}

// --- 600 damaged saves ---

// One damaged save: the kind of damage and the bytes.
struct Degat {
  std::string quoi;
  std::vector<uint8_t> octets;
};

// 120 saves of each kind, from a fixed seed.
std::vector<Degat> Degats(const std::vector<uint8_t>& ref, const std::vector<kvtest::SBlocLu>& blocs) {
  std::mt19937 g(58);
  const size_t debut = kvtest::OffsetBloc(blocs, "lois");  // past the header
  auto position = [&](size_t largeur) {
    return std::uniform_int_distribution<size_t>(debut, ref.size() - largeur)(g);
  };
  std::vector<size_t> comptes;  // the land tables' counts
  for (const kvtest::SBlocLu& b : blocs)
    if (b.nom.rfind("compte", 0) == 0) comptes.push_back(b.offset);
  const std::vector<std::vector<uint8_t>> etranges = {
      F32(std::numeric_limits<float>::quiet_NaN()), F32(INFINITY), F32(-INFINITY), F64(std::nan("")),
      F64(INFINITY), F64(-INFINITY), F32(std::numeric_limits<float>::denorm_min()),
      F64(std::numeric_limits<double>::denorm_min())};
  const std::vector<std::vector<uint8_t>> hors = {U32(0x80000000u), U32(0x7FFFFFFFu), U32(0xFFFFFFFFu), F32(-1e30f),
                                                  F32(3e38f),       F64(1e300),        F64(-1e19),       U32(1000000)};
  std::vector<Degat> d;
  for (int i = 0; i < 120; ++i) {
    Degat bits{"bits flipped", ref};
    for (int k = 0; k <= i % 3; ++k) bits.octets[position(1)] ^= static_cast<uint8_t>(1u << (g() % 8));
    d.push_back(bits);

    Degat coupe{"cut", std::vector<uint8_t>(ref.begin(), ref.begin() + static_cast<std::ptrdiff_t>(position(1)))};
    d.push_back(coupe);

    Degat compte{"count", ref};
    const uint32_t n = std::vector<uint32_t>{0xFFFFFFFFu, 0x7FFFFFFFu, 259201u, 100000u, 5000u}[i % 5];
    const std::vector<uint8_t> v = U32(n);
    std::copy(v.begin(), v.end(), compte.octets.begin() + static_cast<std::ptrdiff_t>(comptes[g() % comptes.size()]));
    d.push_back(compte);

    Degat etrange{"NaN or infinity", ref};
    const std::vector<uint8_t>& e = etranges[g() % etranges.size()];
    std::copy(e.begin(), e.end(), etrange.octets.begin() + static_cast<std::ptrdiff_t>(position(e.size())));
    d.push_back(etrange);

    Degat hors_bornes{"out of range", ref};
    const std::vector<uint8_t>& h = hors[g() % hors.size()];
    std::copy(h.begin(), h.end(), hors_bornes.octets.begin() + static_cast<std::ptrdiff_t>(position(h.size())));
    d.push_back(hors_bornes);
  }
  return d;
}

TEST_F(Fiable, SixHundredDamagedSavesAreRefusedOrPlayAndSaveAgain) {
  const std::vector<Degat> degats = Degats(ref, blocs);
  ASSERT_EQ(degats.size(), 600u);
  const std::string chemin = dir / "degat.sav";
  int refusees = 0;
  for (size_t i = 0; i < degats.size(); ++i) {
    SCOPED_TRACE("save " + std::to_string(i) + ": " + degats[i].quoi);
    kvtest::write_file(chemin, degats[i].octets);
    Oublier();
    if (!LoadGame(chemin.c_str())) {
      ++refusees;
      EXPECT_FALSE(hote.bugs.empty() && Boites().empty()) << "refused without a word";
      continue;
    }
    cHorloge.Run(30 * MINUTES_JOUR);
    ASSERT_TRUE(SaveGame((dir / "jouee.sav").c_str())) << (Boites().empty() ? "" : Boites()[0]);
    ASSERT_TRUE(LoadGame((dir / "jouee.sav").c_str())) << (hote.bugs.empty() ? "" : hote.bugs[0]);
    ASSERT_TRUE(LoadGame((dir / "ref.sav").c_str()));
  }
  // Both ways are taken: most damage is refused, some (a flipped bit in a
  // name, a stock a little off) loads and plays.
  EXPECT_GT(refusees, 100);
  EXPECT_LT(refusees, 600);
}

}  // namespace
