// CEtat's land: queries of the map view and the parcel window, the land
// records, building sites (preparation, hiring, monthly progress and
// completion), great works, sub-contracting, migrations and task lists.
//
// Decisions kept here:
// - Records are copied out of their tables and found again by key or by
//   index after any insert or delete (pointers die with table growth).
// - Neighbour walks stay on the 720 x 360 grid: rows off the grid are
//   skipped, columns wrap within their row.
// - Guards on data values: a renovation age of 0 counts as 1, a site staff
//   of 0 gives 0 months, a level cost of 0 adds no level, a city capacity of
//   0 opens no network site, no parcel record means no parcel migration, no
//   exploitation gives no task of type 0.
// - A completed public building clears only its sub-contracting flag
//   (0x100) in the city's first figure; the rating byte stays.
// - A city's population share is its second figure (tChiffres[1]); the
//   task figures at record offsets 10, 12 and 14 are tChiffres[3], the low
//   and the high half of Chiffre.
// - Distances are GetDist's squared grid distances; GetConstProx finds
//   nothing at 65000 or more.
// - Without a city the hiring rate is the hiring ratio alone and
//   MigrerParcelles gives no city score; without an exploitation, no
//   distance score.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "model/etat.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/perso.h"
#include "platform/raster.h"
#include "platform/tablelong.h"

// The selected parcel, read by GetListeConst, GetInfoParc, GetImgWinParc and GetTitreParc;
// RunChantier compares a completed site against it to refresh the parcel view.
int32_t NumParcCour = 0;
// The parcel of the selected city, -1 for none; the selection counts as a city only when it equals
// NumParcCour.
int32_t ParcVilleCour = -1;
// Filled by GetListeConst with the exploitation types allowed on NumParcCour; only the first
// NbListeConst entries are meaningful.
uint8_t ListeConst[NB_TYPES_EXPLO] = {};
int32_t NbListeConst = 0;
// Raised by one for each task GetListeTache writes; nothing here sets it back to zero.
int32_t NbTaches = 0;
int32_t Chantier_On = 0;
// Per-state point used by task type 3: column in [0], row in [1].
int16_t tGeoXYEtatSelect[33][2] = {};
uint16_t tGrandChantier[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

namespace {
// The top two bits of a map cell tell what stands on it; MarquerCellule swaps only those bits and
// keeps the low 14.
constexpr uint16_t CELL_PARCELLE = 0x4000, CELL_EXPLO = 0x8000, CELL_VILLE = 0xC000;
// A flag in a city's first figure, set while a sub-contracted network site exists there.
constexpr uint16_t VILLE_SOUS_TRAITANCE = 0x100;

void BreakDebug() {}

// A cell reads as 0 when there is no map.
uint16_t Cellule(int32_t p) { return pMap ? pMap->GetCellule(p) : 0; }
// Parcels off the map or a missing grid are ignored; pass one of the CELL_ values, or 0 to mark
// the cell bare.
void MarquerCellule(int32_t p, uint16_t bits) {
  if (pMap && pMap->pGeo && p >= 0 && p < MAP_CELLULES)
    pMap->pGeo[p] = static_cast<uint16_t>((pMap->pGeo[p] & 0x3FFF) | bits);
}
// Answers ETAT_AUCUN when there is no grid or the parcel is off the map, which GrandChantier then
// rejects.
int EtatDeCellule(int32_t p) {
  if (!pMap || !pMap->pGeo || p < 0 || p >= MAP_CELLULES) return ETAT_AUCUN;
  return EtatCellule(pMap->pGeo[p]);
}
uint32_t Distance(int32_t a, int32_t b) { return static_cast<uint32_t>(_GetDist(a, b, MAP_LARGEUR)); }
uint16_t PartVille(const CVille& v) { return v.tChiffres[1]; }
// The rating is only the low byte of the first figure; the upper bits carry flags such as
// VILLE_SOUS_TRAITANCE.
int NoteVille(const CVille& v) { return v.tChiffres[0] & 0xFF; }
// Clamps to 0..2147483647: negatives and NaN fail the v > 0 test and give 0, and 3e9 gives
// 2147483647.
int32_t Tronque(double v) {
  if (!(v > 0)) return 0;
  return v >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(v);
}
// The index of the first site of that code on a parcel (-1: none).
int32_t IndexChantier(CTableLong* t, int32_t p, int code) {
  if (!t) return -1;
  for (int32_t i = 0; i < t->GetCount(); ++i) {
    const int32_t* r = t->GetRecord(i);
    if (r[0] == p && CChantier::FromLongs(r).Code == code) return i;
  }
  return -1;
}
}  // namespace

// --- the ring walk ---

int AnneauxAutour(int32_t centre, int32_t* out, int taille) {
  // Walks up to 8 square rings around the centre, nearest first. Ring l starts at its top-left
  // corner and goes down, right, up and left, 2l cells a side, so it holds 8l cells and all 8
  // rings hold 288.
  if (centre < 0 || centre >= MAP_CELLULES) return 0;
  const int r0 = centre / MAP_LARGEUR, c0 = centre % MAP_LARGEUR;
  static const int pas[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int n = 0;
  for (int l = 1; l <= 8; ++l) {
    int r = r0 - l, c = c0 - l;
    for (const auto& s : pas)
      for (int k = 0; k < 2 * l; ++k) {
        // Rows off the grid are skipped, and n counts only stored cells, so an edge centre gives
        // fewer than 288; storing stops at taille.
        if (r >= 0 && r < MAP_HAUTEUR && n < taille) {
          // Double modulo keeps columns in range: c = -3 on a 720-wide grid gives 717.
          const int cc = ((c % MAP_LARGEUR) + MAP_LARGEUR) % MAP_LARGEUR;
          out[n++] = r * MAP_LARGEUR + cc;
        }
        r += s[0];
        c += s[1];
      }
  }
  return n;
}

// The first pass gets no mask, so only the type's own soil rules apply; on the second pass these
// types get extra bits that IsExploitPossible ORs into their rules, letting more soils qualify.
uint32_t CalcMasquePoseExploit(int type, int passe) {
  if (passe != 1) return 0;
  switch (type) {
    case 7: return 0x410;
    case 9: return 0x408;
    case 15: case 27: return 0x4400;
    case 17: return 0x8400;
    case 18: case 19: case 23: case 26: return 0x420;
    case 29: return 0x4200;
    default: return 0;
  }
}

// --- queries ---

int32_t CEtat::GetNbHabitParc(int32_t p) {
  // A parcel record is tried before a city. Its share is out of 65536: 1,000,000 persons with a
  // share of 16384 give 250,000.
  const double pers = pGens ? pGens->NbPersTot : 0;
  CParcel parc;
  CVille v;
  if (tParcelles && LireParcel(*tParcelles, p, parc)) return Tronque(pers * parc.Mot2 / 65536);
  if (tVilles && LireVille(*tVilles, p, v)) return Tronque(pers * PartVille(v) / 65536);
  return 0;
}

uint16_t CEtat::IsChantier(int32_t p) {
  CChantier c;
  return tChantiers && LireChantier(*tChantiers, p, c) ? c.Code : 0;
}

// Exploitation and city cells always count as developed; otherwise the answer is bit 1 of the
// parcel's flags, and 0 without a record.
int CEtat::IsAmenage(int32_t p) {
  const uint16_t k = Cellule(p) & 0xC000;
  if (k == CELL_EXPLO || k == CELL_VILLE) return 1;
  CParcel parc;
  if (tParcelles && LireParcel(*tParcelles, p, parc)) return (parc.Flags >> 1) & 1;
  return 0;
}

int CEtat::GetNbChantierExplo(int k) {
  if (!tChantiers) return 0;
  int n = 0;
  for (int32_t i = 0; i < tChantiers->GetCount(); ++i) {
    CChantier c = CChantier::FromLongs(tChantiers->GetRecord(i));
    // The two low bits of the kind are masked off, so kinds 20 to 23 all count for a k of 20.
    if (c.Genre() == CH_CONSTRUIRE && ((c.Code & 0xFF) & ~3) == k) ++n;
  }
  return n;
}

bool CEtat::GetChantierBat(int code, CChantier& out) {
  // Only the selected city's parcel is searched; with no city selected nothing is found.
  if (ParcVilleCour < 0) return false;
  const int32_t i = IndexChantier(tChantiers, ParcVilleCour, code);
  if (i < 0) return false;
  out = CChantier::FromLongs(tChantiers->GetRecord(i));
  return true;
}

bool CEtat::GetConstProx(int32_t p, CConst& out, uint32_t* distance) {
  if (!tExploitations) return false;
  // A record becomes the nearest only when it is strictly closer than the best so far, so on a tie
  // the earlier record is kept.
  uint32_t dmin = 65000;
  bool trouve = false;
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
    const int32_t* r = tExploitations->GetRecord(i);
    const uint32_t d = Distance(p, r[0]);
    if (d < dmin) {
      dmin = d;
      out = CConst::FromLongs(r);
      trouve = true;
    }
  }
  if (distance) *distance = trouve ? dmin : 65000;
  return trouve;
}

bool CEtat::GetVilleProx(int32_t p, CVille& out, uint32_t* distance) {
  if (!tVilles || tVilles->GetCount() == 0) return false;
  // A city standing on p itself wins at distance 0, without a scan.
  if (LireVille(*tVilles, p, out)) {
    if (distance) *distance = 0;
    return true;
  }
  uint32_t dmin = 0;
  for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
    const int32_t* r = tVilles->GetRecord(i);
    const uint32_t d = Distance(p, r[0]);
    // The first record seeds the minimum; on a tie the earlier record is kept.
    if (i == 0 || d < dmin) {
      dmin = d;
      out = CVille::FromLongs(r);
    }
  }
  if (distance) *distance = dmin;
  return true;
}

