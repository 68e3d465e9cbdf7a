// Saved records described once.  A record's layout is a table of fields
// (name, type, count, bounds) in the record's order; the record is written
// and read from that one table, so a field cannot be written in one place
// and read from another.  Each field starts where the one before it ends
// (Champs gives the offsets), and a record of a known size is checked as it
// is compiled: a table whose fields do not end at that size does not build.
//
//   constexpr auto kChampsNappe = model::Champs({
//       CHAMP(SNappe, Type), CHAMP(SNappe, Premiere),
//       CHAMP(SNappe, Derniere), CHAMP(SNappe, Quantite),
//   });
//   constexpr model::SDisposition kNappe = model::Disposition<kChampsNappe>("SNappe", TAILLE_NAPPE);
//
// A field's type and count come from its member: an integer, float or
// double, or an array of them (arrays of arrays count every value), bytes
// for a char array; an array of structs takes the struct's own table.
// Pointer slots are written 0 and never read.
//
// A load is all or nothing: every value is checked first (floats finite
// and within their magnitude, bounded integers within their bounds), then
// the record is stored.  A save holds its figures within those magnitudes
// and checks what it writes the same way (RefusEcrit): a game the model
// could not load back is never saved.  Bytes
// are checked where they come in (a file, a disc, a saved game); a record
// the model keeps in memory in its own form (a table's longs) is stored
// without the checks.  Writing, checking and storing are compiled for each
// table from its fields (Disposition<table>), so that a record read in a
// loop costs about what a copy of its fields does.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <array>
#include <concepts>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <compat/bytes.h>
#include <compat/wintypes.h>

namespace model {

enum class TypeChamp : uint8_t { I8, U8, I16, U16, I32, U32, F32, F64, Octets, Pointeur, Records };

// The largest magnitude of a saved float or double unless its field says
// otherwise: eight orders above the largest figure of 500 years of play (a
// country's economy, some 3e10), and so far below the float range that a
// year of play from a loaded game cannot take a figure past it.  A load
// refuses a figure past it; a save writes such a figure at the bound.
inline constexpr double kPlafondReel = 1e18;

// What a load does with an integer outside its bounds.
enum class HorsBornes : uint8_t {
  Libre,      // no bounds
  Refuser,    // the record is refused
  Ramener,    // the nearest bound is stored
  Zero,       // 0 is stored
  Identique,  // the value must be the one the object holds, or the record is refused
};

struct SDisposition;

struct SChamp {
  const char* Nom = nullptr;
  uint32_t Decalage = 0;  // offset in the record (Champs sets it)
  TypeChamp Type = TypeChamp::Octets;
  uint32_t Nombre = 1;  // values (bytes, pointer slots, records)
  // The first value in the object (null: a pointer slot; a null result
  // writes zeros and refuses the load).
  void* (*Adresse)(void* objet) = nullptr;
  const SDisposition* Element = nullptr;  // Records: the element's table
  uint32_t Pas = 0;                       // Records: bytes from one element to the next in memory
  HorsBornes Action = HorsBornes::Libre;
  int64_t Min = 0, Max = 0;
  bool AvecAussi = false;  // one more value accepted besides [Min, Max]
  int64_t Aussi = 0;
  double PlafondReel = kPlafondReel;  // floats: the largest magnitude accepted

  constexpr uint32_t Largeur() const;  // bytes in the record

  constexpr SChamp Refuser(int64_t min, int64_t max) const { return Borne(HorsBornes::Refuser, min, max); }
  constexpr SChamp Ramener(int64_t min, int64_t max) const { return Borne(HorsBornes::Ramener, min, max); }
  constexpr SChamp ZeroHors(int64_t min, int64_t max) const { return Borne(HorsBornes::Zero, min, max); }
  constexpr SChamp Identique() const { return Borne(HorsBornes::Identique, 0, 0); }
  // Only the first n values of the member are saved.
  constexpr SChamp Premiers(uint32_t n) const {
    SChamp c = *this;
    c.Nombre = n < Nombre ? n : Nombre;
    return c;
  }
  // Floats: magnitudes up to `plafond` are accepted.
  constexpr SChamp Plafond(double plafond) const {
    SChamp c = *this;
    c.PlafondReel = plafond;
    return c;
  }
  constexpr SChamp Ou(int64_t v) const {
    SChamp c = *this;
    c.AvecAussi = true;
    c.Aussi = v;
    return c;
  }

