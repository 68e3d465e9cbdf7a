// The game clock: calendar walk, daily cascade, date texts, saved lines.
#include <gtest/gtest.h>

#include <compat/winbase.h>

#include <algorithm>
#include <string>

#include "fakes.h"
#include "model/horloge.h"
#include "testutil.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t JoursCivils(int64_t y, int m, int d) {
  // Shifts the year so it starts on 1 March and the leap day falls at its end. Traced for 1
  // January 2000: y becomes 1999, era 4, yoe 399, doy 306, doe 146037, and the result is 10957.
  y -= m <= 2;
  // Subtracting 399 before dividing makes the division round down for negative years, so each era
  // of 400 years starts at a multiple of 400.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months are renumbered from March as 0 to February as 11. The expression (153·m+2)/5 gives the
  // days before each month in that order, e.g. 306 days before January.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in a 400-year era. The final subtraction makes 1 January 1970
  // come out as day zero.
  return era * 146097 + doe - 719468;
}

// Inverse of JoursCivils: turns a day count back into a civil year, a month from 1 to 12 and a day
// from 1.
void CivilDeJours(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Removes the leap days already counted inside the era, so that dividing by 365 gives the year
  // of the era even on 29 February.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the year that began the previous March, so they move
  // forward one civil year here.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int JoursDansMois(int y, int m) {
  // Gives the number of days to the first of the next month; December wraps to January of the
  // following year. For February 2000 this is 29.
  return static_cast<int>(JoursCivils(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - JoursCivils(y, m, 1));
}

// Builds a clock at a given date. The month is counted from 0, and weekday 0 is Monday. The clock
// reads February's length from the global JourMois, not from its own fields, so the table must be
// set to match the starting year.
CHorloge Horloge(int jourSemaine, int jour, int mois, int annee) {
  CHorloge h;
  h.JourSemaine = jourSemaine;
  h.Jour = jour;
  h.Mois = mois;
  h.Annee = annee;
  JourMois[1] = AnneeBissextile(annee) ? 29 : 28;
  return h;
}

}  // namespace

TEST(Horloge, ConstructionIsSaturdayFirstJanuary2000) {
  CHorloge h;
  EXPECT_EQ(h.JourSemaine, 5);
  EXPECT_EQ(h.Jour, 1);
  EXPECT_EQ(h.Mois, 0);
  EXPECT_EQ(h.Annee, 2000);
  EXPECT_EQ(JourMois[1], 29);
  EXPECT_STREQ(h.GetTxtDate(h.GetLongDate()), "samedi 1 janvier 2000");
  EXPECT_STREQ(h.GetLTxtDate(h.GetLongDate()), "samedi 1 janvier 2000");
  // The packed date keeps the weekday from bit 21 and the year from bit 9, so the year takes 12
  // bits. The day of the month sits in the low bits.
  EXPECT_EQ(h.GetLongDate(), (5u << 21) | (2000u << 9) | 1u);
}

// Walks every day from 2000 to 2500 and compares each one with the reference calendar. This covers
// the common century years 2100, 2200 and 2300 and the leap year 2400.
TEST(Horloge, FiveHundredYearsDayByDayMatchTheCivilCalendar) {
  AvecFakes f;
  CHorloge h;
  const int64_t debut = JoursCivils(2000, 1, 1);
  const int64_t fin = JoursCivils(2500, 1, 1);
  for (int64_t n = 1; debut + n <= fin; ++n) {
    h.Run(MINUTES_JOUR);
    int y, m, d;
    CivilDeJours(debut + n, y, m, d);
    // With Monday as 0, Thursday is 3. Adding 7 keeps the remainder from going negative. For
    // 2000-01-01 (day 10957) this gives 5, Saturday.
    const int js = static_cast<int>(((debut + n) % 7 + 7 + 3) % 7);  // 1970-01-01 was a Thursday
    ASSERT_EQ(h.Annee, y) << n;
    ASSERT_EQ(h.Mois, m - 1) << n;
    ASSERT_EQ(h.Jour, d) << n;
    ASSERT_EQ(h.JourSemaine, js) << n;
    ASSERT_EQ(JourMois[1], JoursDansMois(y, 2)) << n;
    ASSERT_EQ(h.NbJours, n);
    // Clears the fakes' call logs every day so they do not grow over roughly 182,000 days.
    f.monde.appels.clear();
    f.host.appels.clear();
  }
  EXPECT_EQ(h.Annee, 2500);
}

