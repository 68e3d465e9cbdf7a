// CCompta: the accounts of one state (products, cash, debt, spending and
// taxes).  Its saved-game block is the 1,566-byte record below, written and
// read field by field; the offsets are file offsets.
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

class CEtat;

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

  int Save(HANDLE hFile) const;
  int Load(HANDLE hFile);
  void Ecrire(compat::ByteWriter& w) const;
  bool Lire(compat::ByteReader& r);  // all or nothing; keeps pEtat and pGens

  double Commander(double quantite, int produit);
  void Consommer(double quantite, int produit, int poste);
  double Vendre(double quantite, int produit, float taux);
  void Exporter(float part, int produit, float prix);
  double Importer(float part, int produit, float prix);
  void Produire(double quantite, int produit);
  double Remunerer(IEpargne* gens, int poste, double montant, float taux);
  double PayerTaxe(int poste, double montant);
  double GetDeficit() const;
  float GetRapportSecteur(int secteur) const;
  float GetRapportProduit(int produit) const;
  void Bilan();
  void RunAn();

  // Flags bits.
  static constexpr int32_t F_IMPORT = 1, F_SALAIRES = 2, F_TAXES = 4;
  // tFlagProduit values.
  static constexpr uint16_t FP_DEFICIT = 1, FP_SURPLUS = 2, FP_PLAFOND = 4, FP_PENURIE = 8, FP_EXCES = 16;

  // --- the saved record, in file order ---
  int32_t Flags = 0;                         // 0
  CEtat* pEtat = nullptr;                    // 4 (pointer slot)
  double tStock[NB_PRODUITS] = {};           // 8
  double tProduit[NB_PRODUITS] = {};         // 96
  double tProduitAn[NB_PRODUITS] = {};       // 184
  double tAutre[NB_PRODUITS] = {};           // 272, not written by the accounts
  double tPrevu[NB_PRODUITS] = {};           // 360
  double tPrevuAn[NB_PRODUITS] = {};         // 448
  double tConsomme[NB_PRODUITS] = {};        // 536
  double tExport[NB_PRODUITS] = {};          // 624
  double tImport[NB_PRODUITS] = {};          // 712
  double tCapacite[NB_PRODUITS] = {};        // 800
  uint16_t tFlagProduit[NB_PRODUITS] = {};   // 888
  double tValeurConsommee[NB_PRODUITS] = {}; // 910
  float tRapport[NB_PRODUITS] = {};          // 998
  double tDepense[NB_POSTES] = {};           // 1042
  float tPrix[NB_PRODUITS] = {};             // 1202
  float tSatisfaction[NB_PRODUITS] = {};     // 1246
  double Tresor = 0;                         // 1290
  double Dette = 0;                          // 1298
  double tImpotsAn[3] = {};                  // 1306: last year's income tax, VAT, other taxes
  double ExportAnnee = 0;                    // 1330
  double ExportAnneeAn = 0;                  // 1338
  double ValeurConsommeeBilan = 0;           // 1346
  double tDepenseServices[5] = {};           // 1354
  double BudgetRecherche = 0;                // 1394
  double tBudgetAn[3] = {};                  // 1402
  double ImportAnnee = 0;                    // 1426: import spending; export income after Bilan
  double tSoldeSecteur[NB_SECTEURS] = {};    // 1434
  double Solde = 0;                          // 1474
  double Recettes = 0;                       // 1482: max(0, Solde) + tax income
  double DepensesBilan = 0;                  // 1490: spending + |Solde| when negative
  double ImpotsAn = 0;                       // 1498
  double DepensesAn = 0;                     // 1506
  double ValeurProduction = 0;               // 1514
  double MaxImpotAn = 0;                     // 1522
  double MaxDepense = 0;                     // 1530
  double ImpotRevenu = 0;                    // 1538
  double AutresTaxes = 0;                    // 1546
  double TVAAnnee = 0;                       // 1554
  float Marge = 0;                           // 1562

  IEpargne* pGens = nullptr;  // live, outside the record

 private:
  bool Emprunter(double manque);  // from half the savings; false when short
  float Prix(int p) const;
};