 private:
  constexpr SChamp Borne(HorsBornes a, int64_t min, int64_t max) const {
    SChamp c = *this;
    c.Action = a;
    c.Min = min;
    c.Max = max;
    return c;
  }
};

// A field that refuses a record, and where (the offset within the record).
struct SRefus {
  const SChamp* Champ = nullptr;
  uint32_t Decalage = 0;
  explicit operator bool() const { return Champ != nullptr; }
};

struct SDisposition {
  const char* Nom = nullptr;
  const SChamp* Champs = nullptr;
  uint32_t NbChamps = 0;
  uint32_t Taille = 0;  // bytes of the record
  // Compiled from the table (Disposition): the record's bytes from the
  // object; the first field that refuses the bytes; the bytes into the
  // object, unchecked.
  void (*Ecrire)(const void* objet, uint8_t* p) = nullptr;
  SRefus (*Verifier)(const uint8_t* p, const void* objet) = nullptr;
  void (*Stocker)(const uint8_t* p, void* objet) = nullptr;
};

constexpr uint32_t LargeurValeur(TypeChamp t) {
  switch (t) {
    case TypeChamp::I8:
    case TypeChamp::U8:
    case TypeChamp::Octets: return 1;
    case TypeChamp::I16:
    case TypeChamp::U16: return 2;
    case TypeChamp::F64: return 8;
    default: return 4;
  }
}

constexpr uint32_t SChamp::Largeur() const {
  return Type == TypeChamp::Records ? Nombre * Element->Taille : Nombre * LargeurValeur(Type);
}

// The first field of a table that does not start where the one before it
// ends (the first at 0), or nb when the last does not end at the record's
// size; -1 when the table is sound.
constexpr int ChampMalPlace(const SChamp* t, uint32_t nb, uint32_t taille) {
  uint32_t fin = 0;
  for (uint32_t i = 0; i < nb; ++i) {
    if (t[i].Decalage != fin) return static_cast<int>(i);
    if (t[i].Type == TypeChamp::Records && !t[i].Element) return static_cast<int>(i);
    fin += t[i].Largeur();
  }
  return fin == taille ? -1 : static_cast<int>(nb);
}

namespace detail {
// Called only when a table is unsound: a table built at compile time then
// fails to build.
inline void ChampsHorsDePlace() {}
}  // namespace detail

// --- fields from members and globals ---

namespace detail {

template <class T>
consteval TypeChamp TypeValeur() {
  if constexpr (std::is_same_v<T, char>) return TypeChamp::Octets;
  else if constexpr (std::is_same_v<T, int8_t>) return TypeChamp::I8;
  else if constexpr (std::is_same_v<T, uint8_t>) return TypeChamp::U8;
  else if constexpr (std::is_same_v<T, int16_t>) return TypeChamp::I16;
  else if constexpr (std::is_same_v<T, uint16_t>) return TypeChamp::U16;
  else if constexpr (std::is_same_v<T, int32_t>) return TypeChamp::I32;
  else if constexpr (std::is_same_v<T, uint32_t>) return TypeChamp::U32;
  else if constexpr (std::is_same_v<T, float>) return TypeChamp::F32;
  else if constexpr (std::is_same_v<T, double>) return TypeChamp::F64;
  else {
    static_assert(sizeof(T) == 0, "a saved field is an integer, a float, a double or a char array");
    return TypeChamp::Octets;
  }
}

template <class P>
struct Membre;
template <class C, class T>
struct Membre<T C::*> {
  using Type = T;
};

template <class C, auto M>
void* AdresseMembre(void* objet) {
  return static_cast<void*>(&(static_cast<C*>(objet)->*M));
}

template <auto* G>
void* AdresseGlobale(void*) {
  return static_cast<void*>(G);
}

// A field of type T (a value or an array of values) at that address.
template <class T>
constexpr SChamp Valeurs(const char* nom, void* (*adresse)(void*)) {
  using E = std::remove_all_extents_t<T>;
  SChamp c;
  c.Nom = nom;
  c.Type = TypeValeur<std::remove_cv_t<E>>();
  c.Nombre = static_cast<uint32_t>(sizeof(T) / sizeof(E));
  c.Adresse = adresse;
  return c;
}

// A record of type T, or an array of them, with the element's table.
template <class T>
constexpr SChamp Records(const char* nom, void* (*adresse)(void*), const SDisposition& element) {
  using E = std::remove_all_extents_t<T>;
  static_assert(std::is_class_v<E>, "records are structs");
  SChamp c;
  c.Nom = nom;
  c.Type = TypeChamp::Records;
  c.Nombre = static_cast<uint32_t>(sizeof(T) / sizeof(E));
  c.Adresse = adresse;
  c.Element = &element;
  c.Pas = static_cast<uint32_t>(sizeof(E));
  return c;
}

}  // namespace detail

// A member M of class C.
template <class C, auto M>
consteval SChamp Champ(const char* nom) {
  using T = typename detail::Membre<decltype(M)>::Type;
  return detail::Valeurs<T>(nom, &detail::AdresseMembre<C, M>);
}
template <class C, auto M>
consteval SChamp Champ(const char* nom, const SDisposition& element) {
  using T = typename detail::Membre<decltype(M)>::Type;
  return detail::Records<T>(nom, &detail::AdresseMembre<C, M>, element);
}

// A global G (its address).
template <auto* G>
consteval SChamp Global(const char* nom) {
  return detail::Valeurs<std::remove_pointer_t<decltype(G)>>(nom, &detail::AdresseGlobale<G>);
}
template <auto* G>
consteval SChamp Global(const char* nom, const SDisposition& element) {
  return detail::Records<std::remove_pointer_t<decltype(G)>>(nom, &detail::AdresseGlobale<G>, element);
}

namespace detail {
// Called only for a field that is not in the table.
inline void ChampInconnu() {}
}  // namespace detail

// The offset of member M of class C in a table, or of the field named nom
// (a field that is not in the table does not build).
template <class C, auto M, size_t N>
consteval uint32_t DecalageDe(const std::array<SChamp, N>& t) {
  for (const SChamp& c : t)
    if (c.Adresse == &detail::AdresseMembre<C, M>) return c.Decalage;
  detail::ChampInconnu();
  return 0;
}
template <size_t N>
consteval uint32_t DecalageDe(const std::array<SChamp, N>& t, std::string_view nom) {
  for (const SChamp& c : t)
    if (nom == c.Nom) return c.Decalage;
  detail::ChampInconnu();
  return 0;
}
#define DECALAGE(table, C, m) ::model::DecalageDe<C, &C::m>(table)

// n values of type T at an address the object gives (an array it points to).
template <class T>
consteval SChamp Tableau(const char* nom, uint32_t n, void* (*adresse)(void*)) {
  SChamp c = detail::Valeurs<T>(nom, adresse);
  c.Nombre = n;
  return c;
}

// n 4-byte pointer slots: written 0, never read.
consteval SChamp Pointeurs(const char* nom, uint32_t n = 1) {
  SChamp c;
  c.Nom = nom;
  c.Type = TypeChamp::Pointeur;
  c.Nombre = n;
  return c;
}

#define CHAMP(C, m, ...) ::model::Champ<C, &C::m>(#m __VA_OPT__(, ) __VA_ARGS__)
#define GLOBAL(g, ...) ::model::Global<&g>(#g __VA_OPT__(, ) __VA_ARGS__)

// A record's table: its fields in the record's order, each at the offset
// where the one before it ends.
template <size_t N>
consteval std::array<SChamp, N> Champs(const SChamp (&champs)[N]) {
  std::array<SChamp, N> t{};
  uint32_t fin = 0;
  for (size_t i = 0; i < N; ++i) {
    t[i] = champs[i];
    t[i].Decalage = fin;
    fin += t[i].Largeur();
  }
  return t;
}

// The bytes of a record of that table.
template <size_t N>
constexpr uint32_t TailleDe(const std::array<SChamp, N>& t) {
  return N == 0 ? 0 : t[N - 1].Decalage + t[N - 1].Largeur();
}

// --- the code compiled for a table ---

namespace detail {

inline bool DansBornes(const SChamp& c, int64_t v) {
  return (v >= c.Min && v <= c.Max) || (c.AvecAussi && v == c.Aussi);
}

template <class T>
inline T LireValeur(const uint8_t* q) {
  if constexpr (std::is_same_v<T, float>) return compat::load_lef32(q);
  else if constexpr (std::is_same_v<T, double>) return compat::load_lef64(q);
  else if constexpr (sizeof(T) == 1) return static_cast<T>(q[0]);
  else if constexpr (sizeof(T) == 2) return static_cast<T>(compat::load_le16(q));
  else return static_cast<T>(compat::load_le32(q));
}

template <class T>
inline void EcrireValeur(uint8_t* q, T v) {
  if constexpr (std::is_same_v<T, float>) compat::store_lef32(q, v);
  else if constexpr (std::is_same_v<T, double>) compat::store_lef64(q, v);
  else if constexpr (sizeof(T) == 1) q[0] = static_cast<uint8_t>(v);
  else if constexpr (sizeof(T) == 2) compat::store_le16(q, static_cast<uint16_t>(v));
  else compat::store_le32(q, static_cast<uint32_t>(v));
}

// Whether a float or double read for field c is accepted: finite, and
// within the field's magnitude.
inline bool ReelAdmis(const SChamp& c, double v) { return std::isfinite(v) && std::fabs(v) <= c.PlafondReel; }

template <TypeChamp t>
struct CType;
template <> struct CType<TypeChamp::I8> { using T = int8_t; };
template <> struct CType<TypeChamp::U8> { using T = uint8_t; };
template <> struct CType<TypeChamp::Octets> { using T = uint8_t; };
template <> struct CType<TypeChamp::I16> { using T = int16_t; };
template <> struct CType<TypeChamp::U16> { using T = uint16_t; };
template <> struct CType<TypeChamp::I32> { using T = int32_t; };
template <> struct CType<TypeChamp::U32> { using T = uint32_t; };
template <> struct CType<TypeChamp::F32> { using T = float; };
template <> struct CType<TypeChamp::F64> { using T = double; };

constexpr bool EstEntier(TypeChamp t) {
  return t == TypeChamp::I8 || t == TypeChamp::U8 || t == TypeChamp::I16 || t == TypeChamp::U16 ||
         t == TypeChamp::I32 || t == TypeChamp::U32;
}

// Field I of table T.
template <const auto& T, size_t I>
void EcrireChamp(const void* objet, uint8_t* p) {
  constexpr SChamp c = T[I];
  uint8_t* q = p + c.Decalage;
  if constexpr (c.Type == TypeChamp::Pointeur) {
    std::memset(q, 0, c.Largeur());
  } else {
    const void* a = c.Adresse(const_cast<void*>(objet));
    if (!a) {
      std::memset(q, 0, c.Largeur());
    } else if constexpr (c.Type == TypeChamp::Records) {
      constexpr auto ecrire = c.Element->Ecrire;
      for (uint32_t i = 0; i < c.Nombre; ++i)
        ecrire(static_cast<const uint8_t*>(a) + static_cast<size_t>(i) * c.Pas,
               q + static_cast<size_t>(i) * c.Element->Taille);
    } else if constexpr (LargeurValeur(c.Type) == 1) {
      std::memcpy(q, a, c.Nombre);
    } else {
      using V = typename CType<c.Type>::T;
      const V* s = static_cast<const V*>(a);
      for (uint32_t i = 0; i < c.Nombre; ++i) EcrireValeur<V>(q + sizeof(V) * i, s[i]);
    }
  }
}

template <const auto& T, size_t I>
SRefus VerifierChamp(const uint8_t* p, const void* objet) {
  constexpr SChamp c = T[I];
  const uint8_t* q = p + c.Decalage;
  if constexpr (c.Type == TypeChamp::Pointeur) {
    return {};
  } else {
    const void* a = c.Adresse(const_cast<void*>(objet));
    if (!a) return {&T[I], c.Decalage};
    if constexpr (c.Type == TypeChamp::F32 || c.Type == TypeChamp::F64) {
      using V = typename CType<c.Type>::T;
      for (uint32_t i = 0; i < c.Nombre; ++i)
        if (!ReelAdmis(c, LireValeur<V>(q + sizeof(V) * i)))
          return {&T[I], c.Decalage + static_cast<uint32_t>(sizeof(V)) * i};
    } else if constexpr (c.Type == TypeChamp::Records) {
      constexpr auto verifier = c.Element->Verifier;
      for (uint32_t i = 0; i < c.Nombre; ++i) {
        const uint32_t decalage = c.Decalage + i * c.Element->Taille;
        if (SRefus r = verifier(p + decalage, static_cast<const uint8_t*>(a) + static_cast<size_t>(i) * c.Pas))
          return {r.Champ, decalage + r.Decalage};
      }
    } else if constexpr (EstEntier(c.Type) &&
                         (c.Action == HorsBornes::Refuser || c.Action == HorsBornes::Identique)) {
      using V = typename CType<c.Type>::T;
      for (uint32_t i = 0; i < c.Nombre; ++i) {
        const int64_t v = LireValeur<V>(q + sizeof(V) * i);
        const bool bon = c.Action == HorsBornes::Refuser ? DansBornes(c, v) : v == static_cast<const V*>(a)[i];
        if (!bon) return {&T[I], c.Decalage + static_cast<uint32_t>(sizeof(V)) * i};
      }
    }
    return {};
  }
}

template <const auto& T, size_t I>
void StockerChamp(const uint8_t* p, void* objet) {
  constexpr SChamp c = T[I];
  const uint8_t* q = p + c.Decalage;
  if constexpr (c.Type != TypeChamp::Pointeur) {
    void* a = c.Adresse(objet);
    if (!a) return;
    if constexpr (c.Type == TypeChamp::Records) {
      constexpr auto stocker = c.Element->Stocker;
      for (uint32_t i = 0; i < c.Nombre; ++i)
        stocker(q + static_cast<size_t>(i) * c.Element->Taille,
                static_cast<uint8_t*>(a) + static_cast<size_t>(i) * c.Pas);
    } else if constexpr (LargeurValeur(c.Type) == 1 && c.Action != HorsBornes::Ramener &&
                         c.Action != HorsBornes::Zero) {
      std::memcpy(a, q, c.Nombre);
    } else {
      using V = typename CType<c.Type>::T;
      V* d = static_cast<V*>(a);
      for (uint32_t i = 0; i < c.Nombre; ++i) {
        V v = LireValeur<V>(q + sizeof(V) * i);
        if constexpr (c.Action == HorsBornes::Ramener) {
          if (!DansBornes(c, v)) v = static_cast<V>(v < c.Min ? c.Min : c.Max);
        } else if constexpr (c.Action == HorsBornes::Zero) {
          if (!DansBornes(c, v)) v = 0;
        }
        d[i] = v;
      }
    }
  }
}

template <const auto& T>
void Ecrire(const void* objet, uint8_t* p) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (EcrireChamp<T, I>(objet, p), ...);
  }(std::make_index_sequence<std::size(T)>{});
}

