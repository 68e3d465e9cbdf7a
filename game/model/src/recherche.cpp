// CRecherche: reading the invention file, the monthly research steps and
// the 964-byte saved block.
#include "model/recherche.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/monde.h"
#include "model/monde_tables.h"
#include "platform/files.h"

// One research object per state, all null at start. Loops over states skip null entries.
CRecherche* ptRecherche[NB_ETATS] = {};

// The country's research state is the third column of tNumEtat; -1 for a country out of range.
int RechercheDuPays(int pays) { return pays >= 0 && pays < NB_PAYS ? tNumEtat[pays][2] : -1; }

// For each of four domains, the twelve inventions it covers. The four rows together hold every
// number from 0 to 47 exactly once.
const uint8_t tNumInventionDomaine[4][12] = {
    {0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35},
    {4, 5, 6, 7, 20, 21, 22, 23, 44, 45, 46, 47},
    {8, 9, 10, 11, 24, 25, 26, 27, 36, 37, 38, 39},
    {12, 13, 14, 15, 28, 29, 30, 31, 40, 41, 42, 43},
};

// N (255) marks an empty exploitation-type slot. DonneTypes looks only at the first slot, and
// InventionApplication skips every 255.
#define N 255
const uint8_t tTypesInvention[NB_INVENTIONS][4] = {
    {61, 13, 89, N}, {49, N, N, N},    {N, N, N, N},       {29, N, N, N},      {81, N, N, N},
    {105, 109, 53, 65}, {21, 25, 37, 41}, {N, N, N, N},    {N, N, N, N},       {N, N, N, N},
    {N, N, N, N},    {77, 73, N, N},   {N, N, N, N},       {N, N, N, N},       {N, N, N, N},
    {N, N, N, N},    {N, N, N, N},     {74, 70, N, N},     {22, 50, 90, N},    {30, N, N, N},
    {6, 66, 106, N}, {26, N, N, N},    {82, 110, N, N},    {10, 18, 1, N},     {102, N, N, N},
    {N, N, N, N},    {78, N, N, N},    {N, N, N, N},       {N, N, N, N},       {N, N, N, N},
    {54, 62, N, N},  {N, N, N, N},     {N, N, N, N},       {N, N, N, N},       {N, N, N, N},
    {91, 111, N, N}, {N, N, N, N},     {N, N, N, N},       {N, N, N, N},       {N, N, N, N},
    {N, N, N, N},    {N, N, N, N},     {N, N, N, N},       {N, N, N, N},       {83, N, N, N},
    {107, 103, N, N}, {7, 11, N, N},   {2, N, N, N},
};
#undef N

// Guards every lookup by invention number; callers treat a failed check as "nothing to do" or
// return 0, -1 or an empty string.
static bool Invention(int a) { return a >= 0 && a < NB_INVENTIONS; }
static bool DonneTypes(int a) { return tTypesInvention[a][0] != 255; }

// --- records ---

namespace {
// A prerequisite that would index past the inventions is refused.
constexpr auto kChampsInvention = model::Champs({
    CHAMP(SInvention, Numero),
    CHAMP(SInvention, Statut),
    CHAMP(SInvention, Points),
    CHAMP(SInvention, MoisRecherche),
    CHAMP(SInvention, MoisApplication),
    CHAMP(SInvention, Prerequis).Refuser(0, NB_INVENTIONS - 1).Ou(INV_AUCUNE),
    CHAMP(SInvention, Secteur),
    CHAMP(SInvention, AnneeMin),
    CHAMP(SInvention, DateTrouvee),
    CHAMP(SInvention, DateAppliquee),
});
// Layout of one invention record, checked against TAILLE_INVENTION.
constexpr model::SDisposition kInvention = model::Disposition<kChampsInvention>("SInvention", TAILLE_INVENTION);
// The 964-byte block; a state number past the tables is refused.
constexpr auto kChampsRecherche = model::Champs({
    CHAMP(CRecherche, tInvention, kInvention),
    CHAMP(CRecherche, NumEtat).Refuser(0, NB_ETATS - 1),
});
}  // namespace

const model::SDisposition CRecherche::kDisposition =
    model::Disposition<kChampsRecherche>("CRecherche", TAILLE_RECHERCHE);

// --- the invention file ---

CRecherche::CRecherche(int32_t etat) : NumEtat(etat) {
  static const char nom[] = "Cinventi.txt";
  // The inventions' text: a few lines each.
  constexpr uint32_t kTailleInventionsMax = 1 << 20;
  uint32_t taille = 0;
  void* bloc = LoadFileMem(nom, &taille, kTailleInventionsMax);
  // A load failure or a parse failure only reports an error; the object is still constructed,
  // holding whatever Init managed to fill.
  if (!bloc || !Init(static_cast<const char*>(bloc), taille)) {
    char txt[128];
    std::snprintf(txt, sizeof txt, "Erreur lecture fichier invention %s", nom);
    _pLastError = nullptr;
    ModelHost().MessageErreur("New CRecherche", txt);
  }
  FreeMemoire(bloc);
}

