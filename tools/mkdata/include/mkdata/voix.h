// The sample disc's voices: every phrase a sample dialogue can say gets a
// generated voice for each sex ("francais\homme\fraNNNN.wav" and
// "francais\femme\...", 11025 Hz, 8 bits, mono) and its lip-sync list
// (".syc").  The text is turned into French sounds by spelling rules; the
// voice is a formant synthesis of those sounds (a pulse train through vowel
// resonators, shaped noise for fricatives and bursts), and the lip-sync
// list gives the mouth shape of each sound at the time the voice makes it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialogue/voix.h"

namespace mkdata {

constexpr uint32_t kFrequenceVoix = 11025;

// Kinds of sound.
enum class GenreSon : uint8_t { Silence, Voyelle, Nasale, Liquide, Fricative, FricativeVoisee, Occlusive, OcclusiveVoisee };

struct Son {
  GenreSon genre;
  int16_t bouche;   // mouth shape 0..26 of the lip-sync lists
  float f1, f2, f3; // formants (Hz, a man's)
  int duree;        // ms
};

// The sounds of a text (Windows-1252), pauses included.
std::vector<Son> Phonetiser(const std::string& texte);

struct VoixSynthetique {
  std::vector<uint8_t> wav;               // canonical 44-byte header and samples
  std::vector<SEntreeSynchro> synchro;    // entry 0 a rest at 0 ms, two rests at the end
};
// sexe 0 a man, 1 a woman.
VoixSynthetique Synthetiser(const std::string& texte, uint8_t sexe);

// The voice numbers the sample dialogues use and the text each one says:
// the speakers' phrases through ConvertNumPhrase and their bases.  Where
// phrases of several speakers meet on one number, the speaker whose base
// range holds the number says it.
std::map<int, std::string> TextesDesVoix();

}  // namespace mkdata
