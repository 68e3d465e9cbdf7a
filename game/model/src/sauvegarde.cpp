// SaveGame and LoadGame: the whole game in one file, block by block in the
// order of kBlocs below.  Each block names its developer texts (save, then
// load); a block whose class is missing fails with its own text rather
// than writing or reading a wrong file.
//
// Block order (numbers of the format):
//   1-2   header lines                  23-26 persons: presidency, government,
//   3     law values (88 x 31 floats)         claimants, espionage (11 bytes each)
//   4-13  treaty, holdings, career,     27    the 5 country blocks (CPays::Save:
//         themes, espionage tables            record, election, then per state
//   14    clock (two text lines)              CEtat, CRecherche, CElection)
//   15    map's ground-water table      28-35 land and interface globals
//   16-19 market, demand, offer, scale  36-37 clips played, archive list
//   20-22 ethnic groups, religions,     38-42 war globals
//         parties
#include "model/sauvegarde.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <compat/bytes.h>
#include <compat/win32.h>

#include "fichier.h"
#include "model/banque.h"
#include "model/espionnage.h"
#include "model/etat_terres.h"
#include "model/ethnie.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/religion.h"
#include "model/revendicateur.h"
#include "platform/files.h"
#include "platform/music.h"

namespace {

constexpr int ANNEE_MONTEE = 2250;

// What a load reads into places that only change once the whole file is in.
struct SLecture {
  int32_t Musique = 0;
};

using Ecrivain = bool (*)(HANDLE);
using Lecteur = bool (*)(HANDLE, SLecture&);

struct SBloc {
  int Numero;
  const char* Nom;
  int Taille;  // 0: variable
  const char* TxtSave;
  const char* TxtLoad;  // without '\n': after "Voir fonction LoadGame"
  Ecrivain Ecrire;
  Lecteur Lire;
};

bool Ecrire(HANDLE h, const compat::ByteWriter& w) { return model::EcrireFichier(h, w.data().data(), w.size()); }

// Reads n bytes, then lets the parser check and commit them.
template <typename F>
bool Lire(HANDLE h, size_t n, F&& commit) {
  std::vector<uint8_t> b(n);
  if (!model::LireFichier(h, b.data(), n)) return false;
  compat::ByteReader r(b.data(), n);
  return commit(r) && r.ok() && r.remaining() == 0;
}

bool EcrireI32(HANDLE h, int32_t v) {
  compat::ByteWriter w(4);
  w.i32(v);
  return Ecrire(h, w);
}
bool LireI32(HANDLE h, int32_t& v, int32_t min, int32_t max) {
  return Lire(h, 4, [&](compat::ByteReader& r) {
    int32_t x = r.i32();
    if (x < min || x > max) return false;
    v = x;
    return true;
  });
}
bool EcrireOctets(HANDLE h, const void* p, size_t n) { return model::EcrireFichier(h, p, n); }
bool LireOctets(HANDLE h, void* p, size_t n) {
  return Lire(h, n, [&](compat::ByteReader& r) {
    r.bytes(p, n);
    return true;
  });
}

constexpr int32_t IMIN = INT32_MIN;
constexpr int32_t IMAX = INT32_MAX;

// --- blocks 3 to 13 ---
bool EcrireLois(HANDLE h) {
  compat::ByteWriter w(NB_LOIS_TABLE * NB_ETATS_LOIS * 4);
  for (const SLoi& l : sLois)
    for (float v : l.Valeur) w.f32(v);
  return Ecrire(h, w);
}
bool LireLois(HANDLE h, SLecture&) {
  return Lire(h, NB_LOIS_TABLE * NB_ETATS_LOIS * 4, [](compat::ByteReader& r) {
    float t[NB_LOIS_TABLE][NB_ETATS_LOIS];
    for (auto& l : t)
      for (float& v : l) v = r.f32();
    for (int l = 0; l < NB_LOIS_TABLE; ++l) std::memcpy(sLois[l].Valeur, t[l], sizeof t[l]);
    return true;
  });
}

bool EcrirePaysTraite(HANDLE h) { return EcrireOctets(h, tPaysTraite, sizeof tPaysTraite); }
bool LirePaysTraite(HANDLE h, SLecture&) {
  return Lire(h, sizeof tPaysTraite, [](compat::ByteReader& r) {
    uint8_t t[sizeof tPaysTraite];
    r.bytes(t, sizeof t);
    for (uint8_t p : t)
      if (p >= NB_PAYS && p != 0xFF) return false;
    std::memcpy(tPaysTraite, t, sizeof t);
    return true;
  });
}

bool EcrireTraiteStatus(HANDLE h) { return EcrireOctets(h, tTraiteStatus, sizeof tTraiteStatus); }
bool LireTraiteStatus(HANDLE h, SLecture&) { return LireOctets(h, tTraiteStatus, sizeof tTraiteStatus); }

bool EcrireAnneeTraite(HANDLE h) {
  compat::ByteWriter w(80);
  for (auto& p : tAnneeTraite)
    for (int16_t a : p) w.i16(a);
  return Ecrire(h, w);
}
bool LireAnneeTraite(HANDLE h, SLecture&) {
  return Lire(h, sizeof tAnneeTraite, [](compat::ByteReader& r) {
    for (auto& p : tAnneeTraite)
      for (int16_t& a : p) a = r.i16();
    return true;
  });
}

bool EcrireFirstPays(HANDLE h) { return EcrireI32(h, FirstPaysJoueur); }
bool LireFirstPays(HANDLE h, SLecture&) { return LireI32(h, FirstPaysJoueur, -1, NB_PAYS - 1); }
bool EcrireNumEtatSuivant(HANDLE h) { return EcrireI32(h, NumEtatSuivant); }
bool LireNumEtatSuivant(HANDLE h, SLecture&) {
  return LireI32(h, NumEtatSuivant, 0, NumEtatSuivantMax);
}
bool EcrireEtatSuivant(HANDLE h) { return EcrireOctets(h, tEtatSuivant, TAILLE_ETAT_SUIVANT_SAUVE); }
bool LireEtatSuivant(HANDLE h, SLecture&) {
  return Lire(h, TAILLE_ETAT_SUIVANT_SAUVE, [](compat::ByteReader& r) {
    uint8_t t[TAILLE_ETAT_SUIVANT_SAUVE];
    r.bytes(t, sizeof t);
    std::memset(tEtatSuivant, 0xFF, sizeof tEtatSuivant);
    std::memcpy(tEtatSuivant, t, sizeof t);
    RestaurerEtatSuivant();
    return true;
  });
}
bool EcrirePaysJoueur(HANDLE h) {
  compat::ByteWriter w(20);
  for (int32_t v : tPaysJoueur) w.i32(v);
  return Ecrire(h, w);
}
bool LirePaysJoueur(HANDLE h, SLecture&) {
  return Lire(h, sizeof tPaysJoueur, [](compat::ByteReader& r) {
    for (int32_t& v : tPaysJoueur) v = r.i32();
    return true;
  });
}
bool EcrireEtatJoueur(HANDLE h) { return EcrireOctets(h, tEtatJoueur, sizeof tEtatJoueur); }
bool LireEtatJoueur(HANDLE h, SLecture&) { return LireOctets(h, tEtatJoueur, sizeof tEtatJoueur); }
bool EcrireThemes(HANDLE h) { return EcrireOctets(h, tThemesJoueur, sizeof tThemesJoueur); }
bool LireThemes(HANDLE h, SLecture&) { return LireOctets(h, tThemesJoueur, sizeof tThemesJoueur); }
bool EcrireEspions(HANDLE h) {
  compat::ByteWriter w(80);
  for (auto& p : tEspions)
    for (int32_t v : p) w.i32(v);
  return Ecrire(h, w);
}
bool LireEspions(HANDLE h, SLecture&) {
  return Lire(h, sizeof tEspions, [](compat::ByteReader& r) {
    for (auto& p : tEspions)
      for (int32_t& v : p) v = r.i32();
    return true;
  });
}

// --- blocks 14 to 27: the classes ---
bool EcrireHorloge(HANDLE h) { return cHorloge.Save(h) != 0; }
bool LireHorloge(HANDLE h, SLecture&) { return cHorloge.Load(h) != 0; }
bool EcrireMap(HANDLE h) { return pMap && pMap->Save(h); }
bool LireMap(HANDLE h, SLecture&) { return pMap && pMap->Load(h); }
bool EcrireBanque(HANDLE h) { return cBanque.Save(h) != 0; }
bool LireBanque(HANDLE h, SLecture&) { return cBanque.Load(h) != 0; }

bool EcrireTable(HANDLE h, const double (&t)[NB_PAYS][NB_PRODUITS]) {
  compat::ByteWriter w(440);
  for (auto& p : t)
    for (double v : p) w.f64(v);
  return Ecrire(h, w);
}
bool LireTable(HANDLE h, double (&t)[NB_PAYS][NB_PRODUITS]) {
  return Lire(h, sizeof t, [&](compat::ByteReader& r) {
    for (auto& p : t)
      for (double& v : p) v = r.f64();
    return true;
  });
}
bool EcrireDemande(HANDLE h) { return EcrireTable(h, tdDemande); }
bool LireDemande(HANDLE h, SLecture&) { return LireTable(h, tdDemande); }
bool EcrireOffre(HANDLE h) { return EcrireTable(h, tdOffre); }
bool LireOffre(HANDLE h, SLecture&) { return LireTable(h, tdOffre); }
bool EcrireMaxDO(HANDLE h) {
  compat::ByteWriter w(8);
  w.f64(dMaxDemandeOffre);
  return Ecrire(h, w);
}
bool LireMaxDO(HANDLE h, SLecture&) {
  return Lire(h, 8, [](compat::ByteReader& r) {
    dMaxDemandeOffre = r.f64();
    return true;
  });
}

bool EcrireEthnie(HANDLE h) { return pEthnie && pEthnie->Save(h); }
bool LireEthnie(HANDLE h, SLecture&) { return pEthnie && pEthnie->Load(h); }
bool EcrireReligion(HANDLE h) { return pReligion && pReligion->Save(h); }
bool LireReligion(HANDLE h, SLecture&) { return pReligion && pReligion->Load(h); }
bool EcrireParti(HANDLE h) { return pParti && pParti->Save(h); }
bool LireParti(HANDLE h, SLecture&) { return pParti && pParti->Load(h); }
bool EcrirePresidence(HANDLE h) { return pPresidence && pPresidence->SavePerso(h); }
bool LirePresidence(HANDLE h, SLecture&) { return pPresidence && pPresidence->LoadPerso(h); }
bool EcrireGouvernement(HANDLE h) { return pGouvernement && pGouvernement->SavePerso(h); }
bool LireGouvernement(HANDLE h, SLecture&) { return pGouvernement && pGouvernement->LoadPerso(h); }
bool EcrireRevendicateur(HANDLE h) { return pRevendicateur && pRevendicateur->SavePerso(h); }
bool LireRevendicateur(HANDLE h, SLecture&) { return pRevendicateur && pRevendicateur->LoadPerso(h); }
bool EcrireEspionnage(HANDLE h) { return pEspionnage && pEspionnage->SavePerso(h); }
bool LireEspionnage(HANDLE h, SLecture&) { return pEspionnage && pEspionnage->LoadPerso(h); }

bool EcrirePays(HANDLE h) {
  for (CPays* p : ptPays)
    if (!p || !p->Save(h)) return false;
  return true;
}
bool LirePays(HANDLE h, SLecture&) {
  for (CPays* p : ptPays)
    if (!p) return false;
  if (pMap) pMap->ResetGeo();
  for (CPays* p : ptPays)
    if (!p->Load(h)) return false;
  return true;
}

// --- blocks 28 to 42 ---
bool EcrireGrandChantier(HANDLE h) {
  compat::ByteWriter w(8);
  for (uint16_t v : tGrandChantier) w.u16(v);
  return Ecrire(h, w);
}
bool LireGrandChantier(HANDLE h, SLecture&) {
  return Lire(h, sizeof tGrandChantier, [](compat::ByteReader& r) {
    for (uint16_t& v : tGrandChantier) v = r.u16();
    return true;
  });
}
bool EcrireMusique(HANDLE h) { return EcrireI32(h, Musique_On); }
bool LireMusique(HANDLE h, SLecture& l) { return LireI32(h, l.Musique, IMIN, IMAX); }
bool EcrirePopup(HANDLE h) { return EcrireI32(h, Popup_On); }
bool LirePopup(HANDLE h, SLecture&) { return LireI32(h, Popup_On, IMIN, IMAX); }
bool EcrireNom(HANDLE h) { return EcrireOctets(h, PlayerName, sizeof PlayerName); }
bool LireNom(HANDLE h, SLecture&) {
  return Lire(h, sizeof PlayerName, [](compat::ByteReader& r) {
    r.bytes(PlayerName, sizeof PlayerName);
    PlayerName[sizeof PlayerName - 1] = 0;  // always terminated
    return true;
  });
}
bool EcrireGouverneur(HANDLE h) { return EcrireI32(h, bGouverneur); }
bool LireGouverneur(HANDLE h, SLecture&) { return LireI32(h, bGouverneur, IMIN, IMAX); }
bool EcrirePresident(HANDLE h) { return EcrireI32(h, bPresident); }
bool LirePresident(HANDLE h, SLecture&) { return LireI32(h, bPresident, IMIN, IMAX); }
bool EcrireSousTraitance(HANDLE h) { return EcrireI32(h, SousTraitanceOn); }
bool LireSousTraitance(HANDLE h, SLecture&) { return LireI32(h, SousTraitanceOn, IMIN, IMAX); }
bool EcrireLastExplo(HANDLE h) { return EcrireI32(h, LastExploSelect); }
bool LireLastExplo(HANDLE h, SLecture&) { return LireI32(h, LastExploSelect, IMIN, IMAX); }
bool EcrireFliJoue(HANDLE h) { return EcrireOctets(h, FliJoue, sizeof FliJoue); }
bool LireFliJoue(HANDLE h, SLecture&) { return LireOctets(h, FliJoue, sizeof FliJoue); }
bool EcrireLastFli(HANDLE h) { return EcrireOctets(h, LastFli, sizeof LastFli); }
bool LireLastFli(HANDLE h, SLecture&) { return LireOctets(h, LastFli, sizeof LastFli); }
bool EcrireOrdiPassif(HANDLE h) { return EcrireI32(h, OrdiPassif); }
bool LireOrdiPassif(HANDLE h, SLecture&) { return LireI32(h, OrdiPassif, IMIN, IMAX); }
bool EcrireGuerre(HANDLE h) { return EcrireI32(h, GuerreEnCours); }
bool LireGuerre(HANDLE h, SLecture&) { return LireI32(h, GuerreEnCours, IMIN, IMAX); }
bool EcrireDuree(HANDLE h) { return EcrireI32(h, DureeGuerre); }
bool LireDuree(HANDLE h, SLecture&) { return LireI32(h, DureeGuerre, IMIN, IMAX); }
bool EcrireAttaquant(HANDLE h) { return EcrireI32(h, Pays_Attaquant); }
bool LireAttaquant(HANDLE h, SLecture&) { return LireI32(h, Pays_Attaquant, 0, NB_PAYS - 1); }
bool EcrireCible(HANDLE h) { return EcrireI32(h, Pays_Cible); }
bool LireCible(HANDLE h, SLecture&) { return LireI32(h, Pays_Cible, 0, NB_PAYS - 1); }

#define SAV(t) "La sauvegarde " t " plante"
const SBloc kBlocs[] = {
    {3, "sLois", NB_LOIS_TABLE * NB_ETATS_LOIS * 4, SAV("des LOIS"), "Le Chargement des Lois plante", EcrireLois, LireLois},
    {4, "tPaysTraite", 4, SAV("de tPaysTraite"), "Le chargement de tPaysTraite plante", EcrirePaysTraite, LirePaysTraite},
    {5, "tTraiteStatus", 40, SAV("de tTraiteStatus"), "Le chargement de tTraiteStatus plante", EcrireTraiteStatus,
     LireTraiteStatus},
    {6, "tAnneeTraite", 80, SAV("de tAnneeTraite"), "Le chargement de tAnneeTraite plante", EcrireAnneeTraite,
     LireAnneeTraite},
    {7, "FirstPaysJoueur", 4, SAV("de &FirstPaysJoeur"), "Le chargement de &FirstPaysJoeur plante", EcrireFirstPays,
     LireFirstPays},
    {8, "NumEtatSuivant", 4, SAV("de &NumEtatSuivant"), "Le Chargement de &NumEtatSuivant plante",
     EcrireNumEtatSuivant, LireNumEtatSuivant},
    {9, "tEtatSuivant", 10, SAV("de tEtatSuivant"), "Le Chargement de tEtatSuivant plante", EcrireEtatSuivant,
     LireEtatSuivant},
    {10, "tPaysJoueur", 20, SAV("de tPaysJoueur"), "Le Chargement de tPaysJoueur plante", EcrirePaysJoueur,
     LirePaysJoueur},
    {11, "tEtatJoueur", 33, SAV("de tEtatJoueur"), "Le Chargement de tEtatJoueur plante", EcrireEtatJoueur,
     LireEtatJoueur},
    {12, "tThemesJoueur", 16, SAV("de tThemesJoueur"), "Le Chargement de tThemesJoueur plante", EcrireThemes,
     LireThemes},
    {13, "tEspions", 80, SAV("de tEspions"), "Voir fonction SaveGame\nLe Chargement de tEspions plante",
     EcrireEspions, LireEspions},
    {14, "horloge", 0, "Voir cHorloge.Save(hFile)", "Voir cHorloge.Load(hFile)", EcrireHorloge, LireHorloge},
    {15, "map", 4360, "Voir pMap->Save(hFile)", "Voir pMap->Load(hFile)", EcrireMap, LireMap},
    {16, "CBanque", 1108, "Voir cBanque.Save(hFile)", "Voir cBanque.Load(hFile)", EcrireBanque, LireBanque},
    {17, "tdDemande", 440, "Voir tdDemande", "Voir tdDemande", EcrireDemande, LireDemande},
    {18, "tdOffre", 440, "Voir tdOffre", "Voir tdOffre", EcrireOffre, LireOffre},
    {19, "dMaxDemandeOffre", 8, "Voir dMaxDemandeOffre", "Voir dMaxDemandeOffre", EcrireMaxDO, LireMaxDO},
    {20, "CEthnie", 1296, "Voir pEthnie->Save(hFile)", "Voir pEthnie->Load(hFile)", EcrireEthnie, LireEthnie},
    {21, "CReligion", 256, "Voir pReligion->Save(hFile)", "Voir pReligion->Load(hFile)", EcrireReligion,
     LireReligion},
    {22, "CParti", 384, "Voir pParti->Save(hFile)", "Voir pParti->Load(hFile)", EcrireParti, LireParti},
    {23, "presidence", 5 * 11, "Voir pPresidence->SavePerso(hFile)", "Voir pPresidence->LoadPerso(hFile)",
     EcrirePresidence, LirePresidence},
    {24, "gouvernement", 62 * 11, "Voir pGouvernement->SavePerso(hFile)", "Voir pGouvernement->LoadPerso(hFile)",
     EcrireGouvernement, LireGouvernement},
    {25, "revendicateurs", 155 * 11, "Voir pRevendicateur->SavePerso(hFile)",
     "Voir pRevendicateur->LoadPerso(hFile)", EcrireRevendicateur, LireRevendicateur},
    {26, "espionnage", 5 * 11, "Voir pEspionnage->SavePerso(hFile)", "Voir pEspionnage->LoadPerso(hFile)",
     EcrireEspionnage, LireEspionnage},
    {27, "pays", 0, "Voir ptPays[P]->Save(hFile)", "Voir ptPays[P]->Load(hFile)", EcrirePays, LirePays},
    {28, "tGrandChantier", 8, SAV("de tGrandChantier"), "Chargement de tGrandChantier plante", EcrireGrandChantier,
     LireGrandChantier},
    {29, "Musique_On", 4, SAV("de Musique_On"), "Voir fonction SaveGame\nChargement de Musique_On plante",
     EcrireMusique, LireMusique},
    {30, "Popup_On", 4, SAV("du flag Popup_On"), "La sauvegarde du flag Popup_On plante", EcrirePopup, LirePopup},
    {31, "PlayerName", 256, SAV("du nom du joueur"), "La sauvegarde du nom du joueur plante", EcrireNom, LireNom},
    {32, "bGouverneur", 4, SAV("du flag gouverneur"),
     "Voir fonction SaveGame\nLa sauvegarde du flag gouverneur plante", EcrireGouverneur, LireGouverneur},
    {33, "bPresident", 4, SAV("du nom du flag president"),
     "Voir fonction SaveGame\nLa sauvegarde du nom du flag president plante", EcrirePresident, LirePresident},
    {34, "SousTraitanceOn", 4, SAV("du flag SousTraitanceOn"), "Le chargement du flag SousTraitanceOn plante",
     EcrireSousTraitance, LireSousTraitance},
    {35, "LastExploSelect", 4, SAV("du flag LastExploSelect"), "Le chargement du flag LastExploSelect plante",
     EcrireLastExplo, LireLastExplo},
    {36, "FliJoue", TAILLE_FLI_JOUE, SAV("de la table des flis joués"),
     "Le chargement de la table des flis joués plante", EcrireFliJoue, LireFliJoue},
    {37, "LastFli", NB_LAST_FLI * TAILLE_LAST_FLI, SAV("de la liste d'archive"),
     "Le chargement de la liste d'archive plante", EcrireLastFli, LireLastFli},
    {38, "OrdiPassif", 4, SAV("du compteur OrdiPassif"), "La Chargement du compteur OrdiPassif plante",
     EcrireOrdiPassif, LireOrdiPassif},
    {39, "GuerreEnCours", 4, SAV("du BOOL GuerreEnCours"), "La Chargement du BOOL GuerreEnCours plante",
     EcrireGuerre, LireGuerre},
    {40, "DureeGuerre", 4, SAV("de DureeGuerre"), "Le Chargement de DureeGuerre plante", EcrireDuree, LireDuree},
    {41, "Pays_Attaquant", 4, SAV("de Pays_Attaquant"), "Le Chargement de Pays_Attaquant plante", EcrireAttaquant,
     LireAttaquant},
    {42, "Pays_Cible", 4, SAV("de Pays_Cible"), "Le Chargement de Pays_Cible plante", EcrireCible, LireCible},
};
#undef SAV
constexpr int NB_BLOCS = static_cast<int>(sizeof kBlocs / sizeof kBlocs[0]);

// The developer box: first line the function, second the block.
void MessageBug(const char* fonction, const char* texte) {
  std::string t = std::strchr(texte, '\n') ? std::string(texte) : std::string(fonction) + "\n" + texte;
  ModelHost().MessageErreur(TXT_BUG_CAPTION, t.c_str());
}

// Closes a handle that a failed helper may already have closed.
void FermerSiOuvert(HANDLE h) {
  if (GetFileSize(h, nullptr) != INVALID_FILE_SIZE) CloseHandle(h);
}

bool EcrireLigne(HANDLE h, const char* ligne) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s\r\n", ligne);
  return n > 0 && model::EcrireFichier(h, buf, static_cast<size_t>(n));
}