// The exact calls of one 31-day month, May 2001, day by day.
TEST(Horloge, OneMonthRunsEveryStateAndCountryInOrder) {
  AvecFakes f;
  // Thirty-one days from 30 April end on 31 May, which is month 4.
  CHorloge h = Horloge(0, 30, 3, 2001);  // Monday 30 April 2001
  h.Run(31 * MINUTES_JOUR);
  ASSERT_EQ(h.Mois, 4);
  ASSERT_EQ(h.Jour, 31);

  std::vector<std::string> attendu;
  auto etat = [&](int s) {
    for (const char* q : {"Rech", "Etat", "Gouv", "Rev"}) attendu.push_back(q + std::to_string(s));
  };
  // States 0 to 29 run two a day for fifteen days, then state 30. After that each country runs,
  // with its capital researching once more and its national entries numbered 31 onwards.
  for (int d = 1; d <= 15; ++d) {
    etat(2 * (d - 1));
    etat(2 * (d - 1) + 1);
  }
  etat(30);
  // The capitals of countries 0 to 4, taken from the calls each country makes on its day.
  const int capitale[5] = {1, 7, 16, 23, 28};
  for (int p = 0; p < 5; ++p) {
    for (std::string q : {"Pays" + std::to_string(p), "Pres" + std::to_string(p), "Rech" + std::to_string(capitale[p]),
                          "Gouv" + std::to_string(p + 31), "Esp" + std::to_string(p + 31),
                          "Rev" + std::to_string(p + 31)})
      attendu.push_back(q);
  }
  EXPECT_EQ(f.monde.appels, attendu);

  // The capitals research twice a month, the other states once.
  for (int s = 0; s < 31; ++s) {
    int n = static_cast<int>(std::count(f.monde.appels.begin(), f.monde.appels.end(), "Rech" + std::to_string(s)));
    EXPECT_EQ(n, std::count(capitale, capitale + 5, s) ? 2 : 1) << s;
  }

  // The time display each day, the refreshers once at the end.
  std::vector<std::string> host;
  const char* noms[7] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
  // 1 May 2001 was a Tuesday, index 1, so the weekday of day d is d % 7.
  for (int d = 1; d <= 31; ++d) host.push_back(std::string("Jour:") + noms[(d) % 7] + " " + std::to_string(d));
  for (const char* r : {"UpdateMap", "Dispo", "Statis", "info6", "thermo5"}) host.push_back(r);
  EXPECT_EQ(f.host.appels, host);
}

TEST(Horloge, YearChangeRunsTheWorldAndTheYearlyEvents) {
  AvecFakes f;
  f.host.dialogue = true;
  // 2100 is divisible by 100 but not by 400, so February drops to 28 days. The yearly world call
  // also comes before state 0's research.
  CHorloge h = Horloge(4, 31, 11, 2099);  // Friday 31 December 2099
  h.Run(MINUTES_JOUR);
  EXPECT_EQ(h.Annee, 2100);
  EXPECT_EQ(JourMois[1], 28);
  EXPECT_EQ(f.host.appels, (std::vector<std::string>{"Annee:2100", "ChooseFli", "EventAn", "Jour:Sam 1",
                                                     "UpdateDialog", "Dispo", "Statis", "info6", "thermo5"}));
  EXPECT_EQ(f.monde.appels.front(), "MondeAn");
  EXPECT_EQ(f.monde.appels[1], "Rech0");

  // 2400 is divisible by 400, so it is a leap year.
  CHorloge h2 = Horloge(4, 31, 11, 2399);
  h2.Run(MINUTES_JOUR);
  EXPECT_EQ(JourMois[1], 29);
}

