// Sprite banks: the input is a ".hif" file; when it loads, every sprite is
// drawn in every mode, plain and stretched, on 8- and 16-bit surfaces,
// across the surface's edges.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_commun.h"
#include "platform/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Ecrire("banque.hif", data, size);
  if (path.empty()) return 0;
  static CBitmap* s8 = new CBitmap(24, 16, 0, FALSE, 8);
  static CBitmap* s16 = new CBitmap(24, 16, 0, FALSE, 16);
  for (CBitmap* b : {s8, s16}) {
    if (b->LoadBankSpr(path.c_str(), 1, nullptr) != kBankOk) continue;
    if (!b->SelectBankSpr(1)) continue;
    const int32_t n = b->Slots[1].nSprites < 16 ? b->Slots[1].nSprites : 16;
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t mode : {0, 3}) {
        b->AffSprite(3, 2, nullptr, i, 0, mode);
        b->AffSprite(-5, 14, nullptr, i, 512, mode);
      }
      RECT clip{2, 2, 10, 10};
      b->AffSprite(20, -3, &clip, i, 2.5f, 0.5f, 0);
      b->ClsWithSpritetrans(nullptr, i);
      if (i == 0) b->FillWithSprite(nullptr, i);
      RECT r;
      b->CalcRectSprite(4, 4, i, 1.5f, &r);
      b->GetTailleSprite(i);
    }
  }
  return 0;
}