// Builds from text already in memory. Init's result is discarded, so a bad text goes unreported
// here.
CRecherche::CRecherche(int32_t etat, const char* texte, size_t taille) : NumEtat(etat) { Init(texte, taille); }

int CRecherche::Init(const char* texte, size_t taille) {
  size_t pos = 0;
  // Next line that is neither empty nor a comment; false at the end.
  auto ligne = [&](std::string& out) {
    while (pos < taille) {
      size_t fin = pos;
      while (fin < taille && texte[fin] != '\r' && texte[fin] != '\n') ++fin;
      out.assign(texte + pos, fin - pos);
      pos = fin;
      if (pos < taille && texte[pos] == '\r') ++pos;
      if (pos < taille && texte[pos] == '\n') ++pos;
      if (!out.empty() && out[0] != ';') return true;
    }
    return false;
  };
  std::string l;
  if (!ligne(l)) return 0;  // heading
  // Bounds of the seven columns. The first is a 1-based number from 1 to 256, and a prerequisite
  // of 0 means none.
  static const long bornes[7][2] = {{1, 256}, {0, NB_INVENTIONS}, {0, 32767}, {0, 32767},
                                    {0, 32767}, {0, 255},       {-32768, 32767}};
  // Exactly one data line per invention. Parsing stops with 0 at the first missing or bad line,
  // leaving the earlier inventions filled and the later ones untouched.
  for (SInvention& inv : tInvention) {
    if (!ligne(l)) return 0;
    long v[7];
    const char* p = l.c_str();
    for (int k = 0; k < 7; ++k) {
      while (*p == '\t' || *p == ' ') ++p;
      char* fin;
      v[k] = std::strtol(p, &fin, 10);
      // A column that is missing, not a number, or out of range rejects the whole file. Text after
      // the seventh number is ignored.
      if (fin == p || v[k] < bornes[k][0] || v[k] > bornes[k][1]) return 0;
      p = fin;
    }
    // Resets status, dates and every other field first, so only the parsed columns carry data. For
    // example, "5 3 120 6 4 2 1950" gives Numero 4, Prerequis 2, Points 120, 6 research months, 4
    // application months, sector 2 and minimum year 1950.
    inv = SInvention();
    inv.Numero = static_cast<uint8_t>(v[0] - 1);
    inv.Prerequis = v[1] == 0 ? INV_AUCUNE : static_cast<uint8_t>(v[1] - 1);
    inv.Points = static_cast<int16_t>(v[2]);
    inv.MoisRecherche = static_cast<int16_t>(v[3]);
    inv.MoisApplication = static_cast<int16_t>(v[4]);
    inv.Secteur = static_cast<uint8_t>(v[5]);
    inv.AnneeMin = static_cast<int16_t>(v[6]);
  }
  return 1;
}

// --- monthly steps ---

void CRecherche::RunRecherche() {
  // The switch reads each status once, so an invention takes at most one step per call, even when
  // its step changes its status.
  for (int a = 0; a < NB_INVENTIONS; ++a) {
    switch (tInvention[a].Etat()) {
      case INV_RECHERCHE: InventionRecherche(a); break;
      case INV_TROUVEE: InventionLatence(a); break;
      case INV_APPLICATION: InventionApplication(a); break;
      default: break;
    }
  }
}

void CRecherche::InventionRecherche(int a) {
  if (!Invention(a)) return;
  IModelMonde& m = ModelMonde();
  SInvention& inv = tInvention[a];
  // Points are drawn from the state's pool, truncated to a whole number. With 120 needed and 50
  // available, 70 remain and the pool is emptied; with 200 available, the pool keeps 80 and
  // nothing remains.
  if (inv.Points > 0) {
    double p = static_cast<double>(static_cast<int64_t>(m.GetPointsRecherche(NumEtat)));
    if (p < inv.Points) {
      inv.Points = static_cast<int16_t>(inv.Points - static_cast<int>(p));
      m.SetPointsRecherche(NumEtat, 0);
    } else {
      m.SetPointsRecherche(NumEtat, p - inv.Points);
      inv.Points = 0;
    }
  }
  // The research months count down every month whatever the points, but the invention is found
  // only when both have reached 0.
  if (inv.MoisRecherche > 0) --inv.MoisRecherche;
  if (inv.Points != 0 || inv.MoisRecherche != 0) return;
  // Before AnneeMin, a finished invention waits in research and is retried every month.
  if (cHorloge.Annee < inv.AnneeMin) return;
  inv.SetEtat(INV_TROUVEE);
  inv.DateTrouvee = static_cast<int32_t>(cHorloge.GetLongDate());

  // A player state's discovery is given to every other player state as found, never to computer
  // states.
  if (m.EtatJoueur(NumEtat)) {
    for (int s = 0; s < NB_ETATS; ++s)
      if (s != NumEtat && m.EtatJoueur(s) && ptRecherche[s]) ptRecherche[s]->AddNewBrevet(a);
    return;
  }
  // A computer-run country hands the invention to its other states, and
  // when it brings new exploitation types every one of its states, the
  // finder included, starts applying it at once.
  int pays = m.PaysDeEtat(NumEtat);
  if (pays < 0) return;
  for (int s = m.PremierEtat(pays); s <= m.DernierEtat(pays) && s < NB_ETATS; ++s) {
    if (s < 0 || m.EtatJoueur(s)) continue;
    CRecherche* r = s == NumEtat ? this : ptRecherche[s];
    if (!r) continue;
    if (s != NumEtat) r->AddNewBrevet(a);
    // For computer states the finder is included here, so an invention that brings types skips the
    // found stage and moves straight to application across the country.
    if (DonneTypes(a)) r->tInvention[a].SetEtat(INV_APPLICATION);
  }
}

