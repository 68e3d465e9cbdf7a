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
#include <compat/dsound.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "requete_conseiller.h"
#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "dialogue/voix.h"
#include "model/acteur_monde.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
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
#include "vorn/gl_sound.h"

namespace {

using jeurun::Ecran;
using jeurun::Pixels;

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

// Each kind of speaker, in its own process on the virtual clock: the
// player holds the first country; the adviser raises a request of one of its own
// subjects, the player picks it on the advisers' page and opens the
// dialogue (a foreign president speaks on a treaty proposal instead).  The
// first line of the opening has a voice, the voice slot plays it and its
// position moves, the face changes while it plays, and the player answers
// until the end.  Screenshots "<speaker>-*.png".
struct Orateur {
  const char* nom;
  uint8_t type;  // CPerso::Type of the speaker
};

void PrintTo(const Orateur& o, std::ostream* os) { *os << o.nom; }

// Failures of a death test's child, on its standard error.
class Echec : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& r) override {
    if (r.failed()) std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "", r.line_number(), r.message());
  }
};

// The run of one speaker on the sample disc written in dir, which goes at
// the end; failures are reported on standard error and the process ends
// with 1.
[[noreturn]] void Parler(const Orateur& o, const kvtest::TempDir& dir) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Echec);
  if (!jeurun::PreparerDisque(dir)) {
    std::fprintf(stderr, "no sample disc\n");
    std::_Exit(1);
  }
  static Orateur orateur;
  static SRequete requete;
  static int couleurs_visage = 0, voix_premiere = 0, place = 0;
  static uint64_t image_visage = 0;
  static DWORD position = 0;
  static bool voix_avance = false, visage_bouge = false;
  static std::string texte;
  orateur = o;
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  const std::string nom = o.nom;
  p.pas.push_back({nom + "-depart", [] {
                     BoutonsDepartJeu(1);
                     std::strcpy(txtNomJoueur, "JEAN");
                     BoutonsDepartJeu(200);
                     // The whole country: every adviser speaks to its president.
                     pMonde->GagnePays(FirstPaysJoueur);
                     return DepartJeuEnCours == 0;
                   }});
  if (o.type == PERSO_PRESIDENT) {
    p.pas.push_back({nom + "-traite", [] { return Solliciter(orateur.type, &requete); }});
  } else {
    // Raised as in a month's step, which ends with the buttons' refresh.
    p.pas.push_back({nom + "-requete", [] {
                       const bool ok = Solliciter(orateur.type, &requete);
                       Update_Dispo_info();
                       return ok;
                     }});
    p.pas.push_back({nom + "-conseillers", [] {
                       gotoinfo6(6);
                       place = PlaceEnFile(requete);
                       return NumHWinTrans == 31 && hWndDialog && place > 0;
                     },
                     5});
    p.pas.push_back({nom + "-choix", [] { return CliquerZone("SelectPerso", place); }});
    p.pas.push_back({nom + "-dialoguer", [] {
                       EXPECT_EQ(Tete_Enfonce[place], 1);
                       return CliquerZone("Dialoguer", 0);
                     }});
  }
  // The face, the text, and the first line's voice number.
  p.pas.push_back({nom + "-visage",
                   [] {
                     if (!pDialogue->Occupe || !LetDrawTheClone || !IsWindowVisible(hWndVisio)) return false;
                     const CPerso* perso = pDialogue->Perso();
                     EXPECT_TRUE(perso && perso->Type == orateur.type);
                     if (!perso) return true;
                     Pixels(Ecran(hWndVisio), &couleurs_visage, &image_visage);
                     texte = pDialogue->Texte;
                     voix_premiere = TabNumPhrase[0] < 0 ? 0 : NumeroVoix(perso->Type, TabNumPhrase[0]);
                     return couleurs_visage > 20;
                   },
                   40});
  // The first line's voice in the slot, playing.
  p.pas.push_back({nom + "-voix",
                   [] {
                     if (TrucDeRb != 1 || GL_GetDirectSoundStatus(0) <= 0 ||
                         !(GL_GetDirectSoundStatus(0) & DSBSTATUS_PLAYING))
                       return false;
                     GL_GetDirectSoundPosition(0, &position, nullptr);
                     return true;
                   },
                   40});
  // While it plays, its position moves and so does the mouth.
  p.pas.push_back({nom + "-parle",
                   [] {
                     DWORD maintenant = 0;
                     GL_GetDirectSoundPosition(0, &maintenant, nullptr);
                     voix_avance = voix_avance || (TrucDeRb == 1 && maintenant != position);
                     int c = 0;
                     uint64_t s = 0;
                     Pixels(Ecran(hWndVisio), &c, &s);
                     visage_bouge = visage_bouge || s != image_visage;
                     return voix_avance && visage_bouge;
                   },
                   20});
  p.pas.push_back({nom + "-fin",
                   [] {
                     if (!pDialogue->Occupe) {
                       EXPECT_FALSE(pPresidence->DialogueEnCours());
                       EXPECT_FALSE(IsWindowVisible(hWndVisio));
                       return true;
                     }
                     if (pDialogue->NbReponses > 0) {
                       EXPECT_TRUE(CliquerZone("Repondre", 1));
                     }
                     return false;
                   },
                   80});
  p.JouerEnEntier();
  EXPECT_GT(couleurs_visage, 20);
  EXPECT_GT(voix_premiere, 0) << "the first line has no voice";
  EXPECT_TRUE(voix_avance);
  EXPECT_TRUE(visage_bouge);
  EXPECT_FALSE(texte.empty());
  std::string faits;
  for (const std::string& f : p.faits) faits += " " + f;
  std::fprintf(stderr, "%s: voice %d, queue place %d, \"%s\"; steps%s\n", o.nom, voix_premiere, place, texte.c_str(), faits.c_str());
  std::fflush(stderr);
  std::error_code e;
  std::filesystem::remove_all(dir.path(), e);
  std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// A conversation keeps its window to the end: while an adviser talks, a
