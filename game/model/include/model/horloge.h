// CHorloge: the game calendar and the cascade of the daily model work.
//
// Game time is counted in minutes (a day is 1440).  Run turns whole days
// into calendar steps and, on days 1 to 21 of each month, runs that day's
// share of the monthly work of the states and countries (through
// IModelMonde); at a change of year it runs the world's year.  The clock
// saves itself as two text lines of the saved game.
#pragma once

#include <cstdint>
#include <string>

#include <compat/wintypes.h>

constexpr int32_t MINUTES_JOUR = 1440;
constexpr int32_t MINUTES_MOIS = 43920;   // 30.5 days
constexpr int32_t MINUTES_AN = 527040;    // 366 days

extern const char* const ttJour[7];    // "Lun" ... "Dim"
extern const char* const ttJourL[7];   // "lundi" ... "dimanche"
extern const char* const ttMois[12];   // "janvier" ... "décembre"
extern int32_t JourMois[12];           // month lengths; February set by the clock

// Gregorian rule.
bool AnneeBissextile(int32_t annee);

// Packed date: bits 0-4 day, 5-8 month (0-11), 9-20 year, 21 and up weekday.
inline uint32_t PackDate(int32_t jourSemaine, int32_t jour, int32_t mois, int32_t annee) {
  return (static_cast<uint32_t>(jourSemaine) << 21) | ((static_cast<uint32_t>(annee) & 0xFFF) << 9) |
         ((static_cast<uint32_t>(mois) & 0xF) << 5) | (static_cast<uint32_t>(jour) & 0x1F);
}

class CHorloge {
 public:
  CHorloge();

  void Run(int32_t minutes);

  uint32_t GetLongDate() const;
  const char* GetTxtDate(uint32_t date);
  const char* GetLTxtDate(uint32_t date);
  const char* GetPeriode(uint32_t date);  // not called by the game: "how long ago" in words, for a dated text

  // The two text lines of the saved game on an open file.  The clock's
  // block is text (a title line, then its six values between tabs), not a
  // record of fields: it has no table, and these two are its only writer
  // and reader.
  int Save(HANDLE hFile);
  int Load(HANDLE hFile);
  // The same two lines as text, and their reading (the second line only
  // carries values); Load and LoadLigne fail on a missing field or on a
  // date out of range (a year past 4095, the packed date's last), leaving
  // the clock as it was.  Save notes what they refuse (model::RefusEcrit):
  // such a game is never saved.
  std::string TexteSave() const;
  bool LoadLigne(const char* ligne);

  int32_t JourSemaine = 5;  // 0 = Monday
  int32_t Jour = 1;         // 1-based
  int32_t Mois = 0;         // 0 = January
  int32_t Annee = 2000;
  int32_t Chrono = 0;       // total game minutes
  int32_t ChronoJour = 0;   // Chrono at the last processed day boundary
  int32_t NbJours = 0;      // days processed since the start of the game
  char txtBuf[100] = {};

 private:
  void JourModele();  // the day's share of the monthly work
};

extern CHorloge cHorloge;

// Run flags read by the clock.
constexpr int32_t RF_MODAL_SEUL = 64;    // RunFlags equal to this: no day runs
constexpr int32_t RF_FIN_PARTIE = 0x200; // game over: no state or country runs
