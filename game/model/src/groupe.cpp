// CGroupe: share moves, country majorities and the world row.
#include "model/groupe.h"

#include <cmath>

#include "model/monde_tables.h"

namespace {
// Passes of the share move before the unpaid carry is settled, and the gap
// from 1 under which a row counts as whole.
constexpr int PASSES_MAX = 8;
constexpr float TOLERANCE = 1e-5f;
}  // namespace

template <int N>
void CGroupe<N>::EvolutionGroupe(int etat, float x, int g) {
  if (etat < 0 || etat >= NB_ETATS || g < 0 || g >= N || !std::isfinite(x)) return;
  float* s = tPart[etat];
  s[g] += x;
  if (s[g] > 1.0f) {
    x -= s[g] - 1.0f;
    s[g] = 1.0f;
  } else if (s[g] < 0.0f) {
    x -= s[g];
    s[g] = 0.0f;
  }
  if constexpr (N > 1) {
    const float k = 1.0f / static_cast<float>(N - 1);
    float c = 0.0f;
    // A group that cannot give its part passes the rest on to the next
    // groups, which still give their own part (so the row keeps summing to
    // 1); a carry left at the end of a pass goes round again with x = 0
    // (bounded, with a tolerance: a row whose other groups are all empty
    // could never pay it).
    for (int passe = 0; passe < PASSES_MAX; ++passe) {
      for (int i = 0; i < N; ++i) {
        if (i == g) continue;
        float v = s[i] - k * x + c;
        if (v >= 0.0f) {
          s[i] = v;
          c = 0.0f;
        } else {
          s[i] = 0.0f;
          c = v;
        }
      }
      float somme = 0.0f;
      for (int i = 0; i < N; ++i) somme += s[i];
      if (c > -TOLERANCE || std::fabs(somme - 1.0f) <= TOLERANCE) break;
      x = 0.0f;
    }
    // What the others could not give is not taken by group g either.
    if (c < 0.0f) s[g] = s[g] + c > 0.0f ? s[g] + c : 0.0f;
  }
  // A row that drifted from 1 (rounding, bad data) is brought back.
  float somme = 0.0f;
  for (int i = 0; i < N; ++i) somme += s[i];
  if (somme > 0.0f && std::fabs(somme - 1.0f) > TOLERANCE)
    for (int i = 0; i < N; ++i) s[i] /= somme;
  // The world row follows (a load recomputes it: a stale one made a saved
  // game differ from the same game loaded and saved again).
  CalcMonde();
}

template <int N>
float CGroupe<N>::GetRepresentativite(unsigned char acteur, unsigned char groupe) const {
  if (groupe >= N) return 0.0f;
  if (acteur < NB_ETATS) return tPart[acteur][groupe];
  if (acteur >= ACTEUR_PAYS && acteur < ACTEUR_PAYS + NB_PAYS) {
    int p = acteur - ACTEUR_PAYS;
    float somme = 0.0f;
    int n = 0;
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e, ++n) somme += tPart[e][groupe];
    return n ? somme / static_cast<float>(n) : 0.0f;
  }
  return 0.0f;
}

template <int N>
int CGroupe<N>::GetMajorite(int pays) const {
  if (pays < 0 || pays >= NB_PAYS) return 0;
  int meilleur = 0;
  float max = 0.0f;
  for (int j = 0; j < N; ++j) {
    float somme = 0.0f;
    for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) somme += tPart[e][j];
    if (somme > max) {
      max = somme;
      meilleur = j;
    }
  }
  return meilleur;
}

template <int N>
int CGroupe<N>::GetMinorite(int pays) const {
  if (pays < 0 || pays >= NB_PAYS) return 0;
  int moindre = 0;
  float min = 10000.0f;
  for (int j = 0; j < N; ++j) {
    float somme = 0.0f;
    for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) somme += tPart[e][j];
    if (somme < min) {
      min = somme;
      moindre = j;
    }
  }
  return moindre;
}

template <int N>
void CGroupe<N>::CalcMonde() {
  for (int j = 0; j < N; ++j) {
    float somme = 0.0f;
    for (int e = 0; e < NB_ETATS; ++e) somme += tPart[e][j];
    tPart[LIGNE_MONDE][j] = somme * 0.032258064516129f;
  }
}

template class CGroupe<2>;
template class CGroupe<3>;
template class CGroupe<6>;