// right press on any window and Escape leave it on screen with its
// answers; the page's own "Fermer" ends it as a whole (face hidden, request
// dropped, time free again), and the day button moves the date.
struct Geste {
  const char* nom;
  std::function<void()> faire;
};

void ClicDroit(HWND fenetre, int x, int y) {
  using compat::host::InputEvent;
  POINT p{x, y};
  ClientToScreen(fenetre, &p);
  EXPECT_EQ(WindowFromPoint(p), fenetre) << p.x << " " << p.y;
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove, e.x = p.x, e.y = p.y;
  compat::host::inject(e);
  e.button = 1;
  e.kind = InputEvent::Kind::MouseDown;
  compat::host::inject(e);
  e.kind = InputEvent::Kind::MouseUp;
  compat::host::inject(e);
}

// In the middle of a window's client area.
void ClicDroitMilieu(HWND fenetre) {
  RECT r{};
  GetClientRect(fenetre, &r);
  ClicDroit(fenetre, r.right / 2, r.bottom / 2);
}

bool ConversationSurPage() {
  return pDialogue->Occupe && dial_ouvert && NumHWinTrans == 31 && hWndDialog && IsWindowVisible(hWndDialog) &&
         IsWindowVisible(hWndVisio) && interlocuteur_selectionne;
}

