// The program's entry: the game's WinMain, with this process's instance.
#include "shell/kvapp.h"

// The instance handle is the classic image base; nothing reads it but the
// resource lookups, which ignore it.
int main() {
  return WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr,
                 const_cast<char*>(""), SW_SHOWNORMAL);
}
