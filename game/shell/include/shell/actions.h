// The table of the 48 button actions.
//
// A click on an active zone of a panel yields an action word: its high
// byte selects an entry of `Exec`, its low byte is the entry's argument;
// bit 15 set marks an inert zone.  A handler returns non-zero to ask the
// calling panel to redraw the zone, 0 when it redrew what it changed itself
// (or nothing changed).
//
// `Exec` is defined in src/actions_table.cpp; until an entry's handler
// exists it holds `ActionNulle`, which does nothing and returns 0.
#pragma once

#include <cstdint>
#include <string_view>

using ActionFn = int (*)(int argument);

// X(index, handler name), in slot order.
#define KV_ACTIONS(X)                                                                  \
  X(0, GotoHWin)                                                                       \
  X(1, AffExploitSelect)                                                               \
  X(2, Repondre)                                                                       \
  X(3, GotoSaveHWin)                                                                   \
  X(4, ExecStatParc)                                                                   \
  X(5, ExitChantier)                                                                   \
  X(6, ExitDialog)                                                                     \
  X(7, SelectExplo)                                                                    \
  X(8, GotoHDial)                                                                      \
  X(9, SelectPerso)                                                                    \
  X(10, Dialoguer)                                                                     \
  X(11, NextTelex)                                                                     \
  X(12, SelectExploGC)                                                                 \
  X(13, LanceGrandChantier)                                                            \
  X(14, CoupEtatOui)                                                                   \
  X(15, S_moins)                                                                       \
  X(16, S_insert)                                                                      \
  X(17, S_plus)                                                                        \
  X(18, LanceRecherche)                                                                \
  X(19, SelectInvention)                                                               \
  X(20, gotozoom2)                                                                     \
  X(21, gototheme3)                                                                    \
  X(22, gotothermometre5)                                                              \
  X(23, gotoinfo6)                                                                     \
  X(24, SelectStatPays)                                                                \
  X(25, gotoavancetime)                                                                \
  X(26, BoutonsElections)                                                              \
  X(27, TraiteProposition)                                                             \
  X(28, Detruit)                                                                       \
  X(29, ArchiveLireFli)                                                                \
  X(30, GoJournal)                                                                     \
  X(31, CoupEtatNon)                                                                   \
  X(32, C_moins)                                                                       \
  X(33, C_insert)                                                                      \
  X(34, C_plus)                                                                        \
  X(35, Confirmer)                                                                     \
  X(36, Valider)                                                                       \
  X(37, Annuler)                                                                       \
  X(38, Credits)                                                                       \
  X(39, CalculeElection)                                                               \
  X(40, SelectPage800)                                                                 \
  X(41, PyramideAges)                                                                  \
  X(42, LanceConstructionUrbaine)                                                      \
  X(43, BoutonsDepartJeu)                                                              \
  X(44, Passage_X_480)                                                                 \
  X(45, SujetsElec)                                                                    \
  X(46, Passage_X_FullWin)                                                             \
  X(47, Options)

constexpr int kNbActions = 48;

// Entry numbers: A_GotoHWin = 0 ... A_Options = 47.
#define KV_ENUM_ACTION(index, name) A_##name = index,
enum ActionIndex : uint8_t { KV_ACTIONS(KV_ENUM_ACTION) };
#undef KV_ENUM_ACTION

extern ActionFn Exec[kNbActions];

// The entry of an action that does not exist yet: nothing, result 0.
int ActionNulle(int argument);

// The action word of an entry and its argument.
constexpr uint16_t MotAction(int index, int argument) {
  return static_cast<uint16_t>(((index & 0x7F) << 8) | (argument & 0xFF));
}
constexpr uint16_t kActionInerte = 0x8000;

// Runs the action of a word: the entry's result, or 0 for an inert word or
// an entry number outside the table (such a word does nothing).
int ExecAction(uint16_t mot);

// The entry number of a handler's name (for the layout sources); false
// when no entry has that name.
bool ChercherAction(std::string_view nom, uint8_t* index);
const char* NomAction(int index);  // null outside 0..47
