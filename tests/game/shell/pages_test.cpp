// The figures of the panels as a player reads them, on the sample disc's
// start state and on a game saved fifty years on: every page of every
// panel is placed by its control and its texts are read row by row (a
// figure belongs to the label on its left); the sums and equalities a
// reader would check must hold: a balance is its receipts less its
// spending, a total the sum of its lines, one figure has one value on
// every page that shows it, and no gauge runs past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/compta.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/map.h"
#include "model/host.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/liaison.h"
#include "shell/navigation.h"
#include "shell/noms.h"
#include "testutil.h"

namespace {

// ---- reading a page ----------------------------------------------------------------

// A figure as printed: its value in its unit's base (an amount in M# is
// read in #), the half of its last digit's worth, and its unit.
struct Chiffre {
  double valeur = 0, marge = 0;
  std::string unite, texte;
};

bool EstChiffre(const std::string& t) {
  size_t i = t.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (t[i] == '-' || t[i] == '+') ++i;
  return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// "1.234.567,8 M#": '.' groups thousands, ',' starts the decimals.
Chiffre LireChiffre(const std::string& t) {
  Chiffre c;
  c.texte = t;
  size_t i = t.find_first_not_of(' ');
  bool negatif = false;
  if (t[i] == '-' || t[i] == '+') negatif = t[i++] == '-';
  double v = 0, pas = 1;
  bool decimales = false;
  for (; i < t.size(); ++i) {
    const char ch = t[i];
    if (ch >= '0' && ch <= '9') {
      if (decimales) {
        pas /= 10;
        v += (ch - '0') * pas;
      } else {
        v = v * 10 + (ch - '0');
      }
    } else if (ch == ',') {
      decimales = true;
    } else if (ch != '.') {
      break;
    }
  }
  while (i < t.size() && t[i] == ' ') ++i;
  c.unite = t.substr(i);
  double echelle = 1;
  if (c.unite == "M#") {
    echelle = 1000;
    c.unite = "#";
  }
  c.valeur = (negatif ? -v : v) * echelle;
  c.marge = 0.5 * pas * echelle;
  return c;
}

// A text zone: a figure is a number right-aligned in its column.
struct Zone {
  RECT rc;
  std::string texte;
  bool bouton = false, chiffre = false;
};

// A page as read: its title, and for each label the figures printed after
// it on its row.  Figures are read from right-aligned texts.
struct Page {
  int numero = 0;
  std::string titre;
  std::vector<Zone> textes;
  std::multimap<std::string, std::vector<Chiffre>> lignes;

  // The one row of a label.
  const std::vector<Chiffre>& Ligne(const std::string& label) const {
    static const std::vector<Chiffre> vide;
    const auto n = lignes.count(label);
    EXPECT_EQ(n, 1u) << "page " << numero << ": \"" << label << "\"";
    return n ? lignes.find(label)->second : vide;
  }
  // The amount (in #) on the row of a label.
  Chiffre Montant(const std::string& label) const {
    for (auto [a, b] = lignes.equal_range(label); a != b; ++a)
      for (const Chiffre& c : a->second)
        if (c.unite == "#") return c;
    ADD_FAILURE() << "page " << numero << " (" << titre << "): no amount for \"" << label << "\"";
    return {};
  }
  // The single number on the row of a label, whatever its unit.
  Chiffre Nombre(const std::string& label) const {
    const auto& l = Ligne(label);
    EXPECT_EQ(l.size(), 1u) << "page " << numero << ": \"" << label << "\"";
    return l.empty() ? Chiffre{} : l[0];
  }
};

bool EstTexte(uint16_t type) {
  return type == HT_TEXTE || type == HT_TEXTE_DROITE || type == HT_TEXTE_CENTRE || type == HT_PARAGRAPHE ||
         type == HT_BOUTON_TEXTE;
}

// A panel's layout placed by its control at its design size (without a
// surface: nothing is drawn).
class Panneau {
 public:
  explicit Panneau(const char* nom) {
    layout_ = HWIN::Charger(nom);
    EXPECT_TRUE(layout_) << nom;
    if (!layout_) return;
    // Every record placed, not only those that answer the mouse: the
    // control then gives each text its rectangle, series rows included.
    for (int page = 0; page < layout_->NbPages(); ++page)
      for (int i = 0; i < layout_->NbZones(page); ++i) layout_->Page(page)[i].Flags |= HC_ACTIF;
    hc_ = std::make_unique<CHyperControl>(layout_.get(), nullptr, layout_->NbPages(), 0, 0);
  }
  int NbPages() const { return layout_ ? layout_->NbPages() : 0; }

  // Places a page, reads its texts and checks its gauges.
  Page Lire(int numero) {
    Page p;
    p.numero = numero;
    if (!hc_) return p;
    hc_->NewHWin(numero);
    for (int i = 0; i < hc_->ZoneCount; ++i) {
      const ZONE& z = hc_->Zones[i];
      if (z.hc->Type == HT_JAUGE) {
        const double v = GetValeur(z.hc->Item4);
        const double r = GetRange(z.hc->Item3);
        // The end of a country's state gauges is its states' largest figure
        // of the year before (taken before they close their year): a state
        // whose spending swung past it runs past the end, as the rules have it.
        const bool anPasse = z.hc->Item3 == ItemId(R_ETATS_PAYS, 0);
        EXPECT_TRUE(anPasse || r <= 0 || v <= r * 1.0001 + 1e-9)
            << "page " << numero << ": a gauge runs past its end (" << v << " of " << r << ", item "
            << std::hex << z.hc->Item4 << ")";
        EXPECT_GE(v, 0) << "page " << numero << " item " << std::hex << z.hc->Item4;
      }
      if (!EstTexte(z.hc->Type)) continue;
      const char* t = GetTexte(z.hc->Item2);
      if (!t) continue;
      const std::string texte = t;
      EXPECT_EQ(texte.find("n.d."), std::string::npos) << "page " << numero << ": " << texte;
      EXPECT_NE(texte, "Texte") << "page " << numero << " item " << std::hex << z.hc->Item2;
      EXPECT_NE(texte, kTexteNonDefini) << "page " << numero;
      p.textes.push_back(
          {z.rc, texte, z.hc->Type == HT_BOUTON_TEXTE, z.hc->Type == HT_TEXTE_DROITE && EstChiffre(texte)});
    }
    // The title: the text highest up, then leftmost (not a button).
    const Zone* titre = nullptr;
    for (const Zone& z : p.textes) {
      if (z.bouton) continue;
      if (!titre || z.rc.top < titre->rc.top || (z.rc.top == titre->rc.top && z.rc.left < titre->rc.left))
        titre = &z;
    }
    if (titre) p.titre = titre->texte;
    // Rows: texts with the same top, left to right.
    std::map<int, std::vector<const Zone*>> rangs;
    for (const Zone& z : p.textes) rangs[z.rc.top].push_back(&z);
    for (auto& [top, rang] : rangs) {
      std::sort(rang.begin(), rang.end(),
                [](const Zone* a, const Zone* b) { return a->rc.left < b->rc.left; });
      std::string label;
      std::vector<Chiffre> chiffres;
      auto finir = [&] {
        if (!label.empty() && !chiffres.empty()) p.lignes.emplace(label, chiffres);
        chiffres.clear();
      };
      for (const Zone* z : rang) {
        if (z->chiffre) {
          chiffres.push_back(LireChiffre(z->texte));
        } else {
          finir();
          label = z->texte;
        }
      }
      finir();
    }
    return p;
  }

 private:
  std::unique_ptr<HWIN> layout_;
  std::unique_ptr<CHyperControl> hc_;
};

// ---- the reader's checks ----------------------------------------------------------

// a and b print the same value.
void Egaux(const Chiffre& a, const Chiffre& b, const std::string& quoi) {
  EXPECT_LE(std::fabs(a.valeur - b.valeur), a.marge + b.marge + 1e-6)
      << quoi << ": \"" << a.texte << "\" against \"" << b.texte << "\"";
}

// total prints the sum of the parts, signed.
void Somme(const Chiffre& total, const std::vector<std::pair<double, Chiffre>>& parts,
           const std::string& quoi) {
  double s = 0, marge = total.marge;
  std::string detail;
  for (const auto& [signe, c] : parts) {
    s += signe * c.valeur;
    marge += c.marge;
    detail += (signe < 0 ? " - " : " + ") + c.texte;
  }
  EXPECT_LE(std::fabs(total.valeur - s), marge + 1e-6)
      << quoi << ": \"" << total.texte << "\" is not" << detail;
}

std::string Annee(int a) { return std::to_string(a); }

struct Hote : IModelHost {
  std::vector<std::string> erreurs;
  void MessageErreur(const char* titre, const char* texte) override {
    erreurs.push_back(std::string(titre) + ": " + texte);
  }
};

// The sample disc, shared by the tests of this file.
kvtest::TempDir& Disque() {
  static kvtest::TempDir* dir = [] {
    auto* d = new kvtest::TempDir("kvpages");
    EXPECT_TRUE(kvtest::sample_disc(*d / "disc", *d / "install"));
    return d;
  }();
  return *dir;
}

// The start state loaded as the game loads it, then as many years as the
// parameter lived with no player, saved and loaded back; the player then
// holds the first country.
class Pages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ancien_ = SetModelHost(&hote_);
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (Disque() / "disc").c_str());
    CreerPartieExemple(true);
    ASSERT_TRUE(LoadGame((Disque() / "disc/init.dat").c_str()));
    const int32_t fin = cHorloge.Annee + GetParam();
    while (cHorloge.Annee < fin) cHorloge.Run(MINUTES_JOUR);
    if (GetParam()) {  // the pages of a saved game, loaded back
      sauvegarde_ = std::make_unique<kvtest::TempDir>("kvpages");
      const std::string f = *sauvegarde_ / "partie.sav";
      ASSERT_TRUE(SaveGame(f.c_str()));
      ASSERT_TRUE(LoadGame(f.c_str()));
    }
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "Joueur");
    pMonde->GagnePays(0);
    bPresident = 0;
    stat_ = std::make_unique<Panneau>("Chcmaxi.bin");
    dialogue_ = std::make_unique<Panneau>("Ctransparence1.bin");
  }
  void TearDown() override {
    stat_.reset();
    dialogue_.reset();
    DetruireModele();
    SetModelHost(ancien_);
    EXPECT_TRUE(hote_.erreurs.empty()) << hote_.erreurs.front();
  }

  void Etat(int e) {
    Niveau = 2;
    NumEtatSelect = e;
    NumPaysSelect = tPaysEtat[e];
  }
  void Pays(int p) {
    Niveau = 1;
    NumPaysSelect = p;
    NumEtatSelect = tNumEtat[p][0];
  }
  Page Stat(int page) { return stat_->Lire(page); }
  Page Dialogue(int page) {
    NumHWinTrans = page;
    return dialogue_->Lire(page);
  }
  std::string AnPasse() const { return Annee(cHorloge.Annee - 1); }
  // The parcels of a state's cities.
  static std::vector<int32_t> Villes(int e) {
    std::vector<int32_t> v;
    const CTableLong& villes = *ptEtat[e]->Villes();
    for (int32_t i = 0; i < villes.GetCount(); ++i) v.push_back(villes.GetRecord(i)[0]);
    return v;
  }
  // The overlay's page of a title.
  int PageDialogue(const std::string& titre) {
    if (pagesDialogue_.empty())
      for (int page = dialogue_->NbPages() - 1; page >= 0; --page) pagesDialogue_[Dialogue(page).titre] = page;
    const auto p = pagesDialogue_.find(titre);
    EXPECT_NE(p, pagesDialogue_.end()) << "no overlay page \"" << titre << "\"";
    return p == pagesDialogue_.end() ? 0 : p->second;
  }

  // The figures of a state's pages that belong to last year.
  std::vector<std::string> ComptesDeLAn(int e) {
    Etat(e);
    std::vector<std::string> t;
    for (int page : {5, 6, 8, 9}) {
      const Page p = Stat(page);
      for (const auto& [label, chiffres] : p.lignes) {
        if (label == "Trésor actuel" || label == "Dette actuelle" || label == "Villes cette année") continue;
        for (const Chiffre& c : chiffres)
          if (c.unite == "#") t.push_back(p.titre + " / " + label + " : " + c.texte);
      }
    }
    return t;
  }

  // The reader's checks, a group of pages each.
  void ComptesDesEtats();
  void EtatsDesPays();
  void ComptesDuJoueur();
  void ToutesLesPages();
  void HabitantsDesVilles();

  Hote hote_;
  IModelHost* ancien_ = nullptr;
  std::unique_ptr<kvtest::TempDir> sauvegarde_;
  std::unique_ptr<Panneau> stat_, dialogue_;
  std::map<std::string, int> pagesDialogue_;
};

