// The objects that address-typed script operands designate.
//
// The variable block keeps a 32-bit field for such an operand (compiled
// scripts fix the offsets), too narrow for a native address.  The field
// holds a handle of this table instead: whoever owns an object that a script
// reads or writes through an address registers it here and writes the handle
// into the block; the interpreter resolves the handle and never reads beyond
// the registered size.  Handles are never 0 and are not reused.
#pragma once

#include <cstdint>
#include <map>

struct SObjetScript {
  uint8_t* Octets = nullptr;
  uint32_t Taille = 0;
};

class CAdressesScript {
 public:
  // A new handle for the object's taille bytes.
  uint32_t Enregistrer(void* objet, uint32_t taille);
  void Retirer(uint32_t handle);
  // The object of a handle; Octets null when the handle designates nothing.
  SObjetScript Objet(uint32_t handle) const;
  void Vider() { Objets.clear(); }

 private:
  std::map<uint32_t, SObjetScript> Objets;
  uint32_t Suivant = 1;
};

// The process-wide table the interpreters resolve handles in.
CAdressesScript& AdressesScript();
