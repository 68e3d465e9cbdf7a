// CBanque: the yearly world trade and its saved block.
#include "model/banque.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/nombres.h"
#include "model/pays.h"

CBanque cBanque;
double tdDemande[NB_PAYS][NB_PRODUITS];
double tdOffre[NB_PAYS][NB_PRODUITS];
double dMaxDemandeOffre;
float fcPrix[NB_PAYS][NB_PAYS];
double dVente[NB_PAYS][NB_PAYS];
double dVentePrix[NB_PAYS][NB_PAYS];
double dVentePrixTot[NB_PAYS];

CBanque::CBanque() {
  for (auto& g : tCoef)
    for (int s = 0; s < NB_PAYS; ++s)
      for (int b = 0; b < NB_PAYS; ++b) g[s][b] = s == b ? 0.0f : 1.0f;
}

void CBanque::Commerce() {
  // The bars' scale covers every product of every country (the balances
  // only raise it).
  dMaxDemandeOffre = 0;
  double max = 0;
  bool premier = true;
  for (int p = 0; p < NB_PAYS; ++p) {
    if (!ptPays[p]) continue;
    ptPays[p]->Bilan();
    if (premier || ptPays[p]->TotalEco > max) max = ptPays[p]->TotalEco;
    premier = false;
  }
  MaxTotalEco = max;
  Echanger();
}

void CBanque::Echanger() {
  VolumeEchanges = 0;
  for (int g = 0; g < NB_PRODUITS; ++g) {
    double prix[NB_PAYS] = {};
    for (int c = 0; c < NB_PAYS; ++c) prix[c] = ptPays[c] ? ptPays[c]->tPrix[g] : 0.0;
    const auto& coef = tCoef[g];
    // 1.
    std::memset(dVente, 0, sizeof dVente);
    std::memset(dVentePrix, 0, sizeof dVentePrix);
    std::memset(dVentePrixTot, 0, sizeof dVentePrixTot);
    // 2. Price factors, normalised per buyer column.
    for (int b = 0; b < NB_PAYS; ++b) {
      float m = 0;
      for (int s = 0; s < NB_PAYS; ++s) {
        fcPrix[s][b] = VersFloat(prix[s] * coef[s][b]);
        m = std::max(m, fcPrix[s][b]);
      }
      if (m != 0)
        for (int s = 0; s < NB_PAYS; ++s) fcPrix[s][b] /= m;
    }
    // 3.
    double D = 0, O = 0;
    for (int c = 0; c < NB_PAYS; ++c) {
      D += tdDemande[c][g];
      O += tdOffre[c][g];
    }
    // 4. Each seller's offer split in proportion to the buyers' demands.
    for (int s = 0; s < NB_PAYS; ++s) {
      if (!(tdOffre[s][g] > 0)) continue;
      double S = 0;
      for (int b = 0; b < NB_PAYS; ++b)
        if (coef[s][b] > 0) {
          dVente[s][b] = tdDemande[b][g];
          S += dVente[s][b];
        }
      for (int b = 0; b < NB_PAYS; ++b) {
        if (S > 0) {
          dVente[s][b] = Quotient(tdOffre[s][g] * dVente[s][b], S, 0);
          dVentePrix[s][b] = dVente[s][b];
          if (O > D && fcPrix[s][b] > 0) dVentePrix[s][b] = Quotient(dVentePrix[s][b], fcPrix[s][b], dVente[s][b]);
        }
        dVentePrixTot[b] += dVentePrix[s][b];
      }
    }
    // 5. Each buyer's demand split among the sellers (written in the
    // buyer's row, indexed by the seller).
    for (int b = 0; b < NB_PAYS; ++b) {
      if (!(tdDemande[b][g] > 0)) continue;
      for (int s = 0; s < NB_PAYS; ++s)
        dVente[b][s] = dVentePrixTot[b] > 0 ? Quotient(dVentePrix[s][b], dVentePrixTot[b], 0) * tdDemande[b][g]
                                            : dVentePrix[s][b];
    }
    // 6. The deals.  A country that both sells and buys the good has its
    // seller's row overwritten by its buyer's split (step 5), so a deal is
    // also cut to what the seller still offers: the buyer never pays for
    // more than the seller delivers.
    for (int s = 0; s < NB_PAYS; ++s) {
      if (!(tdOffre[s][g] > 0) || !ptPays[s]) continue;
      for (int b = 0; b < NB_PAYS; ++b) {
        double t = dVente[s][b], u = dVente[b][s];
        if (!(t > 0 && u > 0) || !ptPays[b]) continue;
        double q = std::min({t, u, tdOffre[s][g]});
        if (!(q > 0)) continue;
        double v = prix[s] * coef[s][b];
        double r = ptPays[b]->Importer(g, q, v);
        if (r != 0) {
          ptPays[s]->Exporter(g, r, v);
          VolumeEchanges += r * v;
        }
      }
    }
  }
}

namespace {
constexpr auto kChampsBanque = model::Champs({
    CHAMP(CBanque, tCoef),  // good, seller, buyer
    CHAMP(CBanque, MaxTotalEco),
});
}  // namespace

const model::SDisposition CBanque::kDisposition = model::Disposition<kChampsBanque>("CBanque", TAILLE_BANQUE);

