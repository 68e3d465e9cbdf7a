// The keyboard: snapshots, every shortcut with its conditions (one table,
// on a recorder of the game's actions), the parcel test of U, E and Insert,
// and the text entry driven key by key.
#include "shell/clavier.h"

#include <compat/detail/host.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/actions_jeu.h"

#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/host.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/terre.h"
#include "platform/bitmap.h"
#include "platform/tablelong.h"
#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "testutil.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"

namespace {

using compat::host::InputEvent;

// The layer reads the host's input at most once a millisecond (real
// time): each injection waits for the next reading.
void Injecter(InputEvent::Kind kind, int vk, bool attendre = true) {
  // Only the kind and the key code are set on the event. With attendre false the next event is
  // injected at once, so two injections can reach the same reading of the host.
  InputEvent e;
  e.kind = kind;
  e.vkey = vk;
  compat::host::inject(e);
  if (attendre) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
void Bas(int vk) { Injecter(InputEvent::Kind::KeyDown, vk); }
void Haut(int vk) { Injecter(InputEvent::Kind::KeyUp, vk); }
// The down and the up go in back to back, with one wait after both. They can land in the same
// reading, so the key is pressed and released between two snapshots; the B check further on relies
// on this.
void Touche(int vk) {
  Injecter(InputEvent::Kind::KeyDown, vk, false);
  Injecter(InputEvent::Kind::KeyUp, vk);
}

// Releases every key and forgets what was pressed.
void Relacher() {
  // Every code from 1 to 255 is released without waiting, and a single wait then lets the layer
  // read all the releases together.
  for (int v = 1; v < 256; ++v) Injecter(InputEvent::Kind::KeyUp, v, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Calling GetAsyncKeyState on every code uses up the Win32 "pressed since the last call" bit, so
  // an earlier press cannot show up in a later test.
  for (int v = 0; v < 256; ++v) GetAsyncKeyState(v);
  // A zeroed snapshot: the shortcuts' next reading treats every key as up before, rather than as
  // still held.
  Option = KEYBOARD{};
}

TEST(Clavier, AKeyCountsOnceUntilReleased) {
  Relacher();
  KEYBOARD k;
  Bas('A');
  ReadClavier(&k);
  // The first snapshot after a press carries both flags. The three that follow, with the key still
  // down, keep TOUCHE_BAS only, so the key counts as struck once.
  EXPECT_EQ(k.t[int{'A'}], TOUCHE_BAS | TOUCHE_FRAPPEE);
  for (int i = 0; i < 3; ++i) {
    ReadClavier(&k);
    EXPECT_EQ(k.t[int{'A'}], TOUCHE_BAS) << i;
  }
  Haut('A');
  ReadClavier(&k);
  // After the release the whole entry drops to 0, and a new press at 575 is struck again.
  EXPECT_EQ(k.t[int{'A'}], 0);
  Bas('A');
  ReadClavier(&k);
  EXPECT_TRUE(Frappee(k, 'A'));
  // Pressed and released between two snapshots: counted once.
  Haut('A');
  // This snapshot takes A's release, so B below starts from a clean entry.
  ReadClavier(&k);
  Touche('B');
  ReadClavier(&k);
  EXPECT_TRUE(Frappee(k, 'B'));
  ReadClavier(&k);
  // The second snapshot after the quick tap sees B neither down nor struck.
  EXPECT_EQ(k.t[int{'B'}], 0);
  // Bits other than 0 and 1 are left alone.
  k.t[int{'C'}] = 0x80;
  ReadClavier(&k);
  EXPECT_EQ(k.t[int{'C'}], 0x80);
  // A key held when the shortcuts' snapshot is taken again does not act,
  // at this snapshot or the next (a block cleared whole would make it new
  // at the next one).
  Bas('J');
  ReadClavierOption();
  EXPECT_FALSE(Frappee(Option, 'J'));
  ReadClavier(&Option);
  EXPECT_FALSE(Frappee(Option, 'J'));
  // Releases J so the held key does not carry into another test.
  Relacher();
}

// The shortcuts' game, recording what they do.
struct Enregistreur : IClavierJeu {
  std::vector<std::string> faits;
  bool dialogue = false, interlocuteur = false, parcelle = false, plein = false, construction = false,
       nomVide = true, sansSave = true;
  int pageStat = 0;
  CEtat* etat = nullptr;
  bool DialogueOuvert() override { return dialogue; }
  bool InterlocuteurChoisi() override { return interlocuteur; }
  int PageStat() override { return pageStat; }
  bool ParcelleSelectionnee() override { return parcelle; }
  bool PleinEcran() override { return plein; }
  bool ChoixConstruction() override { return construction; }
  bool NomJoueurVide() override { return nomVide; }
  bool SansSauvegarde() override { return sansSave; }
  CEtat* EtatCourant() override { return etat; }
  void F(const std::string& s) { faits.push_back(s); }
  void ExitDialog(int l) override { F("ExitDialog " + std::to_string(l)); }
  void FinDialogueGameOver() override { F("FinDialogueGameOver"); }
  void EffaceJournal() override { F("EffaceJournal"); }
  void Journal() override { F("Journal"); }
  void NextTelex() override { F("NextTelex"); }
  bool prepare = true;  // the routine prepares a site
  // Logs the routine's number (0 for U, 1 for E, 2 for Insert in the table) and returns prepare.
  // When prepare is false the shortcut stops before LancerChantier.
  bool RoutineParcelle(int r) override {
    F("StatParc " + std::to_string(r));
    return prepare;
  }
  // Records the site code the shortcut has placed in ChantierCour before launching, so a case can
  // check the code chosen, as with 269 for Insert.
  void LancerChantier() override { F("LancerChantier " + std::to_string(ChantierCour.Code)); }
  void Updatetransparance1() override { F("Updatetransparance1 " + std::to_string(NumHWinTrans)); }
  void AfficheHelp() override { F("AfficheHelp"); }
  void gotozoom2(int n) override { F("gotozoom2 " + std::to_string(n)); }
  void gototheme3(int n) override { F("gototheme3 " + std::to_string(n)); }
  void PresserDepart(int x, int y) override { F("PresserDepart " + std::to_string(x) + " " + std::to_string(y)); }
  void UpdateDialog() override { F("UpdateDialog"); }
  void SelectPage800(int p) override { F("SelectPage800 " + std::to_string(p)); }
  void Confirmer(int n) override { F("Confirmer " + std::to_string(n)); }
  void BoutonsDepartJeu(int a) override { F("BoutonsDepartJeu " + std::to_string(a)); }
  void ChooseFli() override { F("ChooseFli"); }
  void Valider(int n) override { F("Valider " + std::to_string(n)); }
  void LanceConstructionUrbaine() override { F("LanceConstructionUrbaine"); }
  void JouerMusique(int i) override { F("JouerMusique " + std::to_string(i)); }
  // Logged as "SelectDepartJeu", the name the table expects, not the name of the method.
  void ChoisirDepart(int p) override { F("SelectDepartJeu " + std::to_string(p)); }
  void TypeExploSelect(int t) override { F("type_explo_select " + std::to_string(t)); }
};

struct Raccourci : ::testing::Test {
  Enregistreur jeu;
  IModelHost hote;
  IModelHost* ancienHote = nullptr;
  // Each stays -1 until SetUp finds a parcel of that kind.
  int32_t parcelleLibre = -1, parcelleOccupee = -1, parcelleExploree = -1;
  void SetUp() override {
    // SetModelHost returns the host in place before; TearDown puts it back.
    ancienHote = SetModelHost(&hote);
    SetClavierJeu(&jeu);
    CreerPartieExemple();
    Relacher();
    Raz();
    // Parcels of state 3: one free, one with an exploitation, one explored.
    CEtat& e = *ptEtat[3];
    // The occupied parcel is the first field of the first exploitation record of state 3.
    parcelleOccupee = e.Exploitations()->GetRecord(0)[0];
    // Scans parcel numbers up to 259199 and stops once both a free and an explored parcel are
    // found. Any parcel that already has an exploitation, a site or a parcel record is skipped.
    for (int32_t p = 0; p < 259200 && (parcelleLibre < 0 || parcelleExploree < 0); ++p) {
      if (e.Exploitations()->GetItem(p, 0) || e.ChantiersT()->GetItem(p, 0) || e.ParcellesT()->GetItem(p, 0))
        continue;
      // The first untouched parcel stays free. The next one is given a parcel record with flag 8
      // and becomes the explored parcel that E refuses.
      if (parcelleLibre < 0) {
        parcelleLibre = p;
      } else {
        CParcel r;
        r.Parcelle = p;
        r.Flags = 8;
        int32_t l[CParcel::NB_LONGS];
        r.ToLongs(l);
        e.ParcellesT()->AddItem(l);
        parcelleExploree = p;
      }
    }
  }
  // The recorder is detached before the model is destroyed, and the keys are released last so none
  // stays down for the next fixture.
  void TearDown() override {
    SetClavierJeu(nullptr);
    DetruireModele();
    SetModelHost(ancienHote);
    Relacher();
  }
  // Puts back every global and recorder field the shortcuts read, so each table case starts from
  // one state. That state is no dialogue, no election, no video and no help. The stats page is 12,
  // so J opens the journal while 39 closes it. State 3 is selected but held by no one, and the map
  // is 800 by 396.
  void Raz() {
    Option = KEYBOARD{};  // every key seen up since the last case
    jeu.faits.clear();
    jeu.dialogue = jeu.interlocuteur = jeu.parcelle = jeu.plein = jeu.construction = false;
    jeu.nomVide = jeu.sansSave = jeu.prepare = true;
    jeu.pageStat = 12;
    jeu.etat = ptEtat[3];
    Election_On = 0;
    DepartJeuEnCours = 0;
    FlagOnRvf = 0;
    std::fill(std::begin(info), std::end(info), 0);
    HelpProcessEnCours = 0;
    RunFlags = 0xFF;
    NumHWinTrans = 0;
    Musique_On = 0;
    IndexMusiques = 0;
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    NumEtatSelect = 3;
    NumParcCour = 0;
    LastExploSelect = -1;
    NbListeConst = 0;
    ChantierCour.Code = 0;
    LargMap = 800;
    HautMap = 396;
  }
  // One tap, then one pass of the shortcuts; the result is everything recorded since the last Raz.
  std::vector<std::string> Presser(int vk) {
    Touche(vk);
    Raccourcis();
    return jeu.faits;
  }
};

using V = std::vector<std::string>;

TEST_F(Raccourci, EveryShortcutWithItsConditions) {
  struct Cas {
    const char* quoi;
    int touche;
    std::function<void(Raccourci&)> etat;
    V faits;
  };
  // Selects parcel p in state 3 and makes state 3 the player's, which U, E and Insert all need.
  auto parcelle = [](Raccourci& t, int32_t p) {
    t.jeu.parcelle = true;
    tEtatJoueur[3] = 1;
    NumParcCour = p;
  };
  // Each case holds a key, the state it is pressed in and the actions expected in order. An empty
  // list means the key does nothing under that condition.
  const Cas cas[] = {
      {"Esc closes", VK_ESCAPE, [](Raccourci&) {}, {"ExitDialog 0"}},
      {"Esc, election", VK_ESCAPE, [](Raccourci&) { Election_On = 1; }, {}},
      {"Esc, start pages", VK_ESCAPE, [](Raccourci&) { DepartJeuEnCours = 1; }, {}},
      {"Esc, video", VK_ESCAPE, [](Raccourci&) { FlagOnRvf = 1; }, {}},
      {"Esc, adviser chosen", VK_ESCAPE, [](Raccourci& t) { t.jeu.interlocuteur = true; }, {}},
      {"Delete on the dialogue", VK_DELETE,
       [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 31; }, {"FinDialogueGameOver"}},
      {"Delete, other page", VK_DELETE, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 30; }, {}},
      {"Delete, no dialogue", VK_DELETE, [](Raccourci&) { NumHWinTrans = 31; }, {}},
      {"J opens", 'J', [](Raccourci&) {}, {"Journal"}},
      {"J closes", 'J', [](Raccourci& t) { t.jeu.pageStat = 39; }, {"EffaceJournal"}},
      {"N next telex", 'N', [](Raccourci& t) { t.jeu.pageStat = 39; }, {"NextTelex"}},
      {"N, no journal", 'N', [](Raccourci&) {}, {}},
      {"U urbanises", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleLibre); }, {"StatParc 0", "LancerChantier 0"}},
      {"U, the line offers nothing", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleLibre), t.jeu.prepare = false; },
       {"StatParc 0"}},
      {"U, no parcel chosen", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleLibre), t.jeu.parcelle = false; }, {}},
      {"U, state not held", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleLibre), tEtatJoueur[3] = 0; }, {}},
      {"U, exploitation there", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleOccupee); }, {}},
      {"E explores", 'E', [=](Raccourci& t) { parcelle(t, t.parcelleLibre); }, {"StatParc 1", "LancerChantier 0"}},
      {"E, explored", 'E', [=](Raccourci& t) { parcelle(t, t.parcelleExploree); }, {}},
      {"U, explored", 'U', [=](Raccourci& t) { parcelle(t, t.parcelleExploree); },
       {"StatParc 0", "LancerChantier 0"}},
      {"Insert builds the last kind", VK_INSERT,
       [=](Raccourci& t) {
         // LastExploSelect 13 is found among the first three entries of the list. Insert therefore
         // runs routine 2 between type_explo_select 1 and 0, then launches the site.
         parcelle(t, t.parcelleLibre);
         LastExploSelect = 13;
         NbListeConst = 3;
         ListeConst[0] = 4, ListeConst[1] = 9, ListeConst[2] = 13;
       },
       {"type_explo_select 1", "StatParc 2", "LancerChantier 269", "type_explo_select 0"}},
      {"Insert, nothing prepared", VK_INSERT,
       [=](Raccourci& t) {
         parcelle(t, t.parcelleLibre), t.jeu.prepare = false;
         LastExploSelect = 13;
         NbListeConst = 1;
         ListeConst[0] = 13;
       },
       {"type_explo_select 1", "StatParc 2", "type_explo_select 0"}},
      {"Insert, kind not allowed here", VK_INSERT,
       [=](Raccourci& t) {
         // With NbListeConst 2 the 13 in the third slot lies past the counted list, so the kind is
         // not offered here and nothing happens.
         parcelle(t, t.parcelleLibre);
         LastExploSelect = 13;
         NbListeConst = 2;
         ListeConst[0] = 4, ListeConst[1] = 9, ListeConst[2] = 13;
       },
       {}},
      {"Insert, no kind chosen", VK_INSERT,
       [=](Raccourci& t) {
         // LastExploSelect keeps Raz's -1, so no kind was ever chosen and Insert does nothing.
         parcelle(t, t.parcelleLibre);
         NbListeConst = 1;
         ListeConst[0] = 255;
       },
       {}},
      {"S", 'S', [](Raccourci&) {}, {"Updatetransparance1 5"}},
      {"S, dialogue", 'S', [](Raccourci& t) { t.jeu.dialogue = true; }, {}},
      {"S, management not the player's", 'S', [](Raccourci&) { info[1] = 2; }, {}},
      {"S, management open", 'S', [](Raccourci&) { info[1] = 1; }, {}},
      {"F1", VK_F1, [](Raccourci&) {}, {"AfficheHelp"}},
      {"F1, help running", VK_F1, [](Raccourci&) { HelpProcessEnCours = 1; }, {}},
      {"F5", VK_F5, [](Raccourci&) {}, {"gotozoom2 1"}},
      {"F8", VK_F8, [](Raccourci&) {}, {"gotozoom2 4"}},
      {"F8, dialogue", VK_F8, [](Raccourci& t) { t.jeu.dialogue = true; }, {}},
      {"F9", VK_F9, [](Raccourci&) {}, {"gototheme3 1"}},
      {"F12", VK_F12, [](Raccourci&) {}, {"gototheme3 4"}},
      {"Enter, no dialogue", VK_RETURN, [](Raccourci&) {}, {}},
      {"Enter, start page with a name", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.plein = true, t.jeu.nomVide = false, NumHWinTrans = 4; },
       {"BoutonsDepartJeu 6", "ChooseFli"}},
      {"Enter, start page, no name, saves", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.plein = true, t.jeu.sansSave = false, NumHWinTrans = 2; },
       {"Confirmer 2"}},
      {"Enter, start page, no name, no save", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.plein = true, NumHWinTrans = 6; }, {}},
      {"Enter, full window, other page", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.plein = true, t.jeu.nomVide = false, NumHWinTrans = 1; }, {}},
      {"Enter, confirmation", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 37; },
       {"Valider 0", "ExitDialog 0"}},
      {"Enter, news archive", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 36; },
       {"ExitDialog 0"}},
      {"Enter, confirmation on the start pages", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 37, DepartJeuEnCours = 1; },
       {"Valider 0"}},
      {"Enter, building choice", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.construction = true, NumHWinTrans = 20; }, {"ExitDialog 1"}},
      {"Enter, building page", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 22; },
       {"ExitDialog 0"}},
      {"Enter, city buildings", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 32; },
       {"LanceConstructionUrbaine"}},
      {"Enter, another page", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 11; },
       {"ExitDialog 0"}},
      {"Enter, another page, election", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 11, Election_On = 1; }, {}},
      {"Enter, video", VK_RETURN, [](Raccourci& t) { t.jeu.dialogue = true, NumHWinTrans = 11, FlagOnRvf = 1; },
       {}},
      {"Enter, adviser chosen", VK_RETURN,
       [](Raccourci& t) { t.jeu.dialogue = t.jeu.interlocuteur = true, NumHWinTrans = 11; }, {}},
      {"Tab, at 1024 x 768", VK_TAB, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 3, LargMap = 1024, HautMap = 506; },
       {"PresserDepart 640 225", "UpdateDialog"}},
      {"Tab, at 640 x 480", VK_TAB, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 6, LargMap = 640, HautMap = 316; },
       {"PresserDepart 399 140", "UpdateDialog"}},
      {"Tab, other page", VK_TAB, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 7; }, {}},
      {"Up from 2 goes round to 6", VK_UP, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 2; },
       {"SelectDepartJeu 5", "SelectPage800 6"}},
      {"Up", VK_UP, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 4; },
       {"SelectDepartJeu 2", "SelectPage800 3"}},
      {"Down from 6 goes round to 2", VK_DOWN, [](Raccourci& t) { t.jeu.plein = true, NumHWinTrans = 6; },
       {"SelectDepartJeu 1", "SelectPage800 2"}},
      {"Down, not the start pages", VK_DOWN, [](Raccourci&) { NumHWinTrans = 6; }, {}},
      {"Page Up from 4 to 0", VK_PRIOR, [](Raccourci&) { Musique_On = 1, IndexMusiques = 4; }, {"JouerMusique 0"}},
      {"Page Down from 0 to 4", VK_NEXT, [](Raccourci&) { Musique_On = 1; }, {"JouerMusique 4"}},
      {"Page Up, music off", VK_PRIOR, [](Raccourci&) {}, {}},
      // The credits take their clicks only; the music plays on over them.
      {"S, credits", 'S', [](Raccourci&) { RunFlags = RF_CREDITS; }, {}},
      {"F1, credits", VK_F1, [](Raccourci&) { RunFlags = RF_CREDITS; }, {}},
      {"J, credits", 'J', [](Raccourci&) { RunFlags = RF_CREDITS; }, {}},
      {"F5, credits", VK_F5, [](Raccourci&) { RunFlags = RF_CREDITS; }, {}},
      {"Page Up, credits", VK_PRIOR, [](Raccourci&) { RunFlags = RF_CREDITS, Musique_On = 1; }, {"JouerMusique 1"}},
  };
  // Raz runs before each case because the shortcuts read globals a previous case changed; a
  // failure reports the case's name.
  for (const Cas& c : cas) {
    Raz();
    c.etat(*this);
    EXPECT_EQ(Presser(c.touche), c.faits) << c.quoi;
  }
}

