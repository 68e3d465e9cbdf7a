// Whole games saved and loaded: the sample world round trip byte for byte,
// an independent reader (Python struct) walking every block, cut and
// corrupted files refused with the game left as it was, a failed save
// keeping the earlier file, and the state a load clears.  Every block is
// the game's own class.
#include <gtest/gtest.h>

#include <compat/bytes.h>
#include <compat/testing.h>
#include <compat/winbase.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/monde_classe.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/gouvernement.h"
#include "model/host.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "platform/music.h"
#include "lecteur_sauvegarde.h"
#include "testutil.h"

namespace {

struct HoteBoites : IModelHost {
  std::vector<std::string> bugs;
  void MessageErreur(const char* titre, const char* texte) override {
    bugs.push_back(std::string(titre) + "|" + texte);
  }
};

using kvtest::SBlocLu;

class Sauvegarde : public ::testing::Test {
 protected:
  void SetUp() override {
    ancienHote = SetModelHost(&hote);
    std::snprintf(_txtExtDUR, sizeof _txtExtDUR, "%s/", dir.path().c_str());
    std::filesystem::create_directories(dir / "saves");
    CreerPartieExemple();
    compat::testing::clear_message_boxes();
  }
  void TearDown() override {
    DetruireModele();
    SetModelHost(ancienHote);
  }

  std::vector<uint8_t> Sauver(const std::string& nom) {
    const std::string p = dir / nom;
    EXPECT_TRUE(SaveGame(p.c_str()));
    return kvtest::read_file(p);
  }

  // Runs the independent reader; empty on its failure.
  std::vector<SBlocLu> Parcourir(const std::string& chemin, std::string* erreur = nullptr) {
    return kvtest::ParcourirSauvegarde(dir.path(), chemin, erreur);
  }

  // The temporary files of saves left in the test's folders.
  std::vector<std::string> Temporaires() {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.path().extension() == ".tmp") noms.push_back(e.path().filename().string());
    return noms;
  }

  kvtest::TempDir dir;
  HoteBoites hote;
  IModelHost* ancienHote = nullptr;
};

// The temporary file of a save of this process.
std::string Temporaire(const std::string& chemin) {
  return chemin + "." + std::to_string(::getpid()) + ".tmp";
}

TEST_F(Sauvegarde, SaveLoadSaveIsByteIdenticalAndRestoresTheGame) {
  cHorloge.Run(40 * MINUTES_JOUR);
  std::snprintf(PlayerName, sizeof PlayerName, "Joueur Éprouvé");
  sLois[5].Valeur[7] = 35;
  const std::vector<uint8_t> a = Sauver("a.sav");
  const int32_t annee = cHorloge.Annee, jour = cHorloge.Jour;

  cHorloge.Run(200 * MINUTES_JOUR);
  sLois[5].Valeur[7] = 50;
  PlayerName[0] = 'X';
  ptEtat[3]->Compta()->Tresor += 1e6;
  ASSERT_TRUE(LoadGame((dir / "a.sav").c_str()));
  EXPECT_EQ(cHorloge.Annee, annee);
  EXPECT_EQ(cHorloge.Jour, jour);
  EXPECT_EQ(sLois[5].Valeur[7], 35);
  EXPECT_STREQ(PlayerName, "Joueur Éprouvé");
  const std::vector<uint8_t> b = Sauver("b.sav");
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      std::string ou;
      for (const SBlocLu& x : Parcourir(dir / "a.sav"))
        if (x.offset <= i && i < x.offset + x.taille) ou = x.nom + " +" + std::to_string(i - x.offset);
      FAIL() << "first difference at " << i << " (" << ou << "): " << int(a[i]) << " vs " << int(b[i]);
    }
  EXPECT_TRUE(hote.bugs.empty());
}

