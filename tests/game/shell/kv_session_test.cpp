// A player's session with the program itself on the sample disc, headless,
// in folders named with letters CP1252 lacks:
// the input script is built from the layouts (the buttons' rectangles
// scaled as the panels place them).  The player picks a country, types a
// name, starts, goes down to a region, urbanises the parcel in the middle
// of the map, lowers his availability, lets a year pass (sending away the
// advisers who ask to talk), saves "PARTIE", plays again, loads
// "PARTIE" from the start pages and saves it again as "BIS".  Both saves
// are read by the model without a window (kvrun): the loaded game is the
// saved one.  The screenshots of each step are kept when KV_SCREENSHOTS
// names a folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/horloge.h"
#include "model/host.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "shell/actions.h"
#include "shell/codes_liaison.h"
#include "shell/hypercontrol.h"
#include "shell/layout.h"
#include "jeu_run_fixture.h"
#include "panneaux_ecran.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "session_kv.h"
#include "picture.h"
#include "testutil.h"

namespace {

// The script's clicks that load the save offered on the start pages (the
// last one written) with "Charger une partie" and "Oui".
void ChargerAuDepart(Script& s, const PanneauxKv& p) {
  constexpr int kDepart = 2, kOptions = 37;
  ASSERT_TRUE(s.Clic(p.elec, kDepart, "Passage_X_480", kOptions, 600));  // "Charger une partie"
  for (const Geste& g : kCharger) ASSERT_TRUE(s.Clic(p.pages, kOptions, g.action, g.argument, g.duree)) << g.action;
}

TEST(KvSession, StartSaveReplayLoadAndSaveAgain) {
  // A player whose folders are named in CJK letters (遊戲), which CP1252
  // lacks: the game is installed, saved and loaded there.
  kvtest::TempDir dir("kvsession-\xE9\x81\x8A\xE6\x88\xB2");
  const std::string disque = dir / "disc", install = dir / "install";
  ASSERT_TRUE(kvtest::sample_disc(disque, install, "--map-drive D --register"));

  const PanneauxKv panneaux(disque);
  const KvLayout& l = panneaux.l;
  const Panneau &elec = panneaux.elec, &zoom = panneaux.zoom, &info = panneaux.info, &options = panneaux.pages,
                &jauges = panneaux.jauges;
  constexpr int kDepart = 2, kOptions = 37;  // the first start page, the options page

  Script s;
  s.dossier = jeurun::DossierImages(dir);
  auto gestes = [&](const auto& liste, const std::string& nom) {
    for (const Geste& g : liste)
      if (g.action) {
        ASSERT_TRUE(s.Clic(options, kOptions, g.action, g.argument, g.duree)) << g.action;
      } else {
        s.Taper(nom);
        s.Touche("Enter");
      }
  };
  auto sauver = [&](const std::string& nom) {
    ASSERT_TRUE(s.Clic(info, 0, "gotoinfo6", kBoutonOptions));
    gestes(kSauver, nom);
  };
  // The first country, a name, the start.
  s.Image("depart");
  ASSERT_TRUE(s.Clic(elec, kDepart, "BoutonsDepartJeu", 1));
  ASSERT_TRUE(s.Clic(elec, kDepart, "BoutonsDepartJeu", 101, 500));
  s.Taper("Jean");
  s.Image("nom");
  s.Touche("Enter");
  ASSERT_TRUE(s.Clic(elec, kDepart, "BoutonsDepartJeu", 200, 3000));
  s.Image("partie");
  // Down to a region; the parcel in the middle of the map, urbanised.
  ASSERT_TRUE(s.Clic(zoom, 0, "gotozoom2", 4, 2000));
  s.Clic(l.map.x + l.map.w / 2, l.map.y + l.map.h / 2);
  s.Touche("U");
  s.Image("region");
  // A year: the player is seldom available (the gauge down to 1); an
  // adviser who still asks to talk is sent away (Delete) and the year asked
  // again (three times: at least one whole year passes).
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.Clic(jauges, 0, "gotothermometre5", 1, 300, 5));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(s.Clic(info, 0, "gotoavancetime", 1, 3000));
    s.Touche("Delete");
  }
  s.Image("un-an");
  sauver("PARTIE");
  s.Image("sauvee");
  // Play again: the start pages; load from there.
  ASSERT_TRUE(s.Clic(info, 0, "gotoinfo6", kBoutonOptions));
  ASSERT_TRUE(s.Clic(options, kOptions, "Confirmer", 4, 600));  // Rejouer
  ASSERT_TRUE(s.Clic(options, kOptions, "Valider", 0, 3000));
  s.Image("rejouer");
  ASSERT_NO_FATAL_FAILURE(ChargerAuDepart(s, panneaux));
  s.Image("chargee");
  sauver("BIS");
  s.Image("fin");
  s.Attendre(1000);
  Jouer(s, dir, install, 2000);
  for (const std::string& f : s.images) EXPECT_TRUE(kvtest::file_exists(f)) << f;

  // The first save: a year later, under the player's name.
  const std::string partie = install + "/saves/PARTIE.sav", bis = install + "/saves/BIS.sav";
  ASSERT_TRUE(kvtest::file_exists(partie)) << s.texte.str();
  ASSERT_TRUE(kvtest::file_exists(bis)) << s.texte.str();
  const std::vector<uint8_t> octets = kvtest::read_file(partie);
  EXPECT_NE(std::string(octets.begin(), octets.end()).find("JEAN"), std::string::npos);
  const std::string rapport = Relire(partie, disque, dir / "relue.sav");
  ASSERT_GE(rapport.size(), 10u) << rapport;  // dd/mm/yyyy first
  EXPECT_GE(std::atoi(rapport.substr(6, 4).c_str()), 2001) << rapport;
  // The game loaded and saved again is the game saved, as the model reads
  // them both.
  Relire(bis, disque, dir / "bis-relue.sav");
  EXPECT_EQ(kvtest::read_file(dir / "relue.sav"), kvtest::read_file(dir / "bis-relue.sav"));
}

