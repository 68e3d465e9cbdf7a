// Whole games in the real program on the sample disc, headless, played
// with clicks and keys on the panels' own buttons: a governor of the first
// country goes from the start pages through his first election, won, into
// the next term; the whole career to its end in 2500, the credits and a
// new game; a saved game loaded on the eve of an election loses it,
// and the lost election's page settles it by a coup or by the verdict.
// Screenshots of each step are kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "jeu_run_fixture.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/monde.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/clavier.h"
#include "shell/codes_liaison.h"
#include "shell/globals.h"
#include "shell/noms.h"
#include "shell/etat_panneaux.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

constexpr int kEtat = 3;  // the first country's starting state

// Play resumes: no modal window, the panels and the clock take input.
bool JeuLibre() { return !dial_ouvert && !Election_On && (RunFlags & RF_MAP) && !DepartJeuEnCours; }

// The availability gauge down to 1, so that the advisers seldom ask to talk.
jeurun::Pas Disponibilite() {
  return {"disponibilite",
          [] {
            if (DispoJoueur == 1) return true;
            jeurun::CliquerZone(hWndthermometre5, pHCthermometre5, "gotothermometre5", 1);
            return false;
          },
          12};
}

// A click in the middle of the map.
// A click on the map, `pas` steps of 16 pixels from its middle along a
// square spiral (0: the middle).
void CliquerCarte(int pas = 0) {
  int dx = 0, dy = 0;
  for (int n = 0, cote = 1; n < pas; ++cote)
    for (int tour = 0; tour < 2 && n < pas; ++tour)
      for (int i = 0; i < cote && n < pas; ++i, ++n) {
        const int sens = cote % 2 ? 1 : -1;
        (tour ? dy : dx) += 16 * sens;
      }
  RECT r{};
  GetClientRect(hWndMap, &r);
  POINT c{r.right / 2 + dx, r.bottom / 2 + dy};
  ClientToScreen(hWndMap, &c);
  jeurun::Cliquer(c.x, c.y);
}

// A click on a parcel of the state with nothing on it or being built, away
// from a city: points around the map's middle in turn until one is.
bool CliquerParcelleLibre() {
  static int essai = 0;
  if (essai > 0 && !FenetreParc.VilleSelect && !FenetreParc.ExploSelect &&
      ParcelleLibre(ptEtat[kEtat], NumParcCour)) {
    essai = 0;
    return true;
  }
  CliquerCarte(essai++);
  return false;
}

int elections = 0, coups = 0;  // elections run and coups made by JusquAuxElections(fin)

// The state's laws when its election was launched; checked once the
// election is over: the programme's laws are never opened in these runs,
// so every election keeps them.
float loisAuVote[NB_LOIS_TABLE];
bool loisAVerifier = false;

void RetenirLois() {
  for (int l = 0; l < NB_LOIS_TABLE; ++l) loisAuVote[l] = sLois[l].Valeur[kEtat];
  loisAVerifier = true;
}

void VerifierLois() {
  if (!loisAVerifier || Election_On) return;
  loisAVerifier = false;
  for (int l = 0; l < NB_LOIS_TABLE; ++l)
    EXPECT_EQ(sLois[l].Valeur[kEtat], loisAuVote[l]) << cHorloge.Annee << ": " << (sLois[l].Nom ? sLois[l].Nom : "");
}

// An election under way, on the balance page or the programme page: order
// promised (party 0 and the first religion, the largest groups), then the
// vote; lost, a coup.  A screenshot of each balance page.
void Voter(const std::string& dossier) {
  if (pHCDialog != pHCElec) {
    if (jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatOui", 0)) ++coups;
    return;
  }
  const int page = pHCElec->PageCourante();
  if (page == 0) compat::host::save_screenshot(dossier + "/election-" + std::to_string(cHorloge.Annee) + ".png");
  if (page != 1) jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
  else if (!BoutonsElectionsOnOff[12].OnOff) jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsElections", 12);
  else if (BoutonsElectionsOnOff[12].Changement < 100)
    jeurun::CliquerSi(
        hWndDialog, pHCElec, [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_ELEC_PROG, 12); }, 0.9);
  else if (RetenirLois(), jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1))
    ++elections;
}

