// The sample disc's voices and lip-sync lists (see mkdata/voix.h).
#include "mkdata/voix.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <compat/cp1252.h>

#include "dialogue/decoscr.h"
#include "mkdata/dialogues.h"
#include "mkdata/mkdata.h"

namespace mkdata {

namespace {

// ---- phonemes and mouth shapes ---------------------------------------------

// Mouth shapes (the phoneme numbers of the lip-sync lists): 0 é, 1 u,
// 2 e, 3 o (closed), 4 o (open), 5 i, 6 a, 7 è, 8 ou, 9 œ, 10 oi, 11 eu,
// 12 s z, 13 in, 14 r, 15 p b m, 16 t d n k g, 17 ch j, 18 an, 19 w,
// 20 au, 21 f v, 22 on, 23 l, 24 gn y, 25 â, 26 rest.
struct Bouche {
  const char* phoneme;
  int16_t bouche;
};
constexpr Bouche kBouches[] = {
    {"e", 0},   {"e-", 0},  {"y", 1},   {"y-", 1},  {"H", 1},   {"@", 2},   {"@-", 2},  {"o", 3},
    {"o:", 3},  {"O", 4},   {"i", 5},   {"a", 6},   {"a#", 6},  {"a-", 6},  {"E", 7},   {"E:", 7},
    {"u", 8},   {"W", 9},   {"Y", 11},  {"s", 12},  {"z", 12},  {"z2", 12}, {"E~", 13}, {"W~", 13},
    {"r", 14},  {"R", 14},  {"p", 15},  {"b", 15},  {"m", 15},  {"t", 16},  {"t2", 16}, {"d", 16},
    {"n", 16},  {"n2", 16}, {"k", 16},  {"g", 16},  {"N", 16},  {"S", 17},  {"Z", 17},  {"dZ", 17},
    {"tS", 17}, {"A~", 18},
    {"w", 19},  {"f", 21},  {"v", 21},  {"O~", 22}, {"l", 23},  {"n^", 24}, {"j", 24},  {"A", 25},
    {"_", 26},  {"_:", 26}, {"_!", 26}, {"_|", 26},
};

// Words the synthesiser's French reads as English, respelled as French
// says them.
struct Graphie {
  const char* mot;
  const char* dit;
};
constexpr Graphie kGraphies[] = {
    {"ethnie", "etnie"}, {"ethnies", "etnies"}, {"euthanasie", "eutanasie"}, {"dos", "dô"}};

// Each speaker type's voice: the synthesiser's variant for a man and for a
// woman.  Types 4 and 6 speak as 5 and 2, whose voice numbers they share.
const char* Variante(uint8_t orateur, uint8_t sexe) {
  static const char* const kHommes[7] = {"m1", "m7", "m4", "m3", "m2", "m2", "m4"};
  static const char* const kFemmes[7] = {"f1", "f2", "f4", "f3", "f5", "f5", "f4"};
  return (sexe == 1 ? kFemmes : kHommes)[orateur < 7 ? orateur : 5];
}

// ---- the synthesiser ----------------------------------------------------------

// espeak-ng keeps state from one phrase to the next (the same text comes
// out a little different after another), so every phrase is spoken by a
// synthesiser in the same fresh state: a process per voice starts one and
// forks a child per phrase, several at once; each child leaves its samples
// and phonemes in a zone of memory shared with this process.
constexpr size_t kTailleCapture = 2u << 20;
constexpr size_t kPhonemesCapture = kTailleCapture - (256u << 10);  // samples before (40 s), phonemes from there

struct EnteteCapture {
  int32_t ok;
  uint32_t echantillons, phonemes;
};
struct PhonemeCapture {
  char nom[8];
  int32_t position;
};

struct Capture {
  uint8_t* zone;
  size_t utilise;
  bool plein;
};

int Recevoir(short* ech, int n, espeak_EVENT* e) {
  if (!e) return 0;
  auto* c = static_cast<Capture*>(e->user_data);
  auto* tete = reinterpret_cast<EnteteCapture*>(c->zone);
  auto ecrire = [&](const void* o, size_t taille) {
    if (c->utilise + taille > kPhonemesCapture) {
      c->plein = true;
      return;
    }
    std::memcpy(c->zone + c->utilise, o, taille);
    c->utilise += taille;
  };
  if (ech && n > 0) {
    ecrire(ech, static_cast<size_t>(n) * 2);
    tete->echantillons += static_cast<uint32_t>(n);
  }
  for (; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME) continue;
    // Phonemes from the middle of the zone on.
    PhonemeCapture p{};
    std::memcpy(p.nom, e->id.string, 8);
    p.position = e->audio_position;
    const size_t at = kPhonemesCapture + tete->phonemes * sizeof p;
    if (at + sizeof p > kTailleCapture) {
      c->plein = true;
      continue;
    }
    std::memcpy(c->zone + at, &p, sizeof p);
    ++tete->phonemes;
  }
  return 0;
}

// In a child of a voice's process: speaks the text into the zone.
void Parler(const std::string& texte, uint8_t* zone) {
  auto* tete = reinterpret_cast<EnteteCapture*>(zone);
  *tete = {0, 0, 0};
  Capture c{zone, sizeof(EnteteCapture), false};
  // The noise of the voice comes from the C library's generator.
  std::srand(1);
  if (espeak_Synth(texte.c_str(), texte.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &c) != EE_OK ||
      espeak_Synchronize() != EE_OK || c.plein)
    return;
  tete->ok = 1;
}

pid_t Lancer(const std::function<void()>& travail) {
  std::fflush(nullptr);
  const pid_t p = fork();
  if (p == 0) {
    travail();
    _exit(0);
  }
  return p;
}

bool Attendre(pid_t p) {
  int etat = 0;
  while (waitpid(p, &etat, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

// The process of one voice: starts the synthesiser with that voice, then
// speaks each of its phrases in a child, `places` at once.
void ProcessusVoix(const std::string& voix, const std::vector<std::string>& textes, const std::vector<uint8_t*>& zones,
                   size_t places) {
  // The phrases only go to files, but the synthesiser opens a sound output
  // all the same: it must not reach the sound server, whose client would
  // make ~/.config/pulse (this process only speaks).
  setenv("PULSE_SERVER", "unix:/dev/null", 1);
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr,
                        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT) != 22050 ||
      espeak_SetVoiceByName(voix.c_str()) != EE_OK)
    _exit(1);
  espeak_SetSynthCallback(Recevoir);
  espeak_SetParameter(espeakRATE, 160, 0);
  std::vector<pid_t> enfants;
  for (size_t k = 0; k < textes.size(); ++k) {
    if (k >= places) Attendre(enfants[k - places]);
    enfants.push_back(Lancer([&] { Parler(textes[k], zones[k]); }));
  }
  for (pid_t p : enfants)
    if (p > 0) Attendre(p);
}

// Low-pass (4.8 kHz) and halving of the synthesiser's 22050 Hz samples.
std::vector<double> Reechantillonner(const int16_t* x, size_t n) {
  constexpr int kPrises = 31, kMilieu = kPrises / 2;
  static const std::vector<double> h = [] {
    std::vector<double> t(kPrises);
    const double fc = 4800.0 / 22050.0;
    double somme = 0;
    for (int k = 0; k < kPrises; ++k) {
      const double m = k - kMilieu;
      const double sinc = m == 0 ? 2 * fc : std::sin(2 * M_PI * fc * m) / (M_PI * m);
      const double fenetre = 0.42 - 0.5 * std::cos(2 * M_PI * k / (kPrises - 1)) + 0.08 * std::cos(4 * M_PI * k / (kPrises - 1));
      t[k] = sinc * fenetre;
      somme += t[k];
    }
    for (double& v : t) v /= somme;
    return t;
  }();
  std::vector<double> y(n / 2);
  for (size_t m = 0; m < y.size(); ++m) {
    double s = 0;
    for (int k = 0; k < kPrises; ++k) {
      const long i = static_cast<long>(2 * m) + kMilieu - k;
      if (i >= 0 && i < static_cast<long>(n)) s += h[static_cast<size_t>(k)] * x[static_cast<size_t>(i)];
    }
    y[m] = s;
  }
  return y;
}

// The voice, its sounds and its lip-sync list from what a child captured.
bool RelireCapture(const uint8_t* zone, VoixSynthetique* voix) {
  EnteteCapture tete;
  std::memcpy(&tete, zone, sizeof tete);
  if (!tete.ok) return false;
  std::vector<int16_t> x(tete.echantillons);
  std::memcpy(x.data(), zone + sizeof tete, x.size() * 2);

  // Samples: 11025 Hz, 8 bits, the loudest at about 7/8 of the range.
  const std::vector<double> y = Reechantillonner(x.data(), x.size());
  double crete = 1;
  for (double v : y) crete = std::max(crete, std::fabs(v));
  voix->wav = EnteteVoix(1, kFrequenceVoix, 8, static_cast<uint32_t>(y.size()));
  for (double v : y) voix->wav.push_back(static_cast<uint8_t>(std::lround(128 + 110 * v / crete)));
  const auto duree = static_cast<uint32_t>(y.size() * 1000 / kFrequenceVoix);

  // Sounds: each ends where the next starts, the last with the voice.
  voix->phonemes.clear();
  for (uint32_t k = 0; k < tete.phonemes; ++k) {
    PhonemeCapture c;
    std::memcpy(&c, zone + kPhonemesCapture + k * sizeof c, sizeof c);
    PhonemeDit p;
    p.nom.assign(c.nom, strnlen(c.nom, sizeof c.nom));
    if (p.nom == ";") continue;  // a mark on the sound before, not a sound
    p.debut = std::min(static_cast<uint32_t>(std::max(0, c.position)), duree);
    p.bouche = static_cast<int16_t>(BoucheDe(p.nom));
    voix->phonemes.push_back(p);
  }
  for (size_t k = 0; k < voix->phonemes.size(); ++k)
    voix->phonemes[k].fin = k + 1 < voix->phonemes.size() ? voix->phonemes[k + 1].debut : duree;

  // The lip-sync list: a rest at 0, each sound's shape at its start (a run
  // of pauses is one rest; a sound of another language, the rest shape),
  // and two rests at the end, which the game replaces.
  voix->synchro.assign(1, {0, PHONEME_REPOS});
  for (const PhonemeDit& p : voix->phonemes) {
    const int16_t b = p.bouche >= 0 ? p.bouche : static_cast<int16_t>(PHONEME_REPOS);
    if (b != PHONEME_REPOS || voix->synchro.back().Phoneme != PHONEME_REPOS) voix->synchro.push_back({p.debut, b});
  }
  voix->synchro.push_back({duree, PHONEME_REPOS});
  voix->synchro.push_back({duree, PHONEME_REPOS});
  return true;
}

bool Lettre(unsigned char c) { return std::isalpha(c) || c >= 0xC0 || c == 0x8C || c == 0x9C; }

}  // namespace

int BoucheDe(const std::string& phoneme) {
  for (const Bouche& b : kBouches)
    if (phoneme == b.phoneme) return b.bouche;
  return -1;
}

std::string TexteParle(const std::string& phrase) {
  // Without the inserts: a recording cannot say a value known only in play.
  std::string texte;
  for (size_t i = 0; i < phrase.size(); ++i) {
    const auto c = static_cast<uint8_t>(phrase[i]);
    if (c == 0xF0 && i + 1 < phrase.size()) {
      const auto type = static_cast<uint8_t>(phrase[i + 1]);
      i += 1 + ((type & TYPE_CONSTANTE) ? LongueurConstante(type) : 2);
      continue;
    }
    texte += static_cast<char>(c);
  }
  // Whole words respelled (a capital first stays a capital).
  std::string out;
  for (size_t i = 0; i < texte.size();) {
    if (!Lettre(static_cast<unsigned char>(texte[i]))) {
      out += texte[i++];
      continue;
    }
    size_t j = i;
    while (j < texte.size() && Lettre(static_cast<unsigned char>(texte[j]))) ++j;
    std::string mot = texte.substr(i, j - i);
    std::string bas = mot;
    bas[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(bas[0])));
    for (const Graphie& g : kGraphies)
      if (bas == g.mot) {
        const std::string dit = compat::utf8_to_cp1252(g.dit);
        mot = bas == mot ? dit : static_cast<char>(std::toupper(static_cast<unsigned char>(dit[0]))) + dit.substr(1);
      }
    out += mot;
    i = j;
  }
  return compat::cp1252_to_utf8(out);
}