TEST_F(Raccourci, SeveralShortcutsInOnePassAndAHeldKeyOnce) {
  jeu.pageStat = 39;
  // Three taps before a single pass: all three act, in key order. The journal is open (page 39),
  // so J closes it, and F6 gives zoom 2, between F5's 1 and F8's 4.
  Touche('J');
  Touche('N');
  Touche(VK_F6);
  Raccourcis();
  EXPECT_EQ(jeu.faits, (V{"EffaceJournal", "NextTelex", "gotozoom2 2"}));
  jeu.faits.clear();
  // F7 stays down across three passes and acts only at the first.
  Bas(VK_F7);
  Raccourcis();
  Raccourcis();
  Raccourcis();
  EXPECT_EQ(jeu.faits, (V{"gotozoom2 3"}));
  // Tab with Alt held does nothing.
  jeu.faits.clear();
  jeu.plein = true;
  NumHWinTrans = 3;
  // Alt stays held while Tab is tapped. The full window on page 3 would otherwise press the start
  // point, as in the table.
  Bas(VK_MENU);
  Touche(VK_TAB);
  Raccourcis();
  EXPECT_TRUE(jeu.faits.empty());
}

TEST_F(Raccourci, TheParcelTest) {
  CEtat& e = *ptEtat[3];
  // The explored parcel has flag 8 alone, which still counts as free; a missing state never does.
  EXPECT_TRUE(ParcelleLibre(&e, parcelleLibre));
  EXPECT_FALSE(ParcelleLibre(&e, parcelleOccupee));
  EXPECT_TRUE(ParcelleLibre(&e, parcelleExploree));
  EXPECT_FALSE(ParcelleLibre(nullptr, parcelleLibre));
  // Work under way on the parcel record.
  for (uint16_t f : {1, 4, 0x20, 0x100}) {
    // GetItem returns the record inside the table, so ToLongs writes the new flags back in place.
    int32_t* r = e.ParcellesT()->GetItem(parcelleExploree, 0);
    ASSERT_NE(r, nullptr);
    CParcel p = CParcel::FromLongs(r);
    p.Flags = static_cast<uint16_t>(8 | f);
    p.ToLongs(r);
    EXPECT_FALSE(ParcelleLibre(&e, parcelleExploree)) << f;
  }
  // A building site.
  CChantier site;
  // A site record on the free parcel is enough to make it taken.
  site.Parcelle = parcelleLibre;
  int32_t l[CChantier::NB_LONGS];
  site.ToLongs(l);
  e.ChantiersT()->AddItem(l);
  EXPECT_FALSE(ParcelleLibre(&e, parcelleLibre));
}