// A year's end that loads another game (the end of a game starts a new
// one from its credits, in the choice of the year's clip or in the yearly
// events): the run of days stops there, and the game loaded is the
// file's, with nothing of the old day (the world's year, the day shown,
// two states' month) run on it.
TEST_F(Sauvegarde, AGameLoadedAtAYearsEndIsLeftAsTheFileHoldsIt) {
  cHorloge.Run(40 * MINUTES_JOUR);  // 10 February: a day with states' months
  const std::vector<uint8_t> debut = Sauver("debut.sav");
  const CHorloge horloge = cHorloge;
  struct Hote : HoteBoites {
    std::string fichier, charge;  // the hook that loads it
    std::vector<std::string> appels;
    void Appel(const char* quoi) {
      appels.push_back(quoi);
      if (charge == quoi) LoadGame(fichier.c_str());
    }
    void ChooseFli() override { Appel("ChooseFli"); }
    void RunEventAn() override { Appel("EventAn"); }
    void AfficherJour(const char* t) override { appels.push_back(t); }
    void UpdateStatis() override { appels.push_back("Statis"); }
  };
  for (const char* crochet : {"ChooseFli", "EventAn"}) {
    SCOPED_TRACE(crochet);
    ASSERT_TRUE(LoadGame((dir / "debut.sav").c_str()));
    cHorloge = horloge;
    Hote h;
    h.fichier = dir / "debut.sav";
    h.charge = crochet;
    SetModelHost(&h);
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
    cHorloge.Run(3 * MINUTES_JOUR);
    SetModelHost(&hote);
    const std::vector<std::string> attendus = std::string(crochet) == "ChooseFli"
                                                  ? std::vector<std::string>{"ChooseFli"}
                                                  : std::vector<std::string>{"ChooseFli", "EventAn"};
    EXPECT_EQ(h.appels, attendus);
    EXPECT_TRUE(Sauver("apres.sav") == debut) << "the loaded game was changed";
    EXPECT_TRUE(h.bugs.empty());
  }
}

TEST_F(Sauvegarde, IndependentReaderWalksEveryBlock) {
  Sauver("a.sav");
  std::string erreur;
  std::vector<SBlocLu> blocs = Parcourir(dir / "a.sav", &erreur);
  ASSERT_FALSE(blocs.empty()) << erreur;
  EXPECT_EQ(blocs.front().nom, "marque");
  EXPECT_EQ(blocs.back().nom, "Pays_Cible");
  EXPECT_EQ(blocs.back().offset + blocs.back().taille, kvtest::read_file(dir / "a.sav").size());
  // The game's own table of fixed blocks agrees with the reader's sizes.
  int trouves = 0;
  for (int i = 0; i < NbBlocsSauve; ++i)
    for (const SBlocLu& b : blocs)
      if (b.nom == tBlocsSauve[i].Nom) {
        EXPECT_EQ(static_cast<int>(b.taille), tBlocsSauve[i].Taille) << b.nom;
        ++trouves;
      }
  EXPECT_GE(trouves, 30);
}

// Every cut at a block boundary (and one byte into the block) is refused;
// the running game is as it was, and the box names a block.
TEST_F(Sauvegarde, CutFilesFailAndLeaveTheGameUnchanged) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  std::vector<SBlocLu> blocs = Parcourir(dir / "ref.sav");
  ASSERT_FALSE(blocs.empty());
  std::vector<size_t> coupes;
  for (size_t i = 0; i < blocs.size(); i += blocs.size() > 120 ? 3 : 1) {
    coupes.push_back(blocs[i].offset);
    coupes.push_back(blocs[i].offset + 1);
  }
  coupes.push_back(ref.size() - 1);
  const std::string coupe = dir / "coupe.sav";
  for (size_t n : coupes) {
    SCOPED_TRACE("cut at " + std::to_string(n));
    kvtest::write_file(coupe, std::vector<uint8_t>(ref.begin(), ref.begin() + static_cast<long>(n)));
    hote.bugs.clear();
    EXPECT_FALSE(LoadGame(coupe.c_str()));
    if (n > 60) {
      ASSERT_EQ(hote.bugs.size(), 1u);
      EXPECT_EQ(hote.bugs[0].rfind("BUG dans kvapp|Voir fonction ", 0), 0u) << hote.bugs[0];
    }
    ASSERT_EQ(Sauver("apres.sav"), ref);
  }
}

