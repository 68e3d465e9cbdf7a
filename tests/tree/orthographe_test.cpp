// Our texts against a French word list: every word of the panel layouts,
// the sample dialogues and the texts of the game's sources (messages, help
// pages, clip titles, telexes, laws...) is a word of hunspell's French
// dictionary, or one of the game's own names: those of mots_du_jeu.txt
// beside this test and of the persons', cities' and credits' name tables.
// A text that the system fixes as it is stands whole in mots_du_jeu.txt.
// Capitals carry their accents ("État", "Éducation"), and the political
// unit is always "État".
#include <gtest/gtest.h>
#include <hunspell.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Texte {
  std::string ou;  // file:line
  std::string texte;
};

std::string Lire(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The string literals of a C++ source, its comments and #include lines
// left out; \n, \r and \t become blanks, other escapes their character.
std::vector<Texte> LitterauxCpp(const fs::path& p, const std::string& nom) {
  const std::string s = Lire(p);
  std::vector<Texte> out;
  int ligne = 1;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\n') {
      ++ligne, ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t fin = s.find("*/", i);
      for (size_t k = i; k < fin && k < s.size(); ++k) ligne += s[k] == '\n';
      i = fin == std::string::npos ? s.size() : fin + 2;
    } else if (c == '#' && s.compare(i, 8, "#include") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '\'' || c == '"') {
      std::string t;
      size_t j = i + 1;
      while (j < s.size() && s[j] != c && s[j] != '\n') {
        if (s[j] == '\\' && j + 1 < s.size()) {
          const char e = s[j + 1];
          j += 2;
          if (e == 'n' || e == 'r' || e == 't') t += ' ';
          else if (e == 'x') while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j]))) ++j;
          else if (e >= '0' && e <= '7') while (j < s.size() && s[j] >= '0' && s[j] <= '7') ++j;
          else t += e;
        } else {
          t += s[j++];
        }
      }
      if (c == '"') out.push_back({nom + ":" + std::to_string(ligne), t});
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// The quoted texts of a layout or dialogue source ('#' starts a comment
// outside quotes; inside, it is the currency sign).
std::vector<Texte> TextesEntreGuillemets(const fs::path& p, const std::string& nom) {
  std::vector<Texte> out;
  std::istringstream in(Lire(p));
  std::string l;
  for (int ligne = 1; std::getline(in, l); ++ligne) {
    bool dedans = false;
    std::string t;
    for (char c : l) {
      if (c == '"') {
        if (dedans) out.push_back({nom + ":" + std::to_string(ligne), t});
        t.clear();
        dedans = !dedans;
      } else if (dedans) {
        t += c;
      } else if (c == '#') {
        break;
      }
    }
  }
  return out;
}

// UTF-8 to code points and back.
std::u32string Points(const std::string& s) {
  std::u32string u;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t v = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    u += v;
    i += n;
  }
  return u;
}
std::string Utf8(const std::u32string& u) {
  std::string s;
  for (char32_t c : u) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12)), s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

bool Lettre(char32_t c) {
  return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
bool Ascii(char32_t c, const char* ensemble) { return c < 0x80 && std::strchr(ensemble, static_cast<int>(c)); }
bool Majuscule(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE); }
bool Minuscule(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF); }

// A blank-separated token that is code rather than text: a path, a file
// name, a key, a name of the program's own (CBanque, pMap, NRApp).
bool Code(const std::u32string& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (Ascii(c, "_\\/=<>@[]|")) return true;
    const bool chiffre_colle = Ascii(c, "0123456789") && ((i > 0 && Lettre(t[i - 1])) || (i + 1 < t.size() && Lettre(t[i + 1])));
    if (chiffre_colle) return true;
    const bool entre = i > 0 && i + 1 < t.size() && Lettre(t[i - 1]) && Lettre(t[i + 1]);
    if (entre && Ascii(c, ".:;(")) return true;
    if (i > 0 && Minuscule(t[i - 1]) && Majuscule(c)) return true;
    if (i > 1 && Majuscule(t[i - 2]) && Majuscule(t[i - 1]) && Minuscule(c)) return true;
  }
  return false;
}