// The last day of a career: the start state with the player governing
// the first start's state, on 31 December 2499, saved as "FIN".
void SauverDerniereAnnee(const std::string& disque, const std::string& install) {
  SauverPartie(disque, install, "FIN", [] {
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[3] = 1;
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
    cHorloge.Annee = 2499;
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
  });
}

// The end of a game in the program itself: the player loads the career's
// last day from the start pages (Enter, then "Oui") and lets a day pass; in 2500 the game is
// over (the final telex, every panel refusing play); a click brings the
// credits, two clicks end them, and the start pages offer a new game.
TEST(KvSession, TheYear2500EndsTheGameWithTheCreditsThenOffersANewOne) {
  kvtest::TempDir dir("kvfin");
  const std::string disque = dir / "disc", install = dir / "install";
  // What the game needs to start and draw (no clips: each ends at once).
  const std::string mkdata = build_dir() + "/tools/mkdata/mkdata --quiet --disc '" + disque + "' --install '" +
                             install + "' --map-drive D --register" +
                             " --only 00-layout --only 20-banks --only 20-inventions --only 20-world-map"
                             " --only 21-pictures --only 22-panneaux-banques --only 30-panneaux --only 30-states"
                             " --only 40-music --only 50-dialogues --only 60-start-state --only 95-font > /dev/null";
  ASSERT_EQ(std::system(mkdata.c_str()), 0);
  SauverDerniereAnnee(disque, install);

  const KvLayout l = ComputeLayout(1024, 768);
  const Panneau elec = Charger(disque, "HCElec.bin", 801, 396, l.elec);
  const Panneau info = Charger(disque, "info6.bin", 273, 167, l.info6);
  constexpr int kDepart = 2;

  Script s;
  s.t = 1000;
  s.dossier = jeurun::DossierImages(dir);
  // A picture just before the next step.
  auto vue = [&](const std::string& nom) {
    s.images.push_back(s.dossier + "/" + nom + ".bmp");
    s.texte << s.t - 10 << " screenshot " << s.images.back() << "\n";
  };
  vue("fin-depart");
  // Enter with the name field empty asks, on the start page, whether to
  // load the saved game shown; "Oui" loads it.
  s.Touche("Enter", 250);
  vue("fin-question");
  ASSERT_TRUE(s.Clic(elec, kDepart, "Valider", 0, 300));
  vue("fin-2499");
  // The year's end and the endings of 2500 take the longest: room for a
  // loaded machine.
  ASSERT_TRUE(s.Clic(info, 0, "gotoavancetime", 3, 1500));  // the day button
  vue("fin-2500");
  s.Clic(l.map.x + l.map.w / 2, l.map.y + l.map.h / 2, 1000);  // the game is over: the credits
  vue("fin-generique");
  s.Clic(512, 384, 150);  // faster
  s.Clic(512, 384, 400);  // ended: a new game
  vue("fin-rejouer");
  Jouer(s, dir, install, 1000);
  std::vector<kvtest::Picture> vues;
  ASSERT_NO_FATAL_FAILURE(LireImages(s, &vues));
  const kvtest::Picture &depart = vues[0], &question = vues[1], &an2499 = vues[2], &an2500 = vues[3],
                        &generique = vues[4], &rejouer = vues[5];
  const KvRect ecran{0, 0, 1024, 768}, credits{192, 144, 640, 480};
  // The game loaded over the start pages; in 2500 the final telex fills the
  // statistics panel; the credits cover the middle of the screen; then the
  // start pages again, as at launch (the name typed before is kept).
  // The question's box under the page's text, between its two buttons.
  const KvRect boite{l.elec.x + 280 * l.elec.w / 801, l.elec.y + 292 * l.elec.h / 396, 290 * l.elec.w / 801,
                     90 * l.elec.h / 396};
  EXPECT_GT(Commun(depart, question, l.elec), 0.8);
  EXPECT_LT(Commun(depart, question, boite), 0.5);
  EXPECT_LT(Commun(depart, an2499, l.elec), 0.5);
  EXPECT_LT(Commun(an2499, an2500, l.statistique4), 0.5);
  EXPECT_LT(Commun(an2500, generique, credits), 0.5);
  EXPECT_GT(Commun(depart, rejouer, l.elec), 0.97);
  EXPECT_GT(Commun(depart, rejouer, ecran), 0.97);
}

}  // namespace

