// The telex store: rings, reading order, censorship, argument slots.
#include <gtest/gtest.h>

#include <compat/crt.h>

#include <cstring>
#include <memory>
#include <string>

#include "fakes.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/textes.h"

namespace {
// Calls StartJournal and then reads pages until GetInformation returns null. Each page is joined
// as title|text.
std::vector<std::string> LireTout(CJournal& j, int etat) {
  std::vector<std::string> pages;
  j.StartJournal(etat);
  while (SInformation* p = j.GetInformation(etat)) pages.push_back(std::string(p->Titre) + "|" + p->Texte);
  return pages;
}
}  // namespace

// Each state keeps six telexes. The seventh overwrites the oldest, pages come newest first, and
// other states see none of them.
TEST(Journal, SevenTelexesKeepTheSixNewestReadNewestFirst) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  EXPECT_TRUE(LireTout(*j, 3).empty());
  for (int k = 1; k <= 7; ++k) j->AddNewTelex(142, 3, ("p" + std::to_string(k)).c_str(), 0);
  std::vector<std::string> attendu;
  for (int k = 7; k >= 2; --k)
    attendu.push_back("Ressources Naturelles!|Les prospecteurs ont découvert un gisement de p" + std::to_string(k) + ".");
  EXPECT_EQ(LireTout(*j, 3), attendu);
  EXPECT_TRUE(LireTout(*j, 4).empty());
  EXPECT_TRUE(f.host.journaux.empty());
}

// With only two telexes stored, reading stops at the first empty slot instead of going round the
// ring.
TEST(Journal, FewTelexesStopAtTheEmptyOldestSlot) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  j->AddNewTelex(49, 0, nullptr, 0);
  j->AddNewTelex(50, 0, nullptr, 0);
  auto pages = LireTout(*j, 0);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "Sécheresse!|Pas une goutte de pluie depuis des mois: les récoltes sont perdues.");
  EXPECT_EQ(pages[1], "Famine!|Le peuple descend dans la rue pour réclamer du pain.");
}

TEST(Journal, OverloadsFillTheFourStrings) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  j->AddNewTelex(115, 1, "Parti Vert", "Orlan", 42, "Vescari", -1);
  j->AddNewTelex(116, 1, "Parti Vert", "Orlan", 7, "", 0);
  j->AddNewTelex(119, 1, 3, "Orlan", 0);
  j->AddNewTelex(120, 1, "Hôpital", 14, 0);
  j->AddNewTelex(141, 1, "Université", 20, 9, 0);
  j->AddNewTelex(51, 1, "Dorvane", 0);
  EXPECT_EQ(f.host.journaux, std::vector<int>{1});
  // Numbers are written two wide, so 7 becomes " 7" while 42 fills the field.
  EXPECT_EQ(std::string(j->Telex(1, 2).txt[2]), " 7");
  EXPECT_EQ(LireTout(*j, 1),
            (std::vector<std::string>{
                "Dorvane Assassiné !|",
                "Première pierre!|Les travaux de Université ont commencé: 20 mois de chantier, et une durée de vie de 9 ans.",
                "Première pierre!|Un chantier de Hôpital a été lancé, le bâtiment sera opérationnel dans 14 mois.",
                "Compte à rebours|Il reste 3 années à Orlan pour appliquer ses engagements.",
                "Victoire!|La politique de Parti Vert appliquée par Orlan pendant son mandat remporte  7% des suffrages.",
                "Défaite!|La politique de Parti Vert appliquée par Orlan pendant son mandat ne remporte que 42% des "
                "suffrages. Vescari est élu.",
            }));
}

TEST(Journal, CensorshipShowsTheOfficialLineForEveryTelex) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  j->AddNewTelex(49, 5, nullptr, 0);
  j->AddNewTelex(54, 5, nullptr, 0);
  j->AddNewTelex(54, 6, nullptr, 0);
  // Once the censorship law holds for state 5, every stored telex of that state reads as the
  // official line. State 6, without the law, reads its own telex.
  f.monde.lois[LOI_CENSURE][5] = true;
  const std::string officiel =
      "Tout va bien.|Chaque jour, notre pays va de mieux en mieux et notre peuple est plus heureux. Vive le chef!";
  EXPECT_EQ(LireTout(*j, 5), (std::vector<std::string>{officiel, officiel}));
  EXPECT_EQ(LireTout(*j, 6)[0].substr(0, 7), "Emeute!");
}