TEST(Horloge, RunEdgeCases) {
  struct Cas {
    const char* nom;
    int js, jour, mois, annee;
    std::vector<int32_t> runs;
    int32_t flags;
    bool modal;
    int stop;
    int attJour, attMois, attAnnee, attJours, attFev;
    int32_t attChrono;
  };
  // Each Run drops the minutes short of a whole day, so two calls of 720 advance nothing.
  // MINUTES_AN is 366 days, so starting from 2001 it ends on 2 January 2002. Chrono only gains the
  // minutes of days actually run.
  const Cas cas[] = {
      {"1439 runs no day", 5, 1, 0, 2000, {1439}, 0, false, -1, 1, 0, 2000, 0, 29, 0},
      {"two half days run no day", 5, 1, 0, 2000, {720, 720}, 0, false, -1, 1, 0, 2000, 0, 29, 0},
      {"366 days from 2000", 5, 1, 0, 2000, {MINUTES_AN}, 0, false, -1, 1, 0, 2001, 366, 28, MINUTES_AN},
      {"366 days from 2001", 0, 1, 0, 2001, {MINUTES_AN}, 0, false, -1, 2, 0, 2002, 366, 28, MINUTES_AN},
      {"31 January to 1 February", 0, 31, 0, 2001, {MINUTES_JOUR}, 0, false, -1, 1, 1, 2001, 1, 28, MINUTES_JOUR},
      {"remainder dropped", 5, 1, 0, 2000, {MINUTES_MOIS}, 0, false, -1, 31, 0, 2000, 30, 29, 30 * MINUTES_JOUR},
      {"flags 64 run nothing", 5, 1, 0, 2000, {MINUTES_AN}, 64, false, -1, 1, 0, 2000, 0, 29, 0},
      {"modal counts nothing", 5, 1, 0, 2000, {MINUTES_AN}, 0, true, -1, 1, 0, 2000, 0, 29, 0},
      {"monthly event stops the run", 5, 1, 0, 2000, {MINUTES_AN}, 0, false, 2, 4, 0, 2000, 3, 29,
       3 * MINUTES_JOUR},
  };
  for (const Cas& c : cas) {
    AvecFakes f;
    f.host.runFlags = c.flags;
    f.host.modal = c.modal;
    f.host.stopApres = c.stop;
    // Each case builds its fakes and clock fresh, and Horloge resets February for the starting
    // year.
    CHorloge h = Horloge(c.js, c.jour, c.mois, c.annee);
    for (int32_t m : c.runs) h.Run(m);
    EXPECT_EQ(h.Jour, c.attJour) << c.nom;
    EXPECT_EQ(h.Mois, c.attMois) << c.nom;
    EXPECT_EQ(h.Annee, c.attAnnee) << c.nom;
    EXPECT_EQ(h.NbJours, c.attJours) << c.nom;
    EXPECT_EQ(JourMois[1], c.attFev) << c.nom;
    EXPECT_EQ(h.Chrono, c.attChrono) << c.nom;
    EXPECT_EQ(h.ChronoJour, c.attChrono) << c.nom;
  }
}

TEST(Horloge, GameOverAdvancesTheCalendarWithoutStatesButRunsTheYear) {
  AvecFakes f;
  // In this game-over mode no state or country runs. Forty days from 31 December 2099 still reach
  // 9 February 2100, and only the yearly world call is made.
  f.host.runFlags = 0x200 | 0x20;
  CHorloge h = Horloge(4, 31, 11, 2099);
  h.Run(40 * MINUTES_JOUR);
  EXPECT_EQ(h.Mois, 1);
  EXPECT_EQ(h.Jour, 9);
  EXPECT_EQ(f.monde.appels, std::vector<std::string>{"MondeAn"});
}

TEST(Horloge, DateTextsAndPeriods) {
  CHorloge h = Horloge(2, 15, 5, 2010);
  struct Cas {
    uint32_t date;
    const char* texte;
  };
  // The clock stands at 15 June 2010. Within the same month the period is counted in days. Within
  // the same year it is the difference of month numbers, so 20 May gives one month though only 26
  // days have passed. A later date gives a negative count.
  const Cas periodes[] = {
      {PackDate(2, 15, 5, 2010), "0 jours "}, {PackDate(0, 14, 5, 2010), "1 jour "},
      {PackDate(0, 3, 5, 2010), "12 jours "}, {PackDate(0, 20, 4, 2010), "1 mois "},
      {PackDate(0, 20, 1, 2010), "4 mois "},  {PackDate(0, 15, 5, 2009), "1 an "},
      {PackDate(0, 1, 0, 2000), "10 ans "},   {PackDate(0, 16, 5, 2010), "-1 jours "},
  };
  for (const Cas& c : periodes) EXPECT_STREQ(h.GetPeriode(c.date), c.texte) << c.texte;

  EXPECT_STREQ(h.GetTxtDate(PackDate(3, 31, 11, 2499)), "jeudi 31 décembre 2499");
  // Fields outside the name tables never index past them.
  EXPECT_STREQ(h.GetTxtDate(0xFFFFFFFFu), "? 31 ? 4095");
  EXPECT_STREQ(h.GetTxtDate(PackDate(7, 1, 12, 2000)), "? 1 ? 2000");
}