namespace {

// A president's treaty proposal in the program itself, from a saved game
// of each country's presidency written by kvrun: the treaties opened from
// the world, "Proposer" on the first treaty with the first partner; the
// partner's president speaks, with his face, the answer is given, a day
// passes; closed, the program ends on its own.
class KvPresident : public ::testing::TestWithParam<int> {};

TEST_P(KvPresident, ATreatyProposedLeavesAGameThatGoesOnAndEndsWhenClosed) {
  const int pays = GetParam();
  kvtest::TempDir dir("kvtraite");
  const std::string disque = dir / "disc", install = dir / "install";
  ASSERT_TRUE(kvtest::sample_disc(disque, install, "--map-drive D --register"));
  ASSERT_TRUE(SauverRole(President(pays), disque, install));

  const PanneauxKv panneaux(disque);
  const Panneau &info = panneaux.info, &pages = panneaux.pages;
  constexpr int kTraites = 11, kConseillers = 31;

  Script s;
  s.dossier = jeurun::DossierImages(dir);
  auto vue = [&](const std::string& nom) { s.Image(nom + "-" + std::to_string(pays), ".bmp"); };
  ASSERT_NO_FATAL_FAILURE(ChargerAuDepart(s, panneaux));
  ASSERT_TRUE(s.Clic(info, 0, "gotoinfo6", 0));  // the treaties, from the world
  ASSERT_TRUE(s.Clic(pages, kTraites, "TraiteProposition", 0, 2000));  // "Proposer"
  vue("proposee");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.Clic(pages, kConseillers, "Repondre", 1, 1500));
  vue("repondue");
  ASSERT_TRUE(s.Clic(info, 0, "gotoavancetime", 3, 1500));  // a day
  s.Bouger(1020, 760);                                      // off the button
  vue("jour");
  Jouer(s, dir, install, 2000);
  std::vector<kvtest::Picture> vues;
  ASSERT_NO_FATAL_FAILURE(LireImages(s, &vues));
  // The face in its frame on the advisers' page; the date moved.
  const KvRect visage = Ecran(pages, 18, 224, 164, 164), date = Ecran(info, 4, 4, 84, 20);
  EXPECT_GT(Couleurs(vues[0], visage), 20u) << "no face";
  EXPECT_LT(Commun(vues[1], vues[2], date), 1.0) << "no day passed";
}

