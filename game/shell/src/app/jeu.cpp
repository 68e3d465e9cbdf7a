// InitGame and FreeGame: every object of a running game, built in one
// fixed order and freed in another.  A failing step stores its error and
// stops; what was built stays for FreeGame, which frees each object once
// and nulls its pointer.
#include "shell/dialogue_jeu.h"
#include "shell/jeu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/election.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/ethnie.h"
#include "model/gouvernement.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/religion.h"
#include "model/revendicateur.h"
#include "model/sauvegarde.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/carte.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/actions_jeu.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/hypercontrol.h"

namespace {

constexpr char kManqueMemoire[] = "Il n'y a pas assez de mémoire!";
constexpr char kLecture[] = "%s a un problème de lecture!";
constexpr char kPasDonnees[] = "Ce n'est pas un fichier de données Kalvenor";
// The bank list: a few lines a bank (a longer one is no list).
constexpr uint64_t kTailleListeBanquesMax = 1 << 20;

int g_panne = 0;   // the step that fails (tests)
int g_etapes = 0;  // fallible steps gone through
char g_nomErreur[1024];

// One more fallible step; true when the tests make it fail.
bool Panne() { return ++g_etapes == g_panne; }

bool Erreur(const char* texte, const char* fichier = nullptr) {
  _pLastError = texte;
  if (fichier) {
    std::snprintf(g_nomErreur, sizeof g_nomErreur, "%s", fichier);
    _pLastFile = g_nomErreur;
  } else {
    _pLastFile = nullptr;
  }
  return false;
}

// A surface of the given size; its pixels must exist.
bool Surface(CBitmap*& bm, int32_t largeur, int32_t hauteur, uint16_t bits) {
  bm = Panne() ? nullptr : new CBitmap(static_cast<uint32_t>(largeur), static_cast<uint32_t>(hauteur), DIB_RGB_COLORS, TRUE, bits);
  if (!bm || !bm->HasPixels()) return Erreur(kManqueMemoire);
  return true;
}

// A bank of the disc (name after its location code "C") into a slot; the
// loader's code turned into the stored error.
bool Banque(CBitmap* bm, const char* nom, int32_t slot, const char* p16 = nullptr) {
  std::string chemin = GetExtNameFile((std::string("C") + nom).c_str());
  std::string table = p16 ? GetExtNameFile((std::string("C") + p16).c_str()) : std::string();
  const bool panne = Panne();
  const int32_t code = panne ? kBankRead : bm->LoadBankSpr(chemin.c_str(), slot, p16 ? table.c_str() : nullptr);
  if (code == kBankOk) return true;
  // The message names the file at fault: the bank or its colour table.
  std::snprintf(g_nomErreur, sizeof g_nomErreur, "%s", panne ? chemin.c_str() : BankFaultFile());
  _pLastFile = g_nomErreur;
  GetTexteErreur(code);
  // A file that is there but may not be read is not called missing.
  if (code == kBankNotFound) _pLastError = OpenErrorFormat(g_nomErreur, BankFaultOpenError());
  return false;
}

// --- the panels' surfaces ---

int32_t BanquePremiere(int) { return 0; }
int32_t BanqueGrandsTravaux(int) { return 2; }

constexpr SBanquePanneau kBanquesZoom2[] = {{"zoom2.hif", 0}};
constexpr SBanquePanneau kBanquesTheme3[] = {{"theme3.hif", 0}};
constexpr SBanquePanneau kBanquesThermometre5[] = {{"thermometre5.hif", 0}};
constexpr SBanquePanneau kBanquesInfo6[] = {{"info6.hif", 0}};
constexpr SBanquePanneau kBanquesTransparence1[] = {{"prodnrj1.hif", 2}, {"rechdef1.hif", 3},
                                                    {"infra1.hif", 4},   {"resnat1.hif", 1},
                                                    {"invent1.hif", 5},  {"transparence1.hif", 0}};
constexpr SBanquePanneau kBanquesStatistique4[] = {
    {"statistique4.hif", 0}, {"statistique4.hif", 1}, {"statistique4.hif", 2}, {"statistique4.hif", 3},
    {"statistique4.hif", 4}, {"statistique4.hif", 6}, {"Interco.hif", 5},      {"journal41.hif", 7}};
constexpr SBanquePanneau kBanquesGrandsTravaux[] = {
    {"prodnrj1.hif", 0}, {"rechdef1.hif", 1}, {"infra1.hif", 2}, {"resnat1.hif", 3}};
constexpr SBanquePanneau kBanquesElection[] = {{"transparence1.hif", 0}};
constexpr SBanquePanneau kBanquesVisio[] = {{"statistique4.hif", 0}};

enum : int { P_ZOOM2, P_THEME3, P_THERMOMETRE5, P_INFO6, P_STATISTIQUE4, P_TRANSPARENCE1, P_GC, P_ELEC, P_VISIO };
const SPanneauJeu kPanneaux[] = {
    {"zoom2", &KvLayout::zoom2, 8, 527, 40, kBanquesZoom2, BanquePremiere},
    {"theme3", &KvLayout::theme3, 8, 273, 40, kBanquesTheme3, BanquePremiere},
    {"thermometre5", &KvLayout::thermometre5, 8, 60, 167, kBanquesThermometre5, BanquePremiere},
    {"info6", &KvLayout::info6, 8, 273, 167, kBanquesInfo6, BanquePremiere},
    {"statistique4", &KvLayout::statistique4, 8, 469, 167, kBanquesStatistique4, BanqueStat},
    {"transparence1", &KvLayout::transparance1, 16, 479, 393, kBanquesTransparence1, BanqueTrans},
    {"HCGChant", &KvLayout::gc, 16, 320, 396, kBanquesGrandsTravaux, BanqueGrandsTravaux},
    {"HCElec", &KvLayout::elec, 16, 801, 396, kBanquesElection, BanquePremiere},
    {"hcvisio", &KvLayout::visio, 8, 157, 157, kBanquesVisio, BanquePremiere},
};

// A panel's surface with its banks, its first page's bank selected.
bool SurfacePanneau(CBitmap*& bm, int p, int32_t largeur, int32_t hauteur) {
  const SPanneauJeu& pj = kPanneaux[p];
  if (!Surface(bm, largeur, hauteur, pj.bits)) return false;
  for (const SBanquePanneau& b : pj.banques)
    if (!Banque(bm, b.fichier, b.slot)) return false;
  bm->SelectBankSpr(pj.banquePage(0));
  return true;
}

// A layout file of the disc, whole in memory and checked.
bool Layout(HWIN*& l, const char* nom) {
  if (Panne()) return Erreur(kLecture, GetExtNameFile(nom));
  l = HWIN::Charger(nom).release();
  return l != nullptr;  // the loader stored its error
}

void LibererLayout(HWIN*& l) {
  delete l;
  l = nullptr;
}

// The control of a panel on its layout and surface (pages < 0: all the
// layout's pages), at the panel's design size.
bool Controle(CHyperControl*& hc, HWIN*& l, const char* nom, CBitmap* bm, int32_t pages, int p) {
  if (!Layout(l, nom)) return false;
  if (pages < 0) pages = l->NbPages();
  hc = Panne() ? nullptr
               : new CHyperControl(l, bm, pages, kPanneaux[p].largeurDessin, kPanneaux[p].hauteurDessin);
  if (!hc) return Erreur(kManqueMemoire);
  return true;
}

void DetruireControle(CHyperControl*& hc) {
  delete hc;
  hc = nullptr;
}

template <class T>
void Detruire(T*& p) {
  delete p;
  p = nullptr;
}

// The bank list "Cbanque.txt": pairs of a bank and its colour table
// (a second line holding ".P16" in any case), or banks alone; an empty
// line or the end of the file ends it.
bool BanquesIso() {
  const std::string liste = GetExtNameFile("Cbanque.txt");
  HANDLE h = INVALID_HANDLE_VALUE;
  if (Panne()) SetLastError(ERROR_FILE_NOT_FOUND);
  else h = compat::OpenFileBounded(liste.c_str(), kTailleListeBanquesMax);
  // A list that is there but may not be read is not called missing.
  if (h == INVALID_HANDLE_VALUE) return Erreur(OpenErrorFormat(liste.c_str(), GetLastError()), liste.c_str());
  char a[256], b[256];
  bool lu = LoadLineInFile2(h, a) != 0;
  int32_t slot = 0;
  bool ok = true;
  while (lu && ok) {
    bool suivant = LoadLineInFile2(h, b) != 0;
    std::string haut = b;
    for (char& c : haut) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (suivant && haut.find(".P16") != std::string::npos) {
      ok = Banque(pbmIso, a, slot++, b);
      lu = LoadLineInFile2(h, a) != 0;
    } else {
      ok = Banque(pbmIso, a, slot++);
      if (suivant) std::memcpy(a, b, sizeof a);
      lu = suivant;
    }
  }
  CloseHandle(h);
  if (!ok) return false;
  if (slot == 0) return Erreur(kPasDonnees);
  return true;
}

// Model steps: a constructor leaves its failure as the last error.
bool Modele() { return Panne() ? Erreur(kManqueMemoire) : _pLastError == nullptr; }

int32_t HauteurCarte() { return (HautMap + 3) & ~3; }

}  // namespace

