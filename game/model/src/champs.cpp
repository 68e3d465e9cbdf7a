// Writing, checking and storing a record from its table of fields.
#include "model/champs.h"

#include <cstring>

namespace model {

namespace {

int64_t Entier(TypeChamp t, const uint8_t* q) {
  switch (t) {
    case TypeChamp::I8: return static_cast<int8_t>(q[0]);
    case TypeChamp::U8: return q[0];
    case TypeChamp::I16: return static_cast<int16_t>(compat::load_le16(q));
    case TypeChamp::U16: return compat::load_le16(q);
    case TypeChamp::I32: return static_cast<int32_t>(compat::load_le32(q));
    default: return compat::load_le32(q);
  }
}

int64_t EntierObjet(TypeChamp t, const void* a, uint32_t i) {
  switch (t) {
    case TypeChamp::I8: return static_cast<const int8_t*>(a)[i];
    case TypeChamp::U8: return static_cast<const uint8_t*>(a)[i];
    case TypeChamp::I16: return static_cast<const int16_t*>(a)[i];
    case TypeChamp::U16: return static_cast<const uint16_t*>(a)[i];
    case TypeChamp::I32: return static_cast<const int32_t*>(a)[i];
    default: return static_cast<const uint32_t*>(a)[i];
  }
}

bool Entier(TypeChamp t) {
  return t == TypeChamp::I8 || t == TypeChamp::U8 || t == TypeChamp::I16 || t == TypeChamp::U16 ||
         t == TypeChamp::I32 || t == TypeChamp::U32;
}

bool DansBornes(const SChamp& c, int64_t v) {
  return (v >= c.Min && v <= c.Max) || (c.AvecAussi && v == c.Aussi);
}

// The value a load stores for v.
int64_t Corrige(const SChamp& c, int64_t v) {
  if (DansBornes(c, v)) return v;
  if (c.Action == HorsBornes::Ramener) return v < c.Min ? c.Min : c.Max;
  if (c.Action == HorsBornes::Zero) return 0;
  return v;
}

template <class T>
void StockerEntiers(const SChamp& c, const uint8_t* q, void* a) {
  T* d = static_cast<T*>(a);
  const uint32_t l = LargeurValeur(c.Type);
  const bool corrige = c.Action == HorsBornes::Ramener || c.Action == HorsBornes::Zero;
  for (uint32_t i = 0; i < c.Nombre; ++i) {
    int64_t v = Entier(c.Type, q + i * l);
    d[i] = static_cast<T>(corrige ? Corrige(c, v) : v);
  }
}

template <class T>
void EcrireEntiers(const SChamp& c, const void* a, uint8_t* q) {
  const T* s = static_cast<const T*>(a);
  for (uint32_t i = 0; i < c.Nombre; ++i) {
    if constexpr (sizeof(T) == 1) q[i] = static_cast<uint8_t>(s[i]);
    else if constexpr (sizeof(T) == 2) compat::store_le16(q + 2 * i, static_cast<uint16_t>(s[i]));
    else compat::store_le32(q + 4 * i, static_cast<uint32_t>(s[i]));
  }
}

}  // namespace

void EcrireOctets(const SDisposition& d, const void* objet, uint8_t* p) {
  for (uint32_t k = 0; k < d.NbChamps; ++k) {
    const SChamp& c = d.Champs[k];
    uint8_t* q = p + c.Decalage;
    const void* a = c.Adresse ? c.Adresse(const_cast<void*>(objet)) : nullptr;
    if (!a) {
      std::memset(q, 0, c.Largeur());
      continue;
    }
    switch (c.Type) {
      case TypeChamp::I8:
      case TypeChamp::U8:
      case TypeChamp::Octets: std::memcpy(q, a, c.Nombre); break;
      case TypeChamp::I16: EcrireEntiers<int16_t>(c, a, q); break;
      case TypeChamp::U16: EcrireEntiers<uint16_t>(c, a, q); break;
      case TypeChamp::I32: EcrireEntiers<int32_t>(c, a, q); break;
      case TypeChamp::U32: EcrireEntiers<uint32_t>(c, a, q); break;
      case TypeChamp::F32:
        for (uint32_t i = 0; i < c.Nombre; ++i) compat::store_lef32(q + 4 * i, static_cast<const float*>(a)[i]);
        break;
      case TypeChamp::F64:
        for (uint32_t i = 0; i < c.Nombre; ++i) compat::store_lef64(q + 8 * i, static_cast<const double*>(a)[i]);
        break;
      case TypeChamp::Records:
        for (uint32_t i = 0; i < c.Nombre; ++i)
          EcrireOctets(*c.Element, static_cast<const uint8_t*>(a) + static_cast<size_t>(i) * c.Pas,
                       q + static_cast<size_t>(i) * c.Element->Taille);
        break;
      case TypeChamp::Pointeur: std::memset(q, 0, c.Largeur()); break;
    }
  }
}

SRefus VerifierOctets(const SDisposition& d, const uint8_t* p, const void* objet) {
  for (uint32_t k = 0; k < d.NbChamps; ++k) {
    const SChamp& c = d.Champs[k];
    const uint8_t* q = p + c.Decalage;
    if (c.Type == TypeChamp::Pointeur) continue;
    const void* a = c.Adresse ? c.Adresse(const_cast<void*>(objet)) : nullptr;
    if (!a) return {&c, c.Decalage};
    switch (c.Type) {
      case TypeChamp::F32:
        for (uint32_t i = 0; i < c.Nombre; ++i)
          if (!std::isfinite(compat::load_lef32(q + 4 * i))) return {&c, c.Decalage + 4 * i};
        break;
      case TypeChamp::F64:
        for (uint32_t i = 0; i < c.Nombre; ++i)
          if (!std::isfinite(compat::load_lef64(q + 8 * i))) return {&c, c.Decalage + 8 * i};
        break;
      case TypeChamp::Records:
        for (uint32_t i = 0; i < c.Nombre; ++i) {
          const uint32_t decalage = c.Decalage + i * c.Element->Taille;
          if (SRefus r = VerifierOctets(*c.Element, p + decalage,
                                        static_cast<const uint8_t*>(a) + static_cast<size_t>(i) * c.Pas))
            return {r.Champ, decalage + r.Decalage};
        }
        break;
      default:
        if (!Entier(c.Type)) break;
        if (c.Action == HorsBornes::Refuser) {
          for (uint32_t i = 0; i < c.Nombre; ++i)
            if (!DansBornes(c, Entier(c.Type, q + i * LargeurValeur(c.Type))))
              return {&c, c.Decalage + i * LargeurValeur(c.Type)};
        } else if (c.Action == HorsBornes::Identique) {
          for (uint32_t i = 0; i < c.Nombre; ++i)
            if (Entier(c.Type, q + i * LargeurValeur(c.Type)) != EntierObjet(c.Type, a, i))
              return {&c, c.Decalage + i * LargeurValeur(c.Type)};
        }
        break;
    }
  }
  return {};
}

void StockerOctets(const SDisposition& d, const uint8_t* p, void* objet) {
  for (uint32_t k = 0; k < d.NbChamps; ++k) {
    const SChamp& c = d.Champs[k];
    if (c.Type == TypeChamp::Pointeur || !c.Adresse) continue;
    void* a = c.Adresse(objet);
    if (!a) continue;
    const uint8_t* q = p + c.Decalage;
    switch (c.Type) {
      case TypeChamp::Octets: std::memcpy(a, q, c.Nombre); break;
      case TypeChamp::I8: StockerEntiers<int8_t>(c, q, a); break;
      case TypeChamp::U8: StockerEntiers<uint8_t>(c, q, a); break;
      case TypeChamp::I16: StockerEntiers<int16_t>(c, q, a); break;
      case TypeChamp::U16: StockerEntiers<uint16_t>(c, q, a); break;
      case TypeChamp::I32: StockerEntiers<int32_t>(c, q, a); break;
      case TypeChamp::U32: StockerEntiers<uint32_t>(c, q, a); break;
      case TypeChamp::F32:
        for (uint32_t i = 0; i < c.Nombre; ++i) static_cast<float*>(a)[i] = compat::load_lef32(q + 4 * i);
        break;
      case TypeChamp::F64:
        for (uint32_t i = 0; i < c.Nombre; ++i) static_cast<double*>(a)[i] = compat::load_lef64(q + 8 * i);
        break;
      case TypeChamp::Records:
        for (uint32_t i = 0; i < c.Nombre; ++i)
          StockerOctets(*c.Element, q + static_cast<size_t>(i) * c.Element->Taille,
                        static_cast<uint8_t*>(a) + static_cast<size_t>(i) * c.Pas);
        break;
      case TypeChamp::Pointeur: break;
    }
  }
}

bool LireOctets(const SDisposition& d, const uint8_t* p, void* objet) {
  if (VerifierOctets(d, p, objet)) return false;
  StockerOctets(d, p, objet);
  return true;
}

void EcrireChamps(const SDisposition& d, const void* objet, compat::ByteWriter& w) {
  EcrireOctets(d, objet, w.append(d.Taille));
}

bool LireChamps(const SDisposition& d, compat::ByteReader& r, void* objet) {
  if (r.remaining() < d.Taille || !LireOctets(d, r.here(), objet)) {
    r.fail();
    return false;
  }
  r.skip(d.Taille);
  return true;
}

}  // namespace model
