// CCompta: bookings of the accounts, the year's balance and year end, and
// the 1,566-byte saved record.
#include "model/compta.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/nombres.h"

// Maps each of the 11 products to its sector: products 0 to 3 go to sector 0, 4 to 6 to sector 1,
// 7 to sector 2, 8 to sector 4, and 9 and 10 to sector 3. It drives GetRapportSecteur and the
// sector balances in RunAn.
const uint8_t tProdSecteur[NB_PRODUITS] = {0, 0, 0, 0, 1, 1, 1, 2, 4, 3, 3};

static bool Produit(int p) { return p >= 0 && p < NB_PRODUITS; }
static bool Poste(int i) { return i >= 0 && i < NB_POSTES; }

CCompta::CCompta(CEtat* etat, IEpargne* gens) : pEtat(etat), pGens(gens) {
  // Satisfaction starts at 1, full, until RunAn computes it.
  for (float& s : tSatisfaction) s = 1.0f;
  ImpotsAn = 0;
  Dette = 0;
}

// --- saved record ---

namespace {
// The 1,566-byte record.
constexpr auto kChampsCompta = model::Champs({
    CHAMP(CCompta, Flags),
    model::Pointeurs("pEtat"),
    CHAMP(CCompta, tStock),
    CHAMP(CCompta, tProduit),
    CHAMP(CCompta, tProduitAn),
    CHAMP(CCompta, tAutre),
    CHAMP(CCompta, tPrevu),
    CHAMP(CCompta, tPrevuAn),
    CHAMP(CCompta, tConsomme),
    CHAMP(CCompta, tExport),
    CHAMP(CCompta, tImport),
    CHAMP(CCompta, tCapacite),
    CHAMP(CCompta, tFlagProduit),
    CHAMP(CCompta, tValeurConsommee),
    // A ratio over a tiny expense is held at the float range's end.
    CHAMP(CCompta, tRapport).Plafond(FLT_MAX),
    CHAMP(CCompta, tDepense),
    CHAMP(CCompta, tPrix),
    CHAMP(CCompta, tSatisfaction),
    CHAMP(CCompta, Tresor),
    CHAMP(CCompta, Dette),
    CHAMP(CCompta, tImpotsAn),
    CHAMP(CCompta, ExportAnnee),
    CHAMP(CCompta, ExportAnneeAn),
    CHAMP(CCompta, ValeurConsommeeBilan),
    CHAMP(CCompta, tDepenseServices),
    CHAMP(CCompta, BudgetRecherche),
    CHAMP(CCompta, tBudgetAn),
    CHAMP(CCompta, ImportAnnee),
    CHAMP(CCompta, tSoldeSecteur),
    CHAMP(CCompta, Solde),
    CHAMP(CCompta, Recettes),
    CHAMP(CCompta, DepensesBilan),
    CHAMP(CCompta, ImpotsAn),
    CHAMP(CCompta, DepensesAn),
    CHAMP(CCompta, ValeurProduction),
    CHAMP(CCompta, MaxImpotAn),
    CHAMP(CCompta, MaxDepense),
    CHAMP(CCompta, ImpotRevenu),
    CHAMP(CCompta, AutresTaxes),
    CHAMP(CCompta, TVAAnnee),
    CHAMP(CCompta, Marge),
});
}  // namespace
const model::SDisposition CCompta::kDisposition = model::Disposition<kChampsCompta>("CCompta", TAILLE_COMPTA);

// --- bookings ---

double CCompta::Commander(double q, int p) {
  // Returns what the stock can cover and adds the shortfall to the import need, without taking
  // anything from the stock. With stock 30 and q 50, tImport grows by 20 and 30 is returned.
  if (!Produit(p) || !(q > 0)) return 0;
  if (tStock[p] < q) {
    tImport[p] += q - tStock[p];
    return tStock[p];
  }
  return q;
}

void CCompta::Consommer(double q, int p, int poste) {
  if (!Produit(p) || !(q > 0)) return;
  // Takes at most the stock. The value at the current price is booked to the expense item only
  // when poste is valid.
  double pris = std::min(q, tStock[p]);
  if (pris <= 0) return;
  tStock[p] -= pris;
  tConsomme[p] += pris;
  double valeur = pris * tPrix[p];
  tValeurConsommee[p] += valeur;
  if (Poste(poste)) tDepense[poste] += valeur;
}

// The tax comes on top of the value. For 10 units at price 2 with taux 0.2, the value is 20, the
// tax 4, and 24 goes to the treasury and is returned.
double CCompta::Vendre(double q, int p, float taux) {
  if (!Produit(p) || !(q > 0)) return 0;
  double pris = std::min(q, tStock[p]);
  if (pris <= 0) return 0;
  tStock[p] -= pris;
  tConsomme[p] += pris;
  double valeur = pris * tPrix[p];
  tValeurConsommee[p] += valeur;
  double taxe = valeur * taux;
  TVAAnnee += taxe;
  Tresor += valeur + taxe;
  return valeur + taxe;
}

