// The sample disc's voices: every phrase a speaker of the sample dialogues
// says has a voice for each sex ("francais\homme\fraNNNN.wav" and
// "francais\femme\...", 11025 Hz, 8 bits, mono) and its lip-sync list
// (".syc").  The French voice of espeak-ng speaks the phrase's text; its
// phoneme events give each sound's start and end, and the lip-sync list the
// mouth shape of each sound at its start.  Each speaker type speaks with a
// voice of its own, a man's or a woman's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialogue/voix.h"

namespace mkdata {

constexpr uint32_t kFrequenceVoix = 11025;

// One sound of a voice: the synthesiser's phoneme (its French mnemonic,
// "_" and "_:" for pauses), its time in ms and its mouth shape.
struct PhonemeDit {
  std::string nom;
  uint32_t debut = 0, fin = 0;
  int16_t bouche = PHONEME_REPOS;
};

struct VoixSynthetique {
  std::vector<uint8_t> wav;             // canonical 44-byte header and samples
  std::vector<PhonemeDit> phonemes;     // in order, pauses included
  std::vector<SEntreeSynchro> synchro;  // entry 0 a rest at 0 ms, two rests at the end
};

// The mouth shape (0..26) of a phoneme of the synthesiser's French voice;
// -1 for a mnemonic outside it (another language's sound).
int BoucheDe(const std::string& phoneme);

// What the synthesiser reads of a phrase (Windows-1252 with its value
// inserts): the text in UTF-8 without the inserts, with the few words it
// would read as English respelled.
std::string TexteParle(const std::string& phrase);

// Speaks a phrase's text with the voice of speaker type `orateur` (0..6)
// and sex `sexe` (0 a man, 1 a woman).  False when the synthesiser is
// missing or fails (message on standard error).  The same phrase always
// gives the same bytes.
bool Synthetiser(const std::string& phrase, uint8_t orateur, uint8_t sexe, VoixSynthetique* voix);

// Many phrases, each voice's in turn.
struct Demande {
  std::string phrase;
  uint8_t orateur, sexe;
};
bool SynthetiserTout(const std::vector<Demande>& demandes, std::vector<VoixSynthetique>* voix);

// The speaker type whose range of voice numbers holds voice v (the
// advisers who raise subjects: 0, 1, 2, 3, 5); 0xFF for none.
uint8_t OrateurDeVoix(int voix);

// The voice of each phrase number of a speaker type, as the script
// assembler numbers the phrases: the voices of the type's own range of
// ConvertNumPhrase (0 for the numbers without voice), -1 for the numbers
// that fall into another type's range.
std::vector<int> VoixDesNumeros(uint8_t orateur);

// Every voice the sample dialogues use and the phrase (Windows-1252, with
// its inserts) it says.
std::map<int, std::string> TextesDesVoix();

}  // namespace mkdata
