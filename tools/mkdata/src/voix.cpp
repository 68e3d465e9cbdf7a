// The sample disc's voices and lip-sync lists (see mkdata/voix.h).
#include "mkdata/voix.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <link.h>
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
// out a little different after another), all of it in the library's
// writable segment.  It is started once in this process; once a voice is
// set and an empty text spoken (which sets up what a first phrase sets up,
// and says nothing), that segment is copied, and put back before each
// phrase: every phrase of the voice is spoken from the state of a fresh
// synthesiser.  Another voice is set from that copy.
struct PhonemeCapture {
  char nom[8];
  int32_t position;
};

struct Capture {
  std::vector<int16_t> echantillons;
  std::vector<PhonemeCapture> phonemes;
};

int Recevoir(short* ech, int n, espeak_EVENT* e) {
  if (!e || !e->user_data) return 0;
  auto* c = static_cast<Capture*>(e->user_data);
  if (ech && n > 0) c->echantillons.insert(c->echantillons.end(), ech, ech + n);
  for (; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME) continue;
    PhonemeCapture p{};
    std::memcpy(p.nom, e->id.string, 8);
    p.position = e->audio_position;
    c->phonemes.push_back(p);
  }
  return 0;
}

// The C library's character type set for a while, then put back.
class TypeCaracteres {
 public:
  explicit TypeCaracteres(const std::string& ctype) : avant_(std::setlocale(LC_CTYPE, nullptr)) {
    std::setlocale(LC_CTYPE, ctype.c_str());
  }
  ~TypeCaracteres() { std::setlocale(LC_CTYPE, avant_.c_str()); }

 private:
  std::string avant_;
};

class Synthetiseur {
 public:
  static Synthetiseur& Lui() {
    static Synthetiseur s;
    return s;
  }

  // Speaks the text with the voice (espeak-ng's name); false on failure,
  // said on standard error.
  bool Dire(const std::string& voix, const std::string& texte, Capture* c) {
    if (voix != voix_ && !Choisir(voix)) return false;
    Remettre();
    *c = {};
    const TypeCaracteres utf8(ctype_);
    // The noise of the voice comes from the C library's generator.
    std::srand(1);
    return espeak_Synth(texte.c_str(), texte.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, c) ==
               EE_OK &&
           espeak_Synchronize() == EE_OK;
  }

 private:
  struct Segment {
    uint8_t* debut;
    size_t taille;
    std::vector<uint8_t> copie;
  };

  bool Demarrer() {
    // The phrases only go to memory, but the synthesiser opens a sound
    // output all the same: it must not reach the sound server, whose client
    // would make ~/.config/pulse.  It also sets the C library's character
    // type to UTF-8, for the whole process: it has it while it speaks, the
    // rest of mkdata keeps its own.
    const char* serveur = std::getenv("PULSE_SERVER");
    const std::string serveur_avant = serveur ? serveur : "";
    const std::string ctype_avant = std::setlocale(LC_CTYPE, nullptr);
    setenv("PULSE_SERVER", "unix:/dev/null", 1);
    const int frequence = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr,
                                            espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (serveur) setenv("PULSE_SERVER", serveur_avant.c_str(), 1);
    else unsetenv("PULSE_SERVER");
    if (frequence != 22050) {
      std::fprintf(stderr, "mkdata: espeak-ng does not start (is espeak-ng-data installed?)\n");
      return false;
    }
    espeak_SetSynthCallback(Recevoir);
    if (!Segments()) {
      std::fprintf(stderr, "mkdata: the state of espeak-ng is not in a library of its own\n");
      return false;
    }
    ctype_ = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, ctype_avant.c_str());
    return true;
  }

  // The library's writable segment, without the part that is read-only
  // once the library is linked.
  bool Segments() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libespeak-ng")) return 0;
          uintptr_t fin_relro = 0;
          for (int i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO)
              fin_relro = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz;
          const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
          fin_relro = (fin_relro + page - 1) / page * page;
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& p = info->dlpi_phdr[i];
            if (p.p_type != PT_LOAD || !(p.p_flags & PF_W)) continue;
            const uintptr_t debut = std::max<uintptr_t>(info->dlpi_addr + p.p_vaddr, fin_relro);
            const uintptr_t fin = info->dlpi_addr + p.p_vaddr + p.p_memsz;
            if (fin > debut)
              static_cast<std::vector<Segment>*>(data)->push_back(
                  {reinterpret_cast<uint8_t*>(debut), fin - debut, {}});
          }
          return 1;
        },
        &etat_);
    return !etat_.empty();
  }

  bool Choisir(const std::string& voix) {
    if (!essaye_) {
      essaye_ = true;
      demarre_ = Demarrer();
    }
    if (!demarre_) return false;
    Remettre();
    voix_.clear();
    bool ok;
    {
      const TypeCaracteres utf8(ctype_);
      ok = espeak_SetVoiceByName(voix.c_str()) == EE_OK && espeak_SetParameter(espeakRATE, 160, 0) == EE_OK &&
           espeak_Synth("", 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK &&
           espeak_Synchronize() == EE_OK;
    }
    if (!ok) {
      std::fprintf(stderr, "mkdata: espeak-ng cannot speak with the voice %s (is its French voice installed?)\n",
                   voix.c_str());
      return false;
    }
    for (Segment& s : etat_) s.copie.assign(s.debut, s.debut + s.taille);
    voix_ = voix;
    return true;
  }

  void Remettre() {
    for (Segment& s : etat_)
      if (!s.copie.empty()) std::memcpy(s.debut, s.copie.data(), s.taille);
  }

  bool essaye_ = false, demarre_ = false;
  std::vector<Segment> etat_;
  std::string voix_, ctype_;
};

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

// The voice, its sounds and its lip-sync list from what the synthesiser said.
void RelireCapture(const Capture& capture, VoixSynthetique* voix) {
  const std::vector<int16_t>& x = capture.echantillons;
  // Samples: 11025 Hz, 8 bits, the loudest at about 7/8 of the range.
  const std::vector<double> y = Reechantillonner(x.data(), x.size());
  double crete = 1;
  for (double v : y) crete = std::max(crete, std::fabs(v));
  voix->wav = EnteteVoix(1, kFrequenceVoix, 8, static_cast<uint32_t>(y.size()));
  for (double v : y) voix->wav.push_back(static_cast<uint8_t>(std::lround(128 + 110 * v / crete)));
  const auto duree = static_cast<uint32_t>(y.size() * 1000 / kFrequenceVoix);

  // Sounds: each ends where the next starts, the last with the voice.
  voix->phonemes.clear();
  for (const PhonemeCapture& c : capture.phonemes) {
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
  // The phrases of each voice together: the synthesiser changes voice once
  // for each.
  std::map<std::string, std::vector<size_t>> par_voix;
  for (size_t k = 0; k < demandes.size(); ++k)
    par_voix[std::string("fr+") + Variante(demandes[k].orateur, demandes[k].sexe)].push_back(k);
  Capture capture;
  for (const auto& [nom, indices] : par_voix)
    for (size_t k : indices) {
      const std::string texte = TexteParle(demandes[k].phrase);
      if (!Synthetiseur::Lui().Dire(nom, texte, &capture)) {
        std::fprintf(stderr, "mkdata: espeak-ng could not speak \"%s\"\n", texte.c_str());
        return false;
      }
      RelireCapture(capture, &(*voix)[k]);
    }
  return true;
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