// A state's budget, accounts, taxes and spending agree with each other and
// with the management overlay's balance of the year.
void Pages::ComptesDesEtats() {
  for (int e = 0; e < NB_ETATS; ++e) {
    SCOPED_TRACE("state " + std::to_string(e));
    Etat(e);
    const Page budget = Stat(5), comptes = Stat(6), depenses = Stat(8), fiscalite = Stat(9);
    EXPECT_EQ(budget.titre, "Budget de " + AnPasse());
    EXPECT_EQ(comptes.titre, "Comptes de " + AnPasse());
    const Chiffre villes = budget.Montant("Villes"), recherche = budget.Montant("Recherche"),
                  defense = budget.Montant("Défense"), pertes = budget.Montant("Pertes"),
                  impots = budget.Montant("Impôts"), benefices = budget.Montant("Bénéfices"),
                  solde = budget.Montant("Solde");
    Somme(solde, {{1, impots}, {1, benefices}, {-1, villes}, {-1, recherche}, {-1, defense}, {-1, pertes}},
          "Budget: Solde");
    EXPECT_TRUE(pertes.valeur == 0 || benefices.valeur == 0) << pertes.texte << " and " << benefices.texte;

    const Chiffre recettes = comptes.Montant("Recettes"), depensesTot = comptes.Montant("Dépenses");
    Somme(comptes.Montant("Solde"), {{1, recettes}, {-1, depensesTot}}, "Comptes: Solde");
    Egaux(comptes.Montant("Solde"), solde, "Solde on Comptes and Budget");
    Somme(recettes, {{1, impots}, {1, benefices}}, "Comptes: Recettes");
    Somme(depensesTot, {{1, villes}, {1, recherche}, {1, defense}, {1, pertes}}, "Comptes: Dépenses");
    Egaux(comptes.Montant("Recherche"), recherche, "Recherche on Comptes and Budget");
    Egaux(comptes.Montant("Villes"), villes, "Villes on Comptes and Budget");
    const Chiffre ir = comptes.Montant("Impôt sur le revenu"), tva = comptes.Montant("TVA"),
                  autres = comptes.Montant("Autres taxes");
    Somme(impots, {{1, ir}, {1, tva}, {1, autres}}, "Budget: Impôts");
    std::vector<std::pair<double, Chiffre>> secteurs;
    for (const char* s : {"Matières premières", "Agriculture", "Énergie", "Produits finis", "Armement"}) {
      const Chiffre c = comptes.Montant(s);
      EXPECT_GE(c.valeur, 0) << s << " produced " << c.texte;
      secteurs.push_back({1, c});
    }
    Somme(comptes.Montant("Production"), secteurs, "Comptes: Production");

    // The taxes of the year on Fiscalité, under their year.
    bool annee = false;
    for (const Zone& z : fiscalite.textes) annee |= z.texte == "Recettes en " + AnPasse();
    EXPECT_TRUE(annee);
    Egaux(fiscalite.Montant("Impôt sur le revenu"), ir, "Impôt sur le revenu on Fiscalité and Comptes");
    Egaux(fiscalite.Montant("TVA"), tva, "TVA on Fiscalité and Comptes");
    Egaux(fiscalite.Montant("Autres taxes"), autres, "Autres taxes on Fiscalité and Comptes");

    // The spending of the year by army and by service.
    Somme(defense, {{1, depenses.Montant("Armée de terre")}, {1, depenses.Montant("Marine")},
                    {1, depenses.Montant("Aviation")}},
          "Budget: Défense");
    Somme(villes, {{1, depenses.Montant("Santé")}, {1, depenses.Montant("Culture")},
                   {1, depenses.Montant("Éducation")}, {1, depenses.Montant("Administration")},
                   {1, depenses.Montant("Infrastructures")}},
          "Budget: Villes");

    // The overlay's balance of the year shows the budget's lines.
    const Page bilan = Dialogue(PageDialogue("Bilan de l'année"));
    for (const char* l : {"Villes", "Recherche", "Défense", "Pertes", "Impôts", "Bénéfices", "Solde"})
      Egaux(bilan.Montant(l), budget.Montant(l), std::string(l) + " on the overlay's balance and Budget");
    // The research budget by domain.
    const Page rech = Dialogue(PageDialogue("Budget de la recherche"));
    std::vector<std::pair<double, Chiffre>> domaines;
    for (const char* d : {"Environnement et énergie", "Espace et technologie", "Médecine", "Société et communication"})
      domaines.push_back({1, rech.Montant(d)});
    Somme(recherche, domaines, "Budget: Recherche by domain");
  }
}

