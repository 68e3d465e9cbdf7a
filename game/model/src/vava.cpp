// _vava, the script variables shared with the dialogue scripts: a plain
// 22-byte block read and written by offset, 16-bit values little-endian.
#include "model/acteur.h"

uint8_t _vava[TAILLE_VAVA] = {};

uint8_t VavaLire8(int offset) { return offset >= 0 && offset < TAILLE_VAVA ? _vava[offset] : 0; }

uint16_t VavaLire16(int offset) {
  if (offset < 0 || offset + 1 >= TAILLE_VAVA) return 0;
  return static_cast<uint16_t>(_vava[offset] | (_vava[offset + 1] << 8));
}

void VavaEcrire8(int offset, uint8_t valeur) {
  if (offset >= 0 && offset < TAILLE_VAVA) _vava[offset] = valeur;
}

void VavaEcrire16(int offset, uint16_t valeur) {
  if (offset < 0 || offset + 1 >= TAILLE_VAVA) return;
  _vava[offset] = static_cast<uint8_t>(valeur & 0xFF);
  _vava[offset + 1] = static_cast<uint8_t>(valeur >> 8);
}