bool SynthetiserTout(const std::vector<Demande>& demandes, std::vector<VoixSynthetique>* voix) {
  voix->assign(demandes.size(), {});
  if (demandes.empty()) return true;
  const size_t places = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  const size_t taille = demandes.size() * kTailleCapture;
  void* m = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m == MAP_FAILED) {
    std::fprintf(stderr, "mkdata: no memory for the voices\n");
    return false;
  }
  auto* zones = static_cast<uint8_t*>(m);
  // The phrases of each voice.
  std::map<std::string, std::vector<size_t>> par_voix;
  for (size_t k = 0; k < demandes.size(); ++k)
    par_voix[std::string("fr+") + Variante(demandes[k].orateur, demandes[k].sexe)].push_back(k);
  bool ok = true;
  for (const auto& voix : par_voix) {
    // Named apart: a lambda takes no structured binding under clang 14.
    const std::string& nom = voix.first;
    const std::vector<size_t>& indices = voix.second;
    std::vector<std::string> textes;
    std::vector<uint8_t*> leurs_zones;
    for (size_t k : indices) {
      textes.push_back(TexteParle(demandes[k].phrase));
      leurs_zones.push_back(zones + k * kTailleCapture);
    }
    const pid_t p = Lancer([&] { ProcessusVoix(nom, textes, leurs_zones, places); });
    if (p < 0 || !Attendre(p)) {
      std::fprintf(stderr, "mkdata: espeak-ng cannot speak with the voice %s (is its French voice installed?)\n",
                   nom.c_str());
      ok = false;
      break;
    }
  }
  for (size_t k = 0; k < demandes.size() && ok; ++k)
    if (!RelireCapture(zones + k * kTailleCapture, &(*voix)[k])) {
      std::fprintf(stderr, "mkdata: espeak-ng could not speak \"%s\"\n", TexteParle(demandes[k].phrase).c_str());
      ok = false;
    }
  munmap(m, taille);
  return ok;
}

