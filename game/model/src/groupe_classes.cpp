// The three group classes: construction, coefficients and saved blocks.
#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/ethnie.h"
#include "model/parti.h"
#include "model/religion.h"

CEthnie* pEthnie = nullptr;
CReligion* pReligion = nullptr;
CParti* pParti = nullptr;

const char* const ttParti[NB_PARTIS] = {"Parti de l'Ordre", "Union du Progrès", "Mouvement Vert"};

namespace {

template <class C>
int Sauver(const C& c, HANDLE h, size_t taille) {
  compat::ByteWriter w(taille);
  c.Ecrire(w);
  return model::EcrireFichier(h, w.data().data(), w.size()) ? 1 : 0;
}

template <class C>
int Charger(C& c, HANDLE h, size_t taille) {
  std::vector<uint8_t> b(taille);
  if (!model::LireFichier(h, b.data(), b.size())) return 0;
  compat::ByteReader r(b.data(), b.size());
  return c.Lire(r) ? 1 : 0;
}

template <int N>
bool LirePartsBloc(CGroupe<N>& c, compat::ByteReader& r) {
  float parts[NB_LIGNES_GROUPE][N];
  c.LireParts(r, parts);
  if (!r.ok()) return false;
  std::memcpy(c.tPart, parts, sizeof parts);
  return true;
}

}  // namespace

// --- ethnic groups ---

CEthnie::CEthnie() {
  for (int e = 0; e < LIGNE_MONDE; ++e)
    for (float& v : tPart[e]) v = 1.0f / 6.0f;
}

float CEthnie::GetCoefBesoin(int etat, int bien) const {
  if (etat < 0 || etat >= NB_LIGNES_GROUPE || bien < 0 || bien >= NB_BIENS) return 0.0f;
  float s = 0.0f;
  for (int j = 0; j < NB_ETHNIES; ++j) s += tPart[etat][j] * tBesoin[bien][j];
  return s;
}

float CEthnie::GetEnvie(int etat, int bien) const {
  if (etat < 0 || etat >= NB_LIGNES_GROUPE || bien < 0 || bien >= NB_BIENS) return 0.0f;
  float s = 0.0f;
  for (int j = 0; j < NB_ETHNIES; ++j) s += tPart[etat][j] * tEnvie[bien][j];
  return s;
}

void CEthnie::Ecrire(compat::ByteWriter& w) const {
  EcrireParts(w);  // 0: 32 rows x 6
  for (const auto& l : tBesoin)  // 768: 11 rows x 6
    for (float v : l) w.f32(v);
  for (const auto& l : tEnvie)  // 1032: 11 rows x 6
    for (float v : l) w.f32(v);
}

bool CEthnie::Lire(compat::ByteReader& r) {
  float parts[NB_LIGNES_GROUPE][NB_ETHNIES];
  float besoin[NB_BIENS][NB_ETHNIES], envie[NB_BIENS][NB_ETHNIES];
  LireParts(r, parts);
  for (auto& l : besoin)
    for (float& v : l) v = r.f32();
  for (auto& l : envie)
    for (float& v : l) v = r.f32();
  if (!r.ok()) return false;
  std::memcpy(tPart, parts, sizeof parts);
  std::memcpy(tBesoin, besoin, sizeof besoin);
  std::memcpy(tEnvie, envie, sizeof envie);
  CalcMonde();
  return true;
}

int CEthnie::Save(HANDLE h) const { return Sauver(*this, h, TAILLE_ETHNIE); }
int CEthnie::Load(HANDLE h) { return Charger(*this, h, TAILLE_ETHNIE); }

// --- religions ---

CReligion::CReligion() {
  for (int e = 0; e < LIGNE_MONDE; ++e)
    for (float& v : tPart[e]) v = 0.5f;
}

void CReligion::Ecrire(compat::ByteWriter& w) const { EcrireParts(w); }
bool CReligion::Lire(compat::ByteReader& r) {
  if (!LirePartsBloc(*this, r)) return false;
  CalcMonde();
  return true;
}
int CReligion::Save(HANDLE h) const { return Sauver(*this, h, TAILLE_RELIGION); }
int CReligion::Load(HANDLE h) { return Charger(*this, h, TAILLE_RELIGION); }

// --- parties ---

void CParti::Ecrire(compat::ByteWriter& w) const { EcrireParts(w); }
bool CParti::Lire(compat::ByteReader& r) {
  if (!LirePartsBloc(*this, r)) return false;
  CalcMonde();
  return true;
}
int CParti::Save(HANDLE h) const { return Sauver(*this, h, TAILLE_PARTI); }
int CParti::Load(HANDLE h) { return Charger(*this, h, TAILLE_PARTI); }