// Counts, indices and ranges read from the file are checked, and so is
// every float (NaN or infinity refused).
TEST_F(Sauvegarde, CorruptCountsAndIndicesFailCleanly) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  std::vector<SBlocLu> blocs = Parcourir(dir / "ref.sav");
  ASSERT_FALSE(blocs.empty());
  auto offset = [&](const std::string& nom) {
    for (const SBlocLu& b : blocs)
      if (b.nom == nom) return b.offset;
    ADD_FAILURE() << nom;
    return size_t{0};
  };
  struct SCas {
    const char* bloc;
    size_t decalage;
    std::vector<uint8_t> octets;
    const char* texte;  // the second line of the box
  };
  const SCas cas[] = {
      {"tPaysTraite", 0, {9}, "Le chargement de tPaysTraite plante"},
      {"tPaysTraite", 1, {5}, "Le chargement de tPaysTraite plante"},  // the first past the countries
      {"tPaysTraite", 3, {0xFE}, "Le chargement de tPaysTraite plante"},
      {"FirstPaysJoueur", 0, {7, 0, 0, 0}, "Le chargement de &FirstPaysJoeur plante"},
      {"NumEtatSuivant", 0, {0xFF, 0xFF, 0xFF, 0x7F}, "Le Chargement de &NumEtatSuivant plante"},
      {"horloge2", 0, {'x'}, "Voir cHorloge.Load(hFile)"},
      {"presidence", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "Voir pPresidence->LoadPerso(hFile)"},
      {"pays2", 0, {3}, "Voir ptPays[P]->Load(hFile)"},
      {"pays1", 12, {40}, "Voir ptPays[P]->Load(hFile)"},
      {"compte3_2", 0, {0xFF, 0xFF, 0xFF, 0xFF}, "Voir ptPays[P]->Load(hFile)"},
      {"compte29_0", 0, {0, 0, 0, 0x40}, "Voir ptPays[P]->Load(hFile)"},
      {"compte8_1", 0, {0x10, 0x27, 0, 0}, "Voir ptPays[P]->Load(hFile)"},
      {"Pays_Cible", 0, {5}, "Le Chargement de Pays_Cible plante"},
      {"Pays_Attaquant", 0, {5}, "Le Chargement de Pays_Attaquant plante"},
      {"Pays_Attaquant", 0, {0xFF, 0xFF, 0xFF, 0xFF}, "Le Chargement de Pays_Attaquant plante"},
      // Floats that are not finite, and countdowns out of range.
      {"lois", 40, {0, 0, 0xC0, 0x7F}, "Le Chargement des Lois plante"},
      {"compta3", 8, {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, "Voir ptPays[P]->Load(hFile)"},
      {"terres3_1", 6, {0, 0, 0xC0, 0xFF}, "Voir ptPays[P]->Load(hFile)"},
      {"pays1", 32, {0, 0, 0xC0, 0x7F}, "Voir ptPays[P]->Load(hFile)"},
      {"dMaxDemandeOffre", 0, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, "Voir dMaxDemandeOffre"},
      {"election33", 6, {0xFF, 0xFF, 0xFF, 0xFF}, "Voir ptPays[P]->Load(hFile)"},
  };
  const std::string mauvais = dir / "mauvais.sav";
  for (const SCas& c : cas) {
    SCOPED_TRACE(c.bloc);
    std::vector<uint8_t> b = ref;
    size_t o = offset(c.bloc) + c.decalage;
    ASSERT_LE(o + c.octets.size(), b.size());
    std::memcpy(&b[o], c.octets.data(), c.octets.size());
    kvtest::write_file(mauvais, b);
    hote.bugs.clear();
    EXPECT_FALSE(LoadGame(mauvais.c_str()));
    ASSERT_EQ(hote.bugs.size(), 1u);
    const std::string attendu = std::strchr(c.texte, '\n') ? c.texte : std::string("Voir fonction LoadGame\n") + c.texte;
    EXPECT_EQ(hote.bugs[0], std::string("BUG dans kvapp|") + attendu);
    ASSERT_EQ(Sauver("apres.sav"), ref);
  }
}

// The last values within the bounds load: a treaty with the last
// country (4) or none (0xFF), a war between the first and the last
// country either way.  (The load rebuilds the treaty list itself from the
// holdings.)
TEST_F(Sauvegarde, TheEdgesOfTheBoundsLoad) {
  const uint8_t traites[4] = {4, 0, 0xFF, 0xFF};
  for (const auto& [attaquant, cible] : {std::pair{4, 0}, std::pair{0, 4}}) {
    std::memcpy(tPaysTraite, traites, sizeof traites);
    Pays_Attaquant = attaquant;
    Pays_Cible = cible;
    Sauver("bords.sav");
    Pays_Attaquant = Pays_Cible = 1;
    ASSERT_TRUE(LoadGame((dir / "bords.sav").c_str())) << (hote.bugs.empty() ? "" : hote.bugs[0]);
    EXPECT_EQ(Pays_Attaquant, attaquant);
    EXPECT_EQ(Pays_Cible, cible);
  }
}

TEST_F(Sauvegarde, HeaderOfAnotherKindIsRefusedWithoutChange) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  const std::string f = dir / "autre.sav";
  for (std::string debut : {std::string("Fichier de données Kalvenor!\r\n"), std::string("Fichier de données Kalvenor.\r\n"),
                            std::string(9000, 'a')}) {
    std::string contenu = debut;
    if (debut.size() < 100) contenu += std::string(reinterpret_cast<const char*>(ref.data()) + 52, 200);
    kvtest::write_file(f, contenu);
    compat::testing::clear_message_boxes();
    EXPECT_FALSE(LoadGame(f.c_str()));
    bool vu = false;
    for (const auto& m : compat::testing::message_boxes())
      if (m.text == "Ce n'est pas un fichier de données Kalvenor") vu = true;
    EXPECT_TRUE(vu) << debut.substr(0, 30);
    EXPECT_TRUE(hote.bugs.empty());
    ASSERT_EQ(Sauver("apres.sav"), ref);
  }
}