void CCompta::Exporter(float part, int p, float prix) {
  if (!Produit(p)) return;
  // The export is a share of what is due for export, capped at the stock and never negative. With
  // tExport 100, part 0.5 and stock 30, 30 units leave.
  double q = std::clamp(tExport[p] * part, 0.0, std::max(tStock[p], 0.0));
  tExport[p] -= q;
  tStock[p] -= q;
  double valeur = q * prix;
  Tresor += valeur;
  tValeurConsommee[p] += valeur;
  ExportAnnee += valeur;
}

bool CCompta::Emprunter(double manque) {
  if (!pGens) return false;
  double epargne = pGens->GetEpargne();
  // Lends only when the shortfall is no more than half the savings. The money moves from the
  // savings into the treasury and is added to the debt.
  if (epargne * 0.5 < manque) return false;
  Tresor += manque;
  Dette += manque;
  pGens->SetEpargne(epargne - manque);
  return true;
}

// A share of the unmet demand is bought when it comes to one unit or more.
// When the cash and half the savings fall short, only what the cash buys is
// bought, and only that is paid for (the cash never goes below what it held).
double CCompta::Importer(float part, int p, float prix) {
  // Nothing is bought when the pending need, or its share, is under one unit.
  if (!Produit(p) || tImport[p] < 1 || !(part > 0)) return 0;
  double q = tImport[p] * part;
  if (q < 1) return 0;
  double cout = q * prix;
  if (cout <= Tresor) {
    Flags &= ~F_IMPORT;
  } else if (Emprunter(cout - Tresor)) {
  } else {
    Flags |= F_IMPORT;
    // Here neither cash nor a loan covers the cost, so as many units as the cash buys are taken.
    // With Tresor 50 and prix 10 that is 5 units. Every other pending import is cleared, and this
    // one is set to q so the subtraction below leaves it at 0.
    if (!(prix > 0)) return 0;
    q = Quotient(std::max(Tresor, 0.0), prix, 0);
    if (q < 1) return 0;
    for (double& i : tImport) i = 0;
    tImport[p] = q;
    cout = q * prix;
  }
  tImport[p] -= q;
  tStock[p] += q;
  tProduit[p] += q;
  ImportAnnee += cout;
  Tresor -= cout;
  tDepense[p] += cout;
  return q;
}

void CCompta::Produire(double q, int p) {
  // Amounts under 0.01 are ignored.
  if (!Produit(p) || q < 0.01) return;
  tProduit[p] += q;
  tStock[p] += q;
}

// Pays in full, or borrows the gap, or else pays only what the cash holds and sets F_SALAIRES. The
// workers get the pay net of taux together with the gross, so 100 at 0.25 gives 75 net.
double CCompta::Remunerer(IEpargne* gens, int poste, double montant, float taux) {
  if (!Poste(poste)) return 0;
  double paye = montant;
  if (Tresor >= montant) {
    Flags &= ~F_SALAIRES;
  } else if (Emprunter(montant - Tresor)) {
  } else {
    Flags |= F_SALAIRES;
    paye = std::max(Tresor, 0.0);
    if (paye == 0) return 0;
  }
  Tresor -= paye;
  tDepense[poste] += paye;
  if (gens) gens->Remunere(paye - paye * taux, paye);
  return paye;
}

// The same three ways as Remunerer, with F_TAXES and no recipient.
double CCompta::PayerTaxe(int poste, double montant) {
  if (!Poste(poste)) return 0;
  double paye = montant;
  if (Tresor >= montant) {
    Flags &= ~F_TAXES;
  } else if (Emprunter(montant - Tresor)) {
  } else {
    Flags |= F_TAXES;
    paye = std::max(Tresor, 0.0);
    if (paye == 0) return 0;
  }
  Tresor -= paye;
  tDepense[poste] += paye;
  return paye;
}

// The ratio of the balance's expenses to the receipts.
double CCompta::GetDeficit() const { return Quotient(DepensesBilan, Recettes, DepensesBilan); }

// Mean ratio over the products of one sector, or 0 for a sector with no product. Sector 0 averages
// products 0 to 3.
float CCompta::GetRapportSecteur(int secteur) const {
  float somme = 0;
  int n = 0;
  for (int p = 0; p < NB_PRODUITS; ++p)
    if (tProdSecteur[p] == secteur) {
      somme += tRapport[p];
      ++n;
    }
  return n ? somme / n : 0;
}

float CCompta::GetRapportProduit(int p) const {
  // Any index outside the products gives the mean over all 11.
  if (p >= 0 && p < NB_PRODUITS) return tRapport[p];
  float somme = 0;
  for (float r : tRapport) somme += r;
  return somme * (1.0f / 11);
}

// The cost of a product over what was made, with the margin.
float CCompta::Prix(int p) const { return VersFloat(Quotient(tDepense[p] * (1 + Marge), tProduit[p], tPrix[p])); }

