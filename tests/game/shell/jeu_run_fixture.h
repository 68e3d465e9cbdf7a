// The real program run in the test process on the sample disc: the disc
// mapped as D: with the install folder, a 1024 x 768 desktop, clicks given
// as host input, and WinMain run with a hook on each turn of its main loop.
#pragma once

#include <compat/detail/desktop.h>
#include <compat/detail/host.h>
#include <compat/paths.h>
#include <compat/testing.h>

#include <cstdlib>
#include <string>

#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "testutil.h"

namespace jeurun {

// The sample disc and install folder in dir, D: mapped on the disc, and a
// 1024 x 768 desktop; false when one fails.
inline bool PreparerDisque(const kvtest::TempDir& dir) {
  if (!kvtest::sample_disc(dir / "disc", dir / "install", "--map-drive D")) return false;
  compat::set_drive('D', dir / "disc");  // this process may have seen another disc
  setenv(kInstallEnv, (dir / "install").c_str(), 1);
  return compat::desktop::set_mode(1024, 768, 16);
}

// Where the screenshots go: KV_SCREENSHOTS, else the test's folder.
inline std::string DossierImages(const kvtest::TempDir& dir) {
  const char* garder = std::getenv("KV_SCREENSHOTS");
  return garder && *garder ? garder : dir.path();
}

inline void Cliquer(int x, int y) {
  using compat::host::InputEvent;
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove, e.x = x, e.y = y;
  compat::host::inject(e);
  e.kind = InputEvent::Kind::MouseDown;
  compat::host::inject(e);
  e.kind = InputEvent::Kind::MouseUp;
  compat::host::inject(e);
}

// WinMain with `tour` called on each turn of the main loop; its result.
inline int Lancer(void (*tour)()) {
  SetTourHook(tour);
  const int rc = WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr,
                         const_cast<char*>(""), SW_SHOWNORMAL);
  SetTourHook(nullptr);
  return rc;
}

}  // namespace jeurun
