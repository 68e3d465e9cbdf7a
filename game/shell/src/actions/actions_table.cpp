// The table of the 48 button actions.
#include <cstring>

#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/cinema.h"
#include "shell/rafraichir.h"

// Does nothing and returns 0, whatever argument it gets.
int ActionNulle(int) { return 0; }

// A handler's position is its action number: ExecAction calls Exec[high byte of the button word],
// and NomAction and ChercherAction read kNoms at the same index. Moving an entry therefore changes
// which handler a named action reaches.
ActionFn Exec[kNbActions] = {
    GotoHWin,  // 0
    AffExploitSelect,  // 1
    Repondre,  // 2
    GotoSaveHWin,  // 3
    ExecStatParc,  // 4
    ExitChantier,  // 5
    FermerDialogue,  // 6
    SelectExplo,  // 7
    GotoHDial,  // 8
    SelectPerso,  // 9
    Dialoguer,  // 10
    NextTelex,  // 11
    SelectExploGC,  // 12
    LanceGrandChantier,  // 13
    CoupEtatOui,  // 14
    S_moins,  // 15
    S_insert,  // 16
    S_plus,  // 17
    LanceRecherche,  // 18
    SelectInvention,  // 19
    gotozoom2,  // 20
    gototheme3,  // 21
    gotothermometre5,  // 22
    gotoinfo6,  // 23
    SelectStatPays,  // 24
    gotoavancetime,  // 25
    BoutonsElections,  // 26
    TraiteProposition,  // 27
    Detruit,  // 28
    ArchiveLireFli,  // 29
    GoJournal,  // 30
    CoupEtatNon,  // 31
    C_moins,  // 32
    C_insert,  // 33
    C_plus,  // 34
    Confirmer,  // 35
    Valider,  // 36
    Annuler,  // 37
    Credits,  // 38
    CalculeElection,  // 39
    SelectPage800,  // 40
    PyramideAges,  // 41
    LanceConstructionUrbaine,  // 42
    BoutonsDepartJeu,  // 43
    Passage_X_480,  // 44
    SujetsElec,  // 45
    Passage_X_FullWin,  // 46
    Options,  // 47
};

// A button word carries the action number in its high byte and the handler's argument in its low
// byte. For example, 0x1902 gives index 25, so gotoavancetime(2) runs and time advances one month.
int ExecAction(uint16_t mot) {
  if (mot & kActionInerte) return 0;
  const int index = mot >> 8;
  // The index comes from shifting a 16-bit word, so it is never negative; a number past the table
  // or an empty entry does nothing and returns 0.
  if (index >= kNbActions || !Exec[index]) return 0;
  return Exec[index](mot & 0xFF);
}

namespace {
// Each KV_ACTIONS entry expands to its name as a string literal, so kNoms[i] spells action i.
#define KV_NOM_ACTION(index, name) #name,
constexpr const char* kNoms[kNbActions] = {KV_ACTIONS(KV_NOM_ACTION)};
#undef KV_NOM_ACTION
}  // namespace

// A linear search that stops at the first exact match; *index is left untouched when no name
// matches.
bool ChercherAction(std::string_view nom, uint8_t* index) {
  for (int i = 0; i < kNbActions; ++i)
    if (nom == kNoms[i]) {
      *index = static_cast<uint8_t>(i);
      return true;
    }
  return false;
}

// Returns nullptr for any index outside the table.
const char* NomAction(int index) { return index >= 0 && index < kNbActions ? kNoms[index] : nullptr; }
