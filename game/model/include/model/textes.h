// The model's fixed French texts: the telex table and newspaper names, the
// invention names, objectives and descriptions.  One source for the game
// and for the sample-data writer.
#pragma once

struct STexteTelex {
  const char* titre;  // headline, shown as stored (row 51 takes string 0)
  const char* corps;  // body format, up to four %s
};

constexpr int NB_TELEX = 151;
extern const STexteTelex tInfoJournal[NB_TELEX];
extern const char* const tNomJournal[4];

constexpr int NB_INVENTIONS = 48;
extern const char* const ttNomInvention[NB_INVENTIONS];
extern const char* const ttObjectifInvention[NB_INVENTIONS];
extern const char* const ttDescriptionInvention[NB_INVENTIONS];

// The sample world's invention file "Cinventi.txt" (CR LF lines: a heading,
// then per invention its number, prerequisite (0 none), research points,
// minimum months, application months, research sector, earliest year).
const char* TexteInventionsExemple();
