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
#include "shell/hypercontrol.h"

namespace {

constexpr char kManqueMemoire[] = "Il n'y a pas assez de mémoire!";
constexpr char kIntrouvable[] = "%s est introuvable!";
constexpr char kLecture[] = "%s a un problème de lecture!";
constexpr char kPasDonnees[] = "Ce n'est pas un fichier de données Kalvenor";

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
  const int32_t code = Panne() ? kBankRead : bm->LoadBankSpr(chemin.c_str(), slot, p16 ? table.c_str() : nullptr);
  if (code == kBankOk) return true;
  // A missing colour table names the table, anything else the bank.
  const bool tableManque = code == kBankNotFound && p16 && GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
  std::snprintf(g_nomErreur, sizeof g_nomErreur, "%s", tableManque ? table.c_str() : chemin.c_str());
  _pLastFile = g_nomErreur;
  GetTexteErreur(code);
  return false;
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
// layout's pages).
bool Controle(CHyperControl*& hc, HWIN*& l, const char* nom, CBitmap* bm, int32_t pages, int32_t largeur,
              int32_t hauteur) {
  if (!Layout(l, nom)) return false;
  if (pages < 0) pages = l->NbPages();
  hc = Panne() ? nullptr : new CHyperControl(l, bm, pages, largeur, hauteur);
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
  HANDLE h = Panne() ? INVALID_HANDLE_VALUE
                     : CreateFileA(liste.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Erreur(kIntrouvable, liste.c_str());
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

void InitGamePanne(int n) { g_panne = n; }
int InitGameEtapes() { return g_etapes; }

int InitGame() {
  g_etapes = 0;
  _pLastError = nullptr;
  _pLastFile = nullptr;
  // 1-2. The career of country 0; the object tables empty.
  InitEtatSuivant(0);
  FirstPaysJoueur = 0;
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
  if (!Surface(pbmzoom2, Largzoom2, Hautzoom2, 8) || !Banque(pbmzoom2, "zoom2.hif", 0)) return 0;
  pbmzoom2->SelectBankSpr(0);
  if (!Surface(pbmtheme3, Largtheme3, Hauttheme3, 8) || !Banque(pbmtheme3, "theme3.hif", 0)) return 0;
  pbmtheme3->SelectBankSpr(0);
  if (!Surface(pbmthermometre5, Largthermometre5, Hautthermometre5, 8) ||
      !Banque(pbmthermometre5, "thermometre5.hif", 0))
    return 0;
  pbmthermometre5->SelectBankSpr(0);
  if (!Surface(pbminfo6, Larginfo6, Hautinfo6, 8) || !Banque(pbminfo6, "info6.hif", 0)) return 0;
  pbminfo6->SelectBankSpr(0);
  if (!Surface(pbmtransparance1, Largtransparance1, Hauttransparance1, 16)) return 0;
  static const struct {
    const char* nom;
    int32_t slot;
  } kTrans[] = {{"prodnrj1.hif", 2}, {"rechdef1.hif", 3}, {"infra1.hif", 4},
                {"resnat1.hif", 1},  {"invent1.hif", 5},  {"transparence1.hif", 0}};
  for (const auto& t : kTrans)
    if (!Banque(pbmtransparance1, t.nom, t.slot)) return 0;
  pbmtransparance1->SelectBankSpr(0);
  if (!Surface(pbmStatis, Largstatistique4, Hautstatistique4, 8)) return 0;
  for (int32_t s : {0, 1, 2, 3, 4, 6})
    if (!Banque(pbmStatis, "statistique4.hif", s)) return 0;
  if (!Banque(pbmStatis, "Interco.hif", 5) || !Banque(pbmStatis, "journal41.hif", 7)) return 0;
  pbmStatis->SelectBankSpr(0);
  if (!Surface(pbmGC, LargGC, HautGC, 16)) return 0;
  static const char* const kGC[] = {"prodnrj1.hif", "rechdef1.hif", "infra1.hif", "resnat1.hif"};
  for (int32_t s = 0; s < 4; ++s)
    if (!Banque(pbmGC, kGC[s], s)) return 0;
  pbmGC->SelectBankSpr(2);
  if (!Surface(pbmElec, LargElec, HautElec, 16) || !Banque(pbmElec, "transparence1.hif", 0)) return 0;
  pbmElec->SelectBankSpr(0);
  pbmDialog = pbmElec;

  // 8. Layouts and controls.
  if (!Controle(pHCStatis, pHWinStatis, "Chcmaxi.bin", pbmStatis, -1, 469, 167) ||
      !Controle(pHCzoom2, pHWinzoom2, "Czoom2.bin", pbmzoom2, 1, 527, 40) ||
      !Controle(pHCtheme3, pHWintheme3, "Ctheme3.bin", pbmtheme3, 1, 273, 40) ||
      !Controle(pHCthermometre5, pHWinthermometre5, "Cthermometre5.bin", pbmthermometre5, 1, 60, 167) ||
      !Controle(pHCinfo6, pHWininfo6, "Cinfo6.bin", pbminfo6, 1, 273, 167) ||
      !Controle(pHCtransparance1, pHWintransparance1, "Ctransparence1.bin", pbmtransparance1, -1, 479, 393) ||
      !Controle(pHCGC, pHWinGC, "CHCGChant.bin", pbmGC, -1, 320, 396) ||
      !Controle(pHCElec, pHWinElec, "CHCElec.bin", pbmElec, -1, 801, 396))
    return 0;
  pHCDialog = pHCElec;
  if (!Surface(pbmVisio, LargVisio, HautVisio, 8) || !Banque(pbmVisio, "statistique4.hif", 0)) return 0;
  pbmVisio->SelectBankSpr(0);
  if (!Layout(pHWinRegla, "Chcregla.bin")) return 0;
  if (!Controle(pHCVisio, pHWinVisio, "Chcvisio.bin", pbmVisio, 1, 157, 157)) return 0;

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
    tPaysJoueur[i] = 0;
    ptPays[i] = new CPays(i, NumEtatPays(i));
    ptElection[ACTEUR_PAYS + i] = new CElection(ACTEUR_PAYS + i);
    if (!Modele()) return 0;
    for (int j = tNumEtat[i][0]; j <= tNumEtat[i][1]; ++j) {
      tEtatJoueur[j] = 0;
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