// A year at a time until `fini`; an adviser who speaks is answered, a
// clip or an adviser's page left with Escape; with `voter`, each election
// is run (Voter), else the step ends at the first one.  At most `essais`
// turns.
jeurun::Pas Jusqua(const std::string& nom, std::function<bool()> fini, bool voter, const std::string& dossier,
                   int essais) {
  return {nom,
          [fini, voter, dossier] {
            static bool echap = false;
            if (echap) return jeurun::Touche(VK_ESCAPE, echap = false), false;
            if (fini() || (!voter && Election_On)) return true;
            if (FlagOnRvf) jeurun::Touche(VK_ESCAPE, echap = true);
            else if (pDialogue && pDialogue->Occupe) {
              if (pDialogue->NbReponses > 0) jeurun::CliquerZone(hWndDialog, pHCDialog, "Repondre", 1);
            } else if (Election_On) Voter(dossier);
            else if (dial_ouvert) jeurun::Touche(VK_ESCAPE, echap = true);
            else jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
            return false;
          },
          essais};
}

// A year at a time until an election is called; with `fin`, each
// election is run and the step goes on until the year `fin` or the end of
// the game.
jeurun::Pas JusquAuxElections(int fin = 0, const std::string& dossier = "") {
  if (!fin) return Jusqua("elections", [] { return false; }, false, dossier, 120);
  return Jusqua(
      "an-" + std::to_string(fin),
      [fin] { return (RunFlags & RF_GAME_OVER) || (JeuLibre() && cHorloge.Annee >= fin); }, true, dossier, 1000000);
}

// The election window on its balance page.
jeurun::Pas PageElection() {
  return {"bilan-mandat", [] {
            EXPECT_EQ(jeurun::Classe(), "NRElec");
            EXPECT_EQ(pHCDialog, pHCElec);
            EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
            EXPECT_EQ(NumEtatSelect, kEtat);
            return true;
          }};
}

// Programme subject `sujet` turned on and its promised change raised by
// `clics` page steps.
void Programme(jeurun::Parcours& p, int sujet, int clics) {
  p.pas.push_back({"programme", [] {
                     return pHCElec->PageCourante() == 1 || jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
                   }});
  p.pas.push_back({"sujet-" + std::to_string(sujet), [sujet] {
                     EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
                     return BoutonsElectionsOnOff[sujet].OnOff ||
                            jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsElections", sujet);
                   }});
  for (int k = 0; k < clics; ++k)
    p.pas.push_back({"promesse-" + std::to_string(sujet), [sujet] {
                       return jeurun::CliquerSi(
                           hWndDialog, pHCElec,
                           [sujet](const HCONTROL& hc) { return hc.Item6 == ItemId(V_ELEC_PROG, sujet); }, 0.9);
                     }});
}

// The page's Close button.
jeurun::Pas Fermer(const std::string& nom) {
  return {nom + "-ferme", [] {
            if (dial_ouvert) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
            return !dial_ouvert;
          },
          3};
}

// A governor of the first country from the start pages through his first
// election, won, into the next term.
void PremierMandat(jeurun::Parcours& p) {
  CommencerAuDepart(p, "");
  p.pas.push_back(Disponibilite());
  // A new governor's laws are greyed: a click does nothing.
  p.pas.push_back({"lois-grisees", [] {
                     EXPECT_EQ(info[7], 2);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7);
                   }});
  p.pas.push_back({"lois-rien", [] {
                     EXPECT_FALSE(dial_ouvert);
                     EXPECT_EQ(info[7], 2);
                     EXPECT_TRUE(!hWndStatus || PopupScrollEnCours);  // the button's own help only
                     return true;
                   }});
  p.pas.push_back(JusquAuxElections());
  p.pas.push_back(PageElection());
  // Order first (party 0 and the first religion, the largest groups).
  Programme(p, 12, 5);
  p.pas.push_back({"lancer", [] {
                     EXPECT_EQ(BoutonsElectionsOnOff[12].Changement, 100);
                     RetenirLois();
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1);
                   }});
  static int annee = 0;
  p.pas.push_back({"gagnee", [] {
                     EXPECT_GE(ptElection[kEtat]->Score, 0.42f);
                     EXPECT_TRUE(tEtatJoueur[kEtat]);
                     EXPECT_TRUE(JeuLibre()) << RunFlags;
                     VerifierLois();
                     annee = cHorloge.Annee;
                     return true;
                   }});
  // The elected governor's laws page: the laws he had, the working week
  // within its range, the right to work still given.
  p.pas.push_back({"lois", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7); }});
  p.pas.push_back({"lois-gardees", [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Les lois");
                     EXPECT_EQ(NumHWinTrans, 7);
                     EXPECT_EQ(LoisElec_On, 0);
                     auto texte = [](int l) { return std::string(GetTexte(ItemId(T_LOI_TEXTE, static_cast<uint8_t>(l)))); };
                     EXPECT_EQ(texte(5), std::to_string(static_cast<int>(loisAuVote[5])));
                     EXPECT_GE(loisAuVote[5], sLois[5].Min);
                     for (int l : {9, 10}) EXPECT_EQ(texte(l), loisAuVote[l] != 0 ? "Oui" : "Non") << sLois[l].Nom;
                     EXPECT_EQ(texte(9), "Oui");
                     return true;
                   }});
  p.pas.push_back(Fermer("lois"));
  // The next term: the panels and the clock answer again.
  p.pas.push_back({"gestion", [] {
                     jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 1);
                     return true;
                   }});
  p.pas.push_back({"gestion-ouverte", [] {
                     EXPECT_EQ(jeurun::Classe(), "NRDIALOG");
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Gestion de l'État");
                     jeurun::Touche(VK_ESCAPE, true);
                     return true;
                   }});
  p.pas.push_back({"gestion-fermee", [] {
                     jeurun::Touche(VK_ESCAPE, false);
                     EXPECT_FALSE(dial_ouvert);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                   }});
  p.pas.push_back({"mandat-suivant", [] {
                     EXPECT_EQ(cHorloge.Annee, annee + 1);
                     EXPECT_FALSE(Election_On);
                     EXPECT_GT(ptElection[kEtat]->Duree, 0);
                     return true;
                   }});
}

