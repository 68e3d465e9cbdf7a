// The three group classes: construction, coefficients and saved blocks.
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/ethnie.h"
#include "model/parti.h"
#include "model/religion.h"

CEthnie* pEthnie = nullptr;
CReligion* pReligion = nullptr;
CParti* pParti = nullptr;

// Names without an article, starting with a consonant: the election
// telexes read "La politique de %s".
const char* const ttParti[NB_PARTIS] = {"Patrie et Ordre", "Progrès Social", "Terre Vivante"};

namespace {

// Saved blocks: the share rows (32 rows, one float a group), then for the
// ethnic groups their need and wish rows (11 rows of 6).
constexpr auto kChampsEthnie = model::Champs({
    CHAMP(CEthnie, tPart),
    CHAMP(CEthnie, tBesoin),
    CHAMP(CEthnie, tEnvie),
});
constexpr auto kChampsReligion = model::Champs({CHAMP(CReligion, tPart)});
constexpr auto kChampsParti = model::Champs({CHAMP(CParti, tPart)});

}  // namespace

const model::SDisposition CEthnie::kDisposition = model::Disposition<kChampsEthnie>("CEthnie", TAILLE_ETHNIE);
const model::SDisposition CReligion::kDisposition =
    model::Disposition<kChampsReligion>("CReligion", TAILLE_RELIGION);
const model::SDisposition CParti::kDisposition = model::Disposition<kChampsParti>("CParti", TAILLE_PARTI);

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

// --- religions ---

CReligion::CReligion() {
  for (int e = 0; e < LIGNE_MONDE; ++e)
    for (float& v : tPart[e]) v = 0.5f;
}

// --- parties ---