TEST(DialogueRun, AConversationKeepsItsWindowUntilItEndsAndTimeGoesOnAfter) {
  kvtest::TempDir dir("kvconversation");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  static SRequete requete;
  static int place = 0;
  static int32_t date = 0;
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  p.pas.push_back({"conversation-depart", [] {
                     BoutonsDepartJeu(1);
                     std::strcpy(txtNomJoueur, "JEAN");
                     BoutonsDepartJeu(200);
                     pMonde->GagnePays(FirstPaysJoueur);
                     return DepartJeuEnCours == 0;
                   }});
  p.pas.push_back({"conversation-requete", [] {
                     const bool ok = Solliciter(PERSO_GOUVERNEMENT, &requete);
                     Update_Dispo_info();
                     return ok;
                   }});
  p.pas.push_back({"conversation-conseillers",
                   [] {
                     gotoinfo6(6);
                     place = PlaceEnFile(requete);
                     return NumHWinTrans == 31 && hWndDialog && place > 0;
                   },
                   5});
  p.pas.push_back({"conversation-choix", [] { return CliquerZone("SelectPerso", place); }});
  p.pas.push_back({"conversation-dialoguer", [] { return CliquerZone("Dialoguer", 0); }});
  p.pas.push_back({"conversation-ouverte", [] { return ConversationSurPage() && pDialogue->NbReponses > 0; }, 40});
  // Each gesture, then a turn later the conversation is still there.
  static const Geste gestes[] = {
      {"droit-info", [] { ClicDroitMilieu(hWndinfo6); }},
      {"droit-statistiques", [] { ClicDroitMilieu(hWndStatis); }},
      {"droit-zoom", [] { ClicDroitMilieu(hWndzoom2); }},
      {"droit-themes", [] { ClicDroitMilieu(hWndtheme3); }},
      {"droit-jauges", [] { ClicDroitMilieu(hWndthermometre5); }},
      {"droit-carte",
       [] {
         RECT r{};
         GetClientRect(hWndMap, &r);
         ClicDroit(hWndMap, r.right - 60, r.bottom - 60);
       }},
      {"droit-dialogue", [] { ClicDroit(hWndDialog, Largtransparance1 - 8, Hauttransparance1 - 8); }},
      {"echap", [] { jeurun::Touche(VK_ESCAPE, true); }},
  };
  for (const Geste& g : gestes) {
    p.pas.push_back({std::string("conversation-") + g.nom, [&g] {
                       g.faire();
                       return true;
                     }});
    p.pas.push_back({std::string("conversation-apres-") + g.nom, [&g] {
                       jeurun::Touche(VK_ESCAPE, false);
                       EXPECT_TRUE(ConversationSurPage()) << g.nom;
                       return true;
                     }});
  }
  p.pas.push_back({"conversation-fermer", [] { return CliquerZone("ExitDialog", 0); }});
  p.pas.push_back({"conversation-finie", [] {
                     EXPECT_FALSE(pDialogue->Occupe);
                     EXPECT_FALSE(pPresidence->DialogueEnCours());
                     EXPECT_FALSE(pPresidence->EnFile(requete.Numero, requete.Type));
                     EXPECT_FALSE(dial_ouvert);
                     EXPECT_FALSE(hWndVisio && IsWindowVisible(hWndVisio));
                     EXPECT_FALSE(interlocuteur_selectionne);
                     date = cHorloge.Chrono;
                     return true;
                   }});
  p.pas.push_back({"conversation-jour",
                   [] {
                     if (cHorloge.Chrono != date) return true;
                     jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                     return false;
                   },
                   10});
  p.JouerEnEntier();
}

class DialogueOrateur : public ::testing::TestWithParam<Orateur> {};

TEST_P(DialogueOrateur, OpensWithAVoiceAndAMovingFace) {
  // The run gets a process of its own, started on the virtual clock.
  kvtest::TempDir dir("kvorateur");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("COMPAT_CLOCK", "virtual", 1);
  EXPECT_EXIT(Parler(GetParam(), dir), ::testing::ExitedWithCode(0), "voice [1-9]");
  unsetenv("COMPAT_CLOCK");
}

INSTANTIATE_TEST_SUITE_P(, DialogueOrateur,
                         ::testing::Values(Orateur{"premier-ministre", PERSO_GOUVERNEMENT},
                                           Orateur{"second-ministre", PERSO_MINISTRE2},
                                           Orateur{"president", PERSO_PRESIDENT},
                                           Orateur{"parti", PERSO_PARTI},
                                           Orateur{"religion", PERSO_RELIGION},
                                           Orateur{"services-secrets", PERSO_ESPION}),
                         [](const ::testing::TestParamInfo<Orateur>& i) {
                           std::string n = i.param.nom;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
