// A whole game: the load's shell hooks, ResetGame, the player's situation,
// the saved-game list, and the building of the model's objects.
#include "model/partie.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <compat/cp1252.h>
#include <compat/host_files.h>
#include <compat/paths.h>
#include <compat/winbase.h>

#include "model/banque.h"
#include "model/economie_types.h"
#include "model/election.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/ethnie.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/pays.h"
#include "model/pays_etats.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/religion.h"
#include "model/revendicateur.h"
#include "model/sauvegarde.h"
#include "model/textes.h"
#include "platform/files.h"
#include "platform/tablelong.h"

int32_t SousTraitanceOn = 0;
SInterfaceSauvee InterfaceSauvee;

STableSave TableSave;
int32_t index_ecriture = 0, index_lecture = 0;
char txtNomSave[256] = {};
char txtNomLoad[256] = {};

namespace {
IPartieHote g_hoteVide;
IPartieHote* g_hote = &g_hoteVide;
}  // namespace

IPartieHote& PartieHote() { return *g_hote; }
IPartieHote* SetPartieHote(IPartieHote* hote) {
  IPartieHote* ancien = g_hote;
  g_hote = hote ? hote : &g_hoteVide;
  return ancien == &g_hoteVide ? nullptr : ancien;
}

void ResetGame() {
  if (pMap) pMap->ResetGeo();
  for (int e = 0; e < NB_ETATS; ++e) PaysEtats().EtatReset(e);
}

// --- the player's situation ---

void NommerJoueur(const char* nom) {
  std::snprintf(PlayerName, sizeof PlayerName, "%s", nom ? nom : "");
}

void OublierJoueur() {
  std::fill(std::begin(tPaysJoueur), std::end(tPaysJoueur), 0);
  std::fill(std::begin(tEtatJoueur), std::end(tEtatJoueur), 0);
  FirstPaysJoueur = 0;
  bPresident = 0;
  bGouverneur = 0;
}

void DonnerTousLesEtats() { std::fill(std::begin(tEtatJoueur), std::end(tEtatJoueur), 1); }

namespace {
bool Traite(int pays, int genre) { return pays >= 0 && pays < NB_PAYS && genre >= 0 && genre < NB_TRAITES; }
}  // namespace

void AccepterTraite(int pays, int genre) {
  if (!Traite(pays, genre)) return;
  tTraiteStatus[pays][genre] = 1;
  tEspions[pays][std::min(genre / 2, 3)] = 1;
}

void DaterTraite(int pays, int genre) {
  if (Traite(pays, genre)) tAnneeTraite[pays][genre] = static_cast<int16_t>(cHorloge.Annee);
}

void ChoisirSousTraitance(bool on) { SousTraitanceOn = on ? 1 : 0; }

const char* RefusNomSauvegarde(const char* nom) {
  if (!nom) return "Donnez un nom à la partie.";
  bool lettre = false;
  for (const char* p = nom; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c == 127) return "Ce nom contient un caractère interdit.";
    if (std::strchr("\\/:*?\"<>|", c)) return "Ce nom contient un caractère interdit.";
    if (c != ' ') lettre = true;
  }
  if (!lettre) return "Donnez un nom à la partie.";
  if (std::strstr(nom, "..")) return "Ce nom contient un caractère interdit.";
  if (std::strlen(nom) > kMaxNomSauvegarde) return "Ce nom est trop long.";
  return "";
}

std::string NomOffert(const std::string& fichier) {
  const size_t point = fichier.rfind('.');
  if (point == std::string::npos || !compat::cp1252_iequal(fichier.substr(point), ".sav")) return "";
  std::string nom = fichier.substr(0, point);
  return *RefusNomSauvegarde(nom.c_str()) ? "" : nom;
}

std::string CheminSave(const char* nom) {
  if (*RefusNomSauvegarde(nom)) return "";
  std::string code = std::string("D1saves\\") + nom + ".sav";
  return GetExtNameFile(code.c_str());
}

void CreerDossierSaves() { CreateDirectoryA(GetExtNameFile("D1saves"), nullptr); }

int ChercherSauvegarde(const char* nom) {
  if (TableSave.Vide) return -1;  // the placeholder is no saved game
  for (int i = static_cast<int>(TableSave.Noms.size()) - 1; i >= 0; --i)
    if (compat::cp1252_iequal(TableSave.Noms[static_cast<size_t>(i)], nom ? nom : "")) return i;
  return -1;
}