// The overlay's page `page` opened by the information panel's button
// `bouton`, then `geste` tried until it has done its work.
void Page(jeurun::Parcours& p, const std::string& nom, int bouton, const char* titre, std::function<bool()> geste) {
  p.pas.push_back({nom, [bouton] {
                     return JeuLibre() && jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", bouton);
                   }});
  p.pas.push_back({nom + "-page", [titre] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), titre);
                     return dial_ouvert != 0;
                   }});
  p.pas.push_back({nom + "-fait", std::move(geste), 5});
}

// A governor's year: the income tax raised a point, a law moved, a
// research launched and an exploitation built on a parcel of the state,
// each through its page, each seen in the model.
void Gouverner(jeurun::Parcours& p) {
  static float impot = 0;
  Page(p, "impots", 1, "Gestion de l'État", [] {
    if (impot == 0) {
      impot = ptEtat[kEtat]->TauxImpot;
      return !jeurun::CliquerSi(
          hWndDialog, pHCtransparance1, [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_TAUX, 0); }, 0.995);
    }
    EXPECT_NEAR(ptEtat[kEtat]->TauxImpot, impot + 0.01f, 1e-4);
    return true;
  });
  p.pas.push_back(Fermer("impots"));
  static int loi = -1;
  static float valeur = 0;
  Page(p, "loi", 7, "Les lois", [] {
    if (loi < 0) {
      // The first law shown, its slider near the far end.
      EXPECT_EQ(NumHWinTrans, 7);
      return !jeurun::CliquerSi(
          hWndDialog, pHCtransparance1,
          [](const HCONTROL& hc) {
            if (CodeDe(hc.Item6) != V_LOI) return false;
            loi = IndexDe(hc.Item6);
            valeur = sLois[loi].Valeur[kEtat];
            return true;
          },
          0.9);
    }
    EXPECT_NE(sLois[loi].Valeur[kEtat], valeur) << sLois[loi].Nom;
    return true;
  });
  p.pas.push_back(Fermer("loi"));
  static int invention = -1;
  Page(p, "recherche", 2, "Recherche et inventions", [] {
    CRecherche& r = *ptRecherche[kEtat];
    if (invention < 0) {
      // The first invention that can be researched.
      return !jeurun::CliquerSi(hWndDialog, pHCtransparance1, [&r](const HCONTROL& hc) {
        uint8_t a = 0;
        const int n = hc.Action & 0xFF;
        if (!ChercherAction("SelectInvention", &a) || hc.Action >> 8 != a || r.tInvention[n].Etat() != INV_NON)
          return false;
        invention = n;
        return true;
      });
    }
    if (r.tInvention[invention].Etat() == INV_RECHERCHE) return true;
    jeurun::CliquerZone(hWndDialog, pHCtransparance1, "LanceRecherche", 0);
    return false;
  });
  p.pas.push_back(Fermer("recherche"));
  // Down to a region of the state, a parcel in the middle of the map.
  p.pas.push_back({"region", [] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 4); }});
  p.pas.push_back({"parcelle", CliquerParcelleLibre, 100});
  static int parcelle = -1;
  Page(p, "construction", 3, "Construire une exploitation", [] {
    if (parcelle < 0) {
      parcelle = NumParcCour;
      return !jeurun::CliquerSi(hWndDialog, pHCtransparance1, [](const HCONTROL& hc) {
        uint8_t a = 0;
        return ChercherAction("SelectExplo", &a) && hc.Action >> 8 == a;
      });
    }
    return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 1);
  });
  p.pas.push_back({"chantier", [] {
                     EXPECT_FALSE(dial_ouvert);
                     CChantier site;
                     EXPECT_TRUE(LireChantier(*ptEtat[kEtat]->ChantiersT(), parcelle, site)) << parcelle;
                     EXPECT_EQ(site.Genre(), CH_CONSTRUIRE);
                     return true;
                   }});
}