// A country's page lists each state's receipts and spending as the state's
// accounts give them, and its people as the state's society page.
void Pages::EtatsDesPays() {
  for (int p = 0; p < NB_PAYS; ++p) {
    SCOPED_TRACE("country " + std::to_string(p));
    Pays(p);
    const Page economie = Stat(1), population = Stat(21);
    double habitants = 0, marge = 0;
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e) {
      const std::string nom = ttEtat[e];
      const auto eco = economie.Ligne(nom);
      const auto pop = population.Ligne(nom);
      Etat(e);
      const Page comptes = Stat(6), societe = Stat(48);
      Pays(p);
      ASSERT_EQ(eco.size(), 2u) << nom;
      Egaux(eco[0], comptes.Montant("Recettes"), nom + ": receipts on the country's page and Comptes");
      Egaux(eco[1], comptes.Montant("Dépenses"), nom + ": spending on the country's page and Comptes");
      ASSERT_EQ(pop.size(), 2u) << nom;
      const Chiffre gens = societe.Nombre("Habitants");
      // The ages' pyramid counts the same people.
      Etat(e);
      const Page ages = Stat(22);
      Pays(p);
      std::vector<std::pair<double, Chiffre>> bandes;
      for (const char* b : {"Moins de 20 ans", "20 à 39 ans", "40 à 59 ans", "60 à 79 ans", "80 ans et plus"})
        bandes.push_back({1, ages.Nombre(b)});
      Somme(gens, bandes, nom + ": people by age");
      Egaux(pop[0], gens, nom + ": people on the country's page and the state's");
      habitants += gens.valeur;
      marge += gens.marge;
      // The unemployment rate of the people the state's page counts.
      const Chiffre travail = societe.Nombre("Au travail"), chomage = societe.Nombre("Sans emploi");
      const double actifs = travail.valeur + chomage.valeur;
      if (actifs > 0) {
        EXPECT_NEAR(pop[1].valeur, 100 * chomage.valeur / actifs, pop[1].marge + 1e-6)
            << nom << ": " << pop[1].texte << " of " << travail.texte << " at work and " << chomage.texte
            << " without";
      }
      EXPECT_LE(actifs, gens.valeur) << nom;
    }
    // The country's people on the world's pages.
    Niveau = 0;
    const Page monde = Stat(20);
    Chiffre total = monde.Nombre(ttPays[p]);
    EXPECT_LE(std::fabs(total.valeur - habitants), total.marge + marge) << ttPays[p] << ": " << total.texte;
  }
}