template <const auto& T>
SRefus Verifier(const uint8_t* p, const void* objet) {
  SRefus r;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (void)((r = VerifierChamp<T, I>(p, objet), !r) && ...);
  }(std::make_index_sequence<std::size(T)>{});
  return r;
}

template <const auto& T>
void Stocker(const uint8_t* p, void* objet) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (StockerChamp<T, I>(p, objet), ...);
  }(std::make_index_sequence<std::size(T)>{});
}

}  // namespace detail

// The layout of a record from its table of fields (Champs), with its
// code; given a size (the format's), a table whose fields do not end at it
// does not build.
template <const auto& T>
consteval SDisposition Disposition(const char* nom, uint32_t taille = TailleDe(T)) {
  if (ChampMalPlace(std::data(T), static_cast<uint32_t>(std::size(T)), taille) != -1) detail::ChampsHorsDePlace();
  return SDisposition{nom,           std::data(T),           static_cast<uint32_t>(std::size(T)), taille,
                      &detail::Ecrire<T>, &detail::Verifier<T>, &detail::Stocker<T>};
}

// --- writing and reading ---

// The record's d.Taille bytes at p, from the object.
void EcrireOctets(const SDisposition& d, const void* objet, uint8_t* p);
// Checks the record's bytes against the table and the object (which is
// not changed); an empty result when the record can be stored.
SRefus VerifierOctets(const SDisposition& d, const uint8_t* p, const void* objet);
// Stores a checked record into the object.
void StockerOctets(const SDisposition& d, const uint8_t* p, void* objet);
// Checks, then stores; false (the object unchanged) when refused.
bool LireOctets(const SDisposition& d, const uint8_t* p, void* objet);