// The options page's gestures (`liste`) as clicks on the page; the name
// is queued before the click that opens its entry, which holds the game
// until Enter.  With `charger`, the load field is first turned to that save.
template <size_t N>
void Options(jeurun::Parcours& p, const std::string& nom, const Geste (&liste)[N], const std::string& texte,
             const std::string& charger = "") {
  p.pas.push_back({nom, [] {
                     return JeuLibre() && jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions);
                   }});
  if (!charger.empty())
    p.pas.push_back({nom + "-" + charger,
                     [charger] {
                       if (GetTexte(ItemId(T_NOM_SAUVEGARDE, 1)) == charger) return true;
                       jeurun::CliquerZone(hWndDialog, pHCtransparance1, "C_plus", 0);
                       return false;
                     },
                     20});
  for (size_t i = 0; i < N; ++i) {
    if (!liste[i].action) continue;
    const Geste g = liste[i];
    const bool saisie = i + 1 < N && !liste[i + 1].action;
    p.pas.push_back({nom + "-" + g.action, [g, saisie, texte] {
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Options");
                       if (saisie) jeurun::Frappe::Taper(texte, txtNomSave);
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, g.action, g.argument);
                     }});
  }
}

// The game saved as PARTIE from the options page (in the year `annee`, or
// at once when 0), a year played, then the save loaded from the options page: the date is the saved one again, and
// the player holds what he held.
void SauverEtCharger(jeurun::Parcours& p, int annee) {
  if (annee) p.pas.push_back(JusquAuxElections(annee, p.dossier));
  static int date[3];
  static decltype(tEtatJoueur) etats;
  static decltype(tPaysJoueur) pays;
  Options(p, "sauver", kSauver, "PARTIE");
  p.pas.push_back({"sauvee",
                   [] {
                     const std::filesystem::path f = std::filesystem::path(std::getenv(kInstallEnv)) / "saves/PARTIE.sav";
                     if (!std::filesystem::exists(f)) return false;
                     EXPECT_STREQ(txtNomSave, "PARTIE");
                     date[0] = cHorloge.Annee, date[1] = cHorloge.Mois, date[2] = cHorloge.Jour;
                     std::memcpy(etats, tEtatJoueur, sizeof etats);
                     std::memcpy(pays, tPaysJoueur, sizeof pays);
                     return true;
                   },
                   10});
  p.pas.push_back(Fermer("sauvee"));
  p.pas.push_back(Jusqua(
      "an-suivant", [] { return JeuLibre() && cHorloge.Annee > date[0]; }, true, p.dossier, 1000000));
  Options(p, "charger", kCharger, "", "PARTIE");
  p.pas.push_back({"chargee",
                   [] {
                     if (!JeuLibre() || cHorloge.Annee != date[0]) return false;
                     EXPECT_EQ(cHorloge.Mois, date[1]);
                     EXPECT_EQ(cHorloge.Jour, date[2]);
                     EXPECT_EQ(std::memcmp(etats, tEtatJoueur, sizeof etats), 0);
                     EXPECT_EQ(std::memcmp(pays, tPaysJoueur, sizeof pays), 0);
                     return true;
                   },
                   10});
}

// The credits ended: the start pages come back and a new game starts in
// 2000 whose days go by.
void NouvellePartie(jeurun::Parcours& p) {
  p.pas.push_back({"rejouer",
                   [] {
                     if (hWndCredits || !DepartJeuEnCours) return false;
                     EXPECT_EQ(jeurun::Generique::Clics(), 2);
                     EXPECT_FALSE(RunFlags & (RF_GAME_OVER | RF_CREDITS)) << RunFlags;
                     EXPECT_EQ(pHCDialog, pHCElec);
                     return true;
                   },
                   40});
  CommencerAuDepart(p, "rejouer-");
  p.pas.push_back({"rejouee",
                   [] {
                     if (FlagOnRvf) return false;
                     EXPECT_TRUE(JeuLibre()) << RunFlags;
                     EXPECT_EQ(cHorloge.Annee, 2000);
                     EXPECT_TRUE(tEtatJoueur[kEtat]);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                   },
                   20});
  p.pas.push_back({"rejouee-annee", [] { return cHorloge.Annee == 2001; }, 20});
}

// The game over: a click on the map brings the credits, watched a while,
// sped up and ended with clicks; then a new game.
void ApresLaFin(jeurun::Parcours& p) {
  p.pas.push_back({"fin-clic", [d = p.dossier] {
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     CliquerCarte();
                     return true;
                   }});
  NouvellePartie(p);
}