// The player's world accounts carry units and add up the player's states.
void Pages::ComptesDuJoueur() {
  std::map<std::string, Chiffre> somme;
  auto ajouter = [&](const std::string& nom, const Chiffre& c) {
    Chiffre& s = somme[nom];
    s.valeur += c.valeur;
    s.marge += c.marge;
    s.unite = c.unite;
    s.texte += (s.texte.empty() ? "" : " + ") + c.texte;
  };
  for (int e = 0; e < NB_ETATS; ++e) {
    if (!tEtatJoueur[e]) continue;
    Etat(e);
    const Page budget = Stat(5), comptes = Stat(6), depenses = Stat(8), societe = Stat(48);
    for (const char* l : {"Villes", "Recherche", "Défense", "Impôts"}) ajouter(l, budget.Montant(l));
    for (const char* l : {"Salaires", "Production", "Agriculture", "Énergie"}) ajouter(l, comptes.Montant(l));
    ajouter("Ressources", comptes.Montant("Matières premières"));
    ajouter("Industrie", comptes.Montant("Produits finis"));
    ajouter("Industrie", comptes.Montant("Armement"));
    ajouter("Dette", comptes.Montant("Dette actuelle"));
    ajouter("Budget", budget.Montant("Villes"));
    ajouter("Budget", budget.Montant("Recherche"));
    ajouter("Budget", budget.Montant("Défense"));
    for (const char* l : {"Santé", "Culture", "Éducation", "Administration", "Infrastructures"})
      ajouter(l, depenses.Montant(l));
    ajouter("Démographie", societe.Nombre("Habitants"));
  }
  Niveau = 0;
  const Page comptes = Stat(2), resultats = Stat(0);
  EXPECT_EQ(comptes.titre, "Vos comptes de " + AnPasse());
  for (const auto& [l, s] : somme) {
    const Chiffre c = l == "Démographie" ? comptes.Nombre(l) : comptes.Montant(l);
    EXPECT_LE(std::fabs(c.valeur - s.valeur), c.marge + s.marge + 1e-6)
        << l << ": \"" << c.texte << "\" is not " << s.texte;
  }
  EXPECT_EQ(comptes.Nombre("Démographie").unite, "habitants");
  // Every figure but the cities' pollution level has its unit.
  for (const auto& [l, chiffres] : comptes.lignes) {
    if (l == "Pollution") continue;
    for (const Chiffre& c : chiffres) EXPECT_FALSE(c.unite.empty()) << l << ": " << c.texte;
  }
  // The results page shows the same figures.
  bool titre = false;
  for (const Zone& z : resultats.textes) titre |= z.texte == "Vos résultats en " + AnPasse();
  EXPECT_TRUE(titre);
  for (const char* l : {"Production", "Agriculture", "Industrie", "Énergie", "Import-export", "Budget"})
    Egaux(resultats.Montant(l), comptes.Montant(l), std::string(l) + " on the results and accounts pages");
  // The countries' wealth is the same on both pages that show it.
  const Page pays = Stat(3);
  for (int p = 0; p < NB_PAYS; ++p) Egaux(resultats.Montant(ttPays[p]), pays.Montant(ttPays[p]), ttPays[p]);
}

