// Voice numbers, voice names and the voice files' formats.
#include "dialogue/voix.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <compat/bytes.h>

// Phrase numbers waiting for their voice, where -1 marks an empty slot. RunDialogue fills it each
// turn, and PrepareLecturePhrase reads it in order through TrucDeRb.
int16_t TabNumPhrase[NB_PHRASES_FILE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Index of the next queued phrase number to play.
uint8_t TrucDeRb = 0;

void ViderFileVoix() {
  for (int16_t& n : TabNumPhrase) n = -1;
  TrucDeRb = 0;
}

namespace {

// Runs {first index, last index, first value}: index first + k maps to
// value + k (value 0: no voice for the whole run).
struct Suite {
  // Both bounds are inclusive.
  int de, a, valeur;
};
// Indexes not covered by a run stay 0. Different indexes may share a value: indexes 64, 70, 76 and
// 82 all map to 51. Index 30 falls in the run starting at 29, so it maps to 29 + 1 = 30.
constexpr Suite kSuites[] = {
    {0, 27, 1},      {28, 28, 23},    {29, 36, 29},    {37, 37, 23},    {38, 41, 37},    {42, 45, 0},
    {46, 50, 41},    {51, 52, 0},     {53, 63, 46},    {64, 69, 51},    {70, 75, 51},    {76, 81, 51},
    {82, 87, 51},    {88, 92, 0},     {93, 98, 57},    {99, 100, 0},    {101, 101, 64},  {102, 103, 0},
    {104, 107, 65},  {108, 108, 66},  {109, 109, 69},  {110, 111, 0},   {112, 119, 70},  {120, 122, 0},
    {123, 167, 78},  {168, 175, 0},   {176, 201, 123}, {202, 209, 0},   {210, 218, 149}, {219, 222, 0},
    {223, 225, 158}, {226, 226, 159}, {227, 255, 161}, {256, 256, 188}, {257, 376, 190}, {377, 377, 311},
    {378, 379, 310}, {380, 386, 0},   {387, 387, 312}, {388, 390, 0},
};

constexpr std::array<int16_t, NB_CONVERT_PHRASE> Table() {
  // Zero-initialised, so gaps between runs mean no voice; the whole table is built at compile
  // time.
  std::array<int16_t, NB_CONVERT_PHRASE> t{};
  for (const Suite& s : kSuites)
    for (int i = s.de; i <= s.a; ++i) t[i] = static_cast<int16_t>(s.valeur ? s.valeur + (i - s.de) : 0);
  return t;
}
}  // namespace

const std::array<int16_t, NB_CONVERT_PHRASE> ConvertNumPhrase = Table();

// Offset into the conversion table for a speaker type; types 2 and 6 share one offset.
int BaseVoix(uint8_t type) {
  switch (type) {
    case 0: return 123;
    case 1: return 210;
    case 2:
    case 6: return 223;
    case 3: return 176;
    default: return 0;  // 4, 5
  }
}

// For example, type 0 with phrase 5 gives index 128, which falls in the run starting at 123 with
// value 78, so the voice is 83. A negative phrase, or an index beyond the table, gives 0 (no
// voice).
int NumeroVoix(uint8_t type, int32_t phrase) {
  if (phrase < 0) return 0;
  const int64_t i = static_cast<int64_t>(phrase) + BaseVoix(type);
  return i < NB_CONVERT_PHRASE ? ConvertNumPhrase[i] : 0;
}

// Pads to four digits with zeros, e.g. voice 83 gives "francais\homme\fra0083"; a number with more
// digits is kept whole. No extension is added.
std::string NomVoix(uint8_t sexe, int voix) {
  char chiffres[16];
  std::snprintf(chiffres, sizeof chiffres, "%4d", voix);
  for (int k = 0; k < 4 && chiffres[k]; ++k)
    if (chiffres[k] == ' ') chiffres[k] = '0';
  return std::string("francais\\") + (sexe == 1 ? "femme\\" : "homme\\") + "fra" + chiffres;
}

// Requires at least 2 entries, all of them inside the buffer. A phoneme out of range is replaced
// by the rest phoneme. The output is written only after these checks pass.
bool LireSynchro(const uint8_t* octets, size_t taille, std::vector<SEntreeSynchro>* entrees) {
  if (!octets || taille < TAILLE_ENTETE_SYNCHRO) return false;
  const size_t n = compat::load_le16(octets + OFFSET_NB_SYNCHRO);
  if (n < 2 || (taille - TAILLE_ENTETE_SYNCHRO) / TAILLE_ENTREE_SYNCHRO < n) return false;
  entrees->assign(n, SEntreeSynchro{});
  for (size_t k = 0; k < n; ++k) {
    const uint8_t* e = octets + TAILLE_ENTETE_SYNCHRO + k * TAILLE_ENTREE_SYNCHRO;
    SEntreeSynchro& s = (*entrees)[k];
    s.Temps = compat::load_le32(e);
    s.Phoneme = static_cast<int16_t>(compat::load_le16(e + 4));
    if (s.Phoneme < 0 || s.Phoneme >= NB_PHONEMES) s.Phoneme = PHONEME_REPOS;
  }
  return true;
}

std::vector<uint8_t> EcrireSynchro(const std::vector<SEntreeSynchro>& entrees) {
  // The count is capped at 0xFFFF to fit its 16-bit field, and extra entries are dropped.
  const size_t n = entrees.size() < 0xFFFF ? entrees.size() : 0xFFFF;
  std::vector<uint8_t> out(TAILLE_ENTETE_SYNCHRO + n * TAILLE_ENTREE_SYNCHRO, 0);
  compat::store_le16(out.data() + OFFSET_NB_SYNCHRO, static_cast<uint16_t>(n));
  for (size_t k = 0; k < n; ++k) {
    uint8_t* e = out.data() + TAILLE_ENTETE_SYNCHRO + k * TAILLE_ENTREE_SYNCHRO;
    compat::store_le32(e, entrees[k].Temps);
    compat::store_le16(e + 4, static_cast<uint16_t>(entrees[k].Phoneme));
  }
  return out;
}

// Accepts only PCM (code 1), with 1 or 2 channels, 8 or 16 bits, and 1000 to 192000 Hz. The fmt
// chunk must come before data. taille is the number of bytes in hand, while taille_fichier is the
// whole file, so the data length is clipped to what the file holds.
bool LireFormatVoix(const uint8_t* o, size_t taille, uint64_t taille_fichier, SFormatVoix* f) {
  if (!o || taille < 12 || std::memcmp(o, "RIFF", 4) != 0 || std::memcmp(o + 8, "WAVE", 4) != 0) return false;
  // The file is never taken to be smaller than the bytes already read.
  if (taille_fichier < taille) taille_fichier = taille;
  bool format = false;
  SFormatVoix v;
  // The chunks from offset 12: an 8-byte head (tag, size), the body padded
  // to an even size.
  for (uint64_t pos = 12; pos + 8 <= taille;) {
    const uint8_t* c = o + pos;
    const uint32_t longueur = compat::load_le32(c + 4);
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (longueur < 16 || pos + 8 + 16 > taille) return false;
      const uint16_t code = compat::load_le16(c + 8);
      v.Canaux = compat::load_le16(c + 10);
      v.Frequence = compat::load_le32(c + 12);
      v.Bits = compat::load_le16(c + 22);
      if (code != 1 || (v.Canaux != 1 && v.Canaux != 2) || (v.Bits != 8 && v.Bits != 16) ||
          v.Frequence < 1000 || v.Frequence > 192000)
        return false;
      format = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      if (!format) return false;
      v.OffsetDonnees = static_cast<uint32_t>(pos + 8);
      const uint64_t reste = taille_fichier > pos + 8 ? taille_fichier - (pos + 8) : 0;
      uint64_t n = longueur < reste ? longueur : reste;
      const uint32_t bloc = v.Bits / 8u * v.Canaux;
      // Rounded down to whole frames: for 16-bit stereo the frame is 4 bytes, so 1001 bytes become
      // 1000.
      n -= n % bloc;
      if (n == 0) return false;
      v.TailleDonnees = static_cast<uint32_t>(n);
      *f = v;
      return true;
    }
    // Odd-sized bodies are padded: a chunk of length 7 advances the position by 8 + 7 + 1 = 16.
    pos += 8 + static_cast<uint64_t>(longueur) + (longueur & 1);
  }
  return false;
}

// Builds a 44-byte PCM header. The RIFF size is 36 plus the data size, and the byte rate is
// frequency times frame size, e.g. 22050 Hz 16-bit mono gives 44100.
std::vector<uint8_t> EnteteVoix(uint16_t canaux, uint32_t frequence, uint16_t bits, uint32_t taille_donnees) {
  std::vector<uint8_t> h(44, 0);
  std::memcpy(h.data(), "RIFF", 4);
  compat::store_le32(h.data() + 4, 36 + taille_donnees);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  compat::store_le32(h.data() + 16, 16);
  compat::store_le16(h.data() + 20, 1);
  compat::store_le16(h.data() + 22, canaux);
  compat::store_le32(h.data() + 24, frequence);
  const uint16_t bloc = static_cast<uint16_t>(bits / 8 * canaux);
  compat::store_le32(h.data() + 28, frequence * bloc);
  compat::store_le16(h.data() + 32, bloc);
  compat::store_le16(h.data() + 34, bits);
  std::memcpy(h.data() + 36, "data", 4);
  compat::store_le32(h.data() + 40, taille_donnees);
  return h;
}
