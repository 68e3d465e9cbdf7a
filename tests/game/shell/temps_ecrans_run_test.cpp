// Time stands exactly while something that stops it shows, in the real
// program (in the test process, on the virtual clock): the telex journal
// opened over each page that stops time (the options, the state's
// management, a question, an adviser talking, an election waiting, the
// lost election's verdict) and closed by each of its ways, each such page
// opened over the journal and closed by each of its ways, and every way
// the panels and keys offer to take the journal away.  Before each step
// the game is checked: time runs (run flag 0x20) exactly when no page,
// telex, question, conversation, help, clip or credits shows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "jeu_run_fixture.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "partie_sauvee.h"
#include "requete_conseiller.h"
#include "role_sauve.h"
#include "shell/actions_jeu.h"
#include "shell/cinema.h"
#include "shell/credits.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

namespace {

constexpr int kEtat = 3;  // the player's state (the first country's start)

bool Conversation() { return pDialogue && pDialogue->Occupe; }

// What shows that stops time, or "".
std::string Montre() {
  if (hWndCredits) return "the credits";
  if (FlagOnRvf) return "a clip";
  if (HelpProcessEnCours) return "the help";
  if (Conversation()) return "a conversation";
  if (dial_ouvert) return FlgConfirmation ? "a question" : "a page";
  if (NumHWinStat == 39) return "the telex";
  return "";
}

// Time runs exactly when nothing that stops it shows (after game over it
// stands).
void Regle(const std::string& apres) {
  const std::string m = Montre();
  std::ostringstream flags;
  flags << "run flags 0x" << std::hex << RunFlags;
  if (RunFlags & RF_GAME_OVER) {
    EXPECT_FALSE(RunFlags & RF_TEMPS) << "after " << apres << ", game over: " << flags.str();
    return;
  }
  EXPECT_EQ((RunFlags & RF_TEMPS) != 0, m.empty())
      << "after " << apres << ": " << (m.empty() ? "nothing shows" : m + " shows") << ", " << flags.str();
}

// A step that first checks the rule on what the step before left.
void Pas(jeurun::Parcours& p, const std::string& nom, std::function<bool()> action, int essais = 1) {
  const std::string avant = p.pas.empty() ? "the start" : p.pas.back().nom;
  p.pas.push_back({nom, [avant, action] {
                     Regle(avant);
                     return action();
                   },
                   essais});
}

// Waits (a few turns) until `fait` holds.
void Attendre(jeurun::Parcours& p, const std::string& nom, std::function<bool()> fait) { Pas(p, nom, fait, 6); }

// A key pressed, then released in a later turn (the shortcuts read the
// keys once a turn).
void Touche(jeurun::Parcours& p, const std::string& nom, int vk) {
  Pas(p, nom, [vk] {
    jeurun::Touche(vk, true);
    return true;
  });
  Pas(p, nom + "-lachee", [vk] {
    jeurun::Touche(vk, false);
    return true;
  });
}

// The clicks on a zone of each panel, by its action word.
bool Page(const char* action, int argument) {
  return jeurun::CliquerZone(hWndDialog, pHCDialog, action, argument);
}
bool Info(int bouton) { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", bouton); }
bool Statis(const char* action) { return jeurun::CliquerZone(hWndStatis, pHCStatis, action, 0); }

// Nothing shown, at the state's level and the economy's theme: an adviser
// who came in the time that ran answered and his page closed, a telex that
// came closed.
void Calme(jeurun::Parcours& p, const std::string& nom) {
  Pas(p, nom,
      [] {
        if (Conversation()) {
          if (pDialogue->NbReponses > 0) Page("Repondre", 1);
        } else if (dial_ouvert) {
          Page("ExitDialog", 0);
        } else if (NumHWinStat == 39) {
          Statis("GotoSaveHWin");
        } else if (Theme != 0) {
          jeurun::CliquerZone(hWndtheme3, pHCtheme3, "gototheme3", 1);
        } else if (Niveau != 2) {
          jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3);
        } else {
          return NumEtatSelect == kEtat;
        }
        return false;
      },
      60);
}

// Two telexes of the player's state, then J: the journal shows them.
void OuvrirTelex(jeurun::Parcours& p, const std::string& nom) {
  Pas(p, nom + "-telex", [] {
    for (int i = 0; i < 2; ++i) cJournal.AddNewTelex(1, kEtat, "", 0);
    return true;
  });
  Touche(p, nom + "-j", 'J');
  Attendre(p, nom + "-journal", [] { return NumHWinStat == 39; });
}

// The ways to close the journal.
const char* const kFermerTelex[] = {"j", "fermer", "suivant", "n"};
// While an election waits the statistics panel takes no click: the keys.
const char* const kFermerTelexClavier[] = {"j", "n"};
void FermerTelex(jeurun::Parcours& p, const std::string& nom, const std::string& facon) {
  if (facon == "j") Touche(p, nom, 'J');
  else if (facon == "fermer") Pas(p, nom, [] { return Statis("GotoSaveHWin"); });
  else if (facon == "n")
    for (int i = 0; i < NB_TELEX_ETAT; ++i) Touche(p, nom + "-" + std::to_string(i), 'N');
  else
    Pas(p, nom,  // "Suivant" to the end
        [] {
          if (NumHWinStat != 39) return true;
          EXPECT_TRUE(Statis("NextTelex"));
          return false;
        },
        12);
  Attendre(p, nom + "-parti", [] { return NumHWinStat != 39; });
}

// A page that stops time: the steps that open it, and its ways to close.
struct PageArret {
  const char* nom;
  std::function<void(jeurun::Parcours&, const std::string&)> ouvrir;
  std::vector<const char*> facons;
  std::function<void(jeurun::Parcours&, const std::string&, const std::string&)> fermer;
};

void FermerOuEchap(jeurun::Parcours& p, const std::string& nom, const std::string& facon) {
  if (facon == "fermer") Pas(p, nom, [] { return Page("ExitDialog", 0); });
  else Touche(p, nom, VK_ESCAPE);
}

// An adviser raised on purpose, his page opened, he chosen and heard.
void Conseiller(jeurun::Parcours& p, const std::string& nom) {
  Pas(p, nom + "-requete", [] {
    SRequete r;
    Solliciter(PERSO_GOUVERNEMENT, &r);  // else one of the same kind waits
    EXPECT_GT(pPresidence->GetNbRequete(), 0);
    Update_Dispo_info();  // his button, as after a day
    Updateinfo6();
    return true;
  });
  Pas(p, nom + "-conseillers", [] { return Info(6); });
  Attendre(p, nom + "-page", [] { return dial_ouvert && NumHWinTrans == 31; });
  Pas(p, nom + "-choix", [] { return Page("SelectPerso", 1); });
  Pas(p, nom + "-dialoguer", [] { return Page("Dialoguer", 0); });
  Attendre(p, nom + "-parle", [] { return Conversation() && pDialogue->NbReponses > 0; });
}

const std::vector<PageArret>& Pages() {
  static const std::vector<PageArret> pages = {
      {"options",
       [](jeurun::Parcours& p, const std::string& nom) {
         Pas(p, nom, [] { return Info(10); });
         Attendre(p, nom + "-vue", [] { return dial_ouvert && NumHWinTrans == 37; });
       },
       {"fermer", "echap"}, FermerOuEchap},
      {"gestion",
       [](jeurun::Parcours& p, const std::string& nom) {
         Pas(p, nom, [] { return Info(1); });
         Attendre(p, nom + "-vue", [] { return dial_ouvert && NumHWinTrans == 0; });
       },
       {"fermer", "echap"}, FermerOuEchap},
      {"question",
       [](jeurun::Parcours& p, const std::string& nom) {
         Pas(p, nom, [] { return Info(10); });
         Attendre(p, nom + "-options", [] { return dial_ouvert && NumHWinTrans == 37; });
         Pas(p, nom + "-quitter", [] { return Page("Confirmer", 3); });  // "Voulez-vous QUITTER ?"
         Attendre(p, nom + "-vue", [] { return FlgConfirmation == 3; });
       },
       {"non", "echap"},
       [](jeurun::Parcours& p, const std::string& nom, const std::string& facon) {
         if (facon == "echap") return Touche(p, nom, VK_ESCAPE);
         Pas(p, nom, [] { return Page("Annuler", 0); });
         Attendre(p, nom + "-options", [] { return !FlgConfirmation && dial_ouvert; });
         Pas(p, nom + "-fermer", [] { return Page("ExitDialog", 0); });
       }},
      {"conseiller", Conseiller, {"reponses", "fermer", "suppr"},
       [](jeurun::Parcours& p, const std::string& nom, const std::string& facon) {
         if (facon == "fermer") return Pas(p, nom, [] { return Page("ExitDialog", 0); });
         if (facon == "reponses")
           Pas(p, nom,
               [] {
                 if (!Conversation()) return true;
                 if (pDialogue->NbReponses > 0) Page("Repondre", 1);
                 return false;
               },
               60);
         else Touche(p, nom, VK_DELETE);
         // The advisers' page shows again, with no one talking.
         Attendre(p, nom + "-page", [] { return !Conversation() && dial_ouvert && NumHWinTrans == 31; });
         Touche(p, nom + "-echap", VK_ESCAPE);
       }},
  };
  return pages;
}

// A governor's game on 1 January 2000, loaded from the start pages, at his
// state's level.
void Partie(const kvtest::TempDir& dir, jeurun::Parcours& p) {
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  SauverPartie(dir / "disc", dir / "install", "JEAN", [] {
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[kEtat] = 1;
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
  });
  p.dossier = jeurun::DossierImages(dir);
  ChargerAuDepart(p);
  Pas(p, "etat", [] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3); });
  Attendre(p, "etat-vu", [] { return Niveau == 2 && NumEtatSelect == kEtat; });
}

