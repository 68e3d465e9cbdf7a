// A panel layout file on broken bytes: read, then every page placed, drawn
// and clicked on a small panel, with callbacks that answer from the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "shell/hypercontrol.h"
#include "shell/liaison.h"

namespace {
// Every callback answers from the input bytes: the answer for an id is the byte at that id modulo
// the input size, so with 10 bytes id 23 reads byte 3, and with no bytes every answer is 0.
struct Octets : ILiaison {
  const uint8_t* d = nullptr;
  size_t n = 0;
  int v(int id) const { return n ? d[static_cast<size_t>(id) % n] : 0; }
  int GetOnOff(int id) override { return v(id) & 1; }
  int GetColor(int id) override { return v(id); }
  int GetSprCurseur(int id) override { return v(id) & 1; }
  int Getspr(int id) override { return v(id) % 16; }
  int GetNbItem(int id) override { return v(id) % 12; }
  // Byte values 0 to 255 give ranges from -20 to 235 here and values from -100 to 665 below, so
  // negative answers are reached too.
  float GetRange(int id) override { return static_cast<float>(v(id)) - 20; }
  double GetValeur(int id) override { return v(id) * 3.0 - 100; }
  int SetValeur(int, float) override { return 0; }
  const char* GetTexte(int id) override { return v(id) & 1 ? "Texte de la zone" : nullptr; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HWIN layout;
  if (!HWIN::Lire(data, size, &layout)) return 0;
  // Made on the first run and kept for all later ones: a 64 by 48 surface at 8 bits.
  static CBitmap* surface = new CBitmap(64, 48, DIB_RGB_COLORS, TRUE, 8);
  Octets o;
  o.d = data;
  o.n = size;
  SetLiaison(&o);
  CHyperControl c(&layout, surface, layout.NbPages(), 80, 40);
  for (int32_t p = 0; p < c.NbPages() && p < 8; ++p) {
    c.NewHWin(p);
    // Each zone is pressed at its top-left corner, dragged one pixel right, timed, released, then
    // highlighted just inside its bottom-right corner.
    for (int32_t i = 0; i < c.ZoneCount; ++i) {
      const RECT r = c.Zones[i].rc;
      c.LeftButtonDown(r.left, r.top);
      c.MouseMove(r.left + 1, r.top);
      c.Time();
      c.LeftButtonUp();
      c.HighLight(r.right - 1, r.bottom - 1);
    }
    c.GetCheck();
    c.GetSelect();
  }
  // Cleared before o goes out of scope, and ClicEnCours set back to 0, so nothing from this run
  // reaches the next one.
  SetLiaison(nullptr);
  ClicEnCours = 0;
  return 0;
}