bool CEtat::GetExploRegion(int groupe, int32_t parcVille, CConst& out) {
  if (!tExploitations) return false;
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
    CConst c = CConst::FromLongs(tExploitations->GetRecord(i));
    CVille v;
    // The region is the group in the code's bits 11 up; an exploitation belongs to a city when
    // GetVilleProx picks that city for its parcel. The first match in table order is returned, at
    // the cost of one city scan per record.
    if ((c.Code >> 11) == groupe && GetVilleProx(c.Parcelle, v) && v.Parcelle == parcVille) {
      out = c;
      return true;
    }
  }
  return false;
}

bool CEtat::GetExploHasard(int bas, int haut, CConst& out) {
  if (!tExploitations) return false;
  auto dans = [&](const int32_t* r) {
    const int g = CConst::FromLongs(r).Code >> 11;
    return g >= bas && g <= haut;
  };
  int n = 0;
  // The first pass counts the matches so the draw has a range.
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i) n += dans(tExploitations->GetRecord(i));
  if (n == 0) return false;
  // c = u_random(n - 1): the last match is never drawn (the only one
  // when n is 1).
  int c = u_random(n - 1);
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i)
    if (dans(tExploitations->GetRecord(i)) && c-- == 0) {
      out = CConst::FromLongs(tExploitations->GetRecord(i));
      return true;
    }
  return false;
}

// --- records ---

