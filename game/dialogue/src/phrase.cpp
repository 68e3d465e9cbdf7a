// Phrase tables: expanding a phrase with its value inserts into the pending
// command, and reading the pending texts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <compat/bytes.h>

#include "dialogue/adresses.h"
#include "dialogue/decoscr.h"

namespace {
// Byte that starts an insert inside a phrase text; a type byte and the operand follow it.
constexpr uint8_t INSERTION = 0xF0;
}

// pos points at the 3-byte phrase instruction, which is an opcode followed by a 16-bit phrase
// number. The table's first 32-bit word is the offset of the first text, so dividing it by 4 gives
// the entry count. For example, 40 gives 10 entries, numbered 0 to 9. The text is copied with its
// inserts expanded and silently cut at TAILLE_TAMPON - 1 bytes, while the scan still walks on to
// its 0.
uint8_t CDecoscr::prepare_phrase(size_t pos) {
  if (!Dans(pos, 3)) return DECO_HORS_SCRIPT;
  const uint32_t n = Lire16(pos + 1);
  NumDernierePhrase = n;
  const size_t taille = Phrases.size();
  // A malformed phrase marks the whole pending command as malformed, not just this entry.
  auto malformee = [&](uint8_t code) {
    Cmd->Type = CMD_MAL_FORMEE;
    return code;
  };
  // The table has (first entry / 4) entries; each text must end within the file.
  const size_t nb = taille >= 4 ? std::min<size_t>(compat::load_le32(Phrases.data()) / 4, taille / 4) : 0;
  if (n >= nb) return malformee(DECO_PHRASE);
  size_t t = compat::load_le32(Phrases.data() + 4 * n);
  const size_t debut = t;

  char tampon[TAILLE_TAMPON];
  size_t fin = 0;
  for (;;) {
    if (t >= taille) return malformee(DECO_PHRASE);
    const uint8_t c = Phrases[t];
    if (c == 0) break;
    if (c != INSERTION) {
      if (fin < TAILLE_TAMPON - 1) tampon[fin++] = static_cast<char>(c);
      ++t;
      continue;
    }
    if (t + 1 >= taille) return malformee(DECO_PHRASE);
    const uint8_t type = Phrases[t + 1];
    const bool constante = (type & TYPE_CONSTANTE) != 0;
    // A constant carries its value inline, while a variable carries a 2-byte offset: a long
    // constant makes the insert 2 + 4 = 6 bytes long.
    const size_t longueur = constante ? static_cast<size_t>(LongueurConstante(type)) : 2;
    if (longueur == 0) return malformee(DECO_TYPE);
    if (taille - (t + 2) < longueur) return malformee(DECO_PHRASE);
    // Reset so that an error read after var_in_ascii belongs to this insert.
    Erreur = DECO_OK;
    const int w = var_in_ascii(type, tampon + fin, TAILLE_TAMPON - fin, Phrases.data() + t + 2, constante);
    if (w < 0) return malformee(Erreur);
    fin += static_cast<size_t>(w);
    t += 2 + longueur;
  }
  tampon[fin] = 0;
  // The work budget is charged with every byte of the phrase that was scanned.
  Travail -= static_cast<int64_t>(t - debut);
  insert_commande_phrase(tampon, pos + 3);
  return DECO_OK;
}

// Consumes each consecutive 6-byte phrase entry and stops at the first other opcode. Each answer
// resumes at Pos + 3, the instruction that follows its phrase.
uint8_t CDecoscr::phrase_in_boite() {
  while (Dans(Pos, 1) && Script[Pos] == OP_PHRASE) {
    // Each answer is its phrase and the 3-byte instruction it resumes at.
    if (!Dans(Pos, 6)) return DECO_HORS_SCRIPT;
    if (const uint8_t r = prepare_phrase(Pos)) return r;
    Pos += 6;
  }
  return DECO_OK;
}