TEST(Journal, PageCarriesNewspaperStateAndDateWords) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  cHorloge = CHorloge();
  compat::rt_srand(1);  // 41 % 4 = 1
  j->AddNewTelex(53, 9, nullptr, 0);
  j->StartJournal(9);
  SInformation* p = j->GetInformation(9);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->NomJournal, "Globe");
  EXPECT_EQ(p->NumEtat, 9);
  EXPECT_STREQ(p->Date[0], "samedi");
  EXPECT_STREQ(p->Date[1], "1");
  EXPECT_STREQ(p->Date[2], "janvier");
  EXPECT_STREQ(p->Date[3], "2000");
  // A single telex gives one page, after which reading returns null.
  EXPECT_EQ(j->GetInformation(9), nullptr);
}

TEST(Journal, ArgumentsAndStatesAreBounded) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  const std::string nom(300, 'x');
  j->AddNewTelex(115, 2, nom.c_str(), nom.c_str(), 99, nom.c_str(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_LT(std::strlen(j->Telex(2, 1).txt[i]), size_t{TAILLE_ARG_TELEX});
  // Arguments longer than the slot are cut to 63 characters and keep their terminator.
  EXPECT_EQ(std::string(j->Telex(2, 1).txt[0]), std::string(63, 'x'));
  j->StartJournal(2);
  SInformation* p = j->GetInformation(2);
  ASSERT_NE(p, nullptr);
  EXPECT_LT(std::strlen(p->Texte), sizeof p->bufTexte);

  // States outside 0 to 30 are ignored: nothing is stored, read or counted as waiting.
  for (int etat : {-1, 31, 1000}) {
    j->AddNewTelex(49, etat, nullptr, -1);
    j->StartJournal(etat);
    EXPECT_EQ(j->GetInformation(etat), nullptr);
    EXPECT_FALSE(j->JournalEnAttente(etat));
  }
  // An unknown kind adds nothing, so the count stays at the one telex already stored for state 2.
  j->AddNewTelex(151, 2, nullptr, 0);  // no such kind
  EXPECT_EQ(j->Nouveau(2), 1);
  EXPECT_TRUE(f.host.journaux.empty());
}

TEST(Journal, WaitingTelexesAreCountedRoundTheRing) {
  AvecFakes f;
  auto j = std::make_unique<CJournal>();
  EXPECT_FALSE(j->JournalEnAttente(0));
  j->AddNewTelex(54, 0, nullptr, 0);
  EXPECT_FALSE(j->JournalEnAttente(0));
  j->AddNewTelex(54, 0, nullptr, 0);
  // Waiting is reported from the second telex on. It stays true after the six-slot ring has
  // wrapped several times.
  EXPECT_TRUE(j->JournalEnAttente(0));
  for (int k = 0; k < 20; ++k) {
    j->AddNewTelex(54, 0, nullptr, 0);
    EXPECT_TRUE(j->JournalEnAttente(0)) << k;
  }
}

// Every format may use only %s or %%, and at most four %s, so FormaterTelex never reads past its
// four arguments. A fifth %s prints nothing, and output is cut to fit the buffer, keeping room for
// the terminator.
TEST(TexteTelex, EveryFormatTakesAtMostFourStrings) {
  for (int k = 0; k < NB_TELEX; ++k) {
    for (const char* f : {tInfoJournal[k].titre, tInfoJournal[k].corps}) {
      ASSERT_NE(f, nullptr) << k;
      int n = 0;
      for (const char* p = f; *p; ++p) {
        if (*p != '%') continue;
        ASSERT_TRUE(p[1] == 's' || p[1] == '%') << k << ": " << f;
        n += p[1] == 's';
        ++p;
      }
      EXPECT_LE(n, 4) << k;
    }
  }
  const char* args[4] = {"a", "b", "c", "d"};
  char out[8];
  FormaterTelex(out, sizeof out, "%s%s%s%s%s%%x", args);
  EXPECT_STREQ(out, "abcd%x");
  FormaterTelex(out, 4, "1234567", args);
  EXPECT_STREQ(out, "123");
}
