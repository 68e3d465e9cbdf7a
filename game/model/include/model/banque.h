// CBanque: the world market through which the 5 countries trade the 11
// goods once a year.  Saved block: 1,108 bytes (the coefficients, then the
// top economic total; the table of its fields is in banque.cpp).
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/compta.h"       // NB_PRODUITS
#include "model/monde_tables.h"  // NB_PAYS

constexpr int TAILLE_BANQUE = 1108;

namespace model {
struct SDisposition;
}

class CBanque {
 public:
  CBanque();  // coefficients 1, 0 where seller and buyer are the same country

  // The countries' balances (which fill tdDemande and tdOffre), the top
  // economic total, then the exchange.
  void Commerce();
  void Echanger();

  static const model::SDisposition kDisposition;

  // --- the saved record ---
  float tCoef[NB_PRODUITS][NB_PAYS][NB_PAYS];  // good, seller, buyer
  double MaxTotalEco = 0;

  // Value of the deals between countries at the last exchange (not saved).
  double VolumeEchanges = 0;
};

extern CBanque cBanque;

// World tables, filled by the countries' balances (saved with the game).
extern double tdDemande[NB_PAYS][NB_PRODUITS];
extern double tdOffre[NB_PAYS][NB_PRODUITS];
// Scale of the market bars: the largest demand or offer of any product of
// any country at the last trade (cleared once per Commerce).
extern double dMaxDemandeOffre;

// Work tables of the exchange (rebuilt for each good).
extern float fcPrix[NB_PAYS][NB_PAYS];       // seller (row) toward buyer (column)
extern double dVente[NB_PAYS][NB_PAYS];
extern double dVentePrix[NB_PAYS][NB_PAYS];
extern double dVentePrixTot[NB_PAYS];
