// Script values: loading and storing operands, expression groups, the
// operator table with its conversions, and the truth of a value.
#include <cmath>
#include <cstring>
#include <limits>

#include <compat/bytes.h>
#include <compat/crt.h>

#include "dialogue/adresses.h"
#include "dialogue/decoscr.h"

namespace {

bool ClasseValide(uint8_t c) {
  return (c >= TYPE_CHAR && c <= TYPE_DOUBLE) || c == 65 || c == 66 || c == 67;
}
bool Flottante(uint8_t c) { return c == TYPE_FLOAT || c == TYPE_DOUBLE; }
bool Signee(uint8_t c) { return c <= TYPE_LONG; }

// An integer slot, extended to 64 bits by its class.
int64_t Entier(const TSvar& v, uint8_t c) {
  switch (c) {
    case 1: return v.Char;
    case 65: return v.UChar;
    case 2: return v.Short;
    case 66: return v.UShort;
    case 3: return v.Long;
    default: return v.ULong;
  }
}

long double Reel(const TSvar& v, uint8_t c) {
  if (c == TYPE_FLOAT) return v.Float;
  if (c == TYPE_DOUBLE) return v.Double;
  return static_cast<long double>(Entier(v, c));
}

// Stores the low bits of x into the slot of an integer class.
void PoserEntier(TSvar& v, uint8_t c, int64_t x) {
  const auto u = static_cast<uint64_t>(x);
  switch (c) {
    case 1: v.Char = static_cast<int8_t>(static_cast<uint8_t>(u)); break;
    case 65: v.UChar = static_cast<uint8_t>(u); break;
    case 2: v.Short = static_cast<int16_t>(static_cast<uint16_t>(u)); break;
    case 66: v.UShort = static_cast<uint16_t>(u); break;
    case 3: v.Long = static_cast<int32_t>(static_cast<uint32_t>(u)); break;
    default: v.ULong = static_cast<uint32_t>(u); break;
  }
}

void PoserReel(TSvar& v, uint8_t c, long double x) {
  if (c == TYPE_FLOAT) v.Float = static_cast<float>(x);
  else v.Double = static_cast<double>(x);
}

// Truncation toward zero to a 64-bit integer; a value outside the range
// (or not a number) gives the most negative one, as the processor's
// conversion does.
int64_t Tronquer(long double x) {
  if (!(x >= -9223372036854775808.0L && x < 9223372036854775808.0L)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

// The right value converted to the class c, in its slot of r.
void Convertir(TSvar& r, const TSvar& v, uint8_t cv, uint8_t c) {
  if (Flottante(c)) {
    PoserReel(r, c, Reel(v, cv));
  } else if (Flottante(cv)) {
    PoserEntier(r, c, Tronquer(Reel(v, cv)));
  } else {
    PoserEntier(r, c, Entier(v, cv));
  }
}

// IEEE division, spelled out for a zero divisor.
long double Diviser(long double a, long double b) {
  if (b != 0) return a / b;
  if (a == 0 || std::isnan(a)) return std::numeric_limits<long double>::quiet_NaN();
  return (std::signbit(a) != std::signbit(b)) ? -std::numeric_limits<long double>::infinity()
                                              : std::numeric_limits<long double>::infinity();
}

}  // namespace

bool TypeConnu(uint8_t type) {
  const uint8_t t = type & 0x6F;
  if (ClasseValide(t)) return true;
  return t == 33 || t == 34 || t == 35 || t == 36 || t == 37 || t == 97 || t == 98 || t == 99;
}

uint32_t LargeurClasse(uint8_t classe) {
  switch (classe & 0x0F) {
    case TYPE_CHAR: return 1;
    case TYPE_SHORT: return 2;
    case TYPE_DOUBLE: return 8;
    default: return 4;
  }
}

int LongueurConstante(uint8_t type) {
  switch (type & 0x2F) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 4;
    case 5: return 8;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Loading and storing.

namespace {
void Charger(TSvar& out, uint8_t c, const uint8_t* p) {
  switch (c) {
    case 1: out.Char = static_cast<int8_t>(p[0]); break;
    case 65: out.UChar = p[0]; break;
    case 2: out.Short = static_cast<int16_t>(compat::load_le16(p)); break;
    case 66: out.UShort = compat::load_le16(p); break;
    case 3: out.Long = static_cast<int32_t>(compat::load_le32(p)); break;
    case 67: out.ULong = compat::load_le32(p); break;
    case 4: out.Float = compat::load_lef32(p); break;
    default: out.Double = compat::load_lef64(p); break;
  }
}

void Ranger(uint8_t* p, uint8_t c, const TSvar& v) {
  switch (c) {
    case 1: p[0] = static_cast<uint8_t>(v.Char); break;
    case 65: p[0] = v.UChar; break;
    case 2: compat::store_le16(p, static_cast<uint16_t>(v.Short)); break;
    case 66: compat::store_le16(p, v.UShort); break;
    case 3: compat::store_le32(p, static_cast<uint32_t>(v.Long)); break;
    case 67: compat::store_le32(p, v.ULong); break;
    case 4: compat::store_lef32(p, v.Float); break;
    default: compat::store_lef64(p, v.Double); break;
  }
}
}  // namespace

uint8_t* CDecoscr::Emplacement(uint8_t type, uint32_t offset, uint32_t largeur) {
  if (!Variables || offset > TailleVariables) return nullptr;
  if (type & TYPE_ADRESSE) {
    if (TailleVariables - offset < 4) return nullptr;
    const SObjetScript o = AdressesScript().Objet(compat::load_le32(Variables + offset));
    return o.Octets && o.Taille >= largeur ? o.Octets : nullptr;
  }
  return TailleVariables - offset >= largeur ? Variables + offset : nullptr;
}

uint8_t CDecoscr::AffectSvar(TSvar& out, uint8_t type, uint32_t offset) {
  out.Type = type;
  if (!TypeConnu(type)) return DECO_TYPE;
  const uint8_t c = ClasseType(type);
  const uint8_t* p = Emplacement(type, offset, LargeurClasse(c));
  if (!p) return DECO_HORS_VARIABLES;
  Charger(out, c, p);
  return DECO_OK;
}

uint8_t CDecoscr::Affect_var_resultat(uint32_t offset, const TSvar& valeur) {
  if (!TypeConnu(valeur.Type)) return DECO_TYPE;
  const uint8_t c = ClasseType(valeur.Type);
  uint8_t* p = Emplacement(valeur.Type, offset, LargeurClasse(c));
  if (!p) return DECO_HORS_VARIABLES;
  Ranger(p, c, valeur);
  return DECO_OK;
}

size_t CDecoscr::LireOperande(TSvar& out, size_t pos, uint8_t* code) {
  if (!Dans(pos, 1)) {
    *code = DECO_HORS_SCRIPT;
    return 0;
  }
  const uint8_t type = Script[pos];
  if (type & TYPE_CONSTANTE) {
    const auto n = static_cast<size_t>(LongueurConstante(type));
    if (n == 0) {
      out.Type = type;
      *code = DECO_TYPE;  // cannot be stepped over
      return 0;
    }
    if (!Dans(pos + 1, n)) {
      *code = DECO_HORS_SCRIPT;
      return 0;
    }
    out.Type = type;
    if (!TypeConnu(type)) {
      *code = DECO_TYPE;
    } else {
      Charger(out, ClasseType(type), Script.data() + pos + 1);
      *code = DECO_OK;
    }
    return pos + 1 + n;
  }
  if (!Dans(pos, 3)) {
    *code = DECO_HORS_SCRIPT;
    return 0;
  }
  *code = AffectSvar(out, type, Lire16(pos + 1));
  return pos + 3;
}

// ---------------------------------------------------------------------------
// Expression groups.

size_t CDecoscr::eval_expression(size_t pos) {
  Niveau = 1;
  std::vector<Element> liste;
  return eval_expression_r(pos + 1, liste);
}

size_t CDecoscr::eval_expression_r(size_t pos, std::vector<Element>& liste) {
  liste.clear();
  for (;;) {
    if (--Travail < 0) {
      Erreur = DECO_TROP_LONG;
      return 0;
    }
    if (!Dans(pos, 1)) {
      Erreur = DECO_HORS_SCRIPT;
      return 0;
    }
    const uint8_t b = Script[pos];
    if (b == OP_FIN_GROUPE) break;
    if (b == OP_GROUPE) {
      if (Niveau >= PROFONDEUR_GROUPES) {
        Erreur = DECO_TROP_PROFOND;
        return 0;
      }
      ++Niveau;
      std::vector<Element> interne;
      pos = eval_expression_r(pos + 1, interne);
      if (!pos) return 0;
      liste.push_back({false, 0, Result});
    } else if (b & TYPE_OPERANDE) {
      // A type outside the table leaves a value with that type and stale
      // slots; an operand that cannot be stepped over, or outside the block,
      // stops the run.
      uint8_t code;
      const size_t suite = LireOperande(Left, pos, &code);
      if (!suite || code == DECO_HORS_VARIABLES) {
        Erreur = code;
        return 0;
      }
      liste.push_back({false, 0, Left});
      pos = suite;
    } else if (b == OP_HASARD) {
      if (!Dans(pos, 3)) {
        Erreur = DECO_HORS_SCRIPT;
        return 0;
      }
      const uint32_t borne = Lire16(pos + 1);
      const auto r = static_cast<uint32_t>(compat::rt_rand());
      Left.Type = TYPE_NON_SIGNE | TYPE_SHORT;
      Left.UShort = static_cast<uint16_t>((r * borne) >> 15);
      liste.push_back({false, 0, Left});
      pos += 3;
    } else {
      liste.push_back({true, b, TSvar{}});
      ++pos;
    }
  }
  --Niveau;
  compute_liste(liste);
  return pos + 1;
}

// Left to right, no precedence; the running value keeps the type of the
// first value.  A group that does not alternate values and operators folds
// what it can: leading and trailing operators are ignored, a value with no
// operator before it (after the first) is ignored, and an empty group is
// the long 0.
void CDecoscr::compute_liste(const std::vector<Element>& liste) {
  bool premier = true;
  bool enAttente = false;
  uint8_t operateur = 0;
  for (const Element& e : liste) {
    if (e.Operateur) {
      if (!premier) {
        enAttente = true;
        operateur = e.Code;
      }
      continue;
    }
    if (premier) {
      Result = e.Valeur;
      premier = false;
    } else if (enAttente) {
      Left = Result;
      Right = e.Valeur;
      ComputeOperation(Result, Left, Right, operateur);
      enAttente = false;
    }
  }
  if (premier) {
    Result = TSvar{};
    Result.Type = TYPE_LONG;
  }
}

uint8_t CDecoscr::make_operation(uint8_t typeA, uint32_t adresseA, const TSvar& b, uint8_t operateur) {
  const uint8_t code = AffectSvar(Left, typeA, adresseA);
  if (code) return code;
  Right = b;
  return ComputeOperation(Result, Left, Right, operateur);
}

// ---------------------------------------------------------------------------
// Operations.

uint8_t CDecoscr::ComputeOperation(TSvar& res, TSvar& g, const TSvar& d, uint8_t op) {
  res.Type = g.Type;
  if (op < OPE_AFFECTE || op > OPE_DECALE_D) return DECO_OPERATEUR;
  const uint8_t c = ClasseType(g.Type);
  if (!ClasseValide(c)) return DECO_OK;
  const bool unaire = op == OPE_NON || op == OPE_COMPLEMENT;
  const uint8_t cd = ClasseType(d.Type);
  if (!unaire && !ClasseValide(cd)) return DECO_OK;

  TSvar conv;
  if (!unaire) Convertir(conv, d, cd, c);

  if (Flottante(c)) {
    const long double a = Reel(g, c);
    const long double b = unaire ? 0 : Reel(conv, c);
    // Arithmetic takes a double right value unrounded into a float
    // computation.
    const long double bx = (c == TYPE_FLOAT && cd == TYPE_DOUBLE) ? d.Double : b;
    switch (op) {
      case OPE_AFFECTE: PoserReel(res, c, b); break;
      case OPE_AJOUTE:
      case OPE_PLUS: PoserReel(res, c, a + bx); break;
      case OPE_RETIRE:
      case OPE_MOINS: PoserReel(res, c, a - bx); break;
      case OPE_FOIS: PoserReel(res, c, a * bx); break;
      case OPE_DIVISE: PoserReel(res, c, Diviser(a, bx)); break;
      case OPE_NON: PoserReel(res, c, a == 0 ? 1 : 0); break;
      case OPE_ET: PoserReel(res, c, (a != 0 && b != 0) ? 1 : 0); break;
      case OPE_OU: PoserReel(res, c, (a != 0 || b != 0) ? 1 : 0); break;
      case OPE_INF: PoserReel(res, c, a < b ? 1 : 0); break;
      case OPE_INF_EGAL: PoserReel(res, c, a <= b ? 1 : 0); break;
      case OPE_SUP: PoserReel(res, c, a > b ? 1 : 0); break;
      case OPE_SUP_EGAL: PoserReel(res, c, a >= b ? 1 : 0); break;
      case OPE_EGAL: PoserReel(res, c, a == b ? 1 : 0); break;
      case OPE_DIFF: PoserReel(res, c, a != b ? 1 : 0); break;
      default: return DECO_OK;  // remainder, complement, bitwise and shifts
    }
  } else {
    // 8- and 16-bit values widen to 32 bits by their class; computed in 32
    // bits and truncated to the class's width.
    const int64_t a = Entier(g, c);
    const int64_t b = unaire ? 0 : Entier(conv, c);
    const auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    int64_t r;
    switch (op) {
      case OPE_AFFECTE: r = b; break;
      case OPE_AJOUTE:
      case OPE_PLUS: r = ua + ub; break;
      case OPE_RETIRE:
      case OPE_MOINS: r = ua - ub; break;
      case OPE_FOIS: r = ua * ub; break;
      case OPE_DIVISE:
      case OPE_RESTE:
        // By 0 nothing is computed; the most negative long divided by -1
        // wraps to itself with remainder 0.
        if (b == 0) return DECO_OK;
        if (c == 67) {
          r = op == OPE_DIVISE ? ua / ub : ua % ub;
        } else {
          const auto sa = static_cast<int32_t>(ua), sb = static_cast<int32_t>(ub);
          if (sa == std::numeric_limits<int32_t>::min() && sb == -1) r = op == OPE_DIVISE ? sa : 0;
          else r = op == OPE_DIVISE ? sa / sb : sa % sb;
        }
        break;
      case OPE_NON: r = a == 0; break;
      case OPE_ET: r = a != 0 && b != 0; break;
      case OPE_OU: r = a != 0 || b != 0; break;
      // Signed classes hold sign-extended values, unsigned ones zero-extended
      // values: one 64-bit comparison serves both.
      case OPE_INF: r = a < b; break;
      case OPE_INF_EGAL: r = a <= b; break;
      case OPE_SUP: r = a > b; break;
      case OPE_SUP_EGAL: r = a >= b; break;
      case OPE_EGAL: r = a == b; break;
      case OPE_DIFF: r = a != b; break;
      case OPE_COMPLEMENT: r = ~a; break;
      case OPE_BIT_ET: r = a & b; break;
      case OPE_BIT_OU: r = a | b; break;
      case OPE_BIT_OUX: r = a ^ b; break;
      case OPE_DECALE_G: r = ua << ((ub & 0xFF) % 32); break;
      default: {  // OPE_DECALE_D
        const uint32_t n = (ub & 0xFF) % 32;
        r = Signee(c) ? static_cast<int64_t>(static_cast<int32_t>(ua) >> n) : static_cast<int64_t>(ua >> n);
        break;
      }
    }
    PoserEntier(res, c, r);
  }
  if (op == OPE_AFFECTE || op == OPE_AJOUTE || op == OPE_RETIRE) {
    if (Flottante(c)) PoserReel(g, c, Reel(res, c));
    else PoserEntier(g, c, Entier(res, c));
  }
  return DECO_OK;
}

bool CDecoscr::resultat_condition(const TSvar& v) {
  const uint8_t c = ClasseType(v.Type);
  if (!ClasseValide(c)) return true;
  if (Flottante(c)) return Reel(v, c) != 0;
  return Entier(v, c) != 0;
}
