// Land records: byte layouts, conversions to table longs, building-site
// progress and cancelling, and the tables' saved form.
#include "model/terre.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/monde.h"
#include "platform/tablelong.h"

CChantier ChantierCour;
// The CVille constructor copies this name into every new city, cut to TAILLE_NOM - 1 characters.
const char* const txtNomVilleDefaut = "Ville nouvelle";

namespace {

// Record bytes <-> table longs: each long is the little-endian value of
// four bytes of the record (on a little-endian machine the longs' own
// bytes are the record's).
constexpr bool kLongsEnOctets = std::endian::native == std::endian::little;

// Builds the record's byte image from its longs. Long i becomes bytes 4*i to 4*i+3, least
// significant byte first, whatever the host order: 0x01020304 is written as 04 03 02 01.
template <class Rec>
void VersOctets(const int32_t* l, uint8_t (&b)[Rec::TAILLE]) {
  for (int i = 0; i < Rec::NB_LONGS; ++i) compat::store_le32(b + 4 * i, static_cast<uint32_t>(l[i]));
}

template <class Rec>
void VersLongs(const Rec& rec, int32_t* l) {
  // A record must be exactly a whole number of longs. Otherwise the conversion loops would leave
  // trailing bytes unconverted or run past the record.
  static_assert(Rec::TAILLE == 4 * Rec::NB_LONGS);
  // On a little-endian host the longs' memory already is the byte image, so the layout is written
  // straight into the table row without a temporary buffer.
  if constexpr (kLongsEnOctets) {
    model::EcrireOctets(Rec::kDisposition, &rec, reinterpret_cast<uint8_t*>(l));
  } else {
    uint8_t b[Rec::TAILLE];
    model::EcrireOctets(Rec::kDisposition, &rec, b);
    // On a big-endian host each group of four bytes is reloaded as a little-endian value, so the
    // long holds the same number a little-endian host would store.
    for (int i = 0; i < Rec::NB_LONGS; ++i) l[i] = static_cast<int32_t>(compat::load_le32(b + 4 * i));
  }
}

// A record of a table in memory: the model wrote it, it is not checked
// again.
template <class Rec>
Rec DeLongs(const int32_t* l) {
  Rec rec;
  if constexpr (kLongsEnOctets) {
    // This mirrors VersLongs: on little-endian hosts the record is decoded straight from the
    // longs' memory.
    model::StockerOctets(Rec::kDisposition, reinterpret_cast<const uint8_t*>(l), &rec);
  } else {
    uint8_t b[Rec::TAILLE];
    // Other hosts first rebuild the little-endian byte image, so both paths decode identical
    // bytes.
    VersOctets<Rec>(l, b);
    model::StockerOctets(Rec::kDisposition, b, &rec);
  }
  return rec;
}

// A record of this kind's length as a save writes it (PreparerEcrit).
template <class Rec>
void Preparer(std::vector<int32_t>& l) {
  // The table's record length is the only thing that selects the kind. A row of another length
  // passes through untouched, which is why EcrireTableTerre can call all four kinds on each row.
  if (l.size() != Rec::NB_LONGS) return;
  uint8_t b[Rec::TAILLE];
  VersOctets<Rec>(l.data(), b);
  const Rec rec;
  model::PreparerEcrit(Rec::kDisposition, b, &rec);
  // The prepared bytes go back into the same longs, so the u32s call in EcrireTableTerre writes
  // the prepared form and not the in-memory one.
  for (int i = 0; i < Rec::NB_LONGS; ++i) l[i] = static_cast<int32_t>(compat::load_le32(b + 4 * i));
}

// A table of this kind read from a file: every record must read (a float
// that is not finite does not).
template <class Rec>
bool Lisibles(const std::vector<int32_t>& recs, int32_t l) {
  // A table whose record length is not this kind's is accepted without checking. For a matching
  // table, a non-zero result from VerifierOctets on any single record rejects the whole table.
  const Rec rec;
  uint8_t b[Rec::TAILLE];
  if (l == Rec::NB_LONGS)
    for (size_t i = 0; i < recs.size(); i += Rec::NB_LONGS) {
      VersOctets<Rec>(recs.data() + i, b);
      if (model::VerifierOctets(Rec::kDisposition, b, &rec)) return false;
    }
  return true;
}

}  // namespace