// The text entry, one scripted step per pass of its loop.
struct Zone : IZoneSaisie {
  std::deque<std::function<void()>> etapes;
  std::vector<std::string> vus;
  char* texte = nullptr;
  int pas = 0;
  // Copies the buffer as it is at each display, caret included, so later edits do not change what
  // was seen.
  void Montrer(RECT*) override { vus.push_back(texte); }
  void Pas() override {
    ++pas;
    if (!etapes.empty()) {
      etapes.front()();
      etapes.pop_front();
    } else if (pas > 10000) {
      Touche(VK_ESCAPE);  // a test that went wrong still ends
    }
  }
  // Queues one tap per key, one per pass.
  void Taper(std::initializer_list<int> touches) {
    for (int t : touches) etapes.push_back([t] { Touche(t); });
  }
};

struct Saisie : ::testing::Test {
  char texte[20] = {};
  Zone zone;
  void SetUp() override {
    Relacher();
    // The entry also ends when bRun is 0, so each test starts with it set.
    bRun = 1;
    zone.texte = texte;
  }
  void TearDown() override {
    Relacher();
    // Turns off the manual clock in case a test turned it on, so later tests run on real time
    // again.
    compat::testing::use_manual_clock(false);
  }
  // Runs the entry on texte, with its rectangle and maximum length. The tests show 1 for an Enter
  // after some text and 0 for every other end.
  int Lancer(int max) { return SaisieTexteZone(texte, nullptr, RECT{10, 10, 100, 30}, zone, max); }
};