INSTANTIATE_TEST_SUITE_P(Pays, KvPresident, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace

namespace {

// Election day in the program itself, from the eve of a president's first
// election that kvrun writes, loaded from the start pages: the day button,
// and (at the default availability) the election window is up, not an
// adviser; or (seldom available) the programme's law page, whose button
// at the top leads back to the programme.  Then order is promised, the
// election run, a lost one kept by a coup, and a day passes: the date
// moves, a page or the map is up.
struct JourDElection {
  const char* role;
  int moins;  // clicks on the gauge's minus arrow (5 - moins: the availability)
  bool lois;  // through the programme's law page
};
// Names the case in the test's listing.
void PrintTo(const JourDElection& c, std::ostream* os) { *os << c.role << (c.lois ? ", lois" : "") << ", Dispo. " << 5 - c.moins << "/10"; }

class KvElection : public ::testing::TestWithParam<JourDElection> {};

TEST_P(KvElection, OnElectionDayAPageIsUpAndThePanelsAnswer) {
  const JourDElection j = GetParam();
  kvtest::TempDir dir("kvelection");
  const std::string disque = dir / "disc", install = dir / "install";
  ASSERT_TRUE(kvtest::sample_disc(disque, install, "--map-drive D --register"));
  ASSERT_TRUE(SauverRole(j.role, disque, install));

  const PanneauxKv panneaux(disque);
  const KvLayout& l = panneaux.l;
  const Panneau &elec = panneaux.elec, &info = panneaux.info, &pages = panneaux.pages, &jauges = panneaux.jauges;
  constexpr int kBilan = 0, kProgramme = 1, kPerdue = 6, kLois = 7;

  Script s;
  s.dossier = jeurun::DossierImages(dir) + "/" + j.role;
  std::filesystem::create_directories(s.dossier);
  auto vue = [&](const std::string& nom) { s.Image(nom, ".bmp"); };
  ASSERT_NO_FATAL_FAILURE(ChargerAuDepart(s, panneaux));
  for (int i = 0; i < j.moins; ++i) ASSERT_TRUE(s.Clic(jauges, 0, "gotothermometre5", 1, 300, 5));
  vue("veille");
  ASSERT_TRUE(s.Clic(info, 0, "gotoavancetime", 3, 3000));  // the day: the year's end, the election
  vue("election");
  ASSERT_TRUE(s.Clic(elec, kBilan, "SelectPage800", kProgramme));
  vue("programme");
  if (j.lois) {
    ASSERT_TRUE(s.Clic(elec, kProgramme, "Passage_X_480", kLois));
    vue("lois");
    ASSERT_TRUE(s.Clic(pages, kLois, "ExitDialog", 0));  // where "Fermer" lies: "Élections" over it
    vue("retour");
  }
  // Order promised: subject 8 on, its change raised near the far end.
  ASSERT_TRUE(s.Clic(elec, kProgramme, "BoutonsElections", 8, 1000, 5));
  const HCONTROL* ordre = nullptr;
  const HCONTROL* r = elec.hwin->Page(kProgramme);
  for (int i = 0; r && i < elec.hwin->NbZones(kProgramme); ++i)
    if (r[i].Item6 == ItemId(V_ELEC_PROG, 8)) ordre = &r[i];
  ASSERT_NE(ordre, nullptr);
  const KvRect curseur = Ecran(elec, ordre->X1, ordre->Y1, ordre->X2 - ordre->X1, ordre->Y2 - ordre->Y1);
  s.Clic(curseur.x + curseur.w * 9 / 10, curseur.y + curseur.h / 2);
  vue("ordre");
  ASSERT_TRUE(s.Clic(elec, kProgramme, "CalculeElection", 1, 2000));
  vue("resultat");
  // Lost, a coup (won, the click falls on the map).
  ASSERT_TRUE(s.Clic(pages, kPerdue, "CoupEtatOui", 0, 2000));
  vue("reglee");
  ASSERT_TRUE(s.Clic(info, 0, "gotoavancetime", 3, 3000));
  s.Bouger(1020, 760);  // off the button
  vue("jour");
  Jouer(s, dir, install, 2000);
  std::vector<kvtest::Picture> v;
  ASSERT_NO_FATAL_FAILURE(LireImages(s, &v));
  const kvtest::Picture &veille = v[0], &election = v[1], &programme = v[2], &reglee = v[v.size() - 2],
                        &jour = v.back();
  const KvRect date = Ecran(info, 4, 4, 84, 20);
  // The election window where the map was, on its balance page, then its
  // programme; the law page over the map's left part and, left, the
  // programme again.
  KvRect lancer{};
  ASSERT_TRUE(Aire(elec, kBilan, "CalculeElection", 1, &lancer));
  EXPECT_LT(Commun(veille, election, lancer), 0.5) << "no election window on election day";
  EXPECT_GT(Commun(election, programme, lancer), 0.97);
  EXPECT_LT(Commun(election, programme, l.elec), 0.9);
  if (j.lois) {
    EXPECT_LT(Commun(programme, v[3], l.transparance1), 0.8);
    EXPECT_GT(Commun(programme, v[4], l.elec), 0.97);
  }
  // Settled, the map and the panels again; a day passes, a page or the map
  // up (not the credits of a lost game).
  EXPECT_LT(Commun(election, reglee, l.elec), 0.5);
  EXPECT_LT(Commun(reglee, jour, date), 1.0) << "no day passed";
  EXPECT_GT(Commun(reglee, jour, l.zoom2), 0.97);
}

INSTANTIATE_TEST_SUITE_P(Presidents, KvElection,
                         ::testing::Values(JourDElection{"SCRUTIN0", 0, false}, JourDElection{"SCRUTIN4", 4, true}),
                         [](const ::testing::TestParamInfo<JourDElection>& i) { return std::string(i.param.role); });

}  // namespace