CParcel CEtat::NewParcel(int32_t p) {
  // Writes a default record keyed by p and returns the copy it wrote.
  CParcel r;
  r.Parcelle = p;
  if (tParcelles) EcrireParcel(*tParcelles, r);
  return r;
}
CConst CEtat::NewExplo(int32_t p) {
  CConst r;
  r.Parcelle = p;
  if (tExploitations) EcrireConst(*tExploitations, r);
  return r;
}
CVille CEtat::NewVille(int32_t p) {
  CVille r;
  r.Parcelle = p;
  if (tVilles) EcrireVille(*tVilles, r);
  return r;
}

void CEtat::NewChantier(const CChantier& site) {
  // The site is stored with no staff and no wages; EmbaucheChantier then hires toward the wanted
  // count on the stored record, so the wages cover only those actually hired.
  if (!tChantiers) return;
  CChantier s = site;
  s.Salaires = 0;
  const int voulu = s.Ouvriers;
  s.Ouvriers = 0;
  int32_t l[CChantier::NB_LONGS];
  s.ToLongs(l);
  int32_t* r = tChantiers->AddItem(l);
  if (!r) return;
  // The index of the added record, which EmbaucheChantier reads and rewrites in place.
  EmbaucheChantier(tChantiers->IndexOf(r), voulu);
}

void CEtat::DelChantier(const CChantier& site) {
  const int32_t i = IndexChantier(tChantiers, site.Parcelle, site.Code);
  if (i >= 0) tChantiers->DelItem(tChantiers->GetRecord(i));
}

void CEtat::EmbaucheChantier(int32_t index, int n) {
  if (!tChantiers || index < 0 || index >= tChantiers->GetCount()) return;
  CChantier s = CChantier::FromLongs(tChantiers->GetRecord(index));
  // Hiring only ever raises the staff; asking for fewer than the site has does nothing.
  if (s.Ouvriers >= n) return;
  const int e = n - s.Ouvriers;
  // The asked count is recorded, capped at 0xFFFF, even when fewer unemployed are found.
  s.Ouvriers = static_cast<uint16_t>(std::min(n, 0xFFFF));
  SUniteUrbaine unite;
  const SUniteUrbaine* uu = ModelMonde().UniteUrbaine(NumPays, unite) ? &unite : nullptr;
  double wn = 0, wh = 0;
  for (int i = 0; uu && i < NB_CATEGORIES; ++i) {
    // The need per category is the urban unit's personnel times the extra workers: personnel 2
    // with 5 extra workers wants 10.
    const double besoin = static_cast<double>(uu->tPersonnel[i]) * e;
    if (besoin == 0) continue;
    wn += besoin * uu->tPoids[i];
    // No more than the category's unemployed are hired; the wages grow by hired count times that
    // category's wage.
    const double h = pGens ? std::min<double>(besoin, pGens->GetNbChomeur(i)) : 0;
    if (h != 0) {
      s.Salaires += static_cast<float>(h * tSalaire[i]);
      pGens->Embauche(h, i);
      wh += h * uu->tPoids[i];
    }
  }
  float r = 0;
  if (wn != 0) {
    // The rate is the weighted share hired: 10 wanted and 6 hired in one category give 0.6, then
    // capped by the nearest city's network factor.
    r = static_cast<float>(wh / wn);
    CVille v;
    if (GetVilleProx(s.Parcelle, v)) r = std::min(r, v.GetFCReseau(-1));
  }
  // The rate never falls below 0.05 for the player and 0.3 for any other state, even when nobody
  // was hired.
  s.Taux = std::max(r, Joueur() ? 0.05f : 0.3f);
  s.ToLongs(tChantiers->GetRecord(index));
}

int32_t CEtat::GetNbUCUrban(int32_t p) {
  const int32_t base = LoiEnVigueur(57) ? 120 : 240;
  if (Invention(5)) return base;
  // Without invention 5 the base, 120 under law 57 and 240 otherwise, is scaled by the soil's cost
  // factor.
  return static_cast<int32_t>(base * tCoutUrban[SolCellule(Cellule(p))]);
}

void CEtat::InitChantierCour(uint16_t code, int age, int32_t p) {
  // Progress restarts at zero; the goal and the staff come from the kind of site below.
  ChantierCour.Parcelle = p;
  ChantierCour.Code = code;
  ChantierCour.Progres = 0;
  const int k = code & 0xFF;
  switch (GenreChantier(code)) {
    case CH_CONSTRUIRE:
      if (SModeleExplo m; TypeExplo(k, m)) {
        const SModeleExplo* t = &m;
        // The goal of a building is the parcel's urbanisation cost plus the model's cost.
        ChantierCour.But = static_cast<float>(GetNbUCUrban(p) + t->Cout);
        ChantierCour.Ouvriers = t->PersonnelChantier;
      }
      break;
    case CH_DEMOLIR:
    case CH_DESURBANISER:
      ChantierCour.But = 10;
      ChantierCour.Ouvriers = 2;
      break;
    case CH_RENOVER:
      if (SModeleExplo m; TypeExplo(k, m)) {
        const SModeleExplo* t = &m;
        const int a = std::max<int>(t->AgeRenovation, 1);
        // The goal grows with the years past the renovation age: age 30, age of renovation 10 and
        // cost 50 give 20 × 50 / 10 = 100; the staff is the larger of the model's staff and that
        // goal.
        const int g = std::max(age - a, 1) * t->Cout / a;
        ChantierCour.But = static_cast<float>(g);
        ChantierCour.Ouvriers = static_cast<uint16_t>(std::clamp<int>(std::max<int>(t->PersonnelChantier, g), 0, 0xFFFF));
      }
      break;
    case CH_URBANISER:
      ChantierCour.But = static_cast<float>(GetNbUCUrban(p));
      ChantierCour.Ouvriers = LoiEnVigueur(57) ? 10 : 20;
      break;
    case CH_EXPLORER:
      ChantierCour.But = 40;
      ChantierCour.Ouvriers = 4;
      break;
    case CH_GRANDS_TRAVAUX: {
      // The building index of great works sits in the code's low four bits.
      const int b = code & 0xF;
      SModeleBat m;
      if (!TypeBat(b, m)) break;
      const SModeleBat* t = &m;
      ChantierCour.But = t->CoutNiveau;
      ChantierCour.Ouvriers = t->PersonnelUnite;
      const int g = t->CoutNiveau, w = t->PersonnelUnite;
      // Months are the level cost over the unit staff: 600 / 20 gives 30.
      const int mois = w ? g / w : 0;
      // Buildings 6 and up announce only the months; lower ones also announce years, the months in
      // years plus a per-building addition from y.
      if (b >= 6) {
        cJournal.AddNewTelex(120, NumEtat, ttBatiment[b], mois, -1);
      } else {
        static const int y[6] = {16, 4, 11, 4, 7, 7};
        // For example a cost of 600, a staff of 20 and building 0 give 2.5 + 16, truncated to 18
        // years.
        const int ans = static_cast<int>((w ? static_cast<double>(g) / w / 12 : 0) + y[b]);
        cJournal.AddNewTelex(141, NumEtat, ttBatiment[b], mois, ans, -1);
      }
      break;
    }
    default:
      break;
  }
}