TEST(TempsEcransRun, TheTelexOverEachPageAndEachPageOverTheTelexStopTimeUntilBothAreGone) {
  kvtest::TempDir dir("kvtempspages");
  jeurun::Parcours p;
  ASSERT_NO_FATAL_FAILURE(Partie(dir, p));
  for (const PageArret& page : Pages()) {
    // The journal over the page, closed by each of its ways: the page
    // stays, and time with it; then the page goes.
    for (const char* telex : kFermerTelex) {
      const std::string cas = std::string(page.nom) + "-sous-" + telex;
      Calme(p, cas + "-pret");
      page.ouvrir(p, cas);
      OuvrirTelex(p, cas);
      FermerTelex(p, cas + "-ferme-" + telex, telex);
      page.fermer(p, cas + "-" + page.facons[0], page.facons[0]);
      Attendre(p, cas + "-fin", [] { return !dial_ouvert && NumHWinStat != 39; });
    }
    // The page over the journal, closed by each of its ways: the journal
    // stays, and time with it; then J takes it away.
    for (const char* facon : page.facons) {
      const std::string cas = std::string(page.nom) + "-sur-" + facon;
      Calme(p, cas + "-pret");
      OuvrirTelex(p, cas);
      page.ouvrir(p, cas);
      page.fermer(p, cas + "-" + facon, facon);
      Attendre(p, cas + "-ferme", [] { return !dial_ouvert && !Conversation(); });
      FermerTelex(p, cas + "-j", "j");
    }
  }
  Pas(p, "fin", [] { return true; });
  p.JouerEnEntier();
}