void CRecherche::InventionLatence(int a) {
  // Only counts the delay down; this step never changes the status.
  if (Invention(a) && tInvention[a].MoisApplication > 0) --tInvention[a].MoisApplication;
}

void CRecherche::InventionApplication(int a) {
  if (!Invention(a)) return;
  SInvention& inv = tInvention[a];
  // Once applied, the invention takes no further monthly step, since RunRecherche has no case for
  // the applied status.
  if (inv.MoisApplication > 0) --inv.MoisApplication;
  if (inv.MoisApplication != 0) return;
  inv.SetEtat(INV_APPLIQUEE);
  inv.DateAppliquee = static_cast<int32_t>(cHorloge.GetLongDate());
  // The telex id is 58 + a; invention 3, for example, gives 61.
  cJournal.AddNewTelex(58 + a, NumEtat, nullptr, 0);
  IModelMonde& m = ModelMonde();
  int pays = m.PaysDeEtat(NumEtat);
  for (uint8_t t : tTypesInvention[a])
    if (t != 255 && pays >= 0) m.RendreTypeDisponible(pays, t);
  if (a == 11 || a == 25 || a == 26) m.AllongerVie(NumEtat);
}

void CRecherche::LanceRecherche(int a) {
  // Starts only an invention not yet begun; the prerequisite is not checked here.
  if (Invention(a) && tInvention[a].Etat() == INV_NON) tInvention[a].SetEtat(INV_RECHERCHE);
}

void CRecherche::AddNewBrevet(int a) {
  // Raises an invention only to found, and only from a lower status, so an invention already
  // found, applying or applied keeps its status.
  if (Invention(a) && tInvention[a].Etat() < INV_TROUVEE) tInvention[a].SetEtat(INV_TROUVEE);
}

// Returns the lowest-numbered invention that is found but not yet applying, or -1.
int CRecherche::GetNewBrevet() const {
  for (int a = 0; a < NB_INVENTIONS; ++a)
    if (tInvention[a].Etat() == INV_TROUVEE) return a;
  return -1;
}

int CRecherche::IsInventionPossible(int a) const {
  if (!Invention(a)) return 0;
  uint8_t p = tInvention[a].Prerequis;
  // With no prerequisite, or one out of range, the invention is possible. Otherwise the
  // prerequisite must be past research: found, applying or applied.
  if (p == INV_AUCUNE || p >= NB_INVENTIONS) return 1;
  return tInvention[p].Etat() > INV_RECHERCHE ? 1 : 0;
}

int CRecherche::NbTrouvees() const {
  int n = 0;
  // Counts every status past research, so an invention still waiting or applying already counts.
  for (const SInvention& i : tInvention) n += i.Etat() > INV_RECHERCHE;
  return n;
}

// Share of the 48 inventions that are found; 12 found gives 0.25.
float CRecherche::GetNivRecherche() const { return NbTrouvees() * (1.0f / 48); }

// Integer division by 16: 15 found gives level 0, 16 gives 1, and all 48 give 3.
int CRecherche::GetNiveauScience() const { return NbTrouvees() / 16; }

float CRecherche::GetPerfSectRech(int secteur) const {
  int total = 0, trouvees = 0;
  for (const SInvention& i : tInvention)
    if (i.Secteur == secteur) {
      ++total;
      trouvees += i.Etat() > INV_RECHERCHE;
    }
  // Share of found inventions within the sector, for example 2 of 5 gives 0.4. A sector with no
  // inventions gives 0, not a division by zero.
  return total ? static_cast<float>(trouvees) / total : 0.0f;
}

int CRecherche::GetStatInvention(int a) const { return Invention(a) ? tInvention[a].Etat() : 0; }

int CRecherche::GetRechercheEnCour(int domaine) const {
  if (domaine < 0 || domaine >= 4) return -1;
  // Returns the first invention of the domain's row that is in research, in table order, or -1
  // when none is or the domain is out of range.
  for (uint8_t a : tNumInventionDomaine[domaine])
    if (tInvention[a].Etat() == INV_RECHERCHE) return a;
  return -1;
}

// An invention number out of range gets an empty string rather than nullptr, so callers can print
// the result directly.
const char* CRecherche::GetNom(int a) { return Invention(a) ? ttNomInvention[a] : ""; }
const char* CRecherche::GetObjectif(int a) { return Invention(a) ? ttObjectifInvention[a] : ""; }
const char* CRecherche::GetDescription(int a) { return Invention(a) ? ttDescriptionInvention[a] : ""; }