TEST_F(Saisie, TypesKeypadDigitsCapitalsAndSpacesOnly) {
  // Only letters, spaces and keypad digits are typed. The top-row '2' and the period are dropped,
  // so NUMPAD4 and NUMPAD2 give "42".
  zone.Taper({'K', 'A', VK_SPACE, VK_NUMPAD4, '2', VK_OEM_PERIOD, VK_NUMPAD2, VK_RETURN});
  EXPECT_EQ(Lancer(15), 1);
  EXPECT_STREQ(texte, "KA 42");
  // The first display is the caret alone and the second "K|". The last shows the text without its
  // caret.
  EXPECT_EQ(zone.vus.front(), "|");
  EXPECT_EQ(zone.vus[1], "K|");
  EXPECT_EQ(zone.vus.back(), "KA 42");
  // The Enter that ended the entry is not a shortcut.
  EXPECT_FALSE(Frappee(Option, VK_RETURN));
  // The Enter is not seen by the snapshot after the entry either, so it cannot act as a shortcut.
  ReadClavier(&Option);
  EXPECT_FALSE(Frappee(Option, VK_RETURN));
}

TEST_F(Saisie, BackspaceAndTheMaximum) {
  // With a maximum of 3, D is refused after ABC, and Backspace leaves AB. E gives ABE, and F is
  // refused again.
  zone.Taper({'A', 'B', 'C', 'D', VK_BACK, 'E', 'F', VK_RETURN});
  EXPECT_EQ(Lancer(3), 1);
  EXPECT_STREQ(texte, "ABE");
}