// The governor's election: the journal over the election that waits,
// closed by each of its ways; the election lost, its verdict's page over
// the telex of the defeat (Esc and Enter leave it, J takes the telex
// away); the telex over the verdict's page; the verdict accepted leaves
// him nothing: the game is over, and a click on a panel runs its end.
TEST(TempsEcransRun, TheTelexAndTheElectionsPagesStopTimeUntilBothAreGone) {
  kvtest::TempDir dir("kvtempselection");
  jeurun::Parcours p;
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  ASSERT_TRUE(SauverGouverneur(0, dir / "disc", dir / "install"));
  ChargerAuDepart(p, dir, "election");
  Pas(p, "etat", [] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3); });
  Attendre(p, "etat-vu", [] { return Niveau == 2 && NumEtatSelect == kEtat; });
  Pas(p, "jour", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3); });
  Pas(p, "election",
      [] {
        if (Conversation()) {
          if (pDialogue->NbReponses > 0) Page("Repondre", 1);
          return false;
        }
        return Election_On && dial_ouvert && pHCDialog == pHCElec;
      },
      40);
  for (const char* telex : kFermerTelexClavier) {
    const std::string cas = std::string("election-sous-") + telex;
    OuvrirTelex(p, cas);
    FermerTelex(p, cas + "-ferme", telex);
    Attendre(p, cas + "-attend", [] { return Election_On && dial_ouvert; });
  }
  Pas(p, "lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); });
  Attendre(p, "perdue", [] { return Election_On && dial_ouvert && NumHWinTrans == 6 && NumHWinStat == 39; });
  Touche(p, "verdict-echap", VK_ESCAPE);
  Touche(p, "verdict-entree", VK_RETURN);
  Attendre(p, "verdict-reste", [] { return Election_On && NumHWinTrans == 6 && NumHWinStat == 39; });
  FermerTelex(p, "verdict-sans-telex", "j");
  Attendre(p, "verdict-attend", [] { return Election_On && dial_ouvert; });
  for (const char* telex : kFermerTelexClavier) {
    const std::string cas = std::string("verdict-sous-") + telex;
    OuvrirTelex(p, cas);
    FermerTelex(p, cas + "-ferme", telex);
    Attendre(p, cas + "-attend", [] { return Election_On && dial_ouvert; });
  }
  Pas(p, "accepter", [] { return Page("CoupEtatNon", 0); });
  Attendre(p, "fin-de-partie", [] { return !Election_On && !dial_ouvert && (RunFlags & RF_GAME_OVER); });
  // A click on the information panel runs the end: the credits (ended by
  // two clicks), then the start pages.
  Pas(p, "clic", [d = p.dossier] {
    EXPECT_FALSE(hWndCredits);
    jeurun::Generique::Attendre(d + "/generique", 1500);
    return Info(1);
  });
  Pas(p, "depart",
      [] {
        if (hWndCredits || !DepartJeuEnCours) return false;
        EXPECT_EQ(jeurun::Generique::Clics(), 2);
        return true;
      },
      40);
  p.JouerEnEntier();
}

