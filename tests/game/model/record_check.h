// Round-trip helper for saved records: fills a record's bytes with a
// pattern, reads it, writes it back and compares byte by byte, naming the
// first differing offset.
#pragma once

#include <gtest/gtest.h>

#include <compat/bytes.h>

#include <cstdint>
#include <vector>
#include "model/champs.h"

// Bytes 0..n-1 that decode to ordinary numbers whatever the field width:
// small positive values in every byte position would make NaN-free floats;
// here each 4-byte group holds a float/int pattern and doubles read two of them.
inline std::vector<uint8_t> MotifOctets(size_t n, uint32_t graine) {
  std::vector<uint8_t> b(n);
  uint32_t x = graine;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>((x >> 16) & 0x3F);  // never a NaN exponent
  }
  return b;
}

template <class Rec>
void VerifierAllerRetour(Rec& rec, size_t taille, const std::vector<size_t>& pointeurs, uint32_t graine = 7) {
  std::vector<uint8_t> in = MotifOctets(taille, graine);
  for (size_t off : pointeurs)
    for (int k = 0; k < 4; ++k) in[off + k] = 0;
  compat::ByteReader r(in.data(), in.size());
  ASSERT_TRUE(model::Lire(r, rec));
  EXPECT_EQ(r.offset(), taille);
  compat::ByteWriter w;
  model::Ecrire(w, rec);
  ASSERT_EQ(w.size(), taille);
  for (size_t i = 0; i < taille; ++i)
    ASSERT_EQ(static_cast<int>(w.data()[i]), static_cast<int>(in[i])) << "first difference at offset " << i;
  // A short block fails and changes nothing.
  compat::ByteReader court(in.data(), taille - 1);
  Rec autre = rec;
  EXPECT_FALSE(model::Lire(court, autre));
  compat::ByteWriter w2;
  model::Ecrire(w2, autre);
  EXPECT_EQ(w2.data(), w.data());
}