TEST(PartieRun, TheFirstElectionIsWonAndTheNextTermGoesOn) {
  kvtest::TempDir dir("kvpartie");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  PremierMandat(p);
  p.JouerEnEntier();
}

// The whole career, at the game's fastest pace: after the first term the
// governor raises the income tax, moves a law, launches a research and
// builds an exploitation, then a year at a time to 2500 (saved in 2250 and
// loaded a year later from the options page), every adviser answered, a clip skipped, each
// election run with order promised and, lost, settled by a coup, until
// the game ends in 2500; the credits, ended with clicks, lead back to the
// start pages and a new game.  A screenshot of each election's balance page.
// About five minutes of the development build on a loaded machine.
TEST(PartieRun, FromTheNextTermToTheEndIn2500) {
  kvtest::TempDir dir("kvcarriere");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  std::filesystem::create_directories(p.dossier);
  PremierMandat(p);
  Gouverner(p);
  elections = coups = 0;
  SauverEtCharger(p, 2250);
  p.pas.push_back(JusquAuxElections(2500, p.dossier));
  p.pas.push_back({"fin-2500", [] {
                     EXPECT_EQ(cHorloge.Annee, 2500);
                     EXPECT_TRUE(RunFlags & RF_GAME_OVER) << RunFlags;
                     return true;
                   }});
  ApresLaFin(p);
  p.JouerEnEntier();
  std::printf("carriere: %d elections, %d coups\n", elections, coups);
}

// The lost election's two ways out: a coup (which succeeds on a first term
// when the programme promised more order, subject 8) keeps the state and
// play goes on; a coup without that promise fails and, like accepting the
// verdict, gives the state up: a governor left with nothing has lost the
// game.  Both programmes put a small party
// and the smaller religion of the start state first (subject 3), and lose.
struct Defaite {
  const char* nom;
  int ordre;  // page steps on subject 8
  const char* action;
  bool garde;
};
// Names the case in the test's listing.
void PrintTo(const Defaite& c, std::ostream* os) { *os << c.nom; }

class PartieDefaite : public ::testing::TestWithParam<Defaite> {};

TEST_P(PartieDefaite, ALostElectionFromASavedGameIsSettledAsTheRulesSay) {
  const Defaite d = GetParam();
  kvtest::TempDir dir("kvdefaite");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  // The eve of the governor's first election.
  SauverPartie(dir / "disc", dir / "install", "VEILLE", [] {
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[kEtat] = 1;
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "LEA");
    cHorloge.Annee = 2008;
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
    ptElection[kEtat]->Duree = 1;
  });
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, d.nom);
  p.pas.push_back({"en-2008", [] { return cHorloge.Annee == 2008; }});
  p.pas.push_back(Disponibilite());
  p.pas.push_back(JusquAuxElections());
  p.pas.push_back(PageElection());
  Programme(p, 3, 5);
  if (d.ordre) Programme(p, 8, d.ordre);
  p.pas.push_back({"lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }});
  p.pas.push_back({"perdue", [d] {
                     EXPECT_LT(ptElection[kEtat]->Score, 0.42f);
                     EXPECT_EQ(jeurun::Classe(), "NRDIALOG");
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Vous avez perdu les élections");
                     EXPECT_TRUE(Election_On);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, d.action, 0);
                   }});
  p.pas.push_back({"reglee", [d] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_FALSE(dial_ouvert);
                     EXPECT_EQ(tEtatJoueur[kEtat] != 0, d.garde);
                     EXPECT_EQ((RunFlags & RF_GAME_OVER) != 0, !d.garde) << RunFlags;
                     return true;
                   }});
  if (d.garde) {
    // Kept by force, not elected: the laws stay greyed and closed.
    p.pas.push_back({"lois-grisees", [] {
                       EXPECT_EQ(info[7], 2);
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7);
                     }});
    p.pas.push_back({"lois-fermees", [] {
                       EXPECT_FALSE(dial_ouvert);
                       EXPECT_EQ(info[7], 2);
                       return true;
                     }});
  }
  if (d.garde)
    p.pas.push_back({"annee-suivante", [] {
                       EXPECT_TRUE(JeuLibre());
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                     }});
  p.pas.push_back({"fin", [d] {
                     if (d.garde) {
                       EXPECT_EQ(cHorloge.Annee, 2010);
                     }
                     return true;
                   }});
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Denouements, PartieDefaite,
                         ::testing::Values(Defaite{"coup", 1, "CoupEtatOui", true},
                                           Defaite{"coupmanque", 0, "CoupEtatOui", false},
                                           Defaite{"verdict", 0, "CoupEtatNon", false}),
                         [](const ::testing::TestParamInfo<Defaite>& i) { return std::string(i.param.nom); });