// Writes the whole game on an open handle; the failing block's text or null.
const char* EcrireJeu(HANDLE h) {
  if (!EcrireLigne(h, TF_MARQUE)) return "La sauvegarde de TF_MARQUE plante";
  if (!EcrireLigne(h, TF_VERSION)) return "La sauvegarde de VERSION plante";
  for (const SBloc& b : kBlocs)
    if (!b.Ecrire(h)) return b.TxtSave;
  return nullptr;
}

bool AutreFichier(HANDLE h) {
  FermerSiOuvert(h);
  MessageError("Ce n'est pas un fichier de données Kalvenor");
  return false;
}

// One header line, CR LF ended, read with a fixed bound: false on a longer
// line or at the end of the file.
bool LigneEntete(HANDLE h, char (&ligne)[64]) {
  ++_NumLine;
  for (size_t n = 0; n < sizeof ligne; ++n) {
    char c;
    DWORD lu = 0;
    if (!ReadFile(h, &c, 1, &lu, nullptr) || lu != 1) return false;
    if (c == '\r') {
      ligne[n] = 0;
      return ReadFile(h, &c, 1, &lu, nullptr) && lu == 1;  // the LF
    }
    ligne[n] = c;
  }
  return false;
}

// Reads the header (empty lines and lines beginning with ';' skipped, a few
// at most); false (handle dealt with) on a file of another kind.
bool LireEntete(HANDLE h) {
  char ligne[64];
  int sautees = 0;
  for (const char* attendu : {TF_MARQUE, TF_VERSION}) {
    for (;;) {
      if (!LigneEntete(h, ligne)) return AutreFichier(h);
      if (ligne[0] && ligne[0] != ';') break;
      if (++sautees > model::kLignesSauteesMax) return AutreFichier(h);
    }
    if (std::strcmp(ligne, attendu) != 0) return AutreFichier(h);
  }
  return true;
}

