// Secret operations ordered as a player orders them, in the real program
// (in the test process, on the virtual clock), from a saved game of the
// president of the first country loaded on the start pages: the secret
// services' slider of the capital's budget page pushed to its end, a
// request of the head of espionage (raised on purpose) chosen on the
// advisers' page, the conversation answered, then a month at a time (the
// month button's step) until the operation has been tried; ordered again
// until it succeeds.  Each kind: a patent
// stolen, a relation acted on, a president assassinated.  A screenshot of
// each step is kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/acteur.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/journal.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "partie_sauvee.h"
#include "requete_conseiller.h"
#include "role_sauve.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/navigation.h"
#include "shell/actions_jeu.h"
#include "shell/windows.h"
#include "dialogue/dialogue.h"

namespace {

constexpr int kCible = 1;        // the country the operations aim at
constexpr int kInvention = 9;    // found in its laboratories only
constexpr int kEssais = 20;      // orders at most, each with odds of 1 in 2

struct Operation {
  const char* nom;
  uint16_t sujet;               // the head of espionage's subject
  const char* reponses[2];      // the answers chosen, in order
  int j;                        // the operation's record
  std::function<bool()> reussie;
};

int g_ordres = 0;  // orders given

// The target country's president and our relation flags with it, before
// the orders.
std::string g_president;
uint8_t g_relation = 0;

// The secret services' slider of the budget page.
const HCONTROL* Curseur() {
  if (!pHCtransparance1 || !pHCtransparance1->Layout) return nullptr;
  const HCONTROL* r = pHCtransparance1->Layout->Page(0);
  for (int i = 0; r && i < pHCtransparance1->Layout->NbZones(0); ++i)
    if (r[i].Type == HT_CURSEUR2 && r[i].Item6 == ItemId(V_BUDGET_PART, 8)) return &r[i];
  return nullptr;
}

// The number (from 1) of the answer shown that begins with `texte`, or 0.
int Reponse(const char* texte) {
  for (int n = 1; n <= pDialogue->NbReponses; ++n)
    if (std::strncmp(GetTexte(ItemId(T_TEXTE, static_cast<uint8_t>(4 + n))), texte, std::strlen(texte)) == 0) return n;
  return 0;
}

void PrintTo(const Operation& o, std::ostream* os) { *os << o.nom; }

// The first country's head of espionage raises `sujet` at the top
// priority; true once it waits in the presidency's queue.
bool Demander(uint16_t sujet, SRequete* requete) {
  *requete = SRequete{};
  requete->Sujet = sujet;
  requete->Flags = REQ_CONSEILLER;
  requete->SetPerso(pEspionnage->Chefs[0].GetId());
  requete->Type = REQ_ESPIONNAGE;
  pEspionnage->AjouterRequete(requete, 0, 10);
  Update_Dispo_info();
  return pPresidence->EnFile(requete->Numero, requete->Type);
}

// Another adviser's urgent conversation, opened by a month: its last
// answer, until it ends; false when none runs.
bool AutreConversation() {
  if (!pDialogue->Occupe) return false;
  if (pDialogue->NbReponses > 0) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Repondre", pDialogue->NbReponses);
  return true;
}

class EspionnageRun : public ::testing::TestWithParam<Operation> {};

TEST_P(EspionnageRun, AnOperationOrderedInConversationIsTriedUntilItSucceeds) {
  static Operation op;
  op = GetParam();
  g_ordres = 0;
  kvtest::TempDir dir(std::string("kvespion-") + op.nom);
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  SauverPartie(dir / "disc", dir / "install", "JEAN", [] {
    pMonde->GagnePays(0);
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
    // The other states' services already at the end of their slider.
    for (int e = tNumEtat[0][0]; e <= tNumEtat[0][1]; ++e)
      if (e != tNumEtat[0][2]) ptEtat[e]->Coef874 = ptEtat[e]->Coef878 = 0.5f;
    ptRecherche[tNumEtat[kCible][2]]->tInvention[kInvention].SetEtat(INV_TROUVEE);
  });
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, op.nom);
  p.pas.push_back({"pays", [] {
                     DispoJoueur = 1;  // only urgent requests wait for the player
                     Lastetatp = tNumEtat[0][2];
                     g_president = pPresidence->Presidents[kCible].Nom;
                     g_relation = ptPays[0]->tRelation[kCible];
                     return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 2);
                   }});
  p.pas.push_back({"gestion", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 1); }});
  // The slider's plus arrow, a point a click.
  p.pas.push_back({"services-secrets",
                   [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Gestion de l'État");
                     const HCONTROL* c = Curseur();
                     if (!c) return false;
                     CEtat& e = *ptEtat[NumEtatSelect];
                     if (e.Coef874 >= 0.5f) {
                       EXPECT_EQ(NumEtatSelect, tNumEtat[0][2]);
                       EXPECT_FLOAT_EQ(e.Coef878, 0.5f);
                       EXPECT_STREQ(GetTexte(ItemId(T_POURCENT_ENTIER, 8)), "+50 %");
                       return true;
                     }
                     POINT point{c->X2 - 2, (c->Y1 + c->Y2) / 2};
                     ClientToScreen(hWndDialog, &point);
                     jeurun::Cliquer(point.x, point.y);
                     return false;
                   },
                   80});
  p.pas.push_back({"fermer", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0); }});
  for (int essai = 1; essai <= kEssais; ++essai) {
    const std::string n = "-" + std::to_string(essai);
    static SRequete requete;
    static int place = 0, reponse = 0;
    auto fait = [] { return pEspionnage->Operations[0][op.j].Statut == 2 && op.reussie(); };
    p.pas.push_back({"requete" + n, [fait] {
                       if (fait()) return true;
                       if (AutreConversation()) return false;
                       ++g_ordres;
                       reponse = 0;
                       return Demander(op.sujet, &requete);
                     },
                     40});
    p.pas.push_back({"conseillers" + n, [fait] {
                       if (fait()) return true;
                       gotoinfo6(6);
                       place = PlaceEnFile(requete);
                       return NumHWinTrans == 31 && hWndDialog && place > 0;
                     },
                     5});
    p.pas.push_back({"choix" + n, [fait] { return fait() || jeurun::CliquerZone(hWndDialog, pHCtransparance1, "SelectPerso", place); }});
    p.pas.push_back({"dialoguer" + n, [fait] { return fait() || jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Dialoguer", 0); }});
    // The answers, each once it is shown; "Fin de dialogue".
    p.pas.push_back({"ordre" + n,
                     [fait] {
                       if (fait()) return true;
                       if (!pDialogue->Occupe) {
                         EXPECT_EQ(reponse, op.reponses[1] ? 2 : 1);
                         const SOperation& o = pEspionnage->Operations[0][op.j];
                         EXPECT_EQ(o.Statut, 1);
                         EXPECT_EQ(o.Cible, kCible);
                         EXPECT_EQ(o.Perso, op.j == 2 ? pPresidence->Presidents[kCible].GetId() : 0u);
                         EXPECT_TRUE(op.j != 0 || o.Valeur == kInvention) << o.Valeur;
                         return true;
                       }
                       const char* texte = reponse < 2 && op.reponses[reponse] ? op.reponses[reponse] : "Fin de dialogue";
                       const int r = pDialogue->NbReponses > 0 ? Reponse(texte) : 0;
                       if (r && jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Repondre", r) && reponse < 2 &&
                           op.reponses[reponse])
                         ++reponse;
                       return false;
                     },
                     80});
    // A month a click until the operation has been tried.
    p.pas.push_back({"mois" + n,
                     [] {
                       if (pEspionnage->Operations[0][op.j].Statut == 2) return true;
                       if (!AutreConversation()) gotoavancetime(2);
                       return false;
                     },
                     40});
  }
  p.pas.push_back({"fin", [] {
                     EXPECT_EQ(pEspionnage->Operations[0][op.j].Statut, 2);
                     EXPECT_TRUE(op.reussie()) << "no success in " << kEssais << " orders";
                     std::fprintf(stderr, "%s: success at order %d\n", op.nom, g_ordres);
                     return true;
                   }});
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(
    , EspionnageRun,
    ::testing::Values(
        Operation{"brevet", 0x1606 + kCible, {"Volez ces plans.", nullptr}, 0,
                  [] { return ptRecherche[tNumEtat[0][2]]->GetStatInvention(kInvention) == INV_TROUVEE; }},
        Operation{"relations", 0x160B + kCible, {"Lancez l'opération.", nullptr}, 1,
                  [] { return (ptPays[0]->tRelation[kCible] & ~g_relation) != 0; }},
        Operation{"attentat", 0x160B + kCible, {"Visez plutôt leurs dirigeants.", "Leur président."}, 2,
                  [] {
                    const int etat = pPresidence->Presidents[kCible].Etat;
                    const STelex& t = cJournal.Telex(etat, cJournal.Nouveau(etat));
                    return t.type == 51 && g_president == t.txt[0];
                  }}),
    [](const ::testing::TestParamInfo<Operation>& i) { return std::string(i.param.nom); });

// A war as a president lives it, ordered and ended in conversation with
// his head of espionage: declared (an offensive on a state of the second
// country ordered), or suffered (the war against his country in the
// saved game GUERRE).  A month at a time the war runs (other advisers
// answered); then the head of espionage's news of the war ends it: for
// the attacker a battle's, answered "Demandez l'armistice.", for the
// attacked the war's, answered "Négociez la paix.".  No war is left, the
// peace is told by telex in the president's own capital, the game goes on.
struct Guerre {
  const char* nom;
  const char* role;  // the saved game loaded (nullptr: the president of country 0)
  uint16_t sujet;    // the head of espionage's news, for the enemy country 0
  const char* paix;  // its answer that ends the war
};
void PrintTo(const Guerre& g, std::ostream* os) { *os << g.nom; }

class GuerreRun : public ::testing::TestWithParam<Guerre> {};

// The head of espionage's request on `sujet`, chosen on the advisers'
// page and answered with `reponses` in turn (then "Fin de dialogue"),
// each once shown; `apres` checked once the conversation is over.
void Converser(jeurun::Parcours& p, const std::string& nom, std::function<uint16_t()> sujet,
               std::vector<const char*> reponses, std::function<void()> apres) {
  static SRequete requete;
  static int place = 0;
  static size_t reponse = 0;
  p.pas.push_back({nom, [sujet] {
                     if (AutreConversation()) return false;
                     reponse = 0;
                     return Demander(sujet(), &requete);
                   },
                   40});
  p.pas.push_back({nom + "-conseillers", [] {
                     if (!jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 6)) return false;
                     place = PlaceEnFile(requete);
                     return true;
                   }});
  p.pas.push_back({nom + "-choix", [] {
                     EXPECT_EQ(NumHWinTrans, 31);
                     EXPECT_GT(place, 0);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "SelectPerso", place);
                   }});
  p.pas.push_back({nom + "-dialoguer", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Dialoguer", 0); }});
  p.pas.push_back({nom + "-reponses",
                   [reponses, apres] {
                     if (!pDialogue->Occupe) {
                       EXPECT_EQ(reponse, reponses.size());
                       apres();
                       return true;
                     }
                     const char* texte = reponse < reponses.size() ? reponses[reponse] : "Fin de dialogue";
                     const int r = pDialogue->NbReponses > 0 ? Reponse(texte) : 0;
                     if (r && jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Repondre", r) &&
                         reponse < reponses.size())
                       ++reponse;
                     return false;
                   },
                   80});
  p.pas.push_back({nom + "-ferme", [] {
                     if (dial_ouvert) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                     return !dial_ouvert;
                   },
                   3});
}

TEST_P(GuerreRun, AWarDeclaredOrSufferedEndsByTheSecretServicesPeace) {
  static Guerre g;
  g = GetParam();
  static int ennemi = -1, etatTelex = -1;
  kvtest::TempDir dir(std::string("kvguerre-") + g.nom);
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  if (g.role) {
    ASSERT_TRUE(SauverRole(g.role, dir / "disc", dir / "install"));
  } else {
    SauverPartie(dir / "disc", dir / "install", "JEAN", [] {
      pMonde->GagnePays(0);
      FirstPaysJoueur = 0;
      std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
      OrdiPassif = 38;  // no country attacks first
    });
  }
  jeurun::Parcours p;
  ChargerAuDepart(p, dir, g.nom);
  p.pas.push_back({"president", [] {
                     DispoJoueur = 1;  // only urgent requests wait for the player
                     EXPECT_TRUE(bPresident);
                     EXPECT_EQ(GuerreEnCours != 0, g.role != nullptr);
                     return true;
                   }});
  if (!g.role)
    Converser(
        p, "offensive", [] { return static_cast<uint16_t>(0x1601 + 1); }, {"Envahissez Nordalie."}, [] {
          EXPECT_TRUE(GuerreEnCours);
          EXPECT_EQ(Pays_Attaquant, 0);
          EXPECT_EQ(Pays_Cible, 1);
          EXPECT_EQ(ptPays[1]->tGuerre[0], 1);
        });
  p.pas.push_back({"ennemi", [] {
                     if (!GuerreEnCours) return false;
                     ennemi = Pays_Attaquant == 0 ? Pays_Cible : Pays_Attaquant;
                     etatTelex = tNumEtat[0][2];
                     return true;
                   }});
  for (int mois = 1; mois <= 3; ++mois)
    p.pas.push_back({"mois-" + std::to_string(mois),
                     [] {
                       if (AutreConversation() || dial_ouvert) {
                         if (!pDialogue->Occupe && dial_ouvert) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                         return false;
                       }
                       EXPECT_TRUE(GuerreEnCours);
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 2);
                     },
                     40});
  Converser(
      p, "paix", [] { return static_cast<uint16_t>(g.sujet + ennemi); }, {g.paix}, [] {
        EXPECT_FALSE(GuerreEnCours);
        EXPECT_EQ(DureeGuerre, 0);
        EXPECT_EQ(ptPays[0]->tGuerre[ennemi], 0);
        EXPECT_EQ(ptPays[ennemi]->tGuerre[0], 0);
        const STelex& t = cJournal.Telex(etatTelex, cJournal.Nouveau(etatTelex));
        EXPECT_EQ(static_cast<int>(t.type), 150);  // "La paix revient"
      });
  p.pas.push_back({"apres", [] {
                     if (AutreConversation()) return false;
                     EXPECT_FALSE(GuerreEnCours);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 2);
                   },
                   20});
  p.pas.push_back({"fin", [] {
                     EXPECT_FALSE(GuerreEnCours);
                     return true;
                   }});
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(, GuerreRun, ::testing::Values(Guerre{"declaree", nullptr, 0x1615, "Demandez l'armistice."},
                                                          Guerre{"subie", "GUERRE", 0x1610, "Négociez la paix."}),
                         [](const ::testing::TestParamInfo<Guerre>& i) { return std::string(i.param.nom); });

}  // namespace