// --- monthly progress of the sites ---

void CEtat::RunChantier() {
  if (!tChantiers || !pCompta || !pGens) return;
  SUniteUrbaine unite;
  const SUniteUrbaine* uu = ModelMonde().UniteUrbaine(NumPays, unite) ? &unite : nullptr;
  static const float zero[NB_INTRANTS] = {};
  const float* besoins = uu ? uu->tBesoin : zero;
  // The working share left by strikes and riots together, capped at 1: 0.2 and 0.3 leave 0.5; at 0
  // no site runs this month.
  const float g = 1 - std::min(Greve + Emeute, 1.0f);
  if (g <= 0) return;
  for (int32_t i = 0; i < tChantiers->GetCount();) {
    CChantier s = CChantier::FromLongs(tChantiers->GetRecord(i));
    const int poste = s.GetPoste(NumPays);
    // The wages are scaled by the working share; t is what Remunerer answers, and a share of it
    // goes to the treasury and the income tax.
    const double t = pCompta->Remunerer(pGens, poste, g * s.Salaires, TauxImpot);
    int fini = 0;
    // A site advances only when pay went through or it pays no wages at all.
    if (t != 0 || s.Salaires == 0) {
      pCompta->Tresor += t * TauxImpot;
      pCompta->ImpotRevenu += t * TauxImpot;
      fini = s.RunMois(*pCompta, besoins, g, poste);
    }
    // The record is written back whether or not it finished, so wages and progress persist.
    s.ToLongs(tChantiers->GetRecord(i));
    if (!fini) {
      ++i;
      continue;
    }
    const int32_t p = s.Parcelle;
    const int k = s.Code & 0xFF;
    CParcel parc;
    CConst c;
    CVille v;
    switch (s.Genre()) {
      case CH_CONSTRUIRE:
        if (!tParcelles || !LireParcel(*tParcelles, p, parc)) {
          BreakDebug();
          break;
        }
        c = CConst();
        c.Parcelle = p;
        // The new exploitation keeps the kind in bits 9 up and sets bit 2 when the parcel was
        // explored (flag 8); demolition carries that bit back to the parcel.
        c.Code = static_cast<uint16_t>((k << 9) | ((parc.Flags & 8) ? 4 : 0));
        c.AnneeConstruction = static_cast<uint16_t>(cHorloge.Annee);
        EcrireConst(*tExploitations, c);
        MarquerCellule(p, CELL_EXPLO);
        // The parcel record gives way to the exploitation record, and the cell is marked as an
        // exploitation.
        EffacerRecord(*tParcelles, p);
        break;
      case CH_DEMOLIR:
        if (!LireConst(*tExploitations, p, c)) {
          BreakDebug();
          break;
        }
        parc = CParcel();
        parc.Parcelle = p;
        // Demolition leaves a developed parcel (flag 2) that keeps its explored flag from the
        // code's bit 2.
        parc.Flags = static_cast<uint16_t>(2 | ((c.Code & 4) ? 8 : 0));
        EcrireParcel(*tParcelles, parc);
        MarquerCellule(p, CELL_PARCELLE);
        EffacerRecord(*tExploitations, p);
        break;
      case CH_RENOVER:
        if (!LireConst(*tExploitations, p, c)) {
          BreakDebug();
          break;
        }
        // Renovation clears the code's two low bits and restarts the construction year.
        c.Code &= static_cast<uint16_t>(~3);
        c.AnneeConstruction = static_cast<uint16_t>(cHorloge.Annee);
        EcrireConst(*tExploitations, c);
        break;
      case CH_URBANISER:
        if (!LireParcel(*tParcelles, p, parc)) {
          BreakDebug();
          break;
        }
        // The mask clears bits 0, 2, 5 and 8 before setting the developed flag; a share of 1 is
        // the smallest non-zero one.
        parc.Flags = static_cast<uint16_t>((parc.Flags & 0xFEDA) | 2);
        parc.Mot2 = 1;
        EcrireParcel(*tParcelles, parc);
        MarquerCellule(p, CELL_PARCELLE);
        break;
      case CH_DESURBANISER:
        if (!LireParcel(*tParcelles, p, parc)) {
          BreakDebug();
          break;
        }
        // An explored parcel keeps its record with the flags cleared and a share of 0; any other
        // parcel is removed and its cell marked bare.
        if (parc.Flags & 8) {
          parc.Flags &= 0xFED8;
          parc.Mot2 = 0;
          EcrireParcel(*tParcelles, parc);
        } else {
          EffacerRecord(*tParcelles, p);
          MarquerCellule(p, 0);
        }
        break;
      case CH_EXPLORER:
        if (!LireParcel(*tParcelles, p, parc)) {
          BreakDebug();
          break;
        }
        // The explored flag is set; flag 0x10 and a telex follow when the map reports a nappe on
        // the parcel.
        parc.Flags = static_cast<uint16_t>((parc.Flags & 0xFEDA) | 8);
        if (pMap) {
          if (const uint32_t nappe = pMap->IsNappe(p)) {
            parc.Flags |= 0x10;
            const char* nom = NomNappe(nappe);
            cJournal.AddNewTelex(142, NumEtat, nom ? nom : "", -1);
          }
        }
        EcrireParcel(*tParcelles, parc);
        break;
      case CH_GRANDS_TRAVAUX:
        if (!tVilles || !LireVille(*tVilles, p, v)) {
          BreakDebug();
          break;
        }
        v.tChiffres[0] &= 0xFEDA;  // the sub-contracting flag, and bits 0, 2 and 5 of the rating
        if (SModeleBat t; TypeBat(k & 0xF, t) && t.CoutNiveau)
          v.tReseau[k & 0xF] += s.But / t.CoutNiveau;
        EcrireVille(*tVilles, v);
        break;
      default:
        break;
    }
    // Completion touches no site: the record is still at i, and what
    // moves into its place is walked next.
    tChantiers->DelItem(tChantiers->GetRecord(i));
    // The parcel view is refreshed only when the completed site sits on the selected parcel.
    if (p == NumParcCour) ModelHost().UpdateParcelle();
    Chantier_On = 0;
    ModelHost().Update_Dispo_info();
  }
}