// Reads blocks 3 to 42; the failing block or null.
const SBloc* LireJeu(HANDLE h, SLecture& l) {
  for (const SBloc& b : kBlocs)
    if (!b.Lire(h, l)) return &b;
  return nullptr;
}

// Reads back the copy the load kept (it was written by this program a
// moment ago) and closes it.
bool RelireCopie(HANDLE h) {
  SLecture l;
  bool ok = SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && LireEntete(h) && !LireJeu(h, l);
  FermerSiOuvert(h);
  if (ok) Musique_On = l.Musique;
  return ok;
}

// A copy of the running game in a file kept in memory (nothing on disk to
// find, overwrite or leave behind), or null.
HANDLE GarderCopie() {
  HANDLE h = compat::CreateMemoryFile();
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (EcrireJeu(h)) {
    FermerSiOuvert(h);
    return nullptr;
  }
  return h;
}

}  // namespace

const SBlocSauve tBlocsSauve[] = {
#define B(i) {kBlocs[i].Numero, kBlocs[i].Nom, kBlocs[i].Taille}
    B(0),  B(1),  B(2),  B(3),  B(4),  B(5),  B(6),  B(7),  B(8),  B(9),  B(10), B(11), B(12), B(13),
    B(14), B(15), B(16), B(17), B(18), B(19), B(20), B(21), B(22), B(23), B(24), B(25), B(26), B(27),
    B(28), B(29), B(30), B(31), B(32), B(33), B(34), B(35), B(36), B(37), B(38), B(39),
#undef B
};
const int NbBlocsSauve = NB_BLOCS;
static_assert(sizeof tBlocsSauve / sizeof tBlocsSauve[0] == NB_BLOCS);