// What is not a regular file is refused as it opens (a FIFO or a device
// would be read for ever), and so is a file larger than a game can be;
// the box names it and says why.
TEST_F(Sauvegarde, DevicesFifosAndHugeFilesAreRefusedAtOnce) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  const std::string tube = dir / "tube.sav";
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  const std::string enorme = dir / "enorme.sav";
  kvtest::write_file(enorme, std::string("Fichier"));
  std::filesystem::resize_file(enorme, std::uintmax_t{1} << 32);  // sparse: zeros, no line end
  const std::string pas = " a un problème de lecture!\n(ce n'est pas un fichier ordinaire)";
  const std::pair<std::string, std::string> cas[] = {
      {tube, tube + pas},
      {"/dev/zero", "/dev/zero" + pas},
      {enorme, enorme + " a un problème de lecture!\n(il est plus grand qu'un tel fichier ne peut l'être)"},
  };
  for (const auto& [f, texte] : cas) {
    SCOPED_TRACE(f);
    compat::testing::clear_message_boxes();
    EXPECT_FALSE(LoadGame(f.c_str()));
    const auto boites = compat::testing::message_boxes();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].text, texte);
    ASSERT_EQ(Sauver("apres.sav"), ref);
  }
}

// The copy of the running game that a load keeps is in memory: a failed
// load changes nothing on disk and still puts the game back.
TEST_F(Sauvegarde, TheLoadsCopyOfTheGameStaysOffTheDisk) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  const std::string coupe = dir / "coupe.sav";
  kvtest::write_file(coupe, std::vector<uint8_t>(ref.begin(), ref.begin() + static_cast<long>(ref.size() / 2)));
  compat::testing::stop_file_changes_after(1 << 30);
  EXPECT_FALSE(LoadGame(coupe.c_str()));
  EXPECT_EQ(compat::testing::file_changes(), std::vector<std::string>{});
  compat::testing::stop_file_changes_after(-1);
  ASSERT_EQ(Sauver("apres.sav"), ref);
}

TEST_F(Sauvegarde, FailedSaveKeepsTheEarlierFile) {
  const std::vector<uint8_t> avant = Sauver("x.sav");
  cHorloge.Run(400 * MINUTES_JOUR);
  CPays* p = ptPays[2];
  ptPays[2] = nullptr;
  EXPECT_FALSE(SaveGame((dir / "x.sav").c_str()));
  ptPays[2] = p;
  EXPECT_EQ(kvtest::read_file(dir / "x.sav"), avant);
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
  ASSERT_EQ(hote.bugs.size(), 1u);
  EXPECT_EQ(hote.bugs[0], "BUG dans kvapp|Voir fonction SaveGame\nVoir ptPays[P]->Save(hFile)");
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  // A folder that does not exist: refused, nothing written, one message.
  EXPECT_FALSE(SaveGame((dir / "nulle/part.sav").c_str()));
  ASSERT_EQ(compat::testing::message_boxes().size(), 1u);
  EXPECT_EQ(compat::testing::message_boxes()[0].text,
            "Impossible de créer " + (dir / "nulle/part.sav") + " : le dossier est introuvable.");
  EXPECT_EQ(hote.bugs.size(), 1u);
  // The next save replaces the file.
  EXPECT_NE(Sauver("x.sav"), avant);
}