// A way to take the journal away: its name and the steps that do it.
struct Facon {
  std::string nom;
  std::function<void(jeurun::Parcours&, const std::string&)> faire;
};

std::vector<Facon> FaconsDOter() {
  std::vector<Facon> f;
  for (int t = 0; t < 4; ++t)
    f.push_back({"f" + std::to_string(9 + t),
                 [t](jeurun::Parcours& p, const std::string& nom) { Touche(p, nom, VK_F9 + t); }});
  for (int t = 1; t <= 4; ++t)
    f.push_back({"onglet-" + std::to_string(t), [t](jeurun::Parcours& p, const std::string& nom) {
                   Pas(p, nom, [t] { return jeurun::CliquerZone(hWndtheme3, pHCtheme3, "gototheme3", t); });
                 }});
  for (int n = 1; n <= 4; ++n)
    f.push_back({"zoom-" + std::to_string(n), [n](jeurun::Parcours& p, const std::string& nom) {
                   Pas(p, nom, [n] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", n); });
                 }});
  // A click on the player's state (the middle of its points in view):
  // down to its region.
  f.push_back({"carte", [](jeurun::Parcours& p, const std::string& nom) {
                 Pas(p, nom, [] {
                   std::vector<POINT> points;
                   for (int y = 40; y < pMap->HauteurVue - 40; y += 4)
                     for (int x = 40; x < pMap->LargeurVue - 40; x += 4)
                       if (pMap->GetEtatXY(x, y) == kEtat) points.push_back({x, y});
                   if (points.empty()) return false;
                   POINT c = points[points.size() / 2];
                   ClientToScreen(hWndMap, &c);
                   jeurun::Cliquer(c.x, c.y);
                   return true;
                 });
               }});
  for (int b : {3, 2, 1})
    f.push_back({"date-" + std::to_string(b), [b](jeurun::Parcours& p, const std::string& nom) {
                   Pas(p, nom, [b] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", b); });
                 }});
  return f;
}

TEST(TempsEcransRun, EveryWayThatTakesTheTelexAwayLetsTimeRun) {
  kvtest::TempDir dir("kvtempstelex");
  jeurun::Parcours p;
  ASSERT_NO_FATAL_FAILURE(Partie(dir, p));
  for (const Facon& f : FaconsDOter()) {
    const std::string cas = "ote-" + f.nom;
    Calme(p, cas + "-pret");
    OuvrirTelex(p, cas);
    f.faire(p, cas);
    // Whatever the way leaves (the journal still there when it changes
    // nothing, a telex or an adviser the time that passed brought), the
    // rule holds at the next step.
    Attendre(p, cas + "-apres", [] { return true; });
  }
  Pas(p, "fin", [] { return true; });
  p.JouerEnEntier();
}

}  // namespace