// The words of a text: runs of letters, joined by an apostrophe or a
// hyphen; HTML tags and entities, printf conversions and code tokens left
// out.  A text with braces is a style sheet or a template; a single word
// of small ASCII letters is a key or a file extension.
std::vector<std::string> Mots(const std::string& texte) {
  std::u32string t = Points(texte);
  if (t.find(U'{') != std::u32string::npos || t.find(U'}') != std::u32string::npos) return {};
  while (!t.empty() && t.back() == ' ') t.pop_back();
  bool cle = !t.empty();
  for (char32_t c : t) cle = cle && ((c >= 'a' && c <= 'z') || c == '.');
  if (cle) return {};
  std::u32string propre;
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i] == 0x2019 ? U'\'' : t[i];
    if (c == '<') {
      while (i < t.size() && t[i] != '>') ++i;
      propre += U' ';
      continue;
    }
    if (c == '&') {
      size_t j = i + 1;
      while (j < t.size() && t[j] < 0x80 && std::isalpha(static_cast<int>(t[j]))) ++j;
      if (j < t.size() && t[j] == ';' && j > i + 1) {
        i = j;
        propre += U' ';
        continue;
      }
    }
    propre += c;
  }
  // A printf conversion inside a token: %s, %d, %3.0f, %%.
  auto sans_conversions = [](const std::u32string& j) {
    std::u32string o;
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i] == '%') {
        size_t k = i + 1;
        while (k < j.size() && Ascii(j[k], "-+0#")) ++k;
        while (k < j.size() && Ascii(j[k], "0123456789.*")) ++k;
        while (k < j.size() && Ascii(j[k], "lh")) ++k;
        if (k < j.size() && Ascii(j[k], "diouxXfFeEgGcsp%")) {
          i = k;
          o += U' ';
          continue;
        }
      }
      o += j[i];
    }
    return o;
  };
  std::vector<std::string> mots;
  std::u32string jeton;
  auto finir = [&] {
    if (!jeton.empty() && !Code(jeton)) {
      const std::u32string j = sans_conversions(jeton);
      for (size_t i = 0; i < j.size();) {
        if (!Lettre(j[i])) {
          ++i;
          continue;
        }
        size_t k = i;
        while (k < j.size() &&
               (Lettre(j[k]) || ((j[k] == '\'' || j[k] == '-') && k + 1 < j.size() && Lettre(j[k + 1]) && k > i)))
          ++k;
        mots.push_back(Utf8(j.substr(i, k - i)));
        i = k;
      }
    }
    jeton.clear();
  };
  for (char32_t c : propre) {
    if (c == ' ' || c == '\t' || c == 0xA0 || c == 0x202F) finir();
    else jeton += c;
  }
  finir();
  return mots;
}

class Dictionnaire {
 public:
  Dictionnaire() {
    for (const char* dossier : {"/usr/share/hunspell", "/usr/share/myspell/dicts"}) {
      const std::string aff = std::string(dossier) + "/fr_FR.aff", dic = std::string(dossier) + "/fr_FR.dic";
      if (fs::exists(aff) && fs::exists(dic)) {
        h_ = Hunspell_create(aff.c_str(), dic.c_str());
        break;
      }
    }
  }
  ~Dictionnaire() {
    if (h_) Hunspell_destroy(h_);
  }
  bool Pret() const { return h_ != nullptr; }
  bool Connu(const std::string& mot) const { return Hunspell_spell(h_, mot.c_str()) != 0; }

 private:
  Hunhandle* h_ = nullptr;
};

// A word is French, one of our names, or made of them: an elided article
// or pronoun before a name ("l'Ardanie"), hyphenated parts each known.
bool Accepte(const std::string& mot, const Dictionnaire& d, const std::set<std::string>& noms) {
  if (noms.count(mot) || d.Connu(mot)) return true;
  if (!mot.empty() && mot[0] >= 'a' && mot[0] <= 'z' &&
      noms.count(static_cast<char>(mot[0] - 'a' + 'A') + mot.substr(1)))
    return true;  // a name inside a word ("l'astro-tourisme")
  const size_t apostrophe = mot.find('\'');
  if (apostrophe != std::string::npos && apostrophe <= 7) {
    static const std::set<std::string> elisions = {"l", "L", "d", "D", "qu", "Qu", "jusqu", "lorsqu", "puisqu",
                                                   "n", "s", "j", "m", "t", "c", "C"};
    if (elisions.count(mot.substr(0, apostrophe))) return Accepte(mot.substr(apostrophe + 1), d, noms);
  }
  const size_t trait = mot.find('-');
  if (trait != std::string::npos)
    return Accepte(mot.substr(0, trait), d, noms) && Accepte(mot.substr(trait + 1), d, noms);
  return false;
}

}  // namespace