// The save stopped after each change it makes to the disk, as when the
// program is killed there: the name holds the earlier save until the
// rename, the new one from then on, and the next save goes through.
TEST_F(Sauvegarde, AnInterruptedSaveLeavesAWholeSaveUnderItsName) {
  const std::vector<uint8_t> ancien = Sauver("x.sav");
  cHorloge.Run(400 * MINUTES_JOUR);
  compat::testing::stop_file_changes_after(1 << 30);
  ASSERT_TRUE(SaveGame((dir / "y.sav").c_str()));
  const std::vector<std::string> etapes = compat::testing::file_changes();
  compat::testing::stop_file_changes_after(-1);
  const std::vector<uint8_t> nouveau = kvtest::read_file(dir / "y.sav");
  ASSERT_NE(nouveau, ancien);
  // What an earlier save left is removed first; the file reaches the disk
  // before the rename, the folder after it.
  const size_t n = etapes.size();
  ASSERT_GE(n, 6u);
  EXPECT_EQ(std::vector<std::string>(etapes.begin(), etapes.begin() + 2), (std::vector<std::string>{"delete", "create"}));
  EXPECT_EQ(std::vector<std::string>(etapes.end() - 3, etapes.end()),
            (std::vector<std::string>{"flush", "rename", "flush folder"}));
  const std::string x = dir / "x.sav";
  std::vector<size_t> arrets = {0, 1, 2, n / 3, n / 2, n - 4, n - 3, n - 2, n - 1};
  for (size_t arret : arrets) {
    SCOPED_TRACE("stopped after " + std::to_string(arret) + " of " + std::to_string(n));
    kvtest::write_file(x, ancien);
    compat::testing::stop_file_changes_after(static_cast<int>(arret));
    EXPECT_FALSE(SaveGame(x.c_str()));
    compat::testing::stop_file_changes_after(-1);
    ASSERT_EQ(kvtest::read_file(x), arret >= n - 1 ? nouveau : ancien);
  }
  hote.bugs.clear();
  ASSERT_TRUE(LoadGame(x.c_str()));
  EXPECT_TRUE(hote.bugs.empty());
  ASSERT_TRUE(SaveGame(x.c_str()));
  EXPECT_EQ(kvtest::read_file(x), nouveau);
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

// A save that the disk refuses (full, at any of its changes) says so in
// one message: why, and the save's own name with one kind of separator
// (the install folder is a host path, the saves folder added with a
// backslash); the developer boxes add nothing and stay away.  The earlier
// save is as it was, and the next save goes through.
TEST_F(Sauvegarde, ASaveTheDiskRefusesSaysWhyOnceAndKeepsTheEarlierSave) {
  const std::string x = CheminSave("X");
  ASSERT_NE(x.find('\\'), std::string::npos) << x;
  ASSERT_TRUE(SaveGame(x.c_str()));
  const std::vector<uint8_t> ancien = kvtest::read_file(dir / "saves/X.sav");
  cHorloge.Run(400 * MINUTES_JOUR);
  compat::testing::stop_file_changes_after(1 << 30);
  ASSERT_TRUE(SaveGame((dir / "saves/Y.sav").c_str()));
  const std::vector<std::string> etapes = compat::testing::file_changes();
  compat::testing::stop_file_changes_after(-1);
  const std::string affiche = dir / "saves/X.sav";
  for (size_t arret = 1; arret + 1 < etapes.size(); ++arret) {  // from the create to the rename
    SCOPED_TRACE("the disk full at " + etapes[arret] + ", change " + std::to_string(arret));
    compat::testing::clear_message_boxes();
    compat::testing::stop_file_changes_after(static_cast<int>(arret), ERROR_DISK_FULL);
    EXPECT_FALSE(SaveGame(x.c_str()));
    compat::testing::stop_file_changes_after(-1);
    EXPECT_EQ(kvtest::read_file(dir / "saves/X.sav"), ancien);
    const auto boites = compat::testing::message_boxes();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].caption, "Kalvenor: ERREUR!");
    EXPECT_EQ(boites[0].text, (etapes[arret] == "create" ? "Impossible de créer " : "Problème d'écriture dans ") +
                                  affiche + " : le disque est plein.");
    EXPECT_TRUE(hote.bugs.empty());
  }
  ASSERT_TRUE(SaveGame(x.c_str()));
  EXPECT_EQ(kvtest::read_file(dir / "saves/X.sav"), kvtest::read_file(dir / "saves/Y.sav"));
  EXPECT_EQ(Temporaires(), std::vector<std::string>{});
}

// What the file does not hold goes with the game before: the advisers'
// requests, the spies' operations, an election left waiting with its
// programme's law table, the programme and its subjects' marks.
TEST_F(Sauvegarde, LoadClearsTheRequestsOperationsElectionProgrammeAndMusicWithoutSound) {
  Musique_On = 1;
  Sauver("a.sav");
  SFenetreElection& fenetre = ModelHost().FenetreElection();
  fenetre.Election_On = 1;
  fenetre.LoisElec_On = 1;
  fenetre.BoutonsElectionsOnOff[8] = {1, 2, 25.0};
  fenetre.BoutonsElectionsOnOff[3].Poids = 0;
  fenetre.SujetImportant = fenetre.SujetOcculte = 1;
  SRequete r;
  r.Sujet = 0x1234;
  r.SetPerso(pGouvernement->Ministres[0][3].GetId());
  pGouvernement->AjouterRequete(&r, 3, 1);
  pEspionnage->Operations[1][2].Statut = 1;
  ASSERT_FALSE(pGouvernement->Liste(3).empty());
  ASSERT_TRUE(LoadGame((dir / "a.sav").c_str()));
  for (int l = 0; l < NB_LISTES; ++l) EXPECT_TRUE(pGouvernement->Liste(l).empty());
  EXPECT_EQ(pPresidence->GetNbRequete(), 0);
  EXPECT_EQ(pEspionnage->Operations[1][2].Statut, 0);
  EXPECT_EQ(fenetre.Election_On, 0);
  EXPECT_EQ(fenetre.LoisElec_On, 0);
  for (const SBoutonElection& b : fenetre.BoutonsElectionsOnOff) {
    EXPECT_EQ(b.OnOff, 0u);
    EXPECT_EQ(b.Poids, 1);
    EXPECT_EQ(b.Changement, 0);
  }
  EXPECT_EQ(fenetre.SujetImportant, 0);
  EXPECT_EQ(fenetre.SujetOcculte, 0);
  EXPECT_EQ(Musique_On, 0);  // no sound device
}