void InitTableSave() {
  TableSave = STableSave{};
  CreerDossierSaves();
  // What saves of killed runs left goes; a save under way keeps its own.
  const std::string dossier = GetExtNameFile("D1saves\\");
  if (const auto saves = dossier.empty() ? std::nullopt : compat::resolve_path(dossier.c_str()))
    compat::clear_stale_temporaries_in(saves->path, ".sav");
  std::string motif = GetExtNameFile("D1saves\\*.sav");
  uint64_t recent = 0;
  std::string courant;
  WIN32_FIND_DATAA d;
  HANDLE f = motif.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA(motif.c_str(), &d);
  if (f != INVALID_HANDLE_VALUE) {
    do {
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      d.cFileName[sizeof d.cFileName - 1] = 0;
      const std::string nom = NomOffert(d.cFileName);
      if (nom.empty()) continue;  // not a name a player could type
      auto pos = std::lower_bound(TableSave.Noms.begin(), TableSave.Noms.end(), nom);
      TableSave.Noms.insert(pos, nom);
      uint64_t t = (static_cast<uint64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
      if (courant.empty() || t > recent) {
        recent = t;
        courant = nom;
      }
    } while (FindNextFileA(f, &d));
    FindClose(f);
  }
  TableSave.Vide = TableSave.Noms.empty();
  if (TableSave.Vide) TableSave.Noms.push_back(" ");
  TableSave.Courant = static_cast<int>(
      std::find(TableSave.Noms.begin(), TableSave.Noms.end(), courant) - TableSave.Noms.begin());
  if (TableSave.Vide) TableSave.Courant = 0;
  // Both fields show the newest save, and act on it.
  index_ecriture = index_lecture = TableSave.Courant;
  const std::string& nom = TableSave.Noms[static_cast<size_t>(TableSave.Courant)];
  std::snprintf(txtNomSave, sizeof txtNomSave, "%s", nom.c_str());
  std::snprintf(txtNomLoad, sizeof txtNomLoad, "%s", nom.c_str());
}

// --- the model's objects ---

namespace {
CMonde* g_monde = nullptr;
}

// Without the map files, the grid gets the states' own parcels (land of
// kind 4 owned by the state) so that their land records stay on a load.
static void PeindreCarte() {
  if (!pMap || !pMap->pGeo) return;
  for (int e = 0; e < NB_ETATS; ++e) {
    CEtat* etat = ptEtat[e];
    if (!etat) continue;
    for (CTableLong* t : {etat->ParcellesT(), etat->Exploitations(), etat->Villes()}) {
      if (!t) continue;
      for (int32_t i = 0; i < t->GetCount(); ++i) {
        int32_t p = t->GetRecord(i)[0];
        if (p >= 0 && p < MAP_CELLULES) pMap->pGeo[p] = static_cast<uint16_t>((e << 8) | (4 << 3));
      }
    }
    etat->InitGeo();
  }
}

void CreerModele(bool avecCartes) {
  DetruireModele();
  const char* txt = TexteInventionsExemple();
  pMap = new CMap(800, 600);
  if (!avecCartes) {
    _pLastError = nullptr;
    _pLastFile = nullptr;
  }
  pEthnie = new CEthnie();
  // Neutral need and wish coefficients (a wish of 2 % of the free money for
  // every good but 7); the states' purchases read them from their first year.
  for (int b = 0; b < NB_BIENS; ++b)
    for (int j = 0; j < NB_ETHNIES; ++j) {
      pEthnie->tBesoin[b][j] = 1.0f;
      pEthnie->tEnvie[b][j] = b == 7 ? 0.0f : 0.02f;
    }
  pReligion = new CReligion();
  pParti = new CParti();
  pPresidence = new CPresidence();
  pGouvernement = new CGouvernement();
  pRevendicateur = new CRevendicateur();
  pEspionnage = new CEspionnage();
  for (int e = 0; e < NB_ETATS; ++e) ptRecherche[e] = new CRecherche(e, txt, std::strlen(txt));
  // The countries carry the sample type records: the states' hiring, wages
  // and output read them (the start state saves them with each country).
  CreerPaysExemple();
  CreerElections();
  g_monde = new CMonde();
  pMonde = g_monde;
  const bool cartes = pMap->IsValid();
  // The flooded map keeps the land records off the land the sea takes; a
  // disc without it places them anywhere on the state's land.
  std::vector<uint16_t> inondee;
  if (cartes) {
    const char* erreur = _pLastError;
    const char* fichier = _pLastFile;
    if (!LireGrille(1, inondee)) inondee.clear();
    _pLastError = erreur;
    _pLastFile = fichier;
  }
  CreerEtatsExemple(cartes ? pMap->pGeo : nullptr, inondee.empty() ? nullptr : inondee.data());
  if (!cartes) PeindreCarte();
}

void DetruireModele() {
  DetruireEtatsExemple();
  DetruireElections();
  if (pMonde == g_monde) pMonde = nullptr;
  delete g_monde;
  g_monde = nullptr;
  DetruirePaysExemple();
  for (CRecherche*& r : ptRecherche) {
    delete r;
    r = nullptr;
  }
  delete pEspionnage;
  pEspionnage = nullptr;
  delete pRevendicateur;
  pRevendicateur = nullptr;
  delete pGouvernement;
  pGouvernement = nullptr;
  delete pPresidence;
  pPresidence = nullptr;
  delete pParti;
  pParti = nullptr;
  delete pReligion;
  pReligion = nullptr;
  delete pEthnie;
  pEthnie = nullptr;
  delete pMap;
  pMap = nullptr;
}