TEST(Horloge, SavedLinesRoundTripThroughAFile) {
  kvtest::TempDir dir;
  const std::string chemin = dir / "horloge.txt";
  CHorloge h = Horloge(3, 29, 1, 2024);
  h.Chrono = 123456789;
  h.NbJours = 8823;
  HANDLE f = CreateFileA(chemin.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  ASSERT_EQ(h.Save(f), 1);
  CloseHandle(f);
  // The header names five columns but the data line carries six values, the last being NbJours.
  // The escape \xE9 is closed before the e, or the hexadecimal escape would take the e into
  // itself.
  EXPECT_EQ(kvtest::read_text(chemin), "Chrono\tJour semaine\tJour\tMois\tAnn\xE9" "e\r\n123456789\t3\t29\t1\t2024\t8823\r\n");

  // Sets the wrong February length on purpose, so that Load must restore 29 for 2024.
  JourMois[1] = 28;
  CHorloge l;
  f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(l.Load(f), 1);
  CloseHandle(f);
  EXPECT_EQ(l.TexteSave(), h.TexteSave());
  EXPECT_EQ(l.ChronoJour, 123456789);
  EXPECT_EQ(JourMois[1], 29);
}

TEST(Horloge, LoadSkipsCommentsAndRejectsBrokenOrOutOfRangeLines) {
  kvtest::TempDir dir;
  const std::string chemin = dir / "h.txt";
  // Lines starting with ; and blank lines are skipped, and so is the header. Loading 2001 then
  // sets February back to 28.
  kvtest::write_file(chemin, std::string("; clock\r\n\r\nChrono\r\n1440\t0\t1\t0\t2001\t1\r\n"));
  CHorloge h;
  JourMois[1] = 29;
  HANDLE f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(h.Load(f), 1);
  CloseHandle(f);
  EXPECT_EQ(h.Annee, 2001);
  EXPECT_EQ(JourMois[1], 28);

  kvtest::write_file(chemin, std::string("Chrono\r\n"));
  f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(h.Load(f), 0);  // the line reader has closed the handle

  const char* mauvaises[] = {
      "1\t2\t3\t4\t2000",            // a field missing
      "1\t2\t3\tx\t2000\t5",         // not a number
      "0\t7\t1\t0\t2000\t0",         // weekday
      "0\t-1\t1\t0\t2000\t0",        //
      "0\t0\t1\t12\t2000\t0",        // month
      "0\t0\t1\t-1\t2000\t0",        //
      "0\t0\t0\t0\t2000\t0",         // day
      "0\t0\t32\t0\t2000\t0",        //
      "0\t0\t29\t1\t2001\t0",        // 29 February of a common year
      "0\t0\t31\t3\t2001\t0",        // 31 April
      "0\t0\t1\t0\t4096\t0",         // year beyond the packed date
      "0\t0\t1\t0\t-1\t0",           //
      "99999999999\t0\t1\t0\t2000\t0",  // beyond 32 bits
      "-1440\t0\t1\t0\t2000\t0",         // counters below their start
      "0\t0\t1\t0\t2000\t-1",            //
      "0\t0\t1\t0\t2000\t2147483647",    // days beyond the last year
      "0\t0\t1\t0\t2000\t1499137",       //
  };
  // Each rejected line must leave the whole clock as it was, so no field may be written before
  // every check has passed.
  for (const char* l : mauvaises) {
    CHorloge c = Horloge(1, 2, 3, 2004);
    EXPECT_FALSE(c.LoadLigne(l)) << l;
    EXPECT_EQ(c.TexteSave(), Horloge(1, 2, 3, 2004).TexteSave()) << l;
  }
  EXPECT_TRUE(h.LoadLigne("0\t0\t29\t1\t2000\t0"));
}