// --- great works ---

int CEtat::GrandChantier(const CVille* ville, int32_t parcelle, const uint16_t* types, int reutiliser) {
  // The centre is the city's parcel when a city is given, otherwise the parcel passed in.
  const int32_t p0 = ville ? ville->Parcelle : parcelle;
  if (p0 < 0 || p0 >= MAP_CELLULES || !types) return 0;
  const int s = EtatDeCellule(p0);
  if (s < 0 || s >= NB_ETATS) return 0;  // no map, or no state owns the centre
  // Work goes to the state that owns the centre cell, or to this state when that slot is empty.
  CEtat* e = ptEtat[s] ? ptEtat[s] : this;
  if (!e->tParcelles || !e->tChantiers || !e->tVilles || !e->tExploitations) return 0;
  // 576 slots, more than the 288 cells of the 8 rings.
  int32_t anneaux[8 * 8 * 9];
  const int n = AnneauxAutour(p0, anneaux, static_cast<int>(std::size(anneaux)));
  int32_t pris[4] = {-1, -1, -1, -1};
  for (int k = 0; k < 4; ++k) {
    if (types[k] == 0xFFFF) continue;
    // Each wanted type tries pass 0 and then pass 1; a cell already taken for an earlier type, or
    // holding a city, an exploitation or a site, is skipped.
    for (int passe = 0; passe < 2 && pris[k] < 0; ++passe) {
      const uint32_t masque = CalcMasquePoseExploit(types[k], passe);
      for (int i = 0; i < n && pris[k] < 0; ++i) {
        const int32_t c = anneaux[i];
        if (EtatDeCellule(c) != s) continue;
        if (std::find(pris, pris + 4, c) != pris + 4) continue;
        CVille v;
        CConst x;
        CChantier ch;
        CParcel pa;
        if (LireVille(*e->tVilles, c, v) || LireConst(*e->tExploitations, c, x) ||
            LireChantier(*e->tChantiers, c, ch))
          continue;
        // Existing parcels are skipped unless reutiliser is set, in which case they are reused.
        if (!reutiliser && LireParcel(*e->tParcelles, c, pa)) continue;
        if (!e->IsExploitPossible(types[k], c, masque)) continue;
        pris[k] = c;
      }
    }
    // All or nothing: if any wanted type finds no cell, no site is created, since sites are made
    // only after this loop.
    if (pris[k] < 0) return 0;
  }
  for (int k = 0; k < 4; ++k) {
    if (pris[k] < 0) continue;
    CParcel pa;
    if (!LireParcel(*e->tParcelles, pris[k], pa)) {
      pa = CParcel();
      pa.Parcelle = pris[k];
      MarquerCellule(pris[k], CELL_PARCELLE);
    }
    // Flag 0x20 marks each chosen parcel; a missing record is created and its cell marked as a
    // parcel first.
    pa.Flags |= 0x20;
    EcrireParcel(*e->tParcelles, pa);
    // The site code is the type plus 256, prepared at age 0 in ChantierCour and queued with
    // NewChantier, which does the hiring.
    e->InitChantierCour(static_cast<uint16_t>((types[k] & 0xFF) + 256), 0, pris[k]);
    e->NewChantier(ChantierCour);
  }
  return 1;
}

// --- sub-contracting ---

