// Shared inside the dialogue system: the installed voice and face, and the
// data disc's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <compat/win32.h>

#include "dialogue/animation.h"

IVoixDialogue& VoixDialogue();
IVisageDialogue& VisageDialogue();

// A name under the data disc's root ("francais\homme\fra0057.wav").
std::string CheminDisque(const std::string& nom);

// A file of the data disc, read whole or in part.
class FichierDisque {
 public:
  FichierDisque() = default;
  ~FichierDisque() { Fermer(); }
  FichierDisque(const FichierDisque&) = delete;
  FichierDisque& operator=(const FichierDisque&) = delete;
  bool Ouvrir(const std::string& nom);
  uint64_t Taille() const { return taille_; }
  // Up to max bytes from the start; false when the read fails.
  bool Lire(std::vector<uint8_t>* octets, size_t max);
  void Fermer();

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
  uint64_t taille_ = 0;
};