std::span<const SPanneauJeu> PanneauxJeu() { return kPanneaux; }

void InitGamePanne(int n) { g_panne = n; }
int InitGameEtapes() { return g_etapes; }

int InitGame() {
  g_etapes = 0;
  _pLastError = nullptr;
  _pLastFile = nullptr;
  // 1-2. The career of country 0; the object tables empty.
  InitEtatSuivant(0);
  OublierJoueur();
  for (auto& p : ptPays) p = nullptr;
  for (auto& e : ptEtat) e = nullptr;
  for (auto& r : ptRecherche) r = nullptr;
  for (auto& e : ptElection) e = nullptr;

  // 3. The dialogue driver.
  if (Panne() || !CreerDialogueJeu()) {
    if (!_pLastError) Erreur(kManqueMemoire);
    return 0;
  }
  // 4-6. The isometric view and its banks.
  if (!Surface(pbmIso, LargMap, HauteurCarte(), 16)) return 0;
  if (!BanquesIso()) return 0;
  InitBankSpr();
  // 7. The other surfaces and their banks.
  if (!Surface(pbmMap, LargMap, HauteurCarte(), 16) || !Banque(pbmMap, "atlas.hif", 0) ||
      !Banque(pbmMap, "points.hif", 1))
    return 0;
  if (!SurfacePanneau(pbmzoom2, P_ZOOM2, Largzoom2, Hautzoom2) ||
      !SurfacePanneau(pbmtheme3, P_THEME3, Largtheme3, Hauttheme3) ||
      !SurfacePanneau(pbmthermometre5, P_THERMOMETRE5, Largthermometre5, Hautthermometre5) ||
      !SurfacePanneau(pbminfo6, P_INFO6, Larginfo6, Hautinfo6) ||
      !SurfacePanneau(pbmtransparance1, P_TRANSPARENCE1, Largtransparance1, Hauttransparance1) ||
      !SurfacePanneau(pbmStatis, P_STATISTIQUE4, Largstatistique4, Hautstatistique4) ||
      !SurfacePanneau(pbmGC, P_GC, LargGC, HautGC) || !SurfacePanneau(pbmElec, P_ELEC, LargElec, HautElec))
    return 0;
  pbmDialog = pbmElec;

  // 8. Layouts and controls.
  if (!Controle(pHCStatis, pHWinStatis, "Chcmaxi.bin", pbmStatis, -1, P_STATISTIQUE4) ||
      !Controle(pHCzoom2, pHWinzoom2, "Czoom2.bin", pbmzoom2, 1, P_ZOOM2) ||
      !Controle(pHCtheme3, pHWintheme3, "Ctheme3.bin", pbmtheme3, 1, P_THEME3) ||
      !Controle(pHCthermometre5, pHWinthermometre5, "Cthermometre5.bin", pbmthermometre5, 1, P_THERMOMETRE5) ||
      !Controle(pHCinfo6, pHWininfo6, "Cinfo6.bin", pbminfo6, 1, P_INFO6) ||
      !Controle(pHCtransparance1, pHWintransparance1, "Ctransparence1.bin", pbmtransparance1, -1, P_TRANSPARENCE1) ||
      !Controle(pHCGC, pHWinGC, "CHCGChant.bin", pbmGC, -1, P_GC) ||
      !Controle(pHCElec, pHWinElec, "CHCElec.bin", pbmElec, -1, P_ELEC))
    return 0;
  pHCDialog = pHCElec;
  if (!SurfacePanneau(pbmVisio, P_VISIO, LargVisio, HautVisio)) return 0;
  if (!Layout(pHWinRegla, "Chcregla.bin")) return 0;
  if (!Controle(pHCVisio, pHWinVisio, "Chcvisio.bin", pbmVisio, 1, P_VISIO)) return 0;

  // 9. The world map.
  pMap = Panne() ? nullptr : new CMap(LargMap, HauteurCarte());
  if (!pMap) return Erreur(kManqueMemoire), 0;
  if (_pLastError || !pMap->IsValid()) {
    if (!_pLastError) Erreur(kManqueMemoire);
    return 0;
  }
  pMap->SprParcL = SprParc_L;
  pMap->SprParcH = SprParc_H;

  // 10-12. The model.
  pEthnie = new CEthnie();
  pReligion = new CReligion();
  pParti = new CParti();
  if (!Modele()) return 0;
  for (int i = 0; i < NB_PAYS; ++i) {
    ptPays[i] = new CPays(i, NumEtatPays(i));
    ptElection[ACTEUR_PAYS + i] = new CElection(ACTEUR_PAYS + i);
    if (!Modele()) return 0;
    for (int j = tNumEtat[i][0]; j <= tNumEtat[i][1]; ++j) {
      ptEtat[j] = new CEtat(j, i, ptPays[i]);
      ptRecherche[j] = new CRecherche(j);
      ptElection[j] = new CElection(j);
      if (!Modele()) return 0;
    }
  }
  pRevendicateur = new CRevendicateur();
  pGouvernement = new CGouvernement();
  pPresidence = new CPresidence();
  pEspionnage = new CEspionnage();
  pMonde = new CMonde();
  pRevendicateur->Naitre();
  pGouvernement->Naitre();
  pPresidence->Naitre();
  pEspionnage->Naitre();
  if (!Modele()) return 0;
  // 13. Every state starts with state 0's laws.
  for (SLoi& l : sLois)
    for (int e = 1; e < NB_ETATS_LOIS; ++e) l.Valeur[e] = l.Valeur[0];
  // 14. The start state; a file that cannot be read leaves the
  // constructors' game (LoadGame has told why).
  const std::string init = GetExtNameFile("Cinit.dat");
  LoadGame(init.c_str());
  _pLastError = nullptr;
  _pLastFile = nullptr;
  // 15. The first screen.
  bGameInit = 1;
  Theme = -1;
  InitSelection(39);
  InitTheme(0);
  Update_Dispo_info();
  return 1;
}