// Returns the count of characters written, 0 for an unknown type or no room, and -1 with Erreur
// set when the value's location cannot be reached. The output is always terminated within place.
int CDecoscr::var_in_ascii(uint8_t type, char* out, size_t place, const uint8_t* operande, bool constante) {
  if (place == 0) return 0;
  const uint8_t t = type & 0x6F;
  if (!TypeConnu(type)) return 0;  // inserts no text
  if (t == 33) {
    // A text through its handle, up to its 0 or the object's end.
    const uint32_t offset = compat::load_le16(operande);
    SObjetScript o;
    if (Variables && offset <= TailleVariables && TailleVariables - offset >= 4)
      o = AdressesScript().Objet(compat::load_le32(Variables + offset));
    if (!o.Octets) {
      Erreur = DECO_HORS_VARIABLES;
      return -1;
    }
    const size_t max = std::min<size_t>(o.Taille, place - 1);
    size_t k = 0;
    while (k < max && o.Octets[k]) {
      out[k] = static_cast<char>(o.Octets[k]);
      ++k;
    }
    out[k] = 0;
    return static_cast<int>(k);
  }
  // Inline constants cannot have an address type (their length code rules
  // it out): their value is the bytes that follow.
  const uint8_t c = ClasseType(type);
  const uint8_t* p = constante ? operande : Emplacement(type, compat::load_le16(operande), LargeurClasse(c));
  if (!p) {
    Erreur = DECO_HORS_VARIABLES;
    return -1;
  }
  char texte[TAILLE_TAMPON];
  int n;
  switch (c) {
    // Class 1 is printed as a character and 65 as its number; float and double use three decimals.
    case 1: n = std::snprintf(texte, sizeof texte, "%c", static_cast<int>(static_cast<int8_t>(p[0]))); break;
    case 65: n = std::snprintf(texte, sizeof texte, "%hu", static_cast<unsigned short>(p[0])); break;
    case 2: n = std::snprintf(texte, sizeof texte, "%hd", static_cast<short>(compat::load_le16(p))); break;
    case 66: n = std::snprintf(texte, sizeof texte, "%hu", static_cast<unsigned short>(compat::load_le16(p))); break;
    case 3: n = std::snprintf(texte, sizeof texte, "%d", static_cast<int>(static_cast<int32_t>(compat::load_le32(p)))); break;
    case 67: n = std::snprintf(texte, sizeof texte, "%u", static_cast<unsigned>(compat::load_le32(p))); break;
    case 4: n = std::snprintf(texte, sizeof texte, "%.3f", static_cast<double>(compat::load_lef32(p))); break;
    default: n = std::snprintf(texte, sizeof texte, "%.3f", compat::load_lef64(p)); break;
  }
  if (n < 0) return 0;
  // The text is cut to fit, e.g. place 4 and "12345" give "123".
  const size_t k = std::min<size_t>(static_cast<size_t>(n), place - 1);
  std::memcpy(out, texte, k);
  out[k] = 0;
  return static_cast<int>(k);
}

void CDecoscr::insert_commande_phrase(const char* texte, size_t reprise) {
  // The count is 8-bit: answers beyond the 255th are not offered.
  if (Cmd->Entrees.size() >= NB_REPONSES_MAX) return;
  Cmd->Entrees.push_back({texte, reprise});
  Cmd->Nombre = static_cast<uint8_t>(Cmd->Entrees.size());
}

// Answers are numbered from 1.
bool CDecoscr::ExistPhrase(uint8_t reponse) const {
  return Cmd && reponse >= 1 && reponse <= Cmd->Entrees.size();
}

uint8_t CDecoscr::CommandeType() {
  // Rewinds the cursor, so NextPhrase starts again at the first entry after each run's type check.
  Curseur = 0;
  return Cmd ? Cmd->Type : 0;
}

const char* CDecoscr::NextPhrase() {
  if (!Cmd || Curseur >= Cmd->Entrees.size()) return nullptr;
  return Cmd->Entrees[Curseur++].Texte.c_str();
}

// Counts from the cursor without moving it: i = 1 is the entry NextPhrase would return next.
const char* CDecoscr::GetNumPhrase(int32_t i) const {
  if (!Cmd || i < 1) return nullptr;
  const size_t k = Curseur + static_cast<size_t>(i) - 1;
  return k < Cmd->Entrees.size() ? Cmd->Entrees[k].Texte.c_str() : nullptr;
}