// A press of Backspace erases one letter however many passes it lasts; held
// past the keyboard's delay, it erases one more each pass.
TEST_F(Saisie, BackspaceErasesOneLetterAPressAndRepeatsOnlyWhenHeld) {
  // On the manual clock, time moves only by advance_clock_ns, so the delay in each case is exact.
  compat::testing::use_manual_clock(true);
  // Makes a step that moves the clock forward by ms milliseconds.
  const auto plus = [](int ms) { return [ms] { compat::testing::advance_clock_ns(uint64_t(ms) * 1000000); }; };
  const std::function<void()> rien = [] {};
  struct Cas {
    const char* nom;
    std::vector<std::function<void()>> tenue;  // the passes while Backspace is down
    const char* reste;
  };
  // Each starts from ABCDEF. Two short presses erase only F, while 600 ms held erases three
  // letters, so the repeat delay lies between 450 and 600 ms.
  const Cas cas[] = {
      {"a press of a few passes", {rien, rien, rien}, "ABCDE"},
      {"a press of 450 ms", {plus(450), rien, rien}, "ABCDE"},
      {"held past the delay", {plus(600), rien, rien}, "ABC"},
  };
  for (const Cas& c : cas) {
    // Zone{} clears the text pointer as well, so it is set again before each case.
    zone = Zone{};
    zone.texte = texte;
    zone.Taper({'A', 'B', 'C', 'D', 'E', 'F'});
    zone.etapes.push_back([] { Bas(VK_BACK); });
    for (const auto& e : c.tenue) zone.etapes.push_back(e);
    zone.etapes.push_back([] { Haut(VK_BACK); });
    zone.Taper({VK_RETURN});
    EXPECT_EQ(Lancer(10), 1) << c.nom;
    EXPECT_STREQ(texte, c.reste) << c.nom;
  }
}

