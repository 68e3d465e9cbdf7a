// The sample disc's voices and lip-sync lists (see mkdata/voix.h).
#include "mkdata/voix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dialogue/decoscr.h"
#include "mkdata/dialogues.h"
#include "mkdata/mkdata.h"

namespace mkdata {

namespace {

// ---- sounds ---------------------------------------------------------------

struct Phoneme {
  const char* nom;
  GenreSon genre;
  int16_t bouche;
  float f1, f2, f3;
  int duree;
};

// Mouth shapes (the phoneme numbers of the lip-sync lists): 0 é, 1 u,
// 2 e, 3 o (closed), 4 oo (open o), 5 i, 6 a, 7 è, 8 ou, 9 œ, 10 oi, 11 eu, 12 s z, 13 in,
// 14 r, 15 p b m, 16 t d n k g, 17 ch j, 18 an, 19 w, 20 au, 21 f v, 22 on,
// 23 l, 24 gn y, 25 â, 26 rest.
constexpr Phoneme kPhonemes[] = {
    {"a", GenreSon::Voyelle, 6, 700, 1220, 2600, 95},
    {"â", GenreSon::Voyelle, 25, 650, 1050, 2500, 110},
    {"e", GenreSon::Voyelle, 2, 500, 1450, 2450, 70},
    {"é", GenreSon::Voyelle, 0, 400, 1900, 2500, 95},
    {"è", GenreSon::Voyelle, 7, 550, 1750, 2500, 95},
    {"i", GenreSon::Voyelle, 5, 280, 2250, 2900, 85},
    {"o", GenreSon::Voyelle, 3, 400, 800, 2400, 95},
    {"oo", GenreSon::Voyelle, 4, 550, 950, 2450, 95},
    {"au", GenreSon::Voyelle, 20, 380, 760, 2400, 100},
    {"ou", GenreSon::Voyelle, 8, 300, 750, 2300, 90},
    {"u", GenreSon::Voyelle, 1, 280, 1800, 2100, 90},
    {"eu", GenreSon::Voyelle, 11, 400, 1450, 2250, 95},
    {"œ", GenreSon::Voyelle, 9, 520, 1400, 2400, 95},
    {"an", GenreSon::Nasale, 18, 650, 1000, 2600, 115},
    {"on", GenreSon::Nasale, 22, 450, 800, 2500, 115},
    {"in", GenreSon::Nasale, 13, 600, 1600, 2600, 115},
    {"w", GenreSon::Liquide, 19, 300, 700, 2300, 55},
    {"y", GenreSon::Liquide, 24, 280, 2200, 2900, 55},
    {"m", GenreSon::Liquide, 15, 250, 1100, 2300, 65},
    {"n", GenreSon::Liquide, 16, 250, 1600, 2600, 65},
    {"gn", GenreSon::Liquide, 24, 250, 2000, 2700, 75},
    {"l", GenreSon::Liquide, 23, 360, 1300, 2600, 60},
    {"r", GenreSon::Liquide, 14, 500, 1300, 2400, 60},
    {"p", GenreSon::Occlusive, 15, 0, 800, 0, 60},
    {"b", GenreSon::OcclusiveVoisee, 15, 250, 800, 2300, 60},
    {"t", GenreSon::Occlusive, 16, 0, 3500, 0, 60},
    {"d", GenreSon::OcclusiveVoisee, 16, 250, 1700, 2600, 60},
    {"k", GenreSon::Occlusive, 16, 0, 2000, 0, 65},
    {"g", GenreSon::OcclusiveVoisee, 16, 250, 1900, 2500, 65},
    {"f", GenreSon::Fricative, 21, 0, 3200, 0, 80},
    {"v", GenreSon::FricativeVoisee, 21, 300, 1200, 2300, 70},
    {"s", GenreSon::Fricative, 12, 0, 4600, 0, 85},
    {"z", GenreSon::FricativeVoisee, 12, 300, 1600, 2600, 75},
    {"ch", GenreSon::Fricative, 17, 0, 2800, 0, 85},
    {"j", GenreSon::FricativeVoisee, 17, 300, 1800, 2500, 75},
};

Son SonDe(const char* nom) {
  for (const Phoneme& p : kPhonemes)
    if (std::strcmp(p.nom, nom) == 0) return {p.genre, p.bouche, p.f1, p.f2, p.f3, p.duree};
  return {GenreSon::Silence, PHONEME_REPOS, 0, 0, 0, 0};
}

Son Pause(int ms) { return {GenreSon::Silence, PHONEME_REPOS, 0, 0, 0, ms}; }

// Letters of a word, lower case, accents kept (Windows-1252).
uint8_t Minuscule(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  if (c == 0x8C) return 0x9C;  // Œ
  return c;
}
bool Lettre(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7) || c == 0x9C; }
bool Voyelle(uint8_t c) {
  return (c && std::strchr("aeiouy", c)) || (c >= 0xE0 && c != 0xE7 && c != 0xF1 && c != 0xF7) || c == 0x9C;
}

// One word into sounds.
void Mot(const std::string& m, std::vector<Son>& out) {
  const size_t n = m.size();
  auto a = [&](size_t i) -> uint8_t { return i < n ? static_cast<uint8_t>(m[i]) : 0; };
  auto commence = [&](size_t i, const char* s) { return m.compare(i, std::strlen(s), s) == 0; };
  // A nasal vowel: the n or m is not followed by a vowel or another n/m.
  auto nasal = [&](size_t i) { return (a(i) == 'n' || a(i) == 'm') && !Voyelle(a(i + 1)) && a(i + 1) != 'n' && a(i + 1) != 'm'; };
  auto ajoute = [&](const char* nom) { out.push_back(SonDe(nom)); };
  for (size_t i = 0; i < n;) {
    const uint8_t c = a(i);
    const bool fin = i + 1 == n;
    // Silent endings: a final e (in words of three letters or more), es, ent
    // of a verb, and the final consonants s, t, d, x, z, p.
    if (c == 'e' && fin && n > 2) break;
    if (c == 'e' && i + 2 == n && a(i + 1) == 's' && n > 3) break;
    if (fin && std::strchr("stdxzp", c) && n > 1) break;
    if (commence(i, "eau")) { ajoute("au"); i += 3; continue; }
    if ((commence(i, "ain") || commence(i, "ein")) && nasal(i + 2)) { ajoute("in"); i += 3; continue; }
    if ((commence(i, "in") || commence(i, "im") || commence(i, "un") || commence(i, "um") || commence(i, "yn")) && nasal(i + 1)) { ajoute("in"); i += 2; continue; }
    if ((commence(i, "an") || commence(i, "am") || commence(i, "en") || commence(i, "em")) && nasal(i + 1)) { ajoute("an"); i += 2; continue; }
    if ((commence(i, "on") || commence(i, "om")) && nasal(i + 1)) { ajoute("on"); i += 2; continue; }
    if (commence(i, "oi")) { ajoute("w"); ajoute("a"); i += 2; continue; }
    if (commence(i, "ou") || commence(i, "o\xF9") || commence(i, "o\xFB")) { ajoute("ou"); i += 2; continue; }
    if (commence(i, "au")) { ajoute("au"); i += 2; continue; }
    if (commence(i, "ai") || commence(i, "ei") || commence(i, "a\xEE")) { ajoute("è"); i += 2; continue; }
    if (commence(i, "eu") || commence(i, "\x9Cu")) { ajoute(fin || i + 2 == n ? "eu" : "œ"); i += (c == 'e' ? 2 : 2); continue; }
    if (commence(i, "ill") && i > 0) { ajoute("y"); i += 3; continue; }
    if (commence(i, "ch")) { ajoute("ch"); i += 2; continue; }
    if (commence(i, "gn")) { ajoute("gn"); i += 2; continue; }
    if (commence(i, "qu")) { ajoute("k"); i += 2; continue; }
    if (commence(i, "ph")) { ajoute("f"); i += 2; continue; }
    if (commence(i, "tion")) { ajoute("s"); ajoute("y"); ajoute("on"); i += 4; continue; }
    if (i + 1 < n && c == a(i + 1) && !Voyelle(c)) { ++i; continue; }  // double consonants
    switch (c) {
      case 'a': case 0xE0: ajoute("a"); break;
      case 0xE2: ajoute("â"); break;
      case 'e': ajoute(i + 1 < n && !Voyelle(a(i + 1)) && i + 2 < n && !Voyelle(a(i + 2)) ? "è" : "e"); break;
      case 0xE9: ajoute("é"); break;
      case 0xE8: case 0xEA: case 0xEB: ajoute("è"); break;
      case 'i': case 0xEE: case 0xEF: ajoute(Voyelle(a(i + 1)) ? "y" : "i"); break;
      case 'y': ajoute(Voyelle(a(i + 1)) ? "y" : "i"); break;
      case 'o': ajoute(fin ? "o" : "oo"); break;
      case 0xF4: ajoute("o"); break;
      case 'u': case 0xF9: case 0xFB: case 0xFC: ajoute("u"); break;
      case 0x9C: ajoute("œ"); break;
      case 'b': ajoute("b"); break;
      case 'p': ajoute("p"); break;
      case 'm': ajoute("m"); break;
      case 'f': ajoute("f"); break;
      case 'v': case 'w': ajoute(c == 'w' ? "w" : "v"); break;
      case 's': ajoute(i > 0 && Voyelle(a(i - 1)) && Voyelle(a(i + 1)) ? "z" : "s"); break;
      case 'z': ajoute("z"); break;
      case 'c': ajoute(a(i + 1) == 'e' || a(i + 1) == 'i' || a(i + 1) == 'y' || a(i + 1) == 0xE9 ? "s" : "k"); break;
      case 0xE7: ajoute("s"); break;
      case 'g': ajoute(a(i + 1) == 'e' || a(i + 1) == 'i' || a(i + 1) == 'y' || a(i + 1) == 0xE9 ? "j" : "g"); break;
      case 'j': ajoute("j"); break;
      case 't': ajoute("t"); break;
      case 'd': ajoute("d"); break;
      case 'n': ajoute("n"); break;
      case 'k': case 'q': ajoute("k"); break;
      case 'l': ajoute("l"); break;
      case 'r': ajoute("r"); break;
      case 'x': ajoute("k"); ajoute("s"); break;
      default: break;  // h and anything else: silent
    }
    ++i;
  }
}

}  // namespace

