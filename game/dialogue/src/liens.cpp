// The animation's links to the game library's sound slot 0, to the face
// engine and to the data disc's files.
#include <compat/dsound.h>

#include "dialogue/dialogue.h"
#include "dialogue_interne.h"
#include "faces3d/morph.h"
#include "faces3d/visage.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "vorn/gl_frame.h"
#include "vorn/gl_sound.h"

namespace {

// All voice playback shares sound slot 0, so loading a voice replaces whatever that slot held.
constexpr int32_t kSlot = 0;

class VoixSlot final : public IVoixDialogue {
 public:
  // The game window is handed over before opening the file. The slot's buffer is then sized from
  // the parsed format and filled with TailleDonnees bytes, and the file handle is closed. Success
  // means the slot's status is not -1 afterwards.
  bool Charger(const char* chemin, const SFormatVoix& f) override {
    if (HWND h = DialogueShell().FenetreJeu()) GL_SetHwnd(h);
    HANDLE h = GL_OpenWAV(chemin);
    if (!h) return false;
    GL_AllocDirectSound(static_cast<int32_t>(f.Frequence), static_cast<int32_t>(f.TailleDonnees), f.Bits,
                        f.Canaux, kSlot);
    GL_LoadDirectSound(h, static_cast<int32_t>(f.TailleDonnees), kSlot);
    GL_CloseWAV(h);
    return GL_GetDirectSoundStatus(kSlot) != -1;
  }
  void Jouer() override { GL_PlayDirectSound(kSlot, 0); }
  bool Joue() override {
    const int32_t s = GL_GetDirectSoundStatus(kSlot);
    // A negative status, such as -1 for an empty slot, counts as not playing.
    return s > 0 && (s & DSBSTATUS_PLAYING);
  }
  uint32_t Position() override {
    DWORD p = 0;
    GL_GetDirectSoundPosition(kSlot, &p, nullptr);
    return p;
  }
  void Liberer() override {
    GL_StopDirectSound(kSlot);
    GL_FreeDirectSound(kSlot);
  }
};

// The face engine on the dialogue's face surface.
class VisageMoteur final : public IVisageDialogue {
 public:
  // The list after its unused entry 0, up to its end mark.
  std::vector<SPositionSommet> InitDataMorph(uint8_t sexe) override {
    std::vector<SPositionSommet> out;
    const faces3d::MorphCoord* c = ::InitDataMorph(sexe);
    // A missing morph list yields an empty vector.
    if (!c) return out;
    for (size_t i = 1; c[i].x != faces3d::kMorphEndMark; ++i) out.push_back({c[i].x, c[i].y, c[i].z});
    return out;
  }
  void CloseDataMorph() override { ::CloseDataMorph(); }
  void InitMorph(uint8_t m, float fx, float fy, float fz, int16_t pas) override { ::InitMorph(m, fx, fy, fz, pas); }
  void Morphing() override { ::Morphing(); }
  void DirectMorph(int32_t v, int16_t x, int16_t y, int16_t z) override { ::DirectMorph(v, x, y, z); }
  int32_t GetObs(int axe) override {
    // Axis 0 is X, 1 is Y, and any other value is Z.
    return axe == 0 ? Cvisage_Get_Obs_X() : axe == 1 ? Cvisage_Get_Obs_Y() : Cvisage_Get_Obs_Z();
  }
  void PutObs(int axe, int32_t angle) override {
    if (axe == 0) Cvisage_Put_Obs_X(angle);
    else if (axe == 1) Cvisage_Put_Obs_Y(angle);
    else Cvisage_Put_Obs_Z(angle);
  }
  void NouvelleImage() override {
    // Does nothing while no dialogue or face surface exists.
    if (pDialogue && pDialogue->Visage()) pDialogue->Visage()->Visage3d_NewFrame(0);
  }
};

VoixSlot g_voix_slot;
VisageMoteur g_visage_moteur;
IVoixDialogue* g_voix = &g_voix_slot;
IVisageDialogue* g_visage = &g_visage_moteur;

}  // namespace

IVoixDialogue& VoixDialogue() { return *g_voix; }
IVisageDialogue& VisageDialogue() { return *g_visage; }

// Like SetDialogueShell, this returns the previously installed custom voice or null, and null
// restores the built-in slot; SetVisageDialogue below works the same way.
IVoixDialogue* SetVoixDialogue(IVoixDialogue* voix) {
  IVoixDialogue* avant = g_voix == &g_voix_slot ? nullptr : g_voix;
  g_voix = voix ? voix : &g_voix_slot;
  return avant;
}

IVisageDialogue* SetVisageDialogue(IVisageDialogue* visage) {
  IVisageDialogue* avant = g_visage == &g_visage_moteur ? nullptr : g_visage;
  g_visage = visage ? visage : &g_visage_moteur;
  return avant;
}

// A plain concatenation: no separator is inserted between the root and the name.
std::string CheminDisque(const std::string& nom) { return std::string(_txtExtCD) + nom; }

bool FichierDisque::Ouvrir(const std::string& nom) {
  // Any file already open is closed first, so one object can be reused.
  Fermer();
  h_ = compat::OpenFileBounded(CheminDisque(nom).c_str(), compat::kLargestFile);
  if (h_ == INVALID_HANDLE_VALUE) return false;
  DWORD haut = 0;
  const DWORD bas = GetFileSize(h_, &haut);
  // The size is joined from its high and low words, e.g. haut 1 and bas 16 give 4294967312.
  taille_ = (static_cast<uint64_t>(haut) << 32) | bas;
  return true;
}

bool FichierDisque::Lire(std::vector<uint8_t>* octets, size_t max) {
  if (h_ == INVALID_HANDLE_VALUE) return false;
  // Reads min(size, max) bytes; an empty file gives an empty vector and true, and a short read
  // returns false.
  const size_t n = taille_ < max ? static_cast<size_t>(taille_) : max;
  octets->assign(n, 0);
  DWORD lus = 0;
  if (n && (!ReadFile(h_, octets->data(), static_cast<DWORD>(n), &lus, nullptr) || lus != n)) return false;
  return true;
}

void FichierDisque::Fermer() {
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  // Clearing the size makes Taille report 0 after closing.
  taille_ = 0;
}