TEST_F(Saisie, EscapeAltAndAnEmptyEnterGiveNothing) {
  // Escape gives 0 and an empty buffer, and the last display is empty, with no caret.
  zone.Taper({'A', VK_ESCAPE});
  EXPECT_EQ(Lancer(10), 0);
  EXPECT_STREQ(texte, "");
  EXPECT_EQ(zone.vus.back(), "");
  // Alt ends the entry as Escape does.
  zone.Taper({'A', VK_MENU});
  EXPECT_EQ(Lancer(10), 0);
  EXPECT_STREQ(texte, "");
  // Enter with nothing typed leaves the text empty, not the caret alone,
  // which the start pages would take for a player's name.
  zone.Taper({VK_RETURN});
  EXPECT_EQ(Lancer(10), 0);
  EXPECT_STREQ(texte, "");
  // Backspace with nothing typed leaves the text empty, and the Enter still gives 0.
  zone.Taper({VK_BACK, VK_RETURN});  // Backspace on nothing
  EXPECT_EQ(Lancer(10), 0);
}

// A key down as the entry begins is not pressed in it: the Enter that
// ended an entry before, still held, leaves the next one open (a load
// name asked again), as does a letter held.
TEST_F(Saisie, AKeyHeldAsTheEntryBeginsIsNotPressed) {
  // Enter and B are both down before the entry starts.
  Bas(VK_RETURN);
  Bas('B');
  zone.etapes.push_back([] {});  // a pass with both held
  // On the second pass both are released. Only the A and Enter typed after them count, so the text
  // is "A" and the old Enter did not end the entry.
  zone.etapes.push_back([] {
    Haut(VK_RETURN);
    Haut('B');
  });
  zone.Taper({'A', VK_RETURN});
  EXPECT_EQ(Lancer(10), 1);
  EXPECT_STREQ(texte, "A");
}