// No face outside a conversation: the face window hidden, no phrase under
// way (its timer off).
void SansVisage(const char* ou) {
  const bool parle = pDialogue && pDialogue->Occupe;
  if (parle) return;
  EXPECT_FALSE(hWndVisio && IsWindowVisible(hWndVisio)) << ou << ": a face with no conversation";
  EXPECT_EQ(flag_synchro, 0) << ou << ": a phrase with no conversation";
}

// A president's career from a saved game written by kvrun: the first
// country's president in 2003, a war against his country under way.  He
// proposes a treaty to his first partner from the treaty pages, answers
// the partner's president and finds the outcome on the treaty page; the
// face is gone with the conversation.  Then a year at a time (advisers
// answered, clips skipped) through the war to its end, the game saved and
// loaded a year later, on to his presidential election, run with order
// promised, and the term after it.  A screenshot of each step, and no face
// left on the map or over the election pages.
TEST(PartieRun, APresidentsTermFromAWarThroughATreatyToHisElection) {
  kvtest::TempDir dir("kvpresident");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  ASSERT_TRUE(SauverRole("GUERRE", dir / "disc", dir / "install"));
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, "president");
  static int partenaire = -1, debut = 0;
  static bool accord = false;
  p.pas.push_back({"president", [] {
                     EXPECT_TRUE(bPresident);
                     EXPECT_TRUE(tPaysJoueur[0]);
                     EXPECT_TRUE(GuerreEnCours && (Pays_Cible == 0 || Pays_Attaquant == 0))
                         << GuerreEnCours << " " << Pays_Attaquant << " " << Pays_Cible;
                     debut = cHorloge.Annee;
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 0);
                   }});
  p.pas.push_back({"traites", [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Relations internationales");
                     partenaire = PartenairePage(NumHWinTrans);
                     EXPECT_GE(partenaire, 1);
                     accord = pMonde->TestTraite(0, partenaire) != 0;
                     EXPECT_EQ(tTraiteStatus[partenaire][0], 0);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "TraiteProposition", 0);
                   }});
  p.pas.push_back({"president-partenaire",
                   [] {
                     EXPECT_TRUE(pDialogue->Occupe);
                     EXPECT_EQ(NumHWinTrans, 31);
                     EXPECT_TRUE(IsWindowVisible(hWndVisio)) << "no face";
                     // He speaks with his face drawn in its frame.
                     int couleurs = 0;
                     uint64_t somme = 0;
                     jeurun::Pixels(jeurun::Ecran(hWndVisio), &couleurs, &somme);
                     return pDialogue->NbReponses > 0 && couleurs > 20;
                   },
                   20});
  p.pas.push_back({"reponse",
                   [] {
                     if (!pDialogue->Occupe) return true;
                     jeurun::CliquerZone(hWndDialog, pHCDialog, "Repondre", 1);
                     return false;
                   },
                   10});
  p.pas.push_back({"traite-" + std::string(accord ? "signe" : "refuse"), [] {
                     // The treaty page again, with the outcome.
                     EXPECT_TRUE(dial_ouvert);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Relations internationales");
                     EXPECT_EQ(PartenairePage(NumHWinTrans), partenaire);
                     EXPECT_EQ(tTraiteStatus[partenaire][0] != 0, accord);
                     EXPECT_STREQ(GetTexte(ItemId(T_STATUT_TRAITE, 0)), ttTraiteStatus[tTraiteStatus[partenaire][0]]);
                     SansVisage("the treaty page");
                     return true;
                   }});
  p.pas.push_back(Fermer("traites"));
  p.pas.push_back({"carte", [] {
                     static int tours = 0;
                     SansVisage("the map");
                     return ++tours >= 4;  // a few turns, face timer ticks included
                   },
                   4});
  p.pas.push_back(Disponibilite());
  p.pas.push_back(Jusqua(
      "fin-de-guerre", [] { return !GuerreEnCours && JeuLibre(); }, true, p.dossier, 2000));
  SauverEtCharger(p, 0);
  p.pas.push_back(JusquAuxElections());
  p.pas.push_back({"election-presidentielle", [] {
                     EXPECT_EQ(jeurun::Classe(), "NRElec");
                     EXPECT_EQ(NiveauElec, 1);
                     EXPECT_EQ(NumPaysSelect, 0);
                     EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
                     SansVisage("the election pages");
                     return true;
                   }});
  Programme(p, 12, 5);
  p.pas.push_back({"lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }});
  p.pas.push_back({"resultat", [] {
                     SansVisage("the election's outcome");
                     // Lost, a coup; won, the next term.
                     if (Election_On) return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatOui", 0);
                     return true;
                   }});
  p.pas.push_back({"mandat-suivant", [] {
                     if (!JeuLibre()) return false;
                     EXPECT_GT(cHorloge.Annee, debut);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                   },
                   10});
  p.pas.push_back({"fin", [] {
                     SansVisage("the next term");
                     return true;
                   }});
  p.JouerEnEntier();
}

// The year's end tests of a governor who holds the first country's
// starting state and the next one, saved on 31 December 2011: a tax rate
// at the limit goes on into 2012; raised one point past it on the state's
// page, the year's end plays its clip and the credits, ended with clicks,
// lead back to the start pages; both states ruined, the year's end shows
// the ruin's telex and the game is over: Escape, Enter and the right
// button change nothing, S opens a page that refuses clicks, a click on
// the telex brings the credits.  A new game after each ending plays.
struct FinDAnnee {
  const char* nom;
  bool releve;  // the tax raised a point past 0.85
  bool ruine;   // both held states ruined
};
// Names the case in the test's listing.
void PrintTo(const FinDAnnee& c, std::ostream* os) { *os << c.nom; }

class PartieFinDAnnee : public ::testing::TestWithParam<FinDAnnee> {};

TEST_P(PartieFinDAnnee, TheYearsEndTestsEndTheGameAsTheRulesSay) {
  const FinDAnnee f = GetParam();
  kvtest::TempDir dir("kvfinannee");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  SauverPartie(dir / "disc", dir / "install", "ANNEE", [f] {
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[kEtat] = tEtatJoueur[kEtat + 1] = 1;
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "LEA");
    cHorloge.Annee = 2011;
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
    ptElection[kEtat]->Duree = ptElection[kEtat + 1]->Duree = 10;
    ptEtat[kEtat]->TauxImpot = 0.85f;
    if (f.ruine)
      for (int e : {kEtat, kEtat + 1}) {
        ptEtat[e]->Compta()->Flags = CCompta::F_IMPORT | CCompta::F_SALAIRES;
        ptEtat[e]->Compta()->Tresor = -1e12;
        ptEtat[e]->Gens()->Epargne = -1e12;
      }
  });
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, f.nom);
  p.pas.push_back({"en-2011", [] { return cHorloge.Annee == 2011; }});
  p.pas.push_back(Disponibilite());
  if (f.releve) {
    p.pas.push_back({"zoom-etat", [] {
                       if (Niveau == 2 && NumEtatSelect == kEtat) return true;
                       jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3);
                       return false;
                     },
                     5});
    Page(p, "impots", 1, "Gestion de l'État", [] {
      if (ptEtat[kEtat]->TauxImpot <= 0.855f)
        return !jeurun::CliquerSi(
            hWndDialog, pHCtransparance1, [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_TAUX, 0); }, 0.995);
      EXPECT_NEAR(ptEtat[kEtat]->TauxImpot, 0.86f, 1e-4);
      return true;
    });
    p.pas.push_back(Fermer("impots"));
  }
  p.pas.push_back({"nouvel-an", [d = p.dossier] {
                     if (!JeuLibre()) return false;
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   },
                   10});
  if (!f.releve && !f.ruine) {
    p.pas.push_back({"en-2012",
                     [] {
                       if (cHorloge.Annee < 2012) return false;
                       EXPECT_FALSE(RunFlags & (RF_GAME_OVER | RF_CREDITS)) << RunFlags;
                       EXPECT_EQ(jeurun::Generique::Clics(), 0);
                       EXPECT_TRUE(tEtatJoueur[kEtat]);
                       return true;
                     },
                     20});
    p.JouerEnEntier();
    return;
  }
  if (f.ruine) {
    p.pas.push_back({"ruine",
                     [] {
                       if (!(RunFlags & RF_GAME_OVER)) return false;
                       EXPECT_EQ(cHorloge.Annee, 2012);
                       return true;
                     },
                     20});
    // Escape, Enter, the right button and S leave the game over as it is:
    // the ruin's telex shown, no page opened (the ruined player's
    // management buttons are closed, and so is S), no credits yet.
    static const std::pair<int, const char*> kTouches[] = {
        {VK_ESCAPE, "echap"}, {VK_RETURN, "entree"}, {0, "droit"}, {'S', "s"}};
    for (const auto& [vk, touche] : kTouches) {
      p.pas.push_back({std::string("fin-") + touche, [vk = vk] {
                         if (vk) jeurun::Touche(vk, true);
                         else {
                           RECT r{};
                           GetWindowRect(hWndMap, &r);
                           jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
                         }
                         return true;
                       }});
      p.pas.push_back({std::string("fin-") + touche + "-lachee", [vk = vk, touche = touche] {
                         if (vk) jeurun::Touche(vk, false);
                         EXPECT_TRUE(RunFlags & RF_GAME_OVER) << touche;
                         EXPECT_FALSE(hWndCredits) << touche;
                         EXPECT_FALSE(dial_ouvert) << touche;
                         return true;
                       }});
    }
    // A click on the telex brings the credits.
    p.pas.push_back({"fin-clic", [] {
                       EXPECT_TRUE(RunFlags & RF_GAME_OVER);
                       EXPECT_FALSE(hWndCredits);
                       EXPECT_FALSE(dial_ouvert);
                       RECT r{};
                       GetWindowRect(hWndStatis, &r);
                       jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                       return true;
                     }});
  }
  NouvellePartie(p);
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Fins, PartieFinDAnnee,
                         ::testing::Values(FinDAnnee{"limite", false, false}, FinDAnnee{"impot", true, false},
                                           FinDAnnee{"ruine", false, true}),
                         [](const ::testing::TestParamInfo<FinDAnnee>& i) { return std::string(i.param.nom); });