// A record's bytes as a save writes them: a figure past its field's
// magnitude is put at the bound; then the bytes are checked as a load
// would, and the first record a load would refuse (a figure that is not
// finite, an integer out of its bounds) is kept (RefusEcrit) until
// OublierRefusEcrit.
void PreparerEcrit(const SDisposition& d, uint8_t* p, const void* objet);
// The record's bytes from the object, as a save writes them (PreparerEcrit).
void EcrireChamps(const SDisposition& d, const void* objet, compat::ByteWriter& w);
// "Record.field" of the first record written since OublierRefusEcrit that a
// load would refuse; empty when there is none.
const std::string& RefusEcrit();
void OublierRefusEcrit();
// Notes "Record.field" as RefusEcrit, when nothing is noted yet: a block
// written without a table (the clock's text lines) that a load would refuse.
void NoterRefusEcrit(const std::string& champ);
// The next d.Taille bytes of r; a short block or a refused record fails
// the reader (at the record's start) and leaves the object as it was.
bool LireChamps(const SDisposition& d, compat::ByteReader& r, void* objet);

// --- an object's record ---
//
// A class with a saved record names its table (static const SDisposition
// kDisposition); these write and read it.  A class may add to the read:
//   bool AdmetOctets(const uint8_t* p) const   checked record bytes are
//                                              stored only when this holds;
//   void ApresLecture()                        runs once they are stored.