// --- the records' fields ---

namespace {
// These field lists, together with each record's TAILLE, are what the Disposition calls below turn
// into the byte layouts used by every ToLongs and FromLongs.
constexpr auto kChampsParcel = model::Champs({
    CHAMP(CParcel, Parcelle),
    CHAMP(CParcel, Flags),
    CHAMP(CParcel, Mot2),
});
constexpr auto kChampsConst = model::Champs({
    CHAMP(CConst, Parcelle), CHAMP(CConst, Code),    CHAMP(CConst, Etat),
    CHAMP(CConst, Second),  CHAMP(CConst, AnneeConstruction),
});
constexpr auto kChampsVille = model::Champs({
    CHAMP(CVille, Parcelle), CHAMP(CVille, tChiffres), CHAMP(CVille, Chiffre),
    CHAMP(CVille, Capacite), CHAMP(CVille, tReseau), CHAMP(CVille, Nom),
});
constexpr auto kChampsChantier = model::Champs({
    CHAMP(CChantier, Parcelle), CHAMP(CChantier, Code),     CHAMP(CChantier, Ouvriers),
    CHAMP(CChantier, But),      CHAMP(CChantier, Progres), CHAMP(CChantier, Taux),
    CHAMP(CChantier, Salaires),
});
}  // namespace

// The layouts are built during static initialisation. Records converted before that point would
// use an empty layout.
const model::SDisposition CParcel::kDisposition = model::Disposition<kChampsParcel>("CParcel", CParcel::TAILLE);
const model::SDisposition CConst::kDisposition = model::Disposition<kChampsConst>("CConst", CConst::TAILLE);
const model::SDisposition CVille::kDisposition = model::Disposition<kChampsVille>("CVille", CVille::TAILLE);
const model::SDisposition CChantier::kDisposition =
    model::Disposition<kChampsChantier>("CChantier", CChantier::TAILLE);

// --- CParcel ---

void CParcel::ToLongs(int32_t* l) const { VersLongs(*this, l); }
CParcel CParcel::FromLongs(const int32_t* l) { return DeLongs<CParcel>(l); }

// --- CConst ---

void CConst::ToLongs(int32_t* l) const { VersLongs(*this, l); }
CConst CConst::FromLongs(const int32_t* l) { return DeLongs<CConst>(l); }

float CConst::GetPollution(int32_t annee, float pollutionType) const {
  // The integer difference is divided as a float, so the age counts in decades: 15 years gives
  // 1.5.
  float age = static_cast<float>(annee - AnneeConstruction) / 10;
  // Ages under one decade, including a negative age, count as 1. For example, Etat 0.5, built
  // 1990, year 2020 and pollutionType 2 give 0.5 * 3 * 2 = 3.0.
  return Etat * std::max(age, 1.0f) * pollutionType;
}

// --- CVille ---

CVille::CVille() {
  // Every network entry starts at 10, so a new city's ratios in GetFCReseau are 10 / capacity.
  for (float& r : tReseau) r = 10.0f;
  std::strncpy(Nom, txtNomVilleDefaut, TAILLE_NOM - 1);
}

void CVille::ToLongs(int32_t* l) const { VersLongs(*this, l); }
CVille CVille::FromLongs(const int32_t* l) { return DeLongs<CVille>(l); }

float CVille::GetNombreUniv() const {
  float s = 0;
  // Sums entries 1 to 5 only. Entry 0 and everything from 6 up are left out.
  for (int i = 1; i <= 5; ++i) s += tReseau[i];
  return s;
}

float CVille::GetFCReseau(int i) const {
  // Only the low 16 bits of Capacite count as the capacity.
  const uint16_t cap = static_cast<uint16_t>(Capacite);
  // A zero capacity reports a full ratio of 1 instead of dividing by zero.
  if (cap == 0) return 1.0f;
  // Index -1 is a combined ratio of entries 13 and 14. With a capacity of 200 and entries of 30
  // and 50, it gives 80 / 200 = 0.4.
  if (i == -1) return (tReseau[13] + tReseau[14]) / cap;
  if (i < 0 || i >= NB_RESEAUX) return 1.0f;
  return tReseau[i] / cap;
}

void CVille::Degrader(int i, float x) {
  // The loss stops at zero: an entry of 10 damaged by 12 becomes 0. An index out of range is
  // ignored.
  if (i >= 0 && i < NB_RESEAUX) tReseau[i] = std::max(tReseau[i] - x, 0.0f);
}