// A president's lost election, from the saved game VEILLE (the eve of an
// election the idle president loses): the day button, the election run
// with the programme as it is, lost; a coup with no order promised fails,
// or the verdict is accepted: either way the country is lost, and with it
// the game; a click brings the credits, two end them, and a new game
// plays.
struct DefaitePresident {
  const char* nom;
  const char* action;
};
void PrintTo(const DefaitePresident& c, std::ostream* os) { *os << c.nom; }

class PresidentDefait : public ::testing::TestWithParam<DefaitePresident> {};

TEST_P(PresidentDefait, ALostCountryEndsTheGameAndTheCreditsLeadToANewOne) {
  static DefaitePresident d;
  d = GetParam();
  static int pays = -1;
  kvtest::TempDir dir("kvpresdefait");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  ASSERT_TRUE(SauverRole("VEILLE", dir / "disc", dir / "install"));
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, d.nom);
  p.pas.push_back({"president", [] {
                     EXPECT_TRUE(bPresident);
                     pays = FirstPaysJoueur;
                     EXPECT_TRUE(tPaysJoueur[pays]);
                     return true;
                   }});
  p.pas.push_back(Disponibilite());
  p.pas.push_back(JusquAuxElections());
  p.pas.push_back({"bilan", [] {
                     EXPECT_EQ(jeurun::Classe(), "NRElec");
                     EXPECT_EQ(NiveauElec, 1);
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1);
                   }});
  p.pas.push_back({"perdue", [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Vous avez perdu les élections");
                     EXPECT_TRUE(Election_On);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, d.action, 0);
                   }});
  p.pas.push_back({"fin", [d = p.dossier] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_FALSE(tPaysJoueur[pays]);
                     EXPECT_TRUE(RunFlags & RF_GAME_OVER) << RunFlags;
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     return true;
                   }});
  p.pas.push_back({"fin-clic", [] {
                     CliquerCarte();
                     return true;
                   }});
  NouvellePartie(p);
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Denouements, PresidentDefait,
                         ::testing::Values(DefaitePresident{"coup", "CoupEtatOui"},
                                           DefaitePresident{"verdict", "CoupEtatNon"}),
                         [](const ::testing::TestParamInfo<DefaitePresident>& i) { return std::string(i.param.nom); });