bool Synthetiser(const std::string& phrase, uint8_t orateur, uint8_t sexe, VoixSynthetique* voix) {
  std::vector<VoixSynthetique> v;
  if (!SynthetiserTout({{phrase, orateur, sexe}}, &v)) return false;
  *voix = std::move(v[0]);
  return true;
}

uint8_t OrateurDeVoix(int voix) {
  for (uint8_t type : {5, 0, 3, 1, 2}) {
    const std::vector<int> v = VoixDesNumeros(type);
    if (std::find(v.begin(), v.end(), voix) != v.end() && voix > 0) return type;
  }
  return 0xFF;
}

std::vector<int> VoixDesNumeros(uint8_t orateur) {
  const int base = BaseVoix(orateur);
  // The type's own range ends where the next base begins.
  int fin = NB_CONVERT_PHRASE;
  for (uint8_t autre = 0; autre < 7; ++autre)
    if (BaseVoix(autre) > base) fin = std::min(fin, BaseVoix(autre));
  std::vector<int> v(static_cast<size_t>(NB_CONVERT_PHRASE - base), -1);
  for (int n = 0; n < fin - base; ++n) v[static_cast<size_t>(n)] = NumeroVoix(orateur, n);
  return v;
}

std::map<int, std::string> TextesDesVoix() {
  std::map<int, std::string> voix;
  for (size_t s = 0; s < kNbScriptsDialogues; ++s) {
    const uint8_t type = kOrateursDialogues[s];
    const scrasm::Resultat r = AssemblerDialogues(kScriptsDialogues[s]);
    const std::vector<int> numeros = VoixDesNumeros(type);
    for (size_t n = 0; n < r.textes.size() && n < numeros.size(); ++n)
      if (numeros[n] > 0 && !r.textes[n].empty()) voix[numeros[n]] = r.textes[n];
  }
  return voix;
}

}  // namespace mkdata