// The clicks and keys given to the frame during the entry are dropped at
// its end; a paint the frame waits for is left to the main loop (taking
// it off the queue never succeeds: the entry turned for ever).
TEST_F(Saisie, DropsTheClicksOfTheEntryAndLeavesAPendingPaint) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "KvSaisieCadre";
  // A registration that fails because the class exists leaves the earlier class, which has the
  // same procedure.
  RegisterClassA(&wc);  // may exist from an earlier test of this process
  HWND cadre = CreateWindowExA(0, "KvSaisieCadre", "", WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(cadre);
  const HWND ancien = hWndApp;
  hWndApp = cadre;
  // Leaves a paint pending on the frame, and the next line queues a click, both before the entry
  // starts.
  InvalidateRect(cadre, nullptr, FALSE);
  PostMessageA(cadre, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  zone.Taper({'A', VK_RETURN});
  EXPECT_EQ(Lancer(10), 1);
  EXPECT_STREQ(texte, "A");
  MSG m;
  // The click was removed during the entry, while the paint is still waiting for the main loop.
  EXPECT_FALSE(PeekMessageA(&m, cadre, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&m, cadre, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  hWndApp = ancien;
  DestroyWindow(cadre);
}

TEST_F(Saisie, EndsWhenTheProgramIsAskedToStop) {
  zone.Taper({'A'});
  // The quit comes after A is typed, yet the entry gives 0 and leaves the buffer empty.
  zone.etapes.push_back([] { PostQuitMessage(0); });
  EXPECT_EQ(Lancer(10), 0);
  EXPECT_STREQ(texte, "");
  MSG m;
  // Removing WM_QUIT here keeps it from ending a later loop in this process.
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // left for the main loop
  zone.Taper({'A'});
  zone.etapes.push_back([] { bRun = 0; });
  EXPECT_EQ(Lancer(10), 0);
  // Restores bRun, which the second run set to 0.
  bRun = 1;
}

// The point Tab presses on the start pages lies, at every screen size, on
// the name field, a zone whose action runs on the press itself.
TEST(TabulationDepart, PressesTheNameFieldAtEveryScreenSize) {
  kvtest::TempDir dir("kvtab");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install"));
  const std::vector<uint8_t> octets = kvtest::read_file(dir / "disc/HCElec.bin");
  uint8_t entree = 0;
  // Gives the entry number under which the action BoutonsDepartJeu is found, for the check on each
  // zone's action.
  ASSERT_TRUE(ChercherAction("BoutonsDepartJeu", &entree));
  for (const auto& [largeur, hauteur] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
    SetLayout(ComputeLayout(largeur, hauteur));
    HWIN hwin;
    ASSERT_TRUE(HWIN::Lire(octets.data(), octets.size(), &hwin));
    CBitmap surface(LargElec, HautElec, DIB_RGB_COLORS, TRUE, 8);
    CHyperControl c(&hwin, &surface, hwin.NbPages(), 801, 396);
    // Scales the point (500, 175) to the map size. At 1024 by 506 this gives 500*1023/799 = 640
    // and 175*505/392 = 225. At 640 by 316 it gives 399 and 140, the points the Tab cases expect.
    const int x = 500 * (LargMap - 1) / 799, y = 175 * (HautMap - 1) / 392;
    // Pages 2 to 6 are the start pages that Up and Down cycle through.
    for (int page = 2; page <= 6; ++page) {
      SCOPED_TRACE(std::to_string(largeur) + " page " + std::to_string(page));
      c.NewHWin(page);
      const ZONE* z = c.GetZoneXY(x, y);
      ASSERT_NE(z, nullptr);
      // The action packs the entry number shifted left by 8 with 101 in the low byte.
      EXPECT_EQ(z->hc->Action, entree << 8 | 101);
      // Neither button type is allowed, since the zone must act on the press itself.
      EXPECT_NE(z->hc->Type, HT_BOUTON_TEXTE);
      EXPECT_NE(z->hc->Type, HT_BOUTON_SPRITE);
    }
  }
}

}  // namespace