// The winning end: a player who holds all five countries on 31 December
// 2499 lets a day pass; in 2500 the end clip plays, every state becomes
// his, the credits run (ended with clicks) and the program ends by
// itself, with 0.
TEST(PartieRun, HoldingTheFiveCountriesIn2500EndsTheProgramAfterTheCredits) {
  kvtest::TempDir dir("kvvictoire");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  SauverPartie(dir / "disc", dir / "install", "VICTOIRE", [] {
    OublierJoueur();
    for (int pays = 0; pays < 5; ++pays) {
      pMonde->GagnePays(pays);
      ptElection[ACTEUR_PAYS + pays]->Duree = 10;
    }
    NommerJoueur("LEA");
    cHorloge.Annee = 2499;
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
  });
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, "victoire");
  p.pas.push_back(Disponibilite());
  p.pas.push_back({"veille", [d = p.dossier] {
                     EXPECT_EQ(cHorloge.Annee, 2499);
                     for (int pays = 0; pays < 5; ++pays) EXPECT_TRUE(tPaysJoueur[pays]) << pays;
                     if (!JeuLibre()) return false;
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   },
                   10});
  p.JouerEnEntier();
  EXPECT_EQ(jeurun::Generique::Clics(), 2);
  EXPECT_EQ(cHorloge.Annee, 2500);
  for (int e = 0; e < NB_ETATS; ++e) EXPECT_TRUE(tEtatJoueur[e]) << e;
}

}  // namespace