void CEtat::ActionsSousTraitance(const CVille& ville, CEtat& modele) {
  if (!tVilles || !tChantiers) return;
  // Levels already pending for a network type: the goal of the 0x700 + i site over the level cost,
  // 0 when there is no such site.
  auto partChantier = [](CEtat& e, int32_t p, int i, double cout) {
    const int32_t j = IndexChantier(e.tChantiers, p, 0x700 + i);
    return j >= 0 && cout > 0 ? CChantier::FromLongs(e.tChantiers->GetRecord(j)).But / cout : 0.0;
  };
  auto besoin = [](CEtat& e, const CVille& v, int i) {
    return e.pGens ? e.pGens->GetBesoinBat(i) * e.HabitantsVille(v) : 0.0;
  };
  double q[NB_TYPES_BAT];
  bool valable[NB_TYPES_BAT];
  SModeleBat types[NB_TYPES_BAT];
  for (int i = 0; i < NB_TYPES_BAT; ++i) {
    const bool a = TypeBat(i, types[i]);
    const SModeleBat* t = a ? &types[i] : nullptr;
    const double cout = t ? t->CoutNiveau : 0;
    // The model city's level of each type, counting its pending works.
    const double niveau = ville.tReseau[i] + partChantier(modele, ville.Parcelle, i, cout);
    valable[i] = t && t->CoutNiveau != 0;
    if (i < 13) {
      const double b = besoin(modele, ville, i);
      // For the first 13 types the ratio is level per need, and a need below 1 counts as fully
      // served (1); the rest use the city's capacity instead.
      q[i] = b >= 1 ? niveau / b : 1;
    } else {
      const uint16_t cap = static_cast<uint16_t>(ville.Capacite);
      valable[i] = valable[i] && cap != 0;
      q[i] = cap ? niveau / cap : 0;
    }
  }
  for (int32_t iv = 0; iv < tVilles->GetCount(); ++iv) {
    const CVille w = CVille::FromLongs(tVilles->GetRecord(iv));
    for (int i = 0; i < NB_TYPES_BAT; ++i) {
      if (!valable[i]) continue;
      const SModeleBat* t = &types[i];
      const double cout = t->CoutNiveau;
      const double b = i < 13 ? besoin(*this, w, i) : static_cast<uint16_t>(w.Capacite);
      // The target is the other city's need times the model's ratio minus what it has and has
      // pending: a need of 10, a ratio of 0.8 and 5 levels held want 3 more.
      double voulu = b * q[i] - (w.tReseau[i] + partChantier(*this, w.Parcelle, i, cout));
      if (!(voulu > 0)) continue;
      // The first 13 types ask for at least one whole level.
      if (i < 13) voulu = std::max(voulu, 1.0);
      // The wanted levels turn into work units at the level cost.
      const int32_t somme = Tronque(voulu * cout);
      if (somme == 0) continue;
      int32_t j = IndexChantier(tChantiers, w.Parcelle, 0x700 + i);
      // An existing sub-contract site just grows its goal; otherwise a new site is opened and the
      // city is flagged.
      if (j >= 0) {
        CChantier s = CChantier::FromLongs(tChantiers->GetRecord(j));
        s.But += static_cast<float>(somme);
        s.ToLongs(tChantiers->GetRecord(j));
      } else {
        InitChantierCour(static_cast<uint16_t>(0x700 + i), 0, w.Parcelle);
        CVille wf;
        if (LireVille(*tVilles, w.Parcelle, wf)) {
          wf.tChiffres[0] |= VILLE_SOUS_TRAITANCE;
          EcrireVille(*tVilles, wf);
        }
        ChantierCour.But = static_cast<float>(somme);
        NewChantier(ChantierCour);
        // Looked up again because adding a record may move the others.
        j = IndexChantier(tChantiers, w.Parcelle, 0x700 + i);
      }
      if (j < 0) continue;
      const CChantier s = CChantier::FromLongs(tChantiers->GetRecord(j));
      // The staff asked is the whole levels in the goal times the unit staff; EmbaucheChantier
      // only adds workers.
      EmbaucheChantier(j, Tronque(std::trunc(s.But / cout) * t->PersonnelUnite));
    }
  }
}

// --- migrations ---

void CEtat::MigrerVilles() {
  if (!tVilles) return;
  // Cities rated more than 5 below the average lose 3000/65536 of their share, and those more than
  // 5 above split the total equally.
  const int n = NoteMoyenneVilles;
  uint32_t total = 0;
  int receveurs = 0;
  for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
    const CVille v = CVille::FromLongs(tVilles->GetRecord(i));
    // The loss is summed with the same integer arithmetic used when it is taken, so what is given
    // matches what is lost.
    if (NoteVille(v) < n - 5) total += PartVille(v) * 3000u / 65536u;
    if (NoteVille(v) > n + 5) ++receveurs;
  }
  if (total == 0 || receveurs == 0) return;
  const int32_t nb = tVilles->GetCount();
  for (int32_t i = 0; i < nb; ++i) {
    CVille v = CVille::FromLongs(tVilles->GetRecord(i));
    uint32_t part = PartVille(v);
    if (NoteVille(v) < n - 5) part -= part * 3000u / 65536u;
    if (NoteVille(v) > n + 5) part += total / receveurs;
    // The remainder of the split goes to the last record: a total of 10 over 3 receivers gives 3
    // each and 1 more to the last, whatever its rating.
    if (i == nb - 1) part += total % receveurs;
    // A share is capped at 0xFFFF.
    v.tChiffres[1] = static_cast<uint16_t>(std::min<uint32_t>(part, 0xFFFF));
    v.ToLongs(tVilles->GetRecord(i));
  }
}

