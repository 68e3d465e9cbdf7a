// The layout source compiler (mkdata/panneaux.h).
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include <compat/cp1252.h>

#include "mkdata/panneaux.h"
#include "shell/actions.h"
#include "shell/codes_liaison.h"
#include "shell/textes.h"

namespace mkdata::panneaux {
namespace {

// Pairs a source keyword with its HT_ zone type; Zone compares the first word of a zone line
// against these names.
struct TypeNom {
  const char* nom;
  uint16_t type;
};
// The names must stay distinct: Zone scans the whole table without stopping and keeps the last
// match.
constexpr TypeNom kTypes[] = {
    {"rien", HT_RIEN},         {"sprite", HT_SPRITE},
    {"fond", HT_FOND},         {"boite", HT_BOITE},
    {"cadre", HT_CADRE},       {"carte", HT_CARTE},
    {"liste", HT_LISTE},       {"cellule", HT_CELLULE},
    {"curseur", HT_CURSEUR},   {"texte", HT_TEXTE},
    {"texte_droite", HT_TEXTE_DROITE}, {"texte_centre", HT_TEXTE_CENTRE},
    {"jauge", HT_JAUGE},       {"serie", HT_SERIE},
    {"bouton_sprite", HT_BOUTON_SPRITE}, {"bouton", HT_BOUTON_TEXTE},
    {"paragraphe", HT_PARAGRAPHE}, {"ligne", HT_LIGNE},
    {"fond_sprite", HT_FOND_SPRITE}, {"curseur2", HT_CURSEUR2},
    {"barre", HT_BARRE},       {"rempli", HT_REMPLI},
};

// What a value may be: a literal (number or colour name) and/or a code of
// one callback family, or an interface word.
enum class Genre { Litteral, Couleur, Famille, Texte };
// One key=value a zone type accepts. cle is the key and champ is the HCONTROL member it writes,
// through a pointer-to-member. genre and famille decide how Valeur parses the text. defaut is
// stored when the key is absent, and -1 makes the key mandatory. max_litteral bounds plain
// numbers.
struct Role {
  const char* cle;
  uint16_t HCONTROL::*champ;
  Genre genre;
  FamilleCode famille;
  int defaut;  // -1: none
  int max_litteral;
};

using H = HCONTROL;

// Returns the type-specific keys, on top of the common ones (geometry, flags, action, curseur, si,
// nb). An empty list (rien, serie) allows only the common keys. Two roles share the key "couleur"
// but write different fields: Item4 for texts, Item2 for bars. For example, a texte zone without
// police= gets Item3=0, but one without texte= fails because that role's defaut is -1.
std::vector<Role> RolesDe(uint16_t type) {
  const Role echelle{"echelle", &H::Item3, Genre::Famille, FamilleCode::Valeur, 100, 0x7FFF};
  const Role mode{"mode", &H::Item4, Genre::Famille, FamilleCode::Valeur, 0, 0x7FFF};
  const Role texte{"texte", &H::Item2, Genre::Texte, FamilleCode::Texte, -1, 0};
  const Role police{"police", &H::Item3, Genre::Litteral, FamilleCode::Nb, 0, 9};
  const Role couleur_texte{"couleur", &H::Item4, Genre::Famille, FamilleCode::Couleur, COUL_TEXTE, 255};
  const Role couleur_barre{"couleur", &H::Item2, Genre::Famille, FamilleCode::Couleur, COUL_JAUGE, 255};
  switch (type) {
    case HT_SPRITE:
      return {{"sprite", &H::Item2, Genre::Famille, FamilleCode::Sprite, -1, 0x7FFF}, echelle, mode};
    case HT_REMPLI:
      return {{"sprite", &H::Item2, Genre::Famille, FamilleCode::Sprite, -1, 0x7FFF}, echelle, mode,
              {"rempli", &H::Item5, Genre::Famille, FamilleCode::Valeur, -1, 0x7FFF}};
    case HT_FOND:
    case HT_CADRE:
      return {{"couleur", &H::Item2, Genre::Couleur, FamilleCode::Nb, -1, 255}};
    case HT_BOITE:
      return {{"couleur", &H::Item2, Genre::Couleur, FamilleCode::Nb, 0, 255}};
    case HT_CARTE:
    case HT_FOND_SPRITE:
      // Here the sprite is a plain number up to 0x7FFF rather than a code, since genre is
      // Litteral.
      return {{"sprite", &H::Item2, Genre::Litteral, FamilleCode::Nb, -1, 0x7FFF}};
    case HT_LISTE:
    case HT_CELLULE:
      return {{"sprite", &H::Item2, Genre::Litteral, FamilleCode::Nb, -1, 0x7FFF}, echelle, mode};
    case HT_CURSEUR:
    case HT_JAUGE:
      return {couleur_barre, {"max", &H::Item3, Genre::Famille, FamilleCode::Range, -1, 0x7FFF},
              {"valeur", &H::Item4, Genre::Famille, FamilleCode::Valeur, -1, 0x7FFF}};
    case HT_TEXTE:
    case HT_TEXTE_DROITE:
    case HT_TEXTE_CENTRE:
    case HT_PARAGRAPHE:
      return {texte, police, couleur_texte};
    case HT_BOUTON_SPRITE:
      // Unlike sprite zones, a sprite button takes its sprite from the Valeur code family.
      return {{"sprite", &H::Item2, Genre::Famille, FamilleCode::Valeur, -1, 0x7FFF}, echelle, mode};
    case HT_BOUTON_TEXTE:
      return {texte, police};
    case HT_LIGNE:
      // couleur is mandatory, largeur defaults to 1, and rop is a literal 0..15 defaulting to 1.
      return {{"couleur", &H::Item2, Genre::Couleur, FamilleCode::Nb, -1, 255},
              {"largeur", &H::Item3, Genre::Famille, FamilleCode::Valeur, 1, 0x7FFF},
              {"rop", &H::Item4, Genre::Litteral, FamilleCode::Nb, 1, 15}};
    case HT_CURSEUR2:
    case HT_BARRE:
      // These two types fill Item2..Item7; only max and valeur must be given.
      return {couleur_barre,
              {"couleur2", &H::Item3, Genre::Famille, FamilleCode::Couleur, COUL_NEGATIF, 255},
              {"min", &H::Item4, Genre::Famille, FamilleCode::Range, 0, 0x7FFF},
              {"max", &H::Item5, Genre::Famille, FamilleCode::Range, -1, 0x7FFF},
              {"valeur", &H::Item6, Genre::Famille, FamilleCode::Valeur, -1, 0x7FFF},
              {"ref", &H::Item7, Genre::Famille, FamilleCode::Range, 0, 0x7FFF}};
    default:
      return {};
  }
}

// Every compile failure throws this; Compiler catches it and prefixes the source name and line
// number.
struct Erreur {
  std::string texte;
};

// Integer expression of numbers, +, - and * (no brackets).
int Calculer(const std::string& e) {
  // Parses left to right, with '*' binding tighter than '+' and '-'. For example, "2+3*4": produit
  // yields 2, then '+' and produit 3*4=12, giving 14. Spaces are not skipped, so they make the
  // expression unreadable.
  size_t i = 0;
  // The scan decides where a number ends: an optional sign, then decimal digits, or hex digits
  // after 0x. strtol then converts just that span.
  auto nombre = [&]() -> long {
    size_t debut = i;
    if (i < e.size() && (e[i] == '-' || e[i] == '+')) ++i;
    int base = 10;
    if (i + 1 < e.size() && e[i] == '0' && (e[i + 1] == 'x' || e[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
    size_t chiffres = i;
    while (i < e.size() && std::isxdigit(static_cast<unsigned char>(e[i])) &&
           (base == 16 || std::isdigit(static_cast<unsigned char>(e[i]))))
      ++i;
    // No digits after the sign or prefix is an error, so "", "-" and "0x" alone all throw.
    if (i == chiffres) throw Erreur{"nombre attendu dans \"" + e + "\""};
    return std::strtol(e.substr(debut, i - debut).c_str(), nullptr, 0);
  };
  auto produit = [&]() {
    long v = nombre();
    while (i < e.size() && e[i] == '*') {
      ++i;
      v *= nombre();
    }
    return v;
  };
  long v = produit();
  while (i < e.size() && (e[i] == '+' || e[i] == '-')) {
    const bool moins = e[i] == '-';
    ++i;
    const long w = produit();
    v = moins ? v - w : v + w;
  }
  // Any leftover character (a bracket, a letter, a space) leaves i short of the end and is
  // rejected.
  if (i != e.size()) throw Erreur{"expression illisible \"" + e + "\""};
  // The ±100000 limit keeps the result inside int; each caller then applies its own narrower
  // range.
  if (v < -100000 || v > 100000) throw Erreur{"valeur hors limites \"" + e + "\""};
  return static_cast<int>(v);
}

// Puts the repetition index in place of every "{i}". For example, "x=10+{i}*20" at index 2 becomes
// "x=10+2*20", which Calculer turns into 50.
std::string Remplacer(std::string s, int index) {
  for (size_t p; (p = s.find("{i}")) != std::string::npos;) s.replace(p, 3, std::to_string(index));
  return s;
}

// A value "CODE:index", a literal, a colour name or a quoted word.
uint16_t Valeur(const Role& r, const std::string& v) {
  // The order of tests sets precedence. First a quoted word (Texte roles only), then a code
  // (anything with ':' or a capitalised name not starting with COUL_), then a COUL_ colour, and
  // finally a literal expression.
  if (r.genre == Genre::Texte && v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    const std::string mot = v.substr(1, v.size() - 2);
    const int n = ChercherMotInterface(mot);
    if (n < 0) throw Erreur{"mot d'interface inconnu \"" + mot + "\" (ajoutez-le à ttInterface)"};
    if (n >= 512) throw Erreur{"plus de 512 mots d'interface"};
    // Interface words 0..255 map to T_INTERFACE and 256..511 to T_INTERFACE2, keeping the low
    // byte. For example, word 300 becomes T_INTERFACE2 with index 44.
    return ItemId(n < 256 ? T_INTERFACE : T_INTERFACE2, static_cast<uint8_t>(n & 0xFF));
  }
  // Without ':' the whole value is the code name and the index is 0. With it, the index is an
  // expression: "CODE:3+{i}" replayed at i=2 gives index 5.
  const size_t deux = v.find(':');
  if (deux != std::string::npos || (!v.empty() && std::isupper(static_cast<unsigned char>(v[0])) &&
                                    v.rfind("COUL_", 0) != 0)) {
    const std::string nom = v.substr(0, deux);
    // Only Famille and Texte roles take codes; Litteral and Couleur roles reject them.
    if (r.genre != Genre::Famille && r.genre != Genre::Texte)
      throw Erreur{"la clé " + std::string(r.cle) + " ne prend pas de code (" + nom + ")"};
    uint8_t code;
    // The name is looked up in the role's own family, so one name can be valid for one key and
    // unknown for another.
    if (!ChercherCode(r.famille, nom, &code)) throw Erreur{"code inconnu pour " + std::string(r.cle) + ": " + nom};
    const int index = deux == std::string::npos ? 0 : Calculer(v.substr(deux + 1));
    if (index < 0 || index > 255) throw Erreur{"index hors de 0..255: " + v};
    return ItemId(code, static_cast<uint8_t>(index));
  }
  if (v.rfind("COUL_", 0) == 0) {
    // A colour name, and an offset after it ("COUL_PAYS0+{i}").
    const size_t op = v.find_first_of("+-");
    uint8_t c;
    if (!ChercherCouleur(v.substr(0, op), &c)) throw Erreur{"couleur inconnue: " + v};
    // The lookup above runs first, so an unknown colour is reported even on a key that takes no
    // colour at all.
    if (r.genre == Genre::Texte || r.genre == Genre::Litteral)
      throw Erreur{"la clé " + std::string(r.cle) + " ne prend pas de couleur"};
    // The offset is parsed as "0" plus the suffix, so "+3" becomes "0+3". For example,
    // "COUL_PAYS0+{i}" at i=2 gives the base colour number plus 2.
    const int n = c + (op == std::string::npos ? 0 : Calculer("0" + v.substr(op)));
    if (n < 0 || n > 255) throw Erreur{"couleur hors de 0..255: " + v};
    return static_cast<uint16_t>(n);
  }
  // Texte roles accept only a quoted word or a code; a number or colour stops here.
  if (r.genre == Genre::Texte) throw Erreur{"texte attendu (\"mot\" ou T_CODE:index): " + v};
  const int n = Calculer(v);
  // Plain numbers are bounded by the role, for example police 0..9 or rop 0..15.
  if (n < 0 || n > r.max_litteral) throw Erreur{"valeur hors de 0.." + std::to_string(r.max_litteral) + ": " + v};
  return static_cast<uint16_t>(n);
}

// Splits a line into words; quoted parts stay whole (quotes kept).
std::vector<std::string> Mots(const std::string& ligne) {
  std::vector<std::string> mots;
  std::string cur;
  bool guillemets = false;
  // The quote toggle runs before the split test, so quote characters stay inside the word and so
  // do the spaces between them. For example, `texte="Nouvelle partie" x=4` gives two words.
  for (char c : ligne) {
    if (c == '"') guillemets = !guillemets;
    if (!guillemets && (c == ' ' || c == '\t')) {
      if (!cur.empty()) mots.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (guillemets) throw Erreur{"guillemet non fermé"};
  if (!cur.empty()) mots.push_back(cur);
  return mots;
}

// Takes source lines one at a time through Ligne, then Terminer, writing straight into the
// caller's Panneau. Between calls it tracks whether the header was seen, the current page, the
// page numbers already defined, and any open repetition block.
class Compilateur {
 public:
  Compilateur(Panneau* p) : p_(p) {}

  void Ligne(std::string ligne) {
    // A comment runs from a '#' outside quotes ('#' inside is the currency sign).
    bool g = false;
    for (size_t i = 0; i < ligne.size(); ++i) {
      if (ligne[i] == '"') g = !g;
      if (ligne[i] == '#' && !g) {
        ligne.resize(i);
        break;
      }
    }
    const std::vector<std::string> m = Mots(ligne);
    if (m.empty()) return;
    // While a block is open, every non-empty line except "fin" is stored with its comment already
    // stripped. A "page", "panneau" or nested "repeter" in the body is therefore replayed as a
    // zone and fails as an unknown type. Errors in the body are reported at the "fin" line,
    // because replay happens there.
    if (repetition_ && m[0] != "fin") {
      corps_.push_back(ligne);
      return;
    }
    if (m[0] == "panneau") return Entete(m);
    // Every line other than "panneau" needs the header first.
    if (!entete_) throw Erreur{"la source commence par « panneau »"};
    if (m[0] == "page") return Page(m);
    if (m[0] == "repeter") return Repeter(m);
    if (m[0] == "fin") return Fin();
    if (!page_) throw Erreur{"zone hors d'une page"};
    Zone(m, 0, 0, 0);
  }

  // Pages must be numbered 0..n-1 without gaps. Page resizes the vector to n+1, so defining pages
  // 0 and 2 leaves page 1 empty, and that gap is reported here.
  void Terminer() {
    if (repetition_) throw Erreur{"« repeter » sans « fin »"};
    if (!entete_) throw Erreur{"source vide"};
    if (p_->pages.empty()) throw Erreur{"aucune page"};
    for (size_t i = 0; i < p_->pages.size(); ++i)
      if (!vues_.count(static_cast<int>(i))) throw Erreur{"la page " + std::to_string(i) + " manque"};
  }

 private:
  // fichier, largeur and hauteur are all required, and the sizes must be positive. A key given
  // twice keeps its last value.
  void Entete(const std::vector<std::string>& m) {
    if (entete_) throw Erreur{"« panneau » deux fois"};
    if (m.size() < 2) throw Erreur{"nom du panneau attendu"};
    p_->nom = m[1];
    for (size_t i = 2; i < m.size(); ++i) {
      const size_t eg = m[i].find('=');
      if (eg == std::string::npos) throw Erreur{"clé=valeur attendu: " + m[i]};
      const std::string cle = m[i].substr(0, eg), val = m[i].substr(eg + 1);
      if (cle == "fichier") p_->fichier = val;
      else if (cle == "largeur") p_->largeur = Calculer(val);
      else if (cle == "hauteur") p_->hauteur = Calculer(val);
      else throw Erreur{"clé inconnue: " + cle};
    }
    if (p_->fichier.empty() || p_->largeur <= 0 || p_->hauteur <= 0)
      throw Erreur{"« panneau » demande fichier, largeur et hauteur"};
    entete_ = true;
  }

  void Page(const std::vector<std::string>& m) {
    if (m.size() < 2) throw Erreur{"numéro de page attendu"};
    const int n = Calculer(m[1]);
    if (n < 0 || n > 255) throw Erreur{"numéro de page hors de 0..255"};
    if (vues_.count(n)) throw Erreur{"la page " + std::to_string(n) + " est déjà définie"};
    vues_.insert({n, true});
    // The resize may move every page, so page_ is taken only after it, pointing into the current
    // storage.
    if (static_cast<int>(p_->pages.size()) <= n) p_->pages.resize(n + 1);
    page_ = &p_->pages[n];
  }

  void Repeter(const std::vector<std::string>& m) {
    if (!page_) throw Erreur{"« repeter » hors d'une page"};
    if (m.size() < 2) throw Erreur{"nombre de répétitions attendu"};
    fois_ = Calculer(m[1]);
    // dx and dy go back to 0 for each block, so offsets never carry over from a previous one.
    if (fois_ < 1 || fois_ > 256) throw Erreur{"répétitions hors de 1..256"};
    dx_ = dy_ = 0;
    for (size_t i = 2; i < m.size(); ++i) {
      const size_t eg = m[i].find('=');
      const std::string cle = m[i].substr(0, eg);
      if (eg == std::string::npos || (cle != "dx" && cle != "dy")) throw Erreur{"dx= ou dy= attendu: " + m[i]};
      (cle == "dx" ? dx_ : dy_) = Calculer(m[i].substr(eg + 1));
    }
    repetition_ = true;
    // Clearing here keeps a previous block's lines from being replayed.
    corps_.clear();
  }

  // Replays the whole body once per index: every line of copy 0, then copy 1, and so on. Copy i is
  // shifted by dx*i, dy*i and has {i} replaced by i. For example, "repeter 3 dy=20" over "bouton
  // x=10 y=40 ..." gives y=40, 60 and 80.
  void Fin() {
    if (!repetition_) throw Erreur{"« fin » sans « repeter »"};
    repetition_ = false;
    for (int i = 0; i < fois_; ++i)
      for (const std::string& l : corps_) {
        const std::vector<std::string> m = Mots(Remplacer(l, i));
        if (!m.empty()) Zone(m, dx_ * i, dy_ * i, i);
      }
  }

  void Zone(const std::vector<std::string>& m, int dx, int dy, int) {
    const TypeNom* t = nullptr;
    for (const TypeNom& c : kTypes)
      if (m[0] == c.nom) t = &c;
    if (!t) throw Erreur{"type de zone inconnu: " + m[0]};
    HCONTROL r;
    r.Type = t->type;
    r.Action = kActionInerte;
    const std::vector<Role> roles = RolesDe(t->type);
    std::map<std::string, bool> donnes;
    // A series head is placed like a zone of its own: placing it is what
    // counts its rows for the buttons that follow (unplaced, they get none).
    bool actif = t->type == HT_CURSEUR || t->type == HT_CURSEUR2 || t->type == HT_SERIE, inactif = false;
    std::optional<int> x, y, x2, y2, l, h;
    for (size_t i = 1; i < m.size(); ++i) {
      const std::string& w = m[i];
      const size_t eg = w.find('=');
      if (eg == std::string::npos) {
        Drapeau(w, &r, &actif, &inactif);
        continue;
      }
      const std::string cle = w.substr(0, eg), val = w.substr(eg + 1);
      // Each key may appear once per zone. rect= is a key of its own: it overwrites any earlier x,
      // y, l and h, and later ones overwrite it.
      if (donnes.count(cle)) throw Erreur{"clé donnée deux fois: " + cle};
      donnes[cle] = true;
      if (cle == "x") x = Calculer(val);
      else if (cle == "y") y = Calculer(val);
      else if (cle == "x2") x2 = Calculer(val);
      else if (cle == "y2") y2 = Calculer(val);
      else if (cle == "l") l = Calculer(val);
      else if (cle == "h") h = Calculer(val);
      else if (cle == "rect") {
        std::vector<int> v;
        std::stringstream ss(val);
        // Splits on commas; each of the exactly four parts is an expression.
        for (std::string part; std::getline(ss, part, ',');) v.push_back(Calculer(part));
        if (v.size() != 4) throw Erreur{"rect=x,y,largeur,hauteur attendu"};
        x = v[0], y = v[1], l = v[2], h = v[3];
      } else if (cle == "action") {
        // An action makes the zone active unless "inactif" is also given.
        r.Action = Action(val);
        actif = true;
      } else if (cle == "curseur") {
        r.Cursor = Valeur(Role{"curseur", &H::Cursor, Genre::Famille, FamilleCode::Curseur, 0, 0x7FFF}, val);
      } else if (cle == "si") {
        // si and nb both write Item, so they are kept apart by type. si goes only on zones that do
        // not count lines, and nb only on liste, serie and bouton_sprite.
        if (t->type == HT_LISTE || t->type == HT_SERIE || t->type == HT_BOUTON_SPRITE)
          throw Erreur{"« si » sur une zone qui compte des lignes"};
        r.Item = Valeur(Role{"si", &H::Item, Genre::Famille, FamilleCode::OnOff, 0, 0x7FFF}, val);
        r.Flags2 |= HC2_COND;
      } else if (cle == "nb") {
        if (t->type != HT_LISTE && t->type != HT_SERIE && t->type != HT_BOUTON_SPRITE)
          throw Erreur{"« nb » sur une zone sans lignes"};
        r.Item = Valeur(Role{"nb", &H::Item, Genre::Famille, FamilleCode::NbItem, 0, 0x7FFF}, val);
      } else {
        const Role* role = nullptr;
        for (const Role& c : roles)
          if (cle == c.cle) role = &c;
        if (!role) throw Erreur{"clé inconnue pour « " + m[0] + " »: " + cle};
        r.*(role->champ) = Valeur(*role, val);
      }
    }
    // Missing keys get their default; a role whose defaut is -1 must have been given.
    for (const Role& c : roles)
      if (!donnes.count(c.cle)) {
        if (c.defaut < 0) throw Erreur{"« " + m[0] + " » demande " + c.cle + "="};
        r.*(c.champ) = static_cast<uint16_t>(c.defaut);
      }
    // liste and serie need nb=; bouton_sprite may leave it out.
    if ((t->type == HT_LISTE || t->type == HT_SERIE) && !donnes.count("nb"))
      throw Erreur{"« " + m[0] + " » demande nb="};
    // Geometry: a whole-panel zone needs none.
    const bool entier = t->type == HT_FOND || t->type == HT_CARTE || t->type == HT_FOND_SPRITE;
    if (!entier && (!x || !y)) throw Erreur{"« " + m[0] + " » demande x= et y= (ou rect=)"};
    if (l && x2) throw Erreur{"l= et x2= ensemble"};
    if (h && y2) throw Erreur{"h= et y2= ensemble"};
    // x2 and y2 are absolute, so they also get the repetition offset; l and h are sizes added to
    // X1 and Y1. Without either, the zone has zero width. For example, x=10 l=100 with dx 20 at
    // i=1 gives X1=30 and X2=130, and x2=110 gives the same.
    const int X1 = x.value_or(0) + dx, Y1 = y.value_or(0) + dy;
    const int X2 = l ? X1 + *l : x2 ? *x2 + dx : X1;
    const int Y2 = h ? Y1 + *h : y2 ? *y2 + dy : Y1;
    // The range is inclusive, so an edge may sit exactly on the panel's width or height.
    for (int v : {X1, X2})
      if (v < 0 || v > p_->largeur) throw Erreur{"x hors du panneau (0.." + std::to_string(p_->largeur) + "): " + std::to_string(v)};
    for (int v : {Y1, Y2})
      if (v < 0 || v > p_->hauteur) throw Erreur{"y hors du panneau (0.." + std::to_string(p_->hauteur) + "): " + std::to_string(v)};
    r.X1 = static_cast<uint16_t>(X1);
    r.Y1 = static_cast<uint16_t>(Y1);
    r.X2 = static_cast<uint16_t>(X2);
    r.Y2 = static_cast<uint16_t>(Y2);
    // "inactif" overrides every reason that made the zone active.
    if (actif && !inactif) r.Flags |= HC_ACTIF;
    // A text button stands on a face of its own (its bevels leave the
    // inside as it is); one that moves with a series keeps what is below.
    if (r.Type == HT_BOUTON_TEXTE && !(r.Flags & HC_SERIE)) {
      HCONTROL face;
      face.Type = HT_BOITE;
      face.Action = kActionInerte;
      face.X1 = r.X1, face.Y1 = r.Y1, face.X2 = r.X2, face.Y2 = r.Y2;
      face.Item2 = COUL_BOUTON;
      // The face shares the button's rectangle and its si condition (HC2_COND and Item). It is
      // pushed first, so it comes before the button in the page's list.
      face.Flags2 = r.Flags2 & HC2_COND;
      face.Item = r.Item;
      page_->push_back(face);
    }
    page_->push_back(r);
  }

  // allume, check and radio also make the zone active; any other bare word is an error.
  static void Drapeau(const std::string& w, HCONTROL* r, bool* actif, bool* inactif) {
    if (w == "actif") *actif = true;
    else if (w == "inactif") *inactif = true;
    else if (w == "allume") r->Flags |= HC_ALLUME, *actif = true;
    else if (w == "serie") r->Flags |= HC_SERIE;
    else if (w == "select") r->Flags |= HC_SELECT;
    else if (w == "check") r->Flags2 |= HC2_CHECK, *actif = true;
    else if (w == "coche") r->Flags2 |= HC2_COCHE;
    else if (w == "radio") r->Flags2 |= HC2_RADIO, *actif = true;
    else if (w == "droite") r->Flags2 |= HC2_DROITE;
    else if (w == "centre") r->Flags2 |= HC2_CENTRE;
    else if (w == "compact") r->Flags2 |= HC2_COMPACT;
    else if (w == "bosse") r->Border |= HCB_BOSSE;
    else if (w == "creux") r->Border |= HCB_CREUX;
    else throw Erreur{"mot inconnu: " + w};
  }

  // Accepts "NAME" or "NAME:arg" with arg in 0..255. For example, "NAME:2+{i}" replayed at i=1
  // gives arg 3.
  static uint16_t Action(const std::string& v) {
    const size_t deux = v.find(':');
    const std::string nom = v.substr(0, deux);
    uint8_t index;
    if (!ChercherAction(nom, &index)) throw Erreur{"action inconnue: " + nom};
    const int arg = deux == std::string::npos ? 0 : Calculer(v.substr(deux + 1));
    if (arg < 0 || arg > 255) throw Erreur{"argument d'action hors de 0..255: " + v};
    return MotAction(index, arg);
  }

  Panneau* p_;
  bool entete_ = false;
  // Points into p_->pages; it is null until the first "page" line.
  std::vector<HCONTROL>* page_ = nullptr;
  // The page numbers already defined, used to reject duplicates and, in Terminer, gaps.
  std::map<int, bool> vues_;
  bool repetition_ = false;
  // The block's repetition count and the per-copy offsets.
  int fois_ = 0, dx_ = 0, dy_ = 0;
  // The stored body lines of the open repetition block.
  std::vector<std::string> corps_;
};

}  // namespace

// Converts UTF-8 to cp1252 before splitting, so keywords and stored text are compared in cp1252;
// messages are converted back. A CR left by CRLF files is dropped. Errors from Terminer carry the
// last line's number. On failure, out keeps whatever was compiled before the error.
bool Compiler(const std::string& nom, const std::string& texte, Panneau* out, std::string* erreur) {
  *out = Panneau{};
  Compilateur c(out);
  std::stringstream ss(compat::utf8_to_cp1252(texte));
  int numero = 0;
  try {
    for (std::string ligne; std::getline(ss, ligne);) {
      ++numero;
      if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
      c.Ligne(ligne);
    }
    c.Terminer();
  } catch (const Erreur& e) {
    if (erreur) *erreur = nom + ":" + std::to_string(numero) + ": " + compat::cp1252_to_utf8(e.texte);
    return false;
  }
  return true;
}

// Stops at the first failing source; out then holds the panels compiled before it.
bool ToutCompiler(std::vector<Panneau>* out, std::string* erreur) {
  out->clear();
  for (const Source& s : Sources()) {
    Panneau p;
    if (!Compiler(s.nom, s.texte, &p, erreur)) return false;
    out->push_back(std::move(p));
  }
  return true;
}

}  // namespace mkdata::panneaux
