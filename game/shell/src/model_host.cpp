// The shell as the model's host: what the clock and the map read of the
// shell, the atlas picture, and the refreshers the model calls.
#include "model/host.h"
#include "shell/cinema.h"
#include "shell/evenements.h"
#include "model/election.h"
#include "model/map.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/hooks.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

class HoteShell final : public IModelHost {
 public:
  int32_t GetRunFlags() override { return RunFlags; }
  void SetRunFlags(int32_t flags) override { ::SetRunFlags(flags); }
  void ChooseFli() override { ::ChooseFli(); }
  void RunEventAn() override { ::RunEventAn(); }
  int RunEventMois() override { return ::RunEventMois(); }
  bool DialogueOuvert() override { return dial_ouvert != 0; }
  int StartDialogue(SRequete* requete) override { return kvhooks::DemarrerDialogue(requete); }
  void NourrirMusique() override {
    if (Musique_On) kvhooks::NourrirMusique();
  }

  bool CurseurCarteNormal() override { return hCursTop == hCursMap[MapCursType]; }
  int Niveau() override { return ::Niveau; }
  int NumPaysSelect() override { return ::NumPaysSelect; }
  bool EtatSelectionne(int etat) override { return etat >= 0 && etat < 33 && tEtatSelect[etat]; }
  void SetNiveau(int niveau) override { ::Niveau = niveau; }

  // The atlas picture (a TGA of the disc): the old one stays when the new
  // one cannot be read.
  bool ChargerAtlas(const char* nom) override {
    const char* chemin = GetExtNameFile(nom);
    auto* atlas = new CBitmap(chemin, DIB_RGB_COLORS);
    if (!atlas || !atlas->HasPixels()) {
      delete atlas;
      return false;
    }
    delete pbmAtlas;
    pbmAtlas = atlas;
    return true;
  }

  void UpdateMap() override { ::UpdateMap(); }
  void UpdateParcelle() override { carte::UpdateParcCour(NumParcCour); }
  void UpdateStatis() override { kvhooks::UpdateStatis(); }
  void Update_Dispo_info() override { kvhooks::Update_Dispo_info(); }
  void Updateinfo6() override { kvhooks::Updateinfo6(); }
  void Updatethermometre5() override { kvhooks::Updatethermometre5(); }
};

HoteShell g_hote;

}  // namespace

void InstallerHoteModele() { SetModelHost(&g_hote); }
