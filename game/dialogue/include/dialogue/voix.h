// Voices of the dialogues: the queue of the phrases a turn says, the voice
// number of each phrase, the voice files' names, and the two file formats
// of a voice: the lip-sync list (".syc") and the sound (".wav").
//
// A phrase's voice: the phrase number plus the speaker type's base
// (BaseVoix) indexes ConvertNumPhrase; 0 there, or an index beyond the
// table, means the phrase has no voice.  Voice v of a man is
// "francais\homme\fra<vvvv>" (".syc" and ".wav"), of a woman
// "francais\femme\fra<vvvv>", under the data disc's root.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- the queue -------------------------------------------------------------
constexpr int NB_PHRASES_FILE = 20;
// Phrase numbers of the current turn in the order spoken; -1 empty.
extern int16_t TabNumPhrase[NB_PHRASES_FILE];
// Index of the next entry to voice (NB_PHRASES_FILE: past the last).
extern uint8_t TrucDeRb;
// All entries -1, the cursor at 0.
void ViderFileVoix();

// ---- voice numbers ---------------------------------------------------------
constexpr int NB_CONVERT_PHRASE = 391;
extern const std::array<int16_t, NB_CONVERT_PHRASE> ConvertNumPhrase;
// Base of a speaker type (0..6); 0 for any other type.
int BaseVoix(uint8_t type);
// The voice of a phrase said by a speaker type, or 0 for none (no voice in
// the table, or an index outside it).
int NumeroVoix(uint8_t type, int32_t phrase);
// "francais\homme\fra0057" for voice 57 of a man (sexe 0), "femme" for a
// woman (sexe 1); without extension.
std::string NomVoix(uint8_t sexe, int voix);

// ---- lip-sync lists (".syc") ----------------------------------------------
// A 140-byte header whose only field in use is the entry count (u16 at 32),
// then 12-byte entries: time in ms (u32), phoneme 0..26 (i16), 6 bytes unused.
constexpr size_t TAILLE_ENTETE_SYNCHRO = 140;
constexpr size_t OFFSET_NB_SYNCHRO = 32;
constexpr size_t TAILLE_ENTREE_SYNCHRO = 12;
constexpr int NB_PHONEMES = 27;
constexpr int PHONEME_REPOS = 26;  // every magnet back to rest

struct SEntreeSynchro {
  uint32_t Temps = 0;   // ms from the start of the voice
  int16_t Phoneme = 0;  // 0..26
};

// Reads a lip-sync file.  False (and nothing kept) for a file shorter than
// its header and entries, or with fewer than two entries; a phoneme outside
// 0..26 is read as the rest shape.
bool LireSynchro(const uint8_t* octets, size_t taille, std::vector<SEntreeSynchro>* entrees);
// Writes one (the header zero but for the count; at most 65535 entries).
std::vector<uint8_t> EcrireSynchro(const std::vector<SEntreeSynchro>& entrees);

// ---- voice sounds (".wav") -------------------------------------------------
struct SFormatVoix {
  uint16_t Canaux = 0;
  uint32_t Frequence = 0;
  uint16_t Bits = 0;
  uint32_t OffsetDonnees = 0;  // first sample byte in the file
  uint32_t TailleDonnees = 0;  // sample bytes, within the file
  // Bytes per millisecond of sound (at least 1 for an accepted voice).
  uint32_t OctetsParMs() const { return Bits / 8u * Canaux * Frequence / 1000u; }
};
// Checks a voice file from its first bytes (at least its header and chunk
// headers up to the data chunk's) and its whole size: a RIFF WAVE with a
// PCM format of 1 or 2 channels, 8 or 16 bits and at least 1000 Hz, and a
// data chunk; the data size is the chunk's, cut to what the file holds.
bool LireFormatVoix(const uint8_t* octets, size_t taille, uint64_t taille_fichier, SFormatVoix* format);
// A canonical 44-byte header for PCM samples of that format and size.
std::vector<uint8_t> EnteteVoix(uint16_t canaux, uint32_t frequence, uint16_t bits, uint32_t taille_donnees);
