// LoadBitmapA on an arbitrary registered .bmp resource.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compat/resources.h"
#include "compat/win32.h"
#include "compat/wingdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each run registers the input under the same name, "Fuzz", that LoadBitmapA then asks for; a
  // loaded bitmap is deleted.
  compat::resources::add_bitmap("Fuzz", {std::vector<uint8_t>(data, data + size)});
  if (HBITMAP b = LoadBitmapA(reinterpret_cast<HINSTANCE>(1), "Fuzz")) DeleteObject(b);
  return 0;
}