// Every page of both panels reads without a missing figure, at every level
// of the selection, and no gauge runs past its end.
void Pages::ToutesLesPages() {
  Etat(3);
  for (int niveau = 0; niveau <= 2; ++niveau) {
    Niveau = niveau;
    for (int page = 0; page < stat_->NbPages(); ++page) {
      SCOPED_TRACE("statistics page " + std::to_string(page) + " at level " + std::to_string(niveau));
      (void)Stat(page);
    }
  }
  for (int page = 0; page < dialogue_->NbPages(); ++page) {
    SCOPED_TRACE("overlay page " + std::to_string(page));
    (void)Dialogue(page);
  }
  // The region's pages with each city of the state under the cursor.
  Niveau = 3;
  for (int32_t parcelle : Villes(3)) {
    ParcVilleCour = NumParcCour = parcelle;
    for (int page : {24, 32, 43}) {
      SCOPED_TRACE("region page " + std::to_string(page) + ", city at " + std::to_string(parcelle));
      (void)Stat(page);
    }
  }
  ParcVilleCour = NumParcCour = AUCUNE_VILLE;
  // The other panels: the election window (as governor and as president),
  // large works, information, gauges, themes, levels and the map's bars.
  for (const char* nom : {"CHCElec.bin", "CHCGChant.bin", "Cinfo6.bin", "Cthermometre5.bin", "Ctheme3.bin",
                          "Czoom2.bin", "Chcregla.bin", "Chcvisio.bin"}) {
    Panneau panneau(nom);
    for (int president : {0, 1}) {
      bPresident = president;
      Niveau = president ? 1 : 2;
      for (int page = 0; page < panneau.NbPages(); ++page) {
        SCOPED_TRACE(std::string(nom) + " page " + std::to_string(page));
        (void)panneau.Lire(page);
      }
    }
  }
  bPresident = 0;
}