// The game goes to "<path>.tmp" beside the save, reaches the disk, and
// replaces the save in one rename: wherever the program stops, the name
// holds the earlier save or the new one, whole.  The ".tmp" is made new:
// what an interrupted save left there goes first, and a link planted under
// that name is removed, never written through.
BOOL SaveGame(const char* path) {
  if (!path || !*path) return FALSE;
  std::string tmp = std::string(path) + ".tmp";
  DeleteFileA(tmp.c_str());
  HANDLE h = CreateNewFileErr(tmp.c_str());
  if (!h) return FALSE;
  if (const char* txt = EcrireJeu(h)) {
    MessageBug("Voir fonction SaveGame", txt);
    FermerSiOuvert(h);
    DeleteFileA(tmp.c_str());
    return FALSE;
  }
  if (!CloseFileErr(h) || !MoveFileExA(tmp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(tmp.c_str());
    return FALSE;
  }
  return TRUE;
}

BOOL LoadGame(const char* path) {
  if (!path || !*path) return FALSE;
  int32_t annee0 = cHorloge.Annee;
  HANDLE h = OpenFileErr(path);
  if (!h) return FALSE;
  // A device or a FIFO would be read for ever.
  if (GetFileType(h) != FILE_TYPE_DISK) return AutreFichier(h);
  if (!LireEntete(h)) return FALSE;

  HANDLE copie = GarderCopie();
  SLecture l;
  if (const SBloc* b = LireJeu(h, l)) {
    FermerSiOuvert(h);
    MessageBug("Voir fonction LoadGame", b->TxtLoad);
    char txt[1200];
    std::snprintf(txt, sizeof txt, "Erreur dans %s à la ligne %" PRId32, path, _NumLine);
    MessageError(txt);
    if (!copie || !RelireCopie(copie)) ResetGame();
    PartieHote().DetruireFenetreParcelle();
    return FALSE;
  }
  FermerSiOuvert(h);
  if (copie) CloseHandle(copie);

  // The previous game's requests, queue and operations go.
  if (pPresidence) pPresidence->Vider();
  if (pEspionnage) pEspionnage->Vider();
  if (pGouvernement) pGouvernement->Vider();
  if (pRevendicateur) pRevendicateur->Vider();

  // Music.
  int32_t avant = Musique_On;
  Musique_On = l.Musique;
  IPartieHote& hote = PartieHote();
  if (!hote.SonActif()) {
    Musique_On = 0;
  } else if (Musique_On && !avant) {
    hote.JouerMusique();
  } else if (!Musique_On && avant) {
    hote.ArreterMusique();
  }

  hote.DetruireFenetreParcelle();
  InitPaysTraite();

  int32_t annee1 = cHorloge.Annee;
  if (pMap && pMap->IsValid()) {
    if (annee1 >= ANNEE_MONTEE && annee0 < ANNEE_MONTEE) pMap->MonteeDesEaux();
    else if (annee1 < ANNEE_MONTEE && annee0 >= ANNEE_MONTEE) pMap->DescenteDesEaux();
  }
  return TRUE;
}