void CEtat::MigrerParcelles() {
  if (!tParcelles || tParcelles->GetCount() == 0) return;
  const int32_t nb = tParcelles->GetCount();
  double somme = 0;
  for (int32_t i = 0; i < nb; ++i) somme += CParcel::FromLongs(tParcelles->GetRecord(i)).Mot2;
  // h is half the mean: parcels above 1.5 times the mean lose a point and those below half of it
  // gain one.
  const double m = somme / nb, h = m / 2;
  const int note = NoteMoyenneVilles;
  uint32_t total = 0;
  int gagnants = 0;
  for (int32_t i = 0; i < nb; ++i) {
    CParcel pa = CParcel::FromLongs(tParcelles->GetRecord(i));
    // The gain (0x40) and loss (0x80) flags are cleared on every parcel each run, scored or not.
    pa.Flags &= static_cast<uint16_t>(~0xC0);
    // Only developed parcels (flag 2) are scored.
    if (pa.Flags & 2) {
      int s = 0;
      CVille v;
      if (GetVilleProx(pa.Parcelle, v)) {
        if (NoteVille(v) < note - 5) --s;
        if (NoteVille(v) > note + 5) ++s;
      }
      CConst c;
      uint32_t d = 0;
      if (GetConstProx(pa.Parcelle, c, &d)) {
        // An exploitation closer than 9 in squared distance adds a point; one farther than 18
        // takes one away.
        if (d < 9) ++s;
        if (d > 18) --s;
      }
      if (pa.Mot2 > m + h) --s;
      if (pa.Mot2 < m - h) ++s;
      // A positive score marks a gainer; a negative one marks a loser whose 3000/65536 of share
      // goes into the pool.
      if (s > 0) {
        pa.Flags |= 0x40;
        ++gagnants;
      } else if (s < 0) {
        pa.Flags |= 0x80;
        total += pa.Mot2 * 3000u / 65536u;
      }
    }
    pa.ToLongs(tParcelles->GetRecord(i));
  }
  if (total == 0 || gagnants == 0) return;
  for (int32_t i = 0; i < nb; ++i) {
    CParcel pa = CParcel::FromLongs(tParcelles->GetRecord(i));
    uint32_t part = pa.Mot2;
    if (pa.Flags & 0x80) part -= part * 3000u / 65536u;
    if (pa.Flags & 0x40) part += total / gagnants;
    // The remainder goes to the last record, whether or not it gained.
    if (i == nb - 1) part += total % gagnants;
    pa.Mot2 = static_cast<uint16_t>(std::min<uint32_t>(part, 0xFFFF));
    pa.ToLongs(tParcelles->GetRecord(i));
  }
}

// --- kinds allowed on a parcel ---

int CEtat::IsExploitPossible(int type, int32_t p, uint32_t masque) {
  SModeleExplo m;
  if (!TypeExplo(type, m)) return 0;
  const SModeleExplo* t = &m;
  const uint32_t r = t->Regles;
  // Rule bit 0x10000 requires a coastal parcel.
  if ((r & 0x10000) && !(pMap && pMap->IsCote(p))) return 0;
  // Without rule 0x40000 the bit at the soil's index in the rules plus mask decides; with it, the
  // parcel must be explored (flag 8) and its nappe must match the model's.
  if (!(r & 0x40000)) return (((r | masque) >> SolCellule(Cellule(p))) & 1) ? 1 : 0;
  CParcel pa;
  return tParcelles && LireParcel(*tParcelles, p, pa) && (pa.Flags & 8) && pMap && pMap->IsNappe(p) == t->Nappe;
}

int CEtat::GetListeConst() {
  NbListeConst = 0;
  const int32_t p = NumParcCour;
  const uint16_t cell = Cellule(p);
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
    SModeleExplo t;
    // Only types with rule 0x20000 are offered; on a cell with bit 0x4000 set, city cells
    // included, every type but 52 to 55 gets the full mask.
    if (!TypeExplo(k, t) || !(t.Regles & 0x20000)) continue;
    const uint32_t masque = (cell & 0x4000) && (k < 52 || k > 55) ? 0xFFFFu : 0u;
    if (IsExploitPossible(k, p, masque)) ListeConst[NbListeConst++] = static_cast<uint8_t>(k);
  }
  return NbListeConst;
}

// --- the map's task display ---

STache* CEtat::GetListeTache(STache* out, int type) {
  if (!out || !tVilles) return out;
  // Each call writes one entry and advances; the buffer must hold one entry per city, or one for
  // type 3, and the pointer past the last entry is returned.
  auto ajouter = [&](int32_t p, double v) {
    out->Parcelle = p;
    out->Intensite = static_cast<float>(v);
    ++out;
    ++NbTaches;
  };
  switch (type) {
    case 0: {
      const int32_t nbExplo = tExploitations ? tExploitations->GetCount() : 0;
      const double pnb = pMonde ? pMonde->GetMustPnbEtat() : 0;
      if (nbExplo == 0 || !(pnb > 0) || !pCompta) break;
      // The accounts' value of the year's production at current prices.
      const double valeur = pCompta->ValeurProduction;
      for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
        const CVille v = CVille::FromLongs(tVilles->GetRecord(i));
        // Type 0: the city's task figure per exploitation, times the production value, over a
        // fifth of the GNP; shown above 0.1, capped at 1.5.
        const double b = static_cast<double>(v.tChiffres[3]) / nbExplo * valeur / (0.2 * pnb);
        if (b > 0.1) ajouter(v.Parcelle, std::min(b, 1.5));
      }
      break;
    }
    case 1:
      for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
        const CVille v = CVille::FromLongs(tVilles->GetRecord(i));
        // Type 1 reads the high half of Chiffre: a value of 300 shows at 0.6, anything up to 80 is
        // not shown.
        const int f = static_cast<uint16_t>(static_cast<uint32_t>(v.Chiffre) >> 16);
        if (f > 80) ajouter(v.Parcelle, std::clamp(f * 0.002, 0.1, 1.5));
      }
      break;
    case 2:
      for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
        const CVille v = CVille::FromLongs(tVilles->GetRecord(i));
        const double hab = PersonnesVille(v);
        // Type 2 compares the inhabitants with the low half of Chiffre plus 1, scaled by
        // 1/30,000,000.
        const double a = hab / ((v.Chiffre & 0xFFFF) + 1) * (1.0 / 30000000.0);
        if (a > 0.1) ajouter(v.Parcelle, std::min(a, 1.5));
      }
      break;
    case 3:
      // Type 3 is one task at the state's own point, only for states 0 to 32.
      if (Production1113 > 1 && NumEtat >= 0 && NumEtat < 33)
        ajouter(tGeoXYEtatSelect[NumEtat][1] * MAP_LARGEUR + tGeoXYEtatSelect[NumEtat][0],
                std::clamp(Production1113 * 0.1, 0.1, 1.5));
      break;
    default:
      break;
  }
  return out;
}