TEST(NosTextes, AreFrenchWordsOrTheGamesOwnNames) {
  const fs::path src = std::getenv("KV_SOURCE_DIR");
  Dictionnaire dico;
  ASSERT_TRUE(dico.Pret()) << "no French dictionary in /usr/share/hunspell: scripts/deps.sh installs hunspell-fr-classical";

  // The game's own names, and the texts kept whole.
  std::set<std::string> noms, fixes;
  {
    std::istringstream in(Lire(src / "tests/tree/mots_du_jeu.txt"));
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l.empty() || l[0] == '#') continue;
      if (l.size() >= 2 && l.front() == '"' && l.back() == '"') fixes.insert(l.substr(1, l.size() - 2));
      else noms.insert(l);
    }
  }
  ASSERT_FALSE(noms.empty());
  // The name tables: persons and cities, and the credits' people (every
  // line but the headings, "- ... -").
  for (const char* f : {"game/model/src/perso_noms.cpp", "game/model/src/noms_villes.cpp"})
    for (const Texte& t : LitterauxCpp(src / f, f))
      for (const std::string& m : Mots(t.texte)) noms.insert(m);
  std::vector<Texte> textes;
  for (const Texte& t : LitterauxCpp(src / "game/shell/src/ecrans/credits_lignes.cpp", "game/shell/src/ecrans/credits_lignes.cpp")) {
    if (t.texte.rfind("- ", 0) == 0) textes.push_back(t);
    else for (const std::string& m : Mots(t.texte)) noms.insert(m);
  }

  // Our texts: the layouts, the dialogues and the game's sources (but for
  // the name tables, the cursor pictures and the save blocks' developer
  // messages, which name the code's own variables).
  const std::set<std::string> hors = {"perso_noms.cpp", "noms_villes.cpp", "credits_lignes.cpp", "resources.cpp",
                                      "sauvegarde.cpp"};
  for (const char* dossier : {"game/shell/src", "game/model/src", "game/dialogue/src"})
    for (const auto& e : fs::recursive_directory_iterator(src / dossier))
      if (e.path().extension() == ".cpp" && !hors.count(e.path().filename().string()))
        for (Texte& t : LitterauxCpp(e.path(), fs::relative(e.path(), src).generic_string()))
          textes.push_back(std::move(t));
  for (const auto& [dossier, ext] : {std::pair{"data/panneaux", ".txt"}, std::pair{"data/dialogues", ".dlg"}})
    for (const auto& e : fs::directory_iterator(src / dossier))
      if (e.path().extension() == ext)
        for (Texte& t : TextesEntreGuillemets(e.path(), std::string(dossier) + "/" + e.path().filename().string()))
          textes.push_back(std::move(t));

  std::map<std::string, std::set<std::string>> inconnus;  // word -> where
  int mots = 0;
  for (const Texte& t : textes) {
    if (fixes.count(t.texte)) continue;
    for (const std::string& m : Mots(t.texte)) {
      ++mots;
      if (m == Utf8(U"état") || m == Utf8(U"états")) inconnus[m + " (the political unit: " + Utf8(U"État)")].insert(t.ou);
      else if (!Accepte(m, dico, noms)) inconnus[m].insert(t.ou);
    }
  }
  EXPECT_GT(mots, 10000);
  std::string liste;
  for (const auto& [mot, ou] : inconnus) liste += "  " + mot + "  (" + *ou.begin() + (ou.size() > 1 ? ", ..." : "") + ")\n";
  EXPECT_TRUE(inconnus.empty()) << inconnus.size()
                                << " words are neither French nor the game's own names (tests/tree/mots_du_jeu.txt):\n"
                                << liste;
}
