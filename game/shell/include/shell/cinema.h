// Cinematic clips: the table of clips with their conditions on the world,
// the yearly choice, the archive of the last ten clips played (saved with
// the game), and the video window that plays a clip through the library's
// video player.
#pragma once

#include <compat/win32.h>

#include <cstdint>
#include <string>

constexpr int NB_FLI = 172;
constexpr int16_t FLI_VIDE = 30000;  // clip number of an empty archive record
constexpr int NB_INVENTIONS_FLI = 48;

// One clip.  Inventions are numbered from 1 in this table (invention k of
// the research is k + 1 here), so that 0 means "no test".
struct SFli {
  const char* Nom;    // file code: "Crvf\" + code + "fr.rvf"
  const char* Titre;  // French title, at most 40 characters
  int16_t Annee;      // first year when the country is the player's
  uint8_t Pays;       // 0-4, or 5 and above for any
  uint8_t CondJoueur; // condition when the country is the player's
  int16_t Duree;      // years
  uint8_t CondAutre;  // condition when it is not
  int16_t AnneeAutre; // first year in that case
  int16_t Inv1, Inv2; // must exist (0: no test)
  int16_t InvNon;     // must not exist yet (0: no test)
};
extern const SFli TableDesFli[NB_FLI];

// The clips that end the game, and the end clip of the winning end.
bool FliDeFin(const char* nom);  // "SKE25", "SKE26", "SKE27"

// Conditions.
int TestCondition(unsigned char condition, unsigned char pays, short inv1, short inv2);
// Inventions numbered as in the table (1-48; 0 always exists / never
// blocks).  A country 0-4 looks at its own states, any other number at
// all 31.
bool InventionCree(short invention, unsigned char pays);
bool InventionNonCree(short invention, unsigned char pays);
// A country 0-4 is the player's when any of its states is held; 5 and
// above always count as the player's.
bool PaysDuJoueur(int pays);
// 0 to n - 1 from the game's generator.
int u_random(int n);

// Whether clip n qualifies in that year (steps 1 and 2 of the choice).
bool FliCandidat(int n, int annee);
// The year's choice: plays the first candidate and every later one that
// ends the game or lasts at most a year; a game-ending clip asks for the
// game-over sequence.
void ChooseFli();
// Marks clip n played and puts it first in the archive.
void PlayFli(short n);
// Action 29: plays archive entry e again.
int ArchiveLireFli(int e);

// Archive records (LastFli): title (40 bytes, blank-padded), the year it
// was played as text (6 bytes), the clip number (i16).
struct SArchiveFli {
  std::string Titre;  // without the padding
  std::string Annee;
  int16_t Numero = FLI_VIDE;
  bool Vide() const { return Numero < 0 || Numero >= NB_FLI; }
};
SArchiveFli LireArchiveFli(int e);
// Empties the archive (every record blank, clip 30000).
void ViderArchiveFli();

// Video window.
extern HWND hWndRvf;
extern RECT hwndRectRvf;
extern int32_t FlagOnRvf;  // a clip plays
// Plays "Crvf\<name>fr.rvf" in the video window; the music stops meanwhile
// and starts again afterwards.  A missing file plays nothing.
void GoRvfPlayer(const char* nom);
void CadreRvf();
// What plays a clip file to its end: the library's video player (none in a
// build without it: the clip ends at once).  Tests put a recorder in its
// place; null restores the player.  Returns the previous one.
using LecteurRvf = void (*)(const char* chemin);
LecteurRvf SetLecteurRvf(LecteurRvf lecteur);
// The path of a clip's file through the disc's location code.
std::string CheminFli(const char* nom);