struct HotePartie : IPartieHote {
  bool son = true;
  int jouer = 0, arreter = 0, parcelle = 0;
  bool SonActif() override { return son; }
  void JouerMusique() override { ++jouer; }
  void ArreterMusique() override { ++arreter; }
  void DetruireFenetreParcelle() override { ++parcelle; }
};

TEST_F(Sauvegarde, MusicFollowsTheLoadedFlagOnAMachineWithSound) {
  HotePartie partie;
  SetPartieHote(&partie);
  Musique_On = 1;
  Sauver("avec.sav");
  Musique_On = 0;
  Sauver("sans.sav");
  ASSERT_TRUE(LoadGame((dir / "avec.sav").c_str()));
  EXPECT_EQ(Musique_On, 1);
  EXPECT_EQ(partie.jouer, 1);
  ASSERT_TRUE(LoadGame((dir / "avec.sav").c_str()));  // already on: not started again
  EXPECT_EQ(partie.jouer, 1);
  ASSERT_TRUE(LoadGame((dir / "sans.sav").c_str()));
  EXPECT_EQ(Musique_On, 0);
  EXPECT_EQ(partie.arreter, 1);
  EXPECT_EQ(partie.parcelle, 3);
  partie.son = false;
  ASSERT_TRUE(LoadGame((dir / "avec.sav").c_str()));
  EXPECT_EQ(Musique_On, 0);
  EXPECT_EQ(partie.jouer, 1);
  SetPartieHote(nullptr);
}

// The sea follows the loaded year across 2250; two games on the same side
// leave the map as it is.
TEST_F(Sauvegarde, SeaLevelFollowsTheLoadedYear) {
  DetruireModele();
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", dir.path().c_str());
  for (int niveau = 0; niveau < 2; ++niveau) {
    std::vector<uint8_t> cellules(MAP_CELLULES * 2), couche(MAP_CELLULES, 1);
    for (int32_t p = 0; p < MAP_CELLULES; ++p) {
      const int ligne = p / MAP_LARGEUR;
      uint16_t c = static_cast<uint16_t>(((ligne % 31) << 8) | (4 << 3));
      if (niveau == 1 && ligne == 0) c = static_cast<uint16_t>((0x3F << 8) | (1 << 3));
      compat::store_le16(&cellules[2 * p], c);
    }
    kvtest::write_file(dir / (niveau ? "map2.dat" : "map.dat"), cellules);
    kvtest::write_file(dir / (niveau ? "couche2_2.dat" : "couche2.dat"), couche);
  }
  CreerPartieExemple(true);
  ASSERT_TRUE(pMap->IsValid());
  Sauver("2000.sav");
  cHorloge.Annee = 2100;
  Sauver("2100.sav");
  cHorloge.Annee = 2260;
  Sauver("2260.sav");
  ASSERT_TRUE(LoadGame((dir / "2000.sav").c_str()));
  EXPECT_EQ(pMap->NiveauEaux, 0);
  ASSERT_TRUE(LoadGame((dir / "2260.sav").c_str()));
  EXPECT_EQ(pMap->NiveauEaux, 1);
  EXPECT_EQ(EtatCellule(pMap->pGeo[0]), 0x3F);
  ASSERT_TRUE(LoadGame((dir / "2260.sav").c_str()));
  EXPECT_EQ(pMap->NiveauEaux, 1);
  ASSERT_TRUE(LoadGame((dir / "2100.sav").c_str()));
  EXPECT_EQ(pMap->NiveauEaux, 0);
  ASSERT_TRUE(LoadGame((dir / "2000.sav").c_str()));
  EXPECT_EQ(pMap->NiveauEaux, 0);
}