// The year's export income starts again with the year's trade, which
// follows the balance.
void CCompta::Bilan() {
  ExportAnnee = 0;
  ValeurConsommeeBilan = 0;
  ValeurProduction = 0;
  for (int p = 0; p < NB_PRODUITS; ++p) {
    tFlagProduit[p] = 0;
    // In deficit, the need to import grows by the shortfall and nothing is exported. In surplus,
    // the export is the produced amount less consumption and pending imports, capped at the stock.
    // For example, 100 produced, 60 consumed, 10 pending and stock 25 give 25.
    if (tProduit[p] <= tConsomme[p]) {
      tImport[p] += tConsomme[p] - tProduit[p];
      tExport[p] = 0;
      tFlagProduit[p] = FP_DEFICIT;
    } else {
      tExport[p] = tProduit[p] - tConsomme[p] - tImport[p];
      tImport[p] = 0;
      tFlagProduit[p] = FP_SURPLUS;
      tExport[p] = std::min(tExport[p], tStock[p]);
    }
    // Remnants under one unit are dropped.
    if (tImport[p] < 1) tImport[p] = 0;
    if (tExport[p] < 1) tExport[p] = 0;
    ValeurConsommeeBilan += tValeurConsommee[p];
    // The price is recomputed only for products that were made this period.
    if (tProduit[p] != 0) tPrix[p] = Prix(p);
    ValeurProduction += tProduit[p] * tPrix[p];
  }
  // ExportAnnee was set to 0 above, so ImportAnnee starts at 0 too.
  ImportAnnee = ExportAnnee;
}

// The sector balances are the year's: they start again at 0 each year end.
void CCompta::RunAn() {
  for (double& s : tSoldeSecteur) s = 0;
  for (int p = 0; p < NB_PRODUITS; ++p) {
    double total = tConsomme[p] + tImport[p];
    // Satisfaction is the share of demand met: 60 consumed against 20 unmet gives 0.75.
    tSatisfaction[p] = tConsomme[p] == 0 ? 1.0f : VersFloat(Quotient(tConsomme[p], total, 1.0));
    // A shortage or an excess is flagged only past 2 units.
    if (tImport[p] > 2) tFlagProduit[p] |= FP_PENURIE;
    if (tExport[p] > 2) tFlagProduit[p] |= FP_EXCES;
    if (tProduit[p] != 0) {
      tPrix[p] = Prix(p);
      tRapport[p] = VersFloat(Quotient(tValeurConsommee[p], tDepense[p], 1.0));
    }
    // Last year's output and plan are kept before the counters are cleared.
    tProduitAn[p] = tProduit[p];
    tPrevuAn[p] = tPrevu[p];
    // Each sector's balance is the value consumed less the expense, for that sector's products.
    tSoldeSecteur[tProdSecteur[p]] += tValeurConsommee[p] - tDepense[p];
    tProduit[p] = tPrevu[p] = tConsomme[p] = tImport[p] = tExport[p] = tValeurConsommee[p] = tDepense[p] = 0;
    // Stock beyond capacity is lost at year end, and FP_PLAFOND records it.
    if (tCapacite[p] < tStock[p]) {
      tStock[p] = tCapacite[p];
      tFlagProduit[p] |= FP_PLAFOND;
    }
  }
  Solde = 0;
  for (double s : tSoldeSecteur) Solde += s;
  tImpotsAn[0] = ImpotRevenu;
  tImpotsAn[1] = TVAAnnee;
  tImpotsAn[2] = AutresTaxes;
  ImpotsAn = tImpotsAn[0] + tImpotsAn[1] + tImpotsAn[2];
  // Only a positive sector balance counts as receipts. A negative one is added to the balance's
  // expenses below.
  Recettes = std::max(0.0, Solde) + ImpotsAn;

  double services = 0;
  // Expense items 15 to 19 are the services, 11 to 13 defence and 14 research. They move into the
  // year's figures and are cleared, after the product items were cleared in the loop above.
  for (int i = 0; i < 5; ++i) {
    tDepenseServices[i] = tDepense[15 + i];
    services += tDepense[15 + i];
    tDepense[15 + i] = 0;
  }
  double defense = 0;
  for (int i = 0; i < 3; ++i) {
    tBudgetAn[i] = tDepense[11 + i];
    defense += tDepense[11 + i];
    tDepense[11 + i] = 0;
  }
  BudgetRecherche = tDepense[14];
  tDepense[14] = 0;
  DepensesAn = services + BudgetRecherche + defense;
  MaxDepense = std::max({services, BudgetRecherche, defense});
  DepensesBilan = DepensesAn + (Solde < 0 ? -Solde : 0);
  MaxImpotAn = std::max({tImpotsAn[0], tImpotsAn[1], tImpotsAn[2]});
  // The year's taxes start again at 0 once copied into tImpotsAn.
  ImpotRevenu = TVAAnnee = AutresTaxes = 0;
  ExportAnneeAn = ExportAnnee;

  // Up to half the cash repays the debt and goes back to the savings. With Tresor 100 and Dette
  // 80, 50 is repaid.
  if (Tresor > 0 && Dette > 0) {
    double r = std::min(Dette, Tresor * 0.5);
    Tresor -= r;
    Dette -= r;
    if (pGens) pGens->SetEpargne(pGens->GetEpargne() + r);
  }
}
