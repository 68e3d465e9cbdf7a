// The handle table of address-typed script operands.
#include "dialogue/adresses.h"

// Handles count up from 1, and the reset skips 0 after wraparound, so 0 never names an object; a
// null object is stored with size 0.
uint32_t CAdressesScript::Enregistrer(void* objet, uint32_t taille) {
  if (Suivant == 0) Suivant = 1;  // after 2^32 - 1 handles
  const uint32_t h = Suivant++;
  Objets[h] = SObjetScript{static_cast<uint8_t*>(objet), objet ? taille : 0};
  return h;
}

void CAdressesScript::Retirer(uint32_t handle) { Objets.erase(handle); }

SObjetScript CAdressesScript::Objet(uint32_t handle) const {
  auto it = Objets.find(handle);
  return it == Objets.end() ? SObjetScript{} : it->second;
}

// One table shared by every caller, built on first use.
CAdressesScript& AdressesScript() {
  static CAdressesScript table;
  return table;
}