TEST_F(Sauvegarde, SaveListIsSortedAndKeepsDottedNames) {
  InitTableSave();
  ASSERT_EQ(TableSave.Noms, std::vector<std::string>{" "});
  EXPECT_TRUE(TableSave.Vide);
  const auto t0 = std::filesystem::file_time_type::clock::now();
  int i = 0;
  for (const char* nom : {"b", "a.b", "c", "a"}) {
    ASSERT_TRUE(SaveGame(CheminSave(nom).c_str()));
    std::filesystem::last_write_time(dir / (std::string("saves/") + nom + ".sav"),
                                     t0 - std::chrono::hours(10) + std::chrono::hours(i++ == 1 ? 20 : i));
  }
  kvtest::write_file(dir / "saves/notes.txt", std::string("x"));
  InitTableSave();
  EXPECT_EQ(TableSave.Noms, (std::vector<std::string>{"a", "a.b", "b", "c"}));
  EXPECT_EQ(TableSave.Noms[TableSave.Courant], "a.b");
  EXPECT_FALSE(TableSave.Vide);
  EXPECT_EQ(TableSave.Noms[TableSave.Courant], "a.b");
  EXPECT_STREQ(txtNomLoad, "a.b");
  EXPECT_STREQ(txtNomSave, "a.b");
  EXPECT_TRUE(LoadGame(CheminSave(txtNomLoad).c_str()));
}

// The list holds only names a player could have typed: a file named
// otherwise (backslashes and "..", which the drive's folder resolves as a
// path) is not listed, and its path is never built, so a load never leaves
// the saves folder.  Files that interrupted saves left go at the listing.
TEST_F(Sauvegarde, TheListShowsOnlyNamesAPlayerCouldTypeAndDropsLeftOvers) {
  std::filesystem::create_directories(dir / "x");
  const std::vector<uint8_t> ailleurs = Sauver("x/esc.sav");  // the file a hostile name would reach
  const std::vector<uint8_t> ref = Sauver("saves/bien.sav");
  for (const char* nom : {"..\\x\\esc.sav", "..\\..\\..\\x\\esc.sav", "a\\b.sav", "c:x.sav", "onze lettres.sav",
                          "   .sav", "tab\tulation.sav"})
    kvtest::write_file(dir / (std::string("saves/") + nom), ailleurs);
  kvtest::write_file(dir / "saves/reste.sav.tmp", std::string("coupé"));
  kvtest::write_file(dir / "saves/bien.sav.tmp", std::string("coupé"));
  InitTableSave();
  EXPECT_EQ(TableSave.Noms, std::vector<std::string>{"bien"});
  EXPECT_FALSE(kvtest::file_exists(dir / "saves/reste.sav.tmp"));
  EXPECT_FALSE(kvtest::file_exists(dir / "saves/bien.sav.tmp"));
  for (const char* nom : {"..\\x\\esc", "..\\..\\..\\x\\esc", "../x/esc", "a\\b", "onze lettres", ""})
    EXPECT_EQ(CheminSave(nom), "") << nom;
  EXPECT_FALSE(LoadGame(CheminSave("..\\..\\..\\x\\esc").c_str()));
  EXPECT_EQ(kvtest::read_file(dir / "saves/bien.sav"), ref);
}

// The listing removes the temporary files that saves stopped on the way
// left (by programs that ended, or of the earlier form without a program),
// and leaves those of saves under way (this program's, and another's that
// runs: init's) and files of other kinds; a missing saves folder is made.
TEST_F(Sauvegarde, TheListingRemovesOnlyTheTemporaryFilesOfEndedSaves) {
  std::filesystem::remove_all(dir / "saves");
  InitTableSave();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "saves"));
  const std::string saves = dir / "saves/";
  // No process has a number past the system's largest.
  for (const char* nom : {"fini.sav.999999999.tmp", "ancien.sav.tmp", "FINI.SAV.999999998.TMP"})
    kvtest::write_file(saves + nom, std::string("coupé"));
  const std::vector<std::string> gardes = {Temporaire("encours.sav"), "vivant.sav.1.tmp", "notes.tmp",
                                         "a.sav.12x.tmp", "b.dat.1.tmp", "c.dat.999999999.tmp"};
  for (const std::string& nom : gardes) kvtest::write_file(saves + nom, std::string("x"));
  InitTableSave();
  std::vector<std::string> restes = Temporaires();
  std::sort(restes.begin(), restes.end());
  std::vector<std::string> attendus = gardes;
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(restes, attendus);
  EXPECT_TRUE(TableSave.Vide);
}

