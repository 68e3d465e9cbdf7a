// The README's "How to play" played as it is written: its numbered steps,
// one input script step each, on the program itself (headless, on the
// virtual clock), with the clicks found from the panels' layouts.  A
// governor of the first country types his name and starts; the year button
// stops on an adviser, who is answered; the page closed and the gauge
// "Dispo." lowered to 1, the year passes 1 January 2001; the game is saved
// and the program quit through the options page.  Started again, the program
// loads that game from the start page.  Each step names the words it clicks
// on the screen, and the README's step of the same number quotes them: the
// two say the same thing.  KV_UPDATE_GOLDEN=1 writes the README's picture
// (docs/conseiller.png) again from the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <compat/cp1252.h>

#include "jeu_run_fixture.h"
#include "panneaux_ecran.h"
#include "partie_sauvee.h"
#include "picture.h"
#include "session_kv.h"
#include "testutil.h"

namespace {

// The numbered steps of the README's "How to play" section, each as one
// line of text.
std::vector<std::string> EtapesDuReadme() {
  const std::string readme = kvtest::read_text(std::string(std::getenv("KV_SOURCE_DIR")) + "/README.md");
  const size_t debut = readme.find("\n## How to play\n");
  if (debut == std::string::npos) return {};
  const size_t fin = readme.find("\n## ", debut + 1);
  std::istringstream section(readme.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
  std::vector<std::string> etapes;
  bool dans = false;  // within a step: its lines go on, indented
  for (std::string ligne; std::getline(section, ligne);) {
    const size_t point = ligne.find(". ");
    const bool numero = point != std::string::npos && point > 0 && point <= 2 &&
                        ligne.find_first_not_of("0123456789") == point &&
                        std::stoi(ligne.substr(0, point)) == static_cast<int>(etapes.size()) + 1;
    if (numero) {
      etapes.push_back(ligne.substr(point + 2));
      dans = true;
    } else if (dans && ligne.rfind("   ", 0) == 0) {
      etapes.back() += " " + ligne.substr(ligne.find_first_not_of(' '));
    } else {
      dans = false;
    }
  }
  return etapes;
}

// One step: the words it clicks or waits for on the screen, and its input.
struct Etape {
  std::vector<std::string> mots;
  std::function<void()> jouer;
};

TEST(PremiereAnnee, TheReadmesStepsTakeAGovernorToASavedGameIn2001ThatLoadsBack) {
  kvtest::TempDir dir("kvguide");
  const std::string disque = dir / "disc", install = dir / "install";
  ASSERT_TRUE(kvtest::sample_disc(disque, install, "--map-drive D --register"));
  const PanneauxKv panneaux(disque);
  const KvLayout& l = panneaux.l;
  const Panneau &elec = panneaux.elec, &info = panneaux.info, &pages = panneaux.pages, &jauges = panneaux.jauges;
  constexpr int kDepart = 2, kConseillers = 31, kOptions = 37;
  constexpr int kAn = 1;  // the year's button

  // The two runs of the program: the first year, then the load.
  Script premier, second;
  premier.dossier = second.dossier = jeurun::DossierImages(dir);
  Script* s = &premier;
  // A picture of the screen at this point of the script (BMP, read back
  // below; PNG for the README).
  auto vue = [&](const std::string& nom, const char* format = ".bmp") { s->Image(nom, format); };
  auto clic = [&](const Panneau& p, int page, const char* action, int argument, int pause, int dedans = 12) {
    EXPECT_TRUE(s->Clic(p, page, action, argument, pause, dedans)) << action << ":" << argument;
  };
  const std::vector<Etape> etapes = {
      {{"Ardanie", "Votre État"}, [&] { clic(elec, kDepart, "BoutonsDepartJeu", 1, 500); }},
      {{"Votre nom"},
       [&] {
         clic(elec, kDepart, "BoutonsDepartJeu", 101, 500);
         s->Taper("JEAN");
         s->Touche("Enter");
       }},
      {{"Commencer"},
       [&] {
         clic(elec, kDepart, "BoutonsDepartJeu", 200, 3000);
         vue("partie");
       }},
      {{"2000", "Vos conseillers", "Fin de dialogue"},
       [&] {
         clic(info, 0, "gotoavancetime", kAn, 3000);
         vue("conseiller");
         vue("conseiller", ".png");
         clic(pages, kConseillers, "Repondre", 1, 3000);
         vue("reponse");
         clic(pages, kConseillers, "Repondre", 1, 1500);  // "Fin de dialogue"
         vue("requetes");
       }},
      {{"Fermer"},
       [&] {
         clic(pages, kConseillers, "ExitDialog", 0, 1000);
         vue("fermee");
       }},
      {{"Dispo."},
       [&] {
         for (int i = 0; i < 4; ++i) clic(jauges, 0, "gotothermometre5", 1, 300, 5);
         vue("dispo");
       }},
      {{"2000"},
       [&] {
         clic(info, 0, "gotoavancetime", kAn, 3000);
         vue("un-an");
       }},
      {{"Options", "Sauver", "Voulez-vous SAUVER ?", "Oui"},
       [&] {
         clic(info, 0, "gotoinfo6", kBoutonOptions, 1000);
         clic(pages, kOptions, "S_insert", 0, 500);
         s->Taper("PARTIE");
         s->Touche("Enter");
         vue("sauver");
         clic(pages, kOptions, "Valider", 0, 2000);
         vue("sauvee");
       }},
      {{"Quitter", "Voulez-vous QUITTER ?", "Oui"},
       [&] {
         clic(pages, kOptions, "Confirmer", 3, 600);
         clic(pages, kOptions, "Valider", 0, 1000);
         vue("quitte");  // never taken: the program has ended
       }},
      {{"Voulez-vous CHARGER ?", "Oui"},
       [&] {
         s = &second;
         vue("depart");
         s->Touche("Enter", 500);
         vue("charger");
         clic(elec, kDepart, "Valider", 0, 3000);
         vue("chargee");
       }},
  };

  // The README's steps, one for each of these, quote the words they click
  // (the words are the game's CP1252, the README is UTF-8).
  const std::vector<std::string> readme = EtapesDuReadme();
  ASSERT_EQ(readme.size(), etapes.size());
  for (size_t i = 0; i < etapes.size(); ++i)
    for (const std::string& mot : etapes[i].mots) {
      const std::string cite = "\"" + compat::cp1252_to_utf8(mot) + "\"";
      EXPECT_NE(readme[i].find(cite), std::string::npos)
          << "step " << i + 1 << " of the README does not name " << cite << ": " << readme[i];
    }

  for (const Etape& e : etapes) e.jouer();
  std::filesystem::remove(premier.dossier + "/quitte.bmp");
  Jouer(premier, dir, install, 2000);
  // "Quitter" ended the first run: its last picture was never taken.
  EXPECT_FALSE(kvtest::file_exists(premier.dossier + "/quitte.bmp"));
  ASSERT_TRUE(kvtest::file_exists(install + "/saves/PARTIE.sav")) << premier.texte.str();
  Jouer(second, dir, install, 2000);

  auto lire = [](const Script& sc, const std::string& nom) {
    kvtest::Picture p;
    EXPECT_TRUE(kvtest::read_bmp(sc.dossier + "/" + nom + ".bmp", &p)) << nom;
    return p;
  };
  const kvtest::Picture partie = lire(premier, "partie"), conseiller = lire(premier, "conseiller"),
                        reponse = lire(premier, "reponse"), requetes = lire(premier, "requetes"),
                        fermee = lire(premier, "fermee"), dispo = lire(premier, "dispo"), un_an = lire(premier, "un-an"),
                        sauvee = lire(premier, "sauvee"), depart = lire(second, "depart"),
                        chargee = lire(second, "chargee");
  // The adviser: his face in its frame, his words; answered, he replies
  // (the words change), then leaves the page with one request fewer.
  const KvRect visage = Ecran(pages, 18, 224, 164, 164), paroles = Ecran(pages, 194, 222, 270, 94),
               reponses = Ecran(pages, 194, 320, 270, 68), nombre = Ecran(pages, 16, 40, 300, 13);
  EXPECT_GT(Couleurs(conseiller, visage), 20u) << "no face";
  EXPECT_LT(Commun(conseiller, reponse, paroles), 0.95) << "no reply";
  EXPECT_LT(Commun(conseiller, reponse, reponses), 0.9) << "the answers stay";
  EXPECT_LT(Commun(conseiller, requetes, nombre), 1.0) << "the request is still counted";
  EXPECT_LT(Couleurs(requetes, visage), 3u) << "the adviser stays";
  // Closed, the map again; the gauge moved; the year's button changed.
  EXPECT_GT(Commun(partie, fermee, l.map), 0.5);
  const KvRect jauge = Ecran(jauges, 0, 32, 60, 14), date = Ecran(info, 4, 4, 265, 20);
  EXPECT_LT(Commun(fermee, dispo, jauge), 1.0);
  EXPECT_LT(Commun(dispo, un_an, date), 1.0);
  // The save: the player's game, a year on.
  const std::string sauvegarde = install + "/saves/PARTIE.sav";
  const std::vector<uint8_t> octets = kvtest::read_file(sauvegarde);
  EXPECT_NE(std::string(octets.begin(), octets.end()).find("JEAN"), std::string::npos);
  const std::string rapport = Relire(sauvegarde, disque, dir / "relue.sav");
  ASSERT_GE(rapport.size(), 10u) << rapport;  // dd/mm/yyyy first
  EXPECT_EQ(rapport.substr(6, 4), "2001") << rapport;
  // Loaded from the start page: the saved game's date, not the new game's.
  EXPECT_EQ(Commun(sauvee, chargee, date), 1.0);
  EXPECT_LT(Commun(depart, chargee, date), 1.0);

  if (std::getenv("KV_UPDATE_GOLDEN"))
    std::filesystem::copy_file(premier.dossier + "/conseiller.png",
                               std::string(std::getenv("KV_SOURCE_DIR")) + "/docs/conseiller.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
