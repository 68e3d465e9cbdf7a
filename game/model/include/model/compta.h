// CCompta: the accounts of one state (products, cash, debt, spending and
// taxes).  Its saved-game block is the 1,566-byte record of the fields
// below, in their order; the table of its fields (kChampsCompta, with their
// offsets) is in compta.cpp.
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

class CEtat;
namespace model {
struct SDisposition;
}

constexpr int NB_PRODUITS = 11;
constexpr int NB_POSTES = 20;
constexpr int NB_SECTEURS = 5;
constexpr int TAILLE_COMPTA = 1566;

// Product -> economic sector (0 raw materials, 1 agriculture, 2 energy,
// 3 manufactured goods, 4 arms).
extern const uint8_t tProdSecteur[NB_PRODUITS];

// What the accounts ask of the state's population (CGens): household
// savings, which lend to the cash, and the income a wage payment gives.
struct IEpargne {
  virtual ~IEpargne() = default;
  virtual double GetEpargne() = 0;
  virtual void SetEpargne(double epargne) = 0;
  // Net income += net; gross and monthly income += brut.
  virtual void Remunere(double net, double brut) = 0;
};

class CCompta {
 public:
  explicit CCompta(CEtat* etat = nullptr, IEpargne* gens = nullptr);

  static const model::SDisposition kDisposition;  // a read keeps pEtat and pGens

  double Commander(double quantite, int produit);
  void Consommer(double quantite, int produit, int poste);
  double Vendre(double quantite, int produit, float taux);
  void Exporter(float part, int produit, float prix);
  double Importer(float part, int produit, float prix);
  void Produire(double quantite, int produit);
  double Remunerer(IEpargne* gens, int poste, double montant, float taux);
  double PayerTaxe(int poste, double montant);
  double GetDeficit() const;
  float GetRapportSecteur(int secteur) const;  // not called by the game, which reads the products' ratios
  float GetRapportProduit(int produit) const;
  void Bilan();
  void RunAn();

  // Flags bits.
  static constexpr int32_t F_IMPORT = 1, F_SALAIRES = 2, F_TAXES = 4;
  // tFlagProduit values.
  static constexpr uint16_t FP_DEFICIT = 1, FP_SURPLUS = 2, FP_PLAFOND = 4, FP_PENURIE = 8, FP_EXCES = 16;

  // --- the saved record, in file order ---
  int32_t Flags = 0;
  CEtat* pEtat = nullptr;  // pointer slot
  double tStock[NB_PRODUITS] = {};
  double tProduit[NB_PRODUITS] = {};
  double tProduitAn[NB_PRODUITS] = {};
  double tAutre[NB_PRODUITS] = {};  // not written by the accounts
  double tPrevu[NB_PRODUITS] = {};
  double tPrevuAn[NB_PRODUITS] = {};
  double tConsomme[NB_PRODUITS] = {};
  double tExport[NB_PRODUITS] = {};
  double tImport[NB_PRODUITS] = {};
  double tCapacite[NB_PRODUITS] = {};
  uint16_t tFlagProduit[NB_PRODUITS] = {};
  double tValeurConsommee[NB_PRODUITS] = {};
  float tRapport[NB_PRODUITS] = {};
  double tDepense[NB_POSTES] = {};
  float tPrix[NB_PRODUITS] = {};
  float tSatisfaction[NB_PRODUITS] = {};
  double Tresor = 0;
  double Dette = 0;
  double tImpotsAn[3] = {};  // last year's income tax, VAT, other taxes
  double ExportAnnee = 0;
  double ExportAnneeAn = 0;
  double ValeurConsommeeBilan = 0;
  double tDepenseServices[5] = {};
  double BudgetRecherche = 0;
  double tBudgetAn[3] = {};
  double ImportAnnee = 0;  // import spending; export income after Bilan
  double tSoldeSecteur[NB_SECTEURS] = {};
  double Solde = 0;
  double Recettes = 0;       // max(0, Solde) + tax income
  double DepensesBilan = 0;  // spending + |Solde| when negative
  double ImpotsAn = 0;
  double DepensesAn = 0;
  double ValeurProduction = 0;
  double MaxImpotAn = 0;
  double MaxDepense = 0;
  double ImpotRevenu = 0;
  double AutresTaxes = 0;
  double TVAAnnee = 0;
  float Marge = 0;

  IEpargne* pGens = nullptr;  // live, outside the record

 private:
  bool Emprunter(double manque);  // from half the savings; false when short
  float Prix(int p) const;
};
