// Name tables of the binding codes, for the layout sources.
#include "shell/codes_liaison.h"

#include <array>

namespace {

// X-macro: each KV_CODES_* list calls KV_NOM_CODE once per entry, and #name turns the identifier
// into its own spelling. An entry (X, 3) becomes {"X", 3}, so the lookup names are exactly the
// tokens written in the layout sources.
#define KV_NOM_CODE(name, code) {#name, code},
constexpr NomCode kOnOff[] = {KV_CODES_ONOFF(KV_NOM_CODE)};
constexpr NomCode kCouleur[] = {KV_CODES_COULEUR(KV_NOM_CODE)};
constexpr NomCode kSprite[] = {KV_CODES_SPRITE(KV_NOM_CODE)};
constexpr NomCode kCurseur[] = {KV_CODES_CURSEUR(KV_NOM_CODE)};
constexpr NomCode kNbItem[] = {KV_CODES_NBITEM(KV_NOM_CODE)};
constexpr NomCode kRange[] = {KV_CODES_RANGE(KV_NOM_CODE)};
constexpr NomCode kValeur[] = {KV_CODES_VALEUR(KV_NOM_CODE)};
constexpr NomCode kTexte[] = {KV_CODES_TEXTE(KV_NOM_CODE)};
#undef KV_NOM_CODE

// CodesDe indexes this array by the FamilleCode value, so the rows must follow the enum's order.
// The size Nb rejects extra rows at compile time.
constexpr std::array<TableCodes, static_cast<size_t>(FamilleCode::Nb)> kTables = {{
    {FamilleCode::OnOff, kOnOff, std::size(kOnOff)},
    {FamilleCode::Couleur, kCouleur, std::size(kCouleur)},
    {FamilleCode::Sprite, kSprite, std::size(kSprite)},
    {FamilleCode::Curseur, kCurseur, std::size(kCurseur)},
    {FamilleCode::NbItem, kNbItem, std::size(kNbItem)},
    {FamilleCode::Range, kRange, std::size(kRange)},
    {FamilleCode::Valeur, kValeur, std::size(kValeur)},
    {FamilleCode::Texte, kTexte, std::size(kTexte)},
}};

// The colour names are written out by hand and kept apart from the families; only ChercherCouleur
// reads them.
constexpr NomCode kCouleurs[] = {
    {"COUL_NOIR", COUL_NOIR},
    {"COUL_BLANC", COUL_BLANC},
    {"COUL_BISEAU_CLAIR", COUL_BISEAU_CLAIR},
    {"COUL_FOND", COUL_FOND},
    {"COUL_FOND_CLAIR", COUL_FOND_CLAIR},
    {"COUL_TITRE", COUL_TITRE},
    {"COUL_TEXTE", COUL_TEXTE},
    {"COUL_TEXTE_PALE", COUL_TEXTE_PALE},
    {"COUL_BOUTON", COUL_BOUTON},
    {"COUL_BISEAU_SOMBRE", COUL_BISEAU_SOMBRE},
    {"COUL_JAUGE", COUL_JAUGE},
    {"COUL_NEGATIF", COUL_NEGATIF},
    {"COUL_ALERTE", COUL_ALERTE},
    {"COUL_POSITIF", COUL_POSITIF},
    {"COUL_ENERGIE", COUL_ENERGIE},
    {"COUL_EAU", COUL_EAU},
    {"COUL_PARCELLE", COUL_PARCELLE},
    {"COUL_ACTIF", COUL_ACTIF},
    {"COUL_TEXTE_BOUTON", COUL_TEXTE_BOUTON},
    {"COUL_SELECTION", COUL_SELECTION},
    {"COUL_CADRE", COUL_CADRE},
    {"COUL_GRILLE", COUL_GRILLE},
    {"COUL_AGRICULTURE", COUL_AGRICULTURE},
    {"COUL_INDUSTRIE", COUL_INDUSTRIE},
    {"COUL_SERVICES", COUL_SERVICES},
    {"COUL_RESSOURCES", COUL_RESSOURCES},
    {"COUL_SOCIAL", COUL_SOCIAL},
    {"COUL_PAYS0", COUL_PAYS0},
};

}  // namespace

const TableCodes& CodesDe(FamilleCode famille) {
  const size_t i = static_cast<size_t>(famille);
  // A family value at or beyond Nb falls back to the first table (OnOff) instead of reading past
  // the array.
  return kTables[i < kTables.size() ? i : 0];
}

// Linear search over the family's table. On duplicate names the first entry wins. *code is written
// only on a match and is left untouched when the function returns false.
bool ChercherCode(FamilleCode famille, std::string_view nom, uint8_t* code) {
  const TableCodes& t = CodesDe(famille);
  for (size_t i = 0; i < t.nb; ++i)
    if (nom == t.codes[i].nom) {
      *code = t.codes[i].code;
      return true;
    }
  return false;
}

// The reverse lookup returns the first name carrying the code when several share it, and nullptr
// when none does.
const char* NomDeCode(FamilleCode famille, uint8_t code) {
  const TableCodes& t = CodesDe(famille);
  for (size_t i = 0; i < t.nb; ++i)
    if (t.codes[i].code == code) return t.codes[i].nom;
  return nullptr;
}

// Same search over the colour names. *couleur changes only when a name matches.
bool ChercherCouleur(std::string_view nom, uint8_t* couleur) {
  for (const NomCode& c : kCouleurs)
    if (nom == c.nom) {
      *couleur = c.code;
      return true;
    }
  return false;
}
