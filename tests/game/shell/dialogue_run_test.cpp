// An adviser speaks in the real program on the sample disc, headless: the
// player starts in the first country and months pass until an adviser
// raises a request.  An urgent one opens its dialogue by itself and is
// answered; then the advisers' page is opened and the player's clicks (host
// input on the panel's own buttons) choose a waiting adviser, open the
// dialogue and answer until the conversation ends.  The face is drawn in
// its window and moves, the speaker's text and the answers are shown, the
// answered request leaves the presidency's queue and the adviser's record
// of it takes the answer.  Screenshots of each step are kept when
// KV_SCREENSHOTS names a folder.
#include <compat/detail/desktop.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/presidence.h"
#include "model/revendicateur.h"
#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/dialogue_jeu.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/layout.h"
#include "shell/windows.h"

namespace {

// Distinct colours of a desktop rectangle, and a checksum of its pixels.
void Pixels(const RECT& r, int* couleurs, uint64_t* somme) {
  std::lock_guard<std::recursive_mutex> verrou(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  std::set<uint16_t> vues;
  *somme = 0;
  for (int y = r.top; y < r.bottom && y < fb.height; ++y)
    for (int x = r.left; x < r.right && x < fb.width; ++x) {
      const uint16_t p = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x] & 0x7FFF;
      vues.insert(p);
      *somme = *somme * 1099511628211ull + p;
    }
  *couleurs = static_cast<int>(vues.size());
}

RECT Ecran(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// A click in the middle of the overlay's zone of that action word, in
// desktop coordinates; false when the page shows no such zone.
bool CliquerZone(const char* action, int argument) {
  uint8_t entree = 0;
  if (!pHCtransparance1 || !hWndDialog || !ChercherAction(action, &entree)) return false;
  const uint16_t mot = static_cast<uint16_t>(entree << 8 | argument);
  for (int i = 0; i < pHCtransparance1->ZoneCount; ++i) {
    const ZONE& z = pHCtransparance1->Zones[i];
    if (z.hc->Action != mot) continue;
    POINT p{(z.rc.left + z.rc.right) / 2, (z.rc.top + z.rc.bottom) / 2};
    ClientToScreen(hWndDialog, &p);
    jeurun::Cliquer(p.x, p.y);
    return true;
  }
  return false;
}

// The adviser's own record of a request, where its answer is applied:
// "absent" once closed, else its flags and due day.
std::string Suivi(const SRequete& r) {
  const CActeur* a = r.Type < 5 ? static_cast<const CActeur*>(pRevendicateur)
                     : r.Type == REQ_GOUVERNEMENT ? static_cast<const CActeur*>(pGouvernement)
                                                  : static_cast<const CActeur*>(pEspionnage);
  for (int l = 0; a && l < NB_LISTES; ++l)
    for (const SNoeudRequete& n : a->Liste(l))
      if (n.Requete.Numero == r.Numero && n.Requete.Type == r.Type)
        return "flags " + std::to_string(n.Requete.Flags) + " day " + std::to_string(n.Echeance);
  return "absent";
}

struct Etape {
  std::string nom;
  // Runs on each turn of the main loop until it returns true (then a
  // screenshot is taken), at most `essais` times.
  std::function<bool()> action;
  int essais = 1;
};

std::vector<Etape> g_etapes;
size_t g_index = 0;
int g_essais = 0;
DWORD g_depuis = 0;
std::string g_dossier;
bool g_fini = false;
std::vector<std::string> g_faites;

void Tour() {
  if (g_fini || GetTickCount() - g_depuis < 150) return;
  g_depuis = GetTickCount();
  if (g_index >= g_etapes.size()) {
    g_fini = true;
    PostMessageA(hWndApp, WM_CLOSE, 0, 0);
    return;
  }
  Etape& e = g_etapes[g_index];
  if (e.action()) {
    compat::host::save_screenshot(g_dossier + "/" + e.nom + ".png");
    g_faites.push_back(e.nom);
    ++g_index;
    g_essais = 0;
  } else if (++g_essais >= e.essais) {
    ADD_FAILURE() << "step " << e.nom << " never happened";
    g_index = g_etapes.size();
  }
}

TEST(DialogueRun, AnAdviserSpeaksWithItsFaceAndThePlayersAnswerReachesTheModel) {
  kvtest::TempDir dir("kvdialogue");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  g_dossier = jeurun::DossierImages(dir);

  static SRequete requete;
  static std::string avant, apres;
  static int couleurs_visage = 0;
  static uint64_t image_visage = 0;
  static bool visage_bouge = false;
  static std::string texte;
  g_etapes.clear();
  // The first country, a name, the start.
  g_etapes.push_back({"depart", [] {
                        BoutonsDepartJeu(1);
                        std::strcpy(txtNomJoueur, "JEAN");
                        BoutonsDepartJeu(200);
                        return DepartJeuEnCours == 0;
                      }});
  // A month at a time until an adviser raises a request.  An urgent one
  // opens its dialogue by itself: it is answered, then the advisers' page
  // is opened, the first waiting adviser chosen, and "Dialoguer".
  g_etapes.push_back({"requete",
                      [] {
                        if (pPresidence->GetNbRequete() == 0) gotoavancetime(2);
                        return pPresidence->GetNbRequete() > 0;
                      },
                      60});
  g_etapes.push_back({"urgente",
                      [] {
                        if (!pDialogue->Occupe) return true;
                        if (pDialogue->NbReponses > 0) {
                          EXPECT_TRUE(CliquerZone("Repondre", 1));
                        }
                        return false;
                      },
                      60});
  g_etapes.push_back({"en-attente",
                      [] {
                        if (pPresidence->GetNbRequete() == 0) {
                          gotoavancetime(2);
                          return false;
                        }
                        if (pPresidence->DialogueEnCours()) return false;
                        requete = *pPresidence->GetRequete(1);
                        avant = Suivi(requete);
                        return true;
                      },
                      60});
  g_etapes.push_back({"conseillers", [] {
                        gotoinfo6(6);
                        return NumHWinTrans == 31 && hWndDialog;
                      }});
  g_etapes.push_back({"choix", [] {
                        EXPECT_TRUE(CliquerZone("SelectPerso", 1));
                        return true;
                      }});
  g_etapes.push_back({"dialoguer", [] {
                        EXPECT_EQ(Tete_Enfonce[1], 1);
                        EXPECT_TRUE(CliquerZone("Dialoguer", 0));
                        return true;
                      }});
  // The speaker's face, text and answers.
  g_etapes.push_back({"visage",
                      [] {
                        if (!pDialogue->Occupe || !LetDrawTheClone || !IsWindowVisible(hWndVisio)) return false;
                        Pixels(Ecran(hWndVisio), &couleurs_visage, &image_visage);
                        texte = pDialogue->Texte;
                        return couleurs_visage > 20;
                      },
                      40});
  g_etapes.push_back({"visage-bouge",
                      [] {
                        int c = 0;
                        uint64_t s = 0;
                        Pixels(Ecran(hWndVisio), &c, &s);
                        visage_bouge = s != image_visage;
                        return visage_bouge;
                      },
                      40});
  // Answers until the conversation ends.
  g_etapes.push_back({"reponses",
                      [] {
                        if (!pDialogue->Occupe) {
                          EXPECT_FALSE(pPresidence->EnFile(requete.Numero, requete.Type));
                          EXPECT_FALSE(pPresidence->DialogueEnCours());
                          EXPECT_FALSE(IsWindowVisible(hWndVisio));
                          apres = Suivi(requete);
                          return true;
                        }
                        if (pDialogue->NbReponses > 0) {
                          EXPECT_TRUE(CliquerZone("Repondre", 1));
                        }
                        return false;
                      },
                      40});
  g_index = 0;
  g_essais = 0;
  g_fini = false;
  g_faites.clear();
  g_depuis = GetTickCount();
  EXPECT_EQ(jeurun::Lancer(Tour), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  compat::testing::clear_message_boxes();
  ASSERT_EQ(g_faites.size(), g_etapes.size());
  EXPECT_GT(couleurs_visage, 20);
  EXPECT_TRUE(visage_bouge);
  EXPECT_FALSE(texte.empty());
  // The answer reached the adviser: its record of the request changed.
  EXPECT_NE(avant, "absent");
  EXPECT_NE(apres, avant);
}

}  // namespace
