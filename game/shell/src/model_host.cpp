// The shell as the model's host: what the clock reads of the shell.
#include "model/host.h"
#include "shell/cinema.h"
#include "shell/evenements.h"
#include "shell/hooks.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

namespace {

class HoteShell final : public IModelHost {
 public:
  int32_t GetRunFlags() override { return RunFlags; }
  void SetRunFlags(int32_t flags) override { ::SetRunFlags(flags); }
  void ChooseFli() override { ::ChooseFli(); }
  void RunEventAn() override { ::RunEventAn(); }
  int RunEventMois() override { return ::RunEventMois(); }
  void NourrirMusique() override {
    if (Musique_On) kvhooks::NourrirMusique();
  }
};

HoteShell g_hote;

}  // namespace

void InstallerHoteModele() { SetModelHost(&g_hote); }