static mkdata::Step voix("51-voix", [](const mkdata::Context& c) {
  std::vector<mkdata::Demande> demandes;
  std::vector<int> numeros;
  for (const auto& [numero, texte] : mkdata::TextesDesVoix())
    for (uint8_t sexe : {0, 1}) {
      demandes.push_back({texte, mkdata::OrateurDeVoix(numero), sexe});
      numeros.push_back(numero);
    }
  std::vector<mkdata::VoixSynthetique> voix;
  if (!mkdata::SynthetiserTout(demandes, &voix)) return false;
  // Every sound of a phrase moves the mouth: a sound without its shape
  // would close the mouth in the middle of a word.
  for (size_t k = 0; k < voix.size(); ++k)
    for (const mkdata::PhonemeDit& p : voix[k].phonemes)
      if (p.bouche < 0 && p.nom[0] != '_') {
        std::fprintf(stderr, "mkdata: the sound \"%s\" of \"%s\" has no mouth shape\n", p.nom.c_str(),
                     mkdata::TexteParle(demandes[k].phrase).c_str());
        return false;
      }
  for (size_t k = 0; k < voix.size(); ++k) {
    std::string nom = NomVoix(demandes[k].sexe, numeros[k]);
    std::replace(nom.begin(), nom.end(), '\\', '/');
    if (!c.write(c.disc + "/" + nom + ".wav", voix[k].wav) || !c.write(c.disc + "/" + nom + ".syc", EcrireSynchro(voix[k].synchro)))
      return false;
  }
  return true;
});