// The cities of a state, as their pages count them, hold the state's
// people.
void Pages::HabitantsDesVilles() {
  for (int e = 0; e < NB_ETATS; ++e) {
    Etat(e);
    const Chiffre habitants = Stat(48).Nombre("Habitants");
    Niveau = 3;
    double somme = 0, parts = 0;
    std::string detail;
    for (int32_t parcelle : Villes(e)) {
      ParcVilleCour = parcelle;
      const Page region = Stat(24);
      const Chiffre c = region.Nombre("Habitants");
      somme += c.valeur;
      parts += 1 + region.Nombre("Quartiers").valeur;
      detail += " " + region.titre + " " + c.texte;
    }
    // The shares of the people, a city's and each of its quarters', are
    // whole 1/65536ths; a city counts whole thousands.
    const double marge = habitants.valeur * parts / 65536.0 + 1000.0 * Villes(e).size();
    EXPECT_NEAR(somme, habitants.valeur, marge) << ttEtat[e] << " " << habitants.texte << ":" << detail;
  }
  ParcVilleCour = AUCUNE_VILLE;
}

// Every page reads, and the pages agree with each other.
TEST_P(Pages, EveryPageAgreesWithTheOthers) {
  {
    SCOPED_TRACE("every page reads");
    ToutesLesPages();
  }
  {
    SCOPED_TRACE("a state's accounts");
    ComptesDesEtats();
  }
  {
    SCOPED_TRACE("a country's states");
    EtatsDesPays();
  }
  {
    SCOPED_TRACE("the player's world accounts");
    ComptesDuJoueur();
  }
  {
    SCOPED_TRACE("a state's cities");
    HabitantsDesVilles();
  }
}

