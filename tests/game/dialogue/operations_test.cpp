// The operator table: (left, right, operator) -> result across the classes,
// with the conversions of the right value to the left's class.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogue/decoscr.h"

namespace {

TSvar V(uint8_t type, double v) {
  TSvar s;
  s.Type = type;
  switch (ClasseType(type)) {
    case 1: s.Char = static_cast<int8_t>(v); break;
    case 65: s.UChar = static_cast<uint8_t>(v); break;
    case 2: s.Short = static_cast<int16_t>(v); break;
    case 66: s.UShort = static_cast<uint16_t>(v); break;
    case 3: s.Long = static_cast<int32_t>(v); break;
    case 67: s.ULong = static_cast<uint32_t>(v); break;
    case 4: s.Float = static_cast<float>(v); break;
    case 5: s.Double = v; break;
    default: break;
  }
  return s;
}

double Of(const TSvar& s) {
  switch (ClasseType(s.Type)) {
    case 1: return s.Char;
    case 65: return s.UChar;
    case 2: return s.Short;
    case 66: return s.UShort;
    case 3: return s.Long;
    case 67: return s.ULong;
    case 4: return s.Float;
    default: return s.Double;
  }
}

constexpr uint8_t C = 1, UC = 65, S = 2, US = 66, L = 3, UL = 67, F = 4, D = 5;

struct Cas {
  uint8_t tg;
  double g;
  uint8_t td;
  double d;
  uint8_t op;
  double attendu;
};

TEST(Operations, TableOfClassesAndConversions) {
  const double umax = 4294967295.0;
  const Cas cas[] = {
      {L, 3, F, 2.9, OPE_PLUS, 5},                 // right truncated to long
      {F, 2.9, L, 3, OPE_PLUS, 2.9f + 3.0f},       // float keeps its class
      {UC, 250, UC, 10, OPE_PLUS, 4},
      {C, 100, C, 100, OPE_PLUS, -56},
      {L, -1, UL, 1, OPE_INF, 1},                  // 1 becomes long 1
      {UL, umax, L, -1, OPE_SUP, 0},               // -1 becomes the largest unsigned long
      {C, 1, L, 8, OPE_DECALE_G, 0},
      {L, 1, L, 33, OPE_DECALE_G, 2},              // count modulo 32
      {L, 1, L, 256 + 2, OPE_DECALE_G, 4},         // low 8 bits of the count
      {S, -8, L, 1, OPE_DECALE_D, -4},             // arithmetic shift
      {US, 0x8000, L, 15, OPE_DECALE_D, 1},        // logical shift
      {UL, 0x80000000u, L, 31, OPE_DECALE_D, 1},
      {L, -7, L, 2, OPE_DIVISE, -3},
      {L, -7, L, 2, OPE_RESTE, -1},
      {UL, umax, L, 2, OPE_DIVISE, 2147483647},    // unsigned division
      {UC, 200, UC, 7, OPE_RESTE, 4},
      {C, 0, L, 99, OPE_NON, 1},
      {C, 3, L, 0, OPE_NON, 0},
      {F, 0, L, 5, OPE_NON, 1},
      {C, 5, L, 256, OPE_ET, 0},                   // 256 reduced to 0 in class 1
      {L, 5, D, 0.5, OPE_ET, 0},                   // 0.5 truncated to 0
      {F, 0, D, 0.5, OPE_OU, 1},
      {UC, 0, L, 0, OPE_COMPLEMENT, 255},
      {S, 0, L, 0, OPE_COMPLEMENT, -1},
      {UC, 0xF0, L, 0x3C, OPE_BIT_ET, 0x30},
      {US, 0xF000, L, 0x0F0F, OPE_BIT_OU, 0xFF0F},
      {L, 6, L, 3, OPE_BIT_OUX, 5},
      {UC, 200, C, -1, OPE_SUP, 0},                // -1 becomes 255
      {C, -1, UC, 200, OPE_INF, 0},                // 200 becomes -56
      {D, 1.5, L, 2, OPE_FOIS, 3},
      {D, 1, L, 4, OPE_DIVISE, 0.25},
      {F, 1.5, F, 1.5, OPE_EGAL, 1},
      {D, 2, F, 2.5, OPE_SUP_EGAL, 0},
      {L, 7, L, 7, OPE_INF_EGAL, 1},
      {L, 7, L, 7, OPE_DIFF, 0},
      {L, 0, D, -2.7, OPE_AFFECTE, -2},            // truncation toward zero
      {UC, 0, D, 300, OPE_AFFECTE, 44},            // low 8 bits of 300
      {L, 0, D, 1e20, OPE_AFFECTE, 0},             // out of 64 bits: the most negative, low bits 0
      {S, 10, L, 70000, OPE_AJOUTE, static_cast<int16_t>(70010 & 0xFFFF)},
      {UL, 5, L, 7, OPE_RETIRE, umax - 1},
      {L, 2000000000, L, 2000000000, OPE_PLUS, -294967296},  // wraps in 32 bits
  };
  for (const Cas& k : cas) {
    TSvar g = V(k.tg, k.g), d = V(k.td, k.d), r;
    EXPECT_EQ(CDecoscr::ComputeOperation(r, g, d, k.op), DECO_OK);
    EXPECT_EQ(r.Type, k.tg) << "op " << int(k.op);
    EXPECT_DOUBLE_EQ(Of(r), k.attendu) << int(k.tg) << " " << k.g << " op " << int(k.op) << " " << int(k.td) << " "
                                       << k.d;
  }
}

TEST(Operations, AssignOperatorsUpdateTheLeftToo) {
  for (uint8_t op : {OPE_AFFECTE, OPE_AJOUTE, OPE_RETIRE}) {
    TSvar g = V(L, 10), d = V(L, 4), r;
    CDecoscr::ComputeOperation(r, g, d, op);
    EXPECT_EQ(g.Long, r.Long);
  }
  TSvar g = V(L, 10), d = V(L, 4), r;
  CDecoscr::ComputeOperation(r, g, d, OPE_PLUS);
  EXPECT_EQ(g.Long, 10);
}

// Operations that compute nothing leave the result's slot as it was (its
// type still becomes the left's).
TEST(Operations, NothingComputedKeepsTheResultSlot) {
  struct {
    TSvar g, d;
    uint8_t op;
  } cas[] = {
      {V(F, 7.5), V(L, 2), OPE_RESTE},
      {V(D, 1), V(L, 1), OPE_DECALE_G},
      {V(F, 1), V(L, 1), OPE_BIT_ET},
      {V(D, 1), V(L, 0), OPE_COMPLEMENT},
      {V(L, 5), V(L, 0), OPE_DIVISE},   // integer division by 0
      {V(UC, 5), V(L, 0), OPE_RESTE},
      {V(L, 5), V(6, 0), OPE_PLUS},     // right class outside the table
      {V(0x46, 5), V(L, 1), OPE_PLUS},  // left class outside the table
  };
  for (auto& k : cas) {
    TSvar r;
    r.Long = 1234;
    r.Float = 12.5f;
    r.Double = 99.5;
    r.UChar = 77;
    EXPECT_EQ(CDecoscr::ComputeOperation(r, k.g, k.d, k.op), DECO_OK);
    EXPECT_EQ(r.Type, k.g.Type);
    EXPECT_EQ(r.Long, 1234);
    EXPECT_EQ(r.Float, 12.5f);
    EXPECT_EQ(r.Double, 99.5);
    EXPECT_EQ(r.UChar, 77);
  }
}

TEST(Operations, MostNegativeLongDividedByMinusOneWraps) {
  TSvar g = V(L, 0), d = V(L, -1), r;
  g.Long = std::numeric_limits<int32_t>::min();
  CDecoscr::ComputeOperation(r, g, d, OPE_DIVISE);
  EXPECT_EQ(r.Long, std::numeric_limits<int32_t>::min());
  CDecoscr::ComputeOperation(r, g, d, OPE_RESTE);
  EXPECT_EQ(r.Long, 0);
}

TEST(Operations, FloatingDivisionByZeroGivesInfinityOrNaN) {
  TSvar r;
  TSvar g = V(F, 1), d = V(L, 0);
  CDecoscr::ComputeOperation(r, g, d, OPE_DIVISE);
  EXPECT_TRUE(std::isinf(r.Float) && r.Float > 0);
  g = V(D, -2);
  CDecoscr::ComputeOperation(r, g, d, OPE_DIVISE);
  EXPECT_TRUE(std::isinf(r.Double) && r.Double < 0);
  g = V(D, 0);
  CDecoscr::ComputeOperation(r, g, d, OPE_DIVISE);
  EXPECT_TRUE(std::isnan(r.Double));
}

// A double right value enters a float computation unrounded: 1 + (2^-24 +
// 2^-50) rounds up to the next float, while the right rounded first (2^-24)
// would tie back to 1.  Assign converts (rounds) first.
TEST(Operations, DoubleRightValueEntersFloatArithmeticUnrounded) {
  TSvar r, g = V(F, 1), d = V(D, std::ldexp(1.0, -24) + std::ldexp(1.0, -50));
  CDecoscr::ComputeOperation(r, g, d, OPE_PLUS);
  EXPECT_EQ(r.Float, 1.0f + std::ldexp(1.0f, -23));
  CDecoscr::ComputeOperation(r, g, d, OPE_AFFECTE);
  EXPECT_EQ(r.Float, std::ldexp(1.0f, -24));
}

TEST(Operations, OperatorOutsideTheTableGives14) {
  for (uint8_t op : {0, 2, 26, 27, 40, 255}) {
    TSvar r, g = V(L, 1), d = V(L, 1);
    EXPECT_EQ(CDecoscr::ComputeOperation(r, g, d, op), DECO_OPERATEUR) << int(op);
    EXPECT_EQ(r.Type, L);
  }
}

TEST(Operations, TruthOfAValueByItsClass) {
  EXPECT_FALSE(CDecoscr::resultat_condition(V(L, 0)));
  EXPECT_TRUE(CDecoscr::resultat_condition(V(L, -1)));
  EXPECT_FALSE(CDecoscr::resultat_condition(V(F, -0.0)));
  EXPECT_TRUE(CDecoscr::resultat_condition(V(D, 1e-300)));
  // Bits 7, 5 and 4 are ignored: an address-typed or constant value is
  // judged by its class's slot.
  TSvar v = V(UC, 0);
  v.Type = 0xF1 & ~0x40;  // 0xB1: char, constant, address, operand bits
  v.Char = 0;
  v.Long = 5;  // stale slot of another class
  EXPECT_FALSE(CDecoscr::resultat_condition(v));
  // A type outside the table counts as true.
  TSvar x;
  x.Type = 0x07;
  EXPECT_TRUE(CDecoscr::resultat_condition(x));
}

}  // namespace