// --- CChantier ---

void CChantier::ToLongs(int32_t* l) const { VersLongs(*this, l); }
CChantier CChantier::FromLongs(const int32_t* l) { return DeLongs<CChantier>(l); }

int CChantier::GetPoste(int pays) const {
  const int genre = Genre();
  // Genres up to CH_RENOVER take the exploitation kind from the low byte of Code. Large works take
  // it from the low four bits. Every other genre falls back to 19.
  if (genre <= CH_RENOVER) return ModelMonde().PosteExploitation(pays, Code & 0xFF);
  if (genre == CH_GRANDS_TRAVAUX) return ModelMonde().PosteGrandTravail(pays, Code & 0xF);
  return 19;
}

// Deliveries below 30 % of the order still advance the site at 30 %.
int CChantier::RunMois(CCompta& compta, const float besoins[10], float facteur, int poste) {
  // This is the month's planned work. When it is zero, nothing is ordered or consumed, but the
  // completion test below still runs.
  const double b = static_cast<double>(Ouvriers) * Taux * facteur;
  if (b != 0) {
    // c becomes the smallest share delivered across the needed goods, starting from 1 so that it
    // never exceeds a full delivery.
    double c = 1.0;
    for (int i = 0; i < 10; ++i) {
      // Goods with no need are neither ordered nor counted in c.
      if (besoins[i] == 0) continue;
      const double commande = b * besoins[i];
      const double livre = compta.Commander(commande, i);
      // Only positive orders can lower c, so a negative need does not hold the site back.
      if (commande > 0) c = std::min(c, livre / commande);
    }
    // For example, with b = 100: a worst delivery of 20 % still gives d = 30, and one of 80 %
    // gives d = 80.
    const double d = b * std::max(c, 0.3);
    if (d > 0) {
      for (int i = 0; i < 10; ++i)
        if (besoins[i] != 0) compta.Consommer(besoins[i] * d, i, poste);
      Progres = static_cast<float>(Progres + d);
    }
  }
  // Returns 1 once the progress reaches the goal, whether or not work was done this month.
  return Progres >= But ? 1 : 0;
}

int CChantier::Inverse() {
  switch (Genre()) {
    case CH_CONSTRUIRE:
    case CH_URBANISER:
      // A building site becomes a demolition of the same kind, keeping the low byte of Code. An
      // urbanisation becomes CODE_DESURBANISER.
      Code = Genre() == CH_CONSTRUIRE ? static_cast<uint16_t>((CH_DEMOLIR << 8) | (Code & 0xFF)) : CODE_DESURBANISER;
      // Undoing takes as much work as was already done. With no progress the goal is 1, because a
      // goal of 0 would count the reversed site as finished at once, since Progres 0 >= But 0.
      But = Progres == 0 ? 1.0f : Progres;
      Progres = 0;
      return 0;
    case CH_RENOVER:
    case CH_EXPLORER:
      // Renovation and exploration are not reversed. The record is left unchanged and 1 is
      // returned, whereas the reversed cases above return 0.
      return 1;
    default:
      return 0;
  }
}

// The labels follow the cases in Inverse. Genres with nothing to reverse return nullptr, which
// Annuler in terre_textes.cpp passes on, so their lines offer no action.
const char* CChantier::GetTxtInverse() const {
  switch (Genre()) {
    case CH_CONSTRUIRE: return "Démolir";
    case CH_RENOVER:
    case CH_EXPLORER: return "Stopper";
    case CH_URBANISER: return "Désurbaniser";
    default: return nullptr;
  }
}

// --- tables ---

void EcrireTableTerre(compat::ByteWriter& w, CTableLong& table) {
  // Writes the record count as a u32, then each row's longs as that row's kind prepares them.
  // LireTableTerre reads the same layout back.
  const int32_t n = table.GetCount(), l = table.GetRecordLength();
  w.u32(static_cast<uint32_t>(n));
  // A negative record length gives an empty buffer, so only the count is written and each row
  // contributes nothing.
  std::vector<int32_t> rec(static_cast<size_t>(std::max(l, 0)));
  for (int32_t i = 0; i < n; ++i) {
    std::copy_n(table.GetRecord(i), rec.size(), rec.begin());
    Preparer<CParcel>(rec);
    Preparer<CConst>(rec);
    Preparer<CVille>(rec);
    Preparer<CChantier>(rec);
    w.u32s(rec.data(), rec.size());
  }
}