// The object's record, as a save writes it.
template <class C>
void Ecrire(compat::ByteWriter& w, const C& objet) {
  EcrireChamps(C::kDisposition, &objet, w);
}

// The object's record from the next bytes of r, all or nothing: a short
// block or a refused record fails the reader (at the record's start) and
// leaves the object as it was.
template <class C>
bool Lire(compat::ByteReader& r, C& objet) {
  const SDisposition& d = C::kDisposition;
  bool bon = r.remaining() >= d.Taille && !d.Verifier(r.here(), &objet);
  if constexpr (requires(const uint8_t* p) {
                  { objet.AdmetOctets(p) } -> std::same_as<bool>;
                })
    bon = bon && objet.AdmetOctets(r.here());
  if (!bon) {
    r.fail();
    return false;
  }
  d.Stocker(r.here(), &objet);
  r.skip(d.Taille);
  if constexpr (requires { objet.ApresLecture(); }) objet.ApresLecture();
  return true;
}

// --- a record on a file ---

// A record's bytes from the object, as a save writes them, in one write.
bool EcrireRecord(HANDLE h, const SDisposition& d, const void* objet);
// `taille` bytes in one read (a short read fails), given with the object
// to `lire`, which checks them before anything is stored.
bool LireRecord(HANDLE h, uint32_t taille, bool (*lire)(compat::ByteReader&, void*), void* objet);

// An object's record on a file, in one write.
template <class C>
bool Sauver(HANDLE h, const C& objet) {
  return EcrireRecord(h, C::kDisposition, &objet);
}
// The record's bytes in one read (a short read fails), read as Lire does.
template <class C>
bool Charger(HANDLE h, C& objet) {
  return LireRecord(
      h, C::kDisposition.Taille, [](compat::ByteReader& r, void* o) { return Lire(r, *static_cast<C*>(o)); },
      &objet);
}

}  // namespace model
