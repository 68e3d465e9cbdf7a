// A dialogue driver on scripts assembled in the test, a recording shell and
// a speaker of the model; voices written to a temporary data disc.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "dialogue/voix.h"
#include "model/perso.h"
#include "model/presidence.h"
#include "platform/files.h"
#include "scrasm/scrasm.h"
#include "testutil.h"
#include <compat/testing.h>

namespace dlgtest {

inline const char* const kVava = R"(
variable flags u16 0
variable delai u16 2
variable resultat u8 6
)";

struct ShellEnregistre : IDialogueShell {
  std::vector<std::string> log;
  int32_t son = 0, perso = 0, interlocuteur = 0, clone = -1;
  int32_t SoundOn() override { return son; }
  int32_t PersoOn() override { return perso; }
  void RbUpdateDialog() override { log.push_back("RbUpdateDialog"); }
  int EffaceDialogue() override {
    log.push_back("EffaceDialogue");
    return 7;
  }
  void SetRunFlags(int32_t f) override { log.push_back("SetRunFlags " + std::to_string(f)); }
  void SetLetDrawTheClone(int32_t v) override { clone = v; }
  int32_t InterlocuteurSelectionne() override { return interlocuteur; }
};

// The voice slot: what was loaded, a play position set by the test.
struct VoixFactice : IVoixDialogue {
  std::vector<std::string> charges;
  int joues = 0, liberees = 0;
  bool joue = false;
  uint32_t position = 0;
  bool Charger(const char* chemin, const SFormatVoix&) override {
    charges.emplace_back(chemin);
    return true;
  }
  void Jouer() override {
    ++joues;
    joue = true;
  }
  bool Joue() override { return joue; }
  uint32_t Position() override { return position; }
  void Liberer() override { ++liberees; }
};

// A voice and its lip-sync list under the disc.
inline void EcrireVoix(const kvtest::TempDir& disc, const std::string& nom, const std::vector<SEntreeSynchro>& liste,
                       uint32_t frequence = 11025, uint32_t octets = 22050) {
  std::string chemin = nom;
  for (char& c : chemin)
    if (c == '\\') c = '/';
  std::filesystem::create_directories(std::filesystem::path(disc / chemin).parent_path());
  std::vector<uint8_t> wav = EnteteVoix(1, frequence, 16, octets);
  wav.resize(wav.size() + octets, 0);
  kvtest::write_file(disc / (chemin + ".wav"), wav);
  kvtest::write_file(disc / (chemin + ".syc"), EcrireSynchro(liste));
}

// The path the animation gives the voice slot for a voice name.
inline std::string CheminVoix(const kvtest::TempDir& disc, const std::string& nom) { return disc.path() + "/" + nom + ".wav"; }

struct Banc {
  ShellEnregistre shell;
  VoixFactice voix;
  CPresidence presidence;
  scrasm::Resultat asm_;
  std::unique_ptr<CDialogue> dialogue;
  CPerso perso;
  SRequete requete;

  // The script serves every speaker type; the person speaks with that type.
  explicit Banc(const std::string& script, uint8_t type = 2, uint8_t sexe = 0) {
    ReinitAnimation();
    ViderFileVoix();
    asm_ = scrasm::Assembler({{"vava", kVava}, {"test", script}});
    for (const std::string& e : asm_.erreurs) ADD_FAILURE() << e;
    CDialogue::Interpretes in;
    for (auto& i : in) i = std::make_unique<CDecoscr>(&asm_.script, &asm_.phrases);
    dialogue = std::make_unique<CDialogue>(std::move(in), 40);
    pDialogue = dialogue.get();
    pPresidence = &presidence;
    SetDialogueShell(&shell);
    SetVoixDialogue(&voix);
    perso.Type = type;
    perso.Sexe = sexe;
    requete.Numero = 12;
    requete.Sujet = 0x2A01;
    requete.Type = 1;
    requete.SetPerso(perso.GetId());
    std::memset(_vava, 0, TAILLE_VAVA);
  }
  ~Banc() {
    SetDialogueShell(nullptr);
    SetVoixDialogue(nullptr);
    SetVisageDialogue(nullptr);
    pDialogue = nullptr;
    pPresidence = nullptr;
    ReinitAnimation();
  }
  // The phrase number of a text.
  int Phrase(const std::string& texte) const {
    for (size_t k = 0; k < asm_.textes.size(); ++k)
      if (asm_.textes[k] == texte) return static_cast<int>(k);
    ADD_FAILURE() << "no phrase " << texte;
    return -1;
  }
  // The shell's answer action: the queue emptied, the dialogue continued.
  void Repondre(uint8_t n) {
    ViderFileVoix();
    dialogue->ContDialogue(n);
  }
};

}  // namespace dlgtest