std::vector<Son> Phonetiser(const std::string& texte) {
  std::vector<Son> out;
  std::string mot;
  auto finir_mot = [&] {
    if (!mot.empty()) Mot(mot, out);
    mot.clear();
  };
  for (size_t i = 0; i < texte.size(); ++i) {
    const uint8_t c = Minuscule(static_cast<uint8_t>(texte[i]));
    if (c == 0xF0 && i + 1 < texte.size()) {  // a value insert: not spoken
      const int l = LongueurConstante(static_cast<uint8_t>(texte[i + 1]));
      i += 1 + ((static_cast<uint8_t>(texte[i + 1]) & TYPE_CONSTANTE) ? l : 2);
      finir_mot();
      continue;
    }
    if (Lettre(c)) {
      mot += static_cast<char>(c);
      continue;
    }
    finir_mot();
    if (c == ',' || c == ';' || c == ':') out.push_back(Pause(160));
    if (c == '.' || c == '!' || c == '?') out.push_back(Pause(280));
  }
  finir_mot();
  return out;
}

namespace {

// ---- synthesis --------------------------------------------------------------

// A two-pole resonator (centre f, bandwidth b).
struct Resonateur {
  double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void Regler(double f, double bw) {
    const double t = 1.0 / kFrequenceVoix;
    c = -std::exp(-2 * M_PI * bw * t);
    b = 2 * std::exp(-M_PI * bw * t) * std::cos(2 * M_PI * f * t);
    a = 1 - b - c;
  }
  double operator()(double x) {
    const double y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Bruit {
  uint32_t etat = 12345;
  double operator()() {
    etat = etat * 1103515245u + 12345u;
    return ((etat >> 9) & 0xFFFF) / 32768.0 - 1.0;
  }
};

}  // namespace

VoixSynthetique Synthetiser(const std::string& texte, uint8_t sexe) {
  std::vector<Son> sons = Phonetiser(texte);
  // A short breath before, a rest after.
  sons.insert(sons.begin(), Pause(90));
  sons.push_back(Pause(120));
  const bool question = texte.find('?') != std::string::npos;
  const double f0_base = sexe ? 205.0 : 112.0, echelle = sexe ? 1.16 : 1.0;
  int total_ms = 0;
  for (const Son& s : sons) total_ms += s.duree;

  VoixSynthetique v;
  v.synchro.push_back({0, PHONEME_REPOS});
  std::vector<double> ech;
  ech.reserve(static_cast<size_t>(total_ms) * kFrequenceVoix / 1000 + 1);
  Resonateur r1, r2, r3, rb;
  Bruit bruit;
  double phase = 0, glotte = 0, f1 = 500, f2 = 1500, f3 = 2500;
  int t_ms = 0;
  for (size_t k = 0; k < sons.size(); ++k) {
    const Son& s = sons[k];
    if (s.duree <= 0) continue;
    if (t_ms > 0 || s.bouche != PHONEME_REPOS)
      v.synchro.push_back({static_cast<uint32_t>(t_ms), s.bouche});
    const size_t n = static_cast<size_t>(s.duree) * kFrequenceVoix / 1000;
    const bool voise = s.genre == GenreSon::Voyelle || s.genre == GenreSon::Nasale || s.genre == GenreSon::Liquide ||
                       s.genre == GenreSon::FricativeVoisee || s.genre == GenreSon::OcclusiveVoisee;
    const double g1 = s.f1 > 0 ? s.f1 * echelle : f1, g2 = s.f2 > 0 ? s.f2 * echelle : f2,
                 g3 = s.f3 > 0 ? s.f3 * echelle : f3;
    const double amp = s.genre == GenreSon::Voyelle ? 1.0
                       : s.genre == GenreSon::Nasale ? 0.75
                       : s.genre == GenreSon::Liquide ? 0.5
                                                      : 0.35;
    if (s.f2 > 0 && (s.genre == GenreSon::Fricative || s.genre == GenreSon::FricativeVoisee ||
                     s.genre == GenreSon::Occlusive || s.genre == GenreSon::OcclusiveVoisee))
      rb.Regler(std::min(s.f2 * echelle, kFrequenceVoix * 0.45), s.f2 * 0.3);
    for (size_t i = 0; i < n; ++i) {
      const double u = static_cast<double>(i) / n;
      // Formants glide toward the sound's own over its first third.
      const double g = std::min(1.0, u * 3);
      f1 += (g1 - f1) * g * 0.02;
      f2 += (g2 - f2) * g * 0.02;
      f3 += (g3 - f3) * g * 0.02;
      if ((i & 31) == 0) {
        r1.Regler(f1, 80);
        r2.Regler(f2, 110);
        r3.Regler(std::min(f3, kFrequenceVoix * 0.45), 170);
      }
      // Pitch: declines along the phrase, rises at the end of a question.
      const double avance = static_cast<double>(t_ms + u * s.duree) / total_ms;
      double f0 = f0_base * (1.12 - 0.22 * avance);
      if (question && avance > 0.8) f0 *= 1 + (avance - 0.8) * 2.0;
      phase += f0 / kFrequenceVoix;
      double impulsion = 0;
      if (phase >= 1) {
        phase -= 1;
        impulsion = 1;
      }
      // The glottal pulse: an impulse smoothed by one pole (the spectrum
      // falls with frequency, the formants stand out).
      glotte = 0.92 * glotte + impulsion;
      const double env = std::min({1.0, u * 12, (1 - u) * 12 + 0.2});
      double x = 0;
      if (voise) x += r3(r2(r1((glotte - 0.6) * amp))) * env;
      switch (s.genre) {
        case GenreSon::Fricative: x += rb(bruit()) * 0.35 * env; break;
        case GenreSon::FricativeVoisee: x += rb(bruit()) * 0.12 * env; break;
        case GenreSon::Occlusive:
        case GenreSon::OcclusiveVoisee:
          // Closure, then a burst.
          if (u < 0.6) x *= 0.15;
          else if (u < 0.8) x += rb(bruit()) * 0.4;
          break;
        default: break;
      }
      ech.push_back(x);
    }
    t_ms += s.duree;
  }
  v.synchro.push_back({static_cast<uint32_t>(t_ms), PHONEME_REPOS});
  v.synchro.push_back({static_cast<uint32_t>(t_ms), PHONEME_REPOS});

  double crete = 1e-9;
  for (double x : ech) crete = std::max(crete, std::fabs(x));
  v.wav = EnteteVoix(1, kFrequenceVoix, 8, static_cast<uint32_t>(ech.size()));
  v.wav.reserve(v.wav.size() + ech.size());
  for (double x : ech) v.wav.push_back(static_cast<uint8_t>(std::lround(128 + 100 * x / crete)));
  return v;
}

std::map<int, std::string> TextesDesVoix() {
  // Speakers: script, person types that speak it, base range [de, a).
  struct Orateur {
    int script;  // index in kScriptsDialogues
    uint8_t type;
  };
  // gouver, presid, repres, patron, espion; type 4 (heads of research)
  // raises no subject.
  const Orateur orateurs[] = {{4, 5}, {0, 0}, {3, 3}, {1, 1}, {2, 2}};
  std::vector<std::vector<std::string>> textes(5);
  for (const Orateur& o : orateurs) textes[o.script] = AssemblerDialogues(kScriptsDialogues[o.script]).textes;
  std::map<int, std::string> voix;
  // The speaker whose base range holds the index first, then the others.
  for (int passe = 0; passe < 2; ++passe)
    for (const Orateur& o : orateurs) {
      const int base = BaseVoix(o.type);
      int fin_plage = NB_CONVERT_PHRASE;
      for (const Orateur& autre : orateurs)
        if (BaseVoix(autre.type) > base) fin_plage = std::min(fin_plage, BaseVoix(autre.type));
      const auto& t = textes[o.script];
      for (size_t n = 0; n < t.size(); ++n) {
        const int v = NumeroVoix(o.type, static_cast<int32_t>(n));
        const bool propre = static_cast<int>(n) + base < fin_plage;
        if (v && propre == (passe == 0) && !voix.count(v)) voix[v] = t[n];
      }
    }
  return voix;
}

}  // namespace mkdata

static mkdata::Step voix("51-voix", [](const mkdata::Context& c) {
  for (const auto& [numero, texte] : mkdata::TextesDesVoix())
    for (uint8_t sexe : {0, 1}) {
      std::string nom = NomVoix(sexe, numero);
      std::replace(nom.begin(), nom.end(), '\\', '/');
      const mkdata::VoixSynthetique v = mkdata::Synthetiser(texte, sexe);
      if (!c.write(c.disc + "/" + nom + ".wav", v.wav) ||
          !c.write(c.disc + "/" + nom + ".syc", EcrireSynchro(v.synchro)))
        return false;
    }
  return true;
});