// --- the parcel window ---

void CEtat::GetInfoParc(SFenetreParc& f) {
  f = SFenetreParc();
  const int32_t p = NumParcCour;
  // The selection is a city only when the city parcel is the selected parcel.
  const bool ville = ParcVilleCour >= 0 && ParcVilleCour == p;
  // A foreign state's parcel shows only the foreign lines, on the foreign city page when it is a
  // city.
  if (!Joueur()) {
    LignesEtatEtranger(f.Info);
    if (ville) f.Page = PAGE_PARC_VILLE_ETRANGERE;
    return;
  }
  GetListeConst();
  CChantier site;
  const bool aSite = tChantiers && LireChantier(*tChantiers, p, site);
  CConst c;
  const bool aExplo = tExploitations && LireConst(*tExploitations, p, c);
  if (aSite) {
    f.TypeAffiche = TYPE_AFFICHE_CHANTIER;
    f.ExploSelect = 1;
  } else if (aExplo) {
    f.TypeAffiche = c.Type();
  }
  // A site's kind (112) reads the building inputs of the country.
  if (f.TypeAffiche >= 0) {
    // The missing employment category and the missing product are named only when their indices
    // are in range.
    const int cat = GetEmploiManquant(f.TypeAffiche);
    if (cat >= 0 && cat < NB_CATEGORIES)
      std::snprintf(f.txtExpEmpManque, sizeof f.txtExpEmpManque, "%s", ttCatPop[cat]);
    const int prod = GetProdManquant(f.TypeAffiche);
    if (prod >= 0 && prod < NB_NOMS_PRODUITS)
      std::snprintf(f.txtExpProdManque, sizeof f.txtExpProdManque, "%s", ttProduit[prod]);
  }
  CParcel parc;
  if (ville) {
    f.VilleSelect = 1;
    f.Page = PAGE_PARC_VILLE;
  } else if (aExplo) {
    f.ExploSelect = 1;
    f.Page = PAGE_PARC_EXPLOITATION;
    c.GetInfoExplo(f.Info, FaitsExplo(c.Type()), cHorloge.Annee, aSite ? &site : nullptr);
  } else if (tParcelles && LireParcel(*tParcelles, p, parc)) {
    // A resource is named only when the parcel's flag 0x10 is set and a map exists.
    const uint32_t nappe = (parc.Flags & 0x10) && pMap ? pMap->IsNappe(p) : 0;
    const char* ressource = NomNappe(nappe);
    char nom[48] = {};
    if (aSite) std::snprintf(nom, sizeof nom, "%s", NomModeleExplo(site.Code & 0xFF));
    parc.GetInfoParcel(f.Info, ressource, aSite ? &site : nullptr, nom);
  } else {
    LignesTerrainVierge(f.Info, NbListeConst > 0);
  }
}

SFaitsExplo CEtat::FaitsExplo(int type) const {
  SFaitsExplo faits;
  SModeleExplo m;
  if (!TypeExplo(type, m)) return faits;
  if (m.Produit() >= 0 && m.Produit() < NB_NOMS_PRODUITS) {
    faits.Produit = ttProduit[m.Produit()];
    faits.Unite = ttUniteProduit[m.Produit()];
  }
  faits.Quantite = Tronque(m.Production);
  faits.AgeRenovation = m.AgeRenovation;
  return faits;
}

int CEtat::GetImgWinParc() {
  const int32_t p = NumParcCour;
  // A city shows one of images 18 to 21, chosen by the parcel's two low bits.
  if (ParcVilleCour >= 0 && ParcVilleCour == p) return 18 + (p & 3);
  const uint16_t cell = Cellule(p);
  // An exploitation image is shown only to the player; other states see the soil image.
  if ((cell & 0xC000) == CELL_EXPLO && Joueur()) return 16;
  if ((cell & 0xC000) == CELL_PARCELLE) return 17;
  return SolCellule(cell);
}

const char* CEtat::GetTitreParc() {
  // A single static buffer: the pointer is overwritten by the next call, and for a city it is
  // returned with whatever it last held.
  static char txtTitreParc[64];
  const int32_t p = NumParcCour;
  if (ParcVilleCour >= 0 && ParcVilleCour == p) return txtTitreParc;
  const uint16_t cell = Cellule(p);
  CConst c;
  const char* nom = ttTerrain[SolCellule(cell)];
  if ((cell & 0xC000) == CELL_EXPLO && Joueur() && tExploitations && LireConst(*tExploitations, p, c))
    nom = NomModeleExplo(c.Type());
  std::snprintf(txtTitreParc, sizeof txtTitreParc, "%s", nom);
  return txtTitreParc;
}