void FreeGame() {
  Detruire(pbmIso);
  ViderBankSpr();
  Detruire(pbmMap);
  Detruire(pMap);
  DetruireDialogueJeu();
  for (CHyperControl** hc : {&pHCStatis, &pHCzoom2, &pHCtheme3, &pHCthermometre5, &pHCinfo6, &pHCtransparance1,
                             &pHCElec, &pHCVisio})
    DetruireControle(*hc);
  pHCDialog = nullptr;
  for (CBitmap** bm : {&pbmzoom2, &pbmtheme3, &pbmthermometre5, &pbminfo6, &pbmtransparance1, &pbmStatis, &pbmGC,
                       &pbmElec, &pbmVisio})
    Detruire(*bm);
  pbmDialog = nullptr;
  for (HWIN** l : {&pHWinStatis, &pHWinzoom2, &pHWintheme3, &pHWinthermometre5, &pHWininfo6, &pHWintransparance1,
                     &pHWinGC, &pHWinElec, &pHWinVisio, &pHWinRegla})
    LibererLayout(*l);
  DetruireControle(pHCGC);
  for (int i = 0; i < NB_PAYS; ++i) {
    Detruire(ptPays[i]);
    Detruire(ptElection[ACTEUR_PAYS + i]);
  }
  for (int j = 0; j < NB_ETATS; ++j) {
    Detruire(ptEtat[j]);
    Detruire(ptRecherche[j]);
    Detruire(ptElection[j]);
  }
  pEtatCour = nullptr;
  Detruire(pEthnie);
  Detruire(pReligion);
  Detruire(pParti);
  Detruire(pMonde);
  Detruire(pRevendicateur);
  Detruire(pGouvernement);
  Detruire(pEspionnage);
  Detruire(pPresidence);
  Detruire(pbmAtlas);
  bGameInit = 0;
}