bool LireTableTerre(compat::ByteReader& r, CTableLong& table) {
  const uint32_t n = r.u32();
  const int32_t l = table.GetRecordLength();
  // This rejects a short read, more records than there are parcels, or a table with no record
  // length.
  if (!r.ok() || n > static_cast<uint32_t>(NB_PARCELLES) || l <= 0) return false;
  // The check compares whole records, by division, before anything is allocated, so n * l can
  // never overflow. For example, 80 bytes left with l = 5 allows at most 4 records.
  if (r.remaining() / 4 / static_cast<size_t>(l) < n) return false;
  std::vector<int32_t> recs(static_cast<size_t>(n) * static_cast<size_t>(l));
  for (int32_t& v : recs) v = r.i32();
  // Every record is checked against all four kinds before SetRecords. On any failure the table is
  // left as it was.
  if (!r.ok() || !Lisibles<CParcel>(recs, l) || !Lisibles<CConst>(recs, l) || !Lisibles<CVille>(recs, l) ||
      !Lisibles<CChantier>(recs, l))
    return false;
  return table.SetRecords(recs.data(), static_cast<int32_t>(n)) != 0;
}

// Appends the raw count and records to b without decoding them, 4 + n * longs * 4 bytes in all: n
// = 3 with longs = 5 appends 64 bytes. If a check fails, b keeps the bytes already appended,
// including the count.
bool LireOctetsTableTerre(HANDLE hFile, int32_t longs, std::vector<uint8_t>& b) {
  const size_t debut = b.size();
  b.resize(debut + 4);
  if (!model::LireFichier(hFile, b.data() + debut, 4)) return false;
  const uint32_t n = compat::load_le32(b.data() + debut);
  if (n > static_cast<uint32_t>(NB_PARCELLES) || longs <= 0) return false;
  const size_t octets = static_cast<size_t>(n) * static_cast<size_t>(longs) * 4;
  b.resize(debut + 4 + octets);
  // A count of zero reads only the count.
  return octets == 0 || model::LireFichier(hFile, b.data() + debut + 4, octets);
}

// --- look-ups by key ---

template <class Rec>
static bool LireRec(CTableLong& t, int32_t parcelle, Rec& out) {
  // A table of another record length is never decoded as this kind.
  if (t.GetRecordLength() != Rec::NB_LONGS) return false;
  const int32_t* l = t.GetItem(parcelle, 1);
  if (!l) return false;
  out = Rec::FromLongs(l);
  return true;
}

template <class Rec>
static bool EcrireRec(CTableLong& t, const Rec& rec) {
  if (t.GetRecordLength() != Rec::NB_LONGS) return false;
  int32_t l[Rec::NB_LONGS];
  rec.ToLongs(l);
  // A record with the same Parcelle is overwritten in place. Only a new parcel adds a row.
  if (int32_t* p = t.GetItem(rec.Parcelle, 1)) {
    std::memcpy(p, l, sizeof l);
    return true;
  }
  return t.AddItem(l) != nullptr;
}

bool LireParcel(CTableLong& t, int32_t p, CParcel& out) { return LireRec(t, p, out); }
bool LireConst(CTableLong& t, int32_t p, CConst& out) { return LireRec(t, p, out); }
bool LireVille(CTableLong& t, int32_t p, CVille& out) { return LireRec(t, p, out); }
bool LireChantier(CTableLong& t, int32_t p, CChantier& out) { return LireRec(t, p, out); }
bool EcrireParcel(CTableLong& t, const CParcel& r) { return EcrireRec(t, r); }
bool EcrireConst(CTableLong& t, const CConst& r) { return EcrireRec(t, r); }
bool EcrireVille(CTableLong& t, const CVille& r) { return EcrireRec(t, r); }
bool EcrireChantier(CTableLong& t, const CChantier& r) { return EcrireRec(t, r); }

bool EffacerRecord(CTableLong& t, int32_t parcelle) {
  const int32_t* p = t.GetItem(parcelle, 1);
  // Returns false both when the parcel has no record and when the delete fails.
  return p && t.DelItem(p) != 0;
}