// The figures labelled with last year stay as they were while the new
// year's months run.
TEST_P(Pages, LastYearsFiguresStayWhileTheMonthsRun) {
  std::vector<std::vector<std::string>> avant;
  for (int e = 0; e < NB_ETATS; ++e) avant.push_back(ComptesDeLAn(e));
  for (int j = 0; j < 21; ++j) cHorloge.Run(MINUTES_JOUR);  // every state and country runs its month
  for (int e = 0; e < NB_ETATS; ++e) EXPECT_EQ(ComptesDeLAn(e), avant[e]) << "state " << e;
}

INSTANTIATE_TEST_SUITE_P(Exemple, Pages, ::testing::Values(0, 50), [](const auto& info) {
  return info.param == 0 ? std::string("StartState") : "After" + std::to_string(info.param) + "Years";
});

// The world lived through 1999 to fill the accounts, but a new game starts
// on a clock that has counted nothing yet.
TEST(Depart, ANewGamesClockWithTheAccountsOf1999) {
  Hote hote;
  IModelHost* ancien = SetModelHost(&hote);
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (Disque() / "disc").c_str());
  CreerPartieExemple(true);
  ASSERT_TRUE(LoadGame((Disque() / "disc/init.dat").c_str()));
  EXPECT_EQ(cHorloge.Annee, 2000);
  EXPECT_EQ(cHorloge.Mois, 0);
  EXPECT_EQ(cHorloge.Jour, 1);
  EXPECT_EQ(cHorloge.Chrono, 0);
  EXPECT_EQ(cHorloge.ChronoJour, 0);
  EXPECT_EQ(cHorloge.NbJours, 0);
  for (int e = 0; e < NB_ETATS; ++e) {
    const CCompta& c = *ptEtat[e]->Compta();
    EXPECT_GT(c.ImpotsAn, 0) << e;
    EXPECT_GT(c.BudgetRecherche + c.tDepenseServices[0], 0) << e;
  }
  DetruireModele();
  SetModelHost(ancien);
}

// A state's view centres on its capital: on the start state, at both
// window sizes, it shows its state round it: over the 31 states, 95 % of
// their land in their view, and more than half of each one's.
TEST(Depart, EachStatesViewShowsTheStateRoundItsCapital) {
  Hote hote;
  IModelHost* ancien = SetModelHost(&hote);
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (Disque() / "disc").c_str());
  CreerPartieExemple(true);
  ASSERT_TRUE(LoadGame((Disque() / "disc/init.dat").c_str()));
  ASSERT_TRUE(pMap && pMap->pGeo);
  const int32_t niveau = Niveau;
  for (const auto& taille : {std::pair{800, 600}, std::pair{1024, 768}}) {
    SetLayout(ComputeLayout(taille.first, taille.second));
    double somme = 0;
    for (int e = 0; e < NB_ETATS; ++e) {
      Niveau = 2;
      InitSelection(e);
      int64_t terres = 0, vues = 0;
      for (int32_t p = 0; p < MAP_CELLULES; ++p) {
        if (EtatCellule(pMap->pGeo[p]) != e || EauCellule(pMap->pGeo[p])) continue;
        POINT pt;
        ++terres;
        vues += pMap->NumParcToScreen(p, &pt) ? 1 : 0;
      }
      ASSERT_GT(terres, 0) << e;
      const double part = static_cast<double>(vues) / static_cast<double>(terres);
      EXPECT_GT(part, 0.5) << taille.first << ": " << ttEtat[e];
      somme += part;
    }
    EXPECT_GE(somme / NB_ETATS, 0.95) << taille.first;
  }
  Niveau = niveau;
  DetruireModele();
  SetModelHost(ancien);
}

}  // namespace