// The ".tmp" of a save is made new: a link planted under its name is
// removed, not written through, and the save stays a file of its own.
TEST_F(Sauvegarde, ASaveNeverWritesThroughALinkPlantedAsItsTemporaryFile) {
  const std::string cible = dir / "cible";
  kvtest::write_file(cible, std::string("intact"));
  const std::string x = dir / "saves/x.sav";
  ASSERT_EQ(::symlink(cible.c_str(), Temporaire(x).c_str()), 0);
  ASSERT_TRUE(SaveGame(x.c_str()));
  EXPECT_EQ(kvtest::read_text(cible), "intact");
  struct stat st;
  ASSERT_EQ(::lstat(x.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_FALSE(kvtest::file_exists(Temporaire(x)));
  // A dangling link too.
  ASSERT_EQ(::symlink((dir / "nulle-part").c_str(), Temporaire(x).c_str()), 0);
  ASSERT_TRUE(SaveGame(x.c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir / "nulle-part"));
  ASSERT_EQ(::lstat(x.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_TRUE(LoadGame(x.c_str()));
}

// A valid header followed by zeros (a sparse file of 50 MB) is refused at
// the clock's line, a few kilobytes in: nothing reads the file to its end
// (what is read is a buffer of it and the copy of the running game that
// puts the game back).
TEST_F(Sauvegarde, AValidHeaderThenZerosIsRefusedAtOnce) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  const std::string zeros = dir / "zeros.sav";
  kvtest::write_file(zeros, std::string("Fichier de données Kalvenor.\r\nVersion 1.00 16/11/97\r\n"));
  std::filesystem::resize_file(zeros, 50u << 20);
  const kvtest::ThreadIo avant = kvtest::thread_io();
  EXPECT_FALSE(LoadGame(zeros.c_str()));
  EXPECT_LE(kvtest::thread_io_since(avant).bytes_read, static_cast<long>(ref.size()) + 65536);
  ASSERT_EQ(hote.bugs.size(), 1u);
  EXPECT_EQ(hote.bugs[0], "BUG dans kvapp|Voir fonction LoadGame\nVoir cHorloge.Load(hFile)");
  ASSERT_EQ(Sauver("apres.sav"), ref);
}

// A save and a load of the sample game each take a handful of system calls
// (the file layer's buffer, 64 KB, holds a sixth of the game).
TEST_F(Sauvegarde, ASaveAndALoadTakeAHandfulOfSystemCalls) {
  if (kvtest::kSanitizers) GTEST_SKIP() << "the sanitizers make system calls of their own";
  const std::string x = dir / "saves/x.sav";
  kvtest::ThreadIo avant = kvtest::thread_io();
  ASSERT_TRUE(SaveGame(x.c_str()));
  const kvtest::ThreadIo sauve = kvtest::thread_io_since(avant);
  const long octets = static_cast<long>(std::filesystem::file_size(x));
  EXPECT_EQ(sauve.bytes_written, octets);
  EXPECT_LE(sauve.writes, octets / 65536 + 1);
  avant = kvtest::thread_io();
  ASSERT_TRUE(LoadGame(x.c_str()));
  const kvtest::ThreadIo charge = kvtest::thread_io_since(avant);
  // The load also keeps a copy of the running game in memory, written
  // and dropped: as many writes again.
  EXPECT_LE(charge.reads, octets / 65536 + 2);
  EXPECT_LE(charge.writes, octets / 65536 + 1);
}

TEST_F(Sauvegarde, PlayerNameIsAlwaysTerminated) {
  const std::vector<uint8_t> ref = Sauver("ref.sav");
  std::vector<SBlocLu> blocs = Parcourir(dir / "ref.sav");
  ASSERT_FALSE(blocs.empty());
  std::vector<uint8_t> b = ref;
  for (const SBlocLu& x : blocs)
    if (x.nom == "PlayerName") std::memset(&b[x.offset], 'Z', x.taille);
  kvtest::write_file(dir / "nom.sav", b);
  ASSERT_TRUE(LoadGame((dir / "nom.sav").c_str()));
  EXPECT_EQ(std::strlen(PlayerName), sizeof PlayerName - 1);
}

}  // namespace

// A governor who goes through country 0's whole career stands on its end
// mark, position 11: the game saved there loads again.
TEST_F(Sauvegarde, AGameAtTheEndOfTheLongestCareerLoads) {
  InitEtatSuivant(0);
  bGouverneur = 1;
  int etapes = 0;
  while (pMonde->GagneNextEtat() != 0xFF) ++etapes;
  ASSERT_EQ(etapes, 11);
  ASSERT_EQ(NumEtatSuivant, 11);
  const std::vector<uint8_t> ref = Sauver("fin.sav");
  NumEtatSuivant = 0;
  ASSERT_TRUE(LoadGame((dir / "fin.sav").c_str()));
  EXPECT_TRUE(hote.bugs.empty());
  EXPECT_EQ(NumEtatSuivant, 11);
  EXPECT_EQ(pMonde->GagneNextEtat(), 0xFF);
  EXPECT_EQ(Sauver("encore.sav"), ref);
}
