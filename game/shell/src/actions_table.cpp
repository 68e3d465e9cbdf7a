// The table of the 48 button actions.  An entry whose handler does not
// exist yet holds ActionNulle.
#include <cstring>

#include "shell/actions.h"
#include "shell/cinema.h"

int ActionNulle(int) { return 0; }

ActionFn Exec[kNbActions] = {
    ActionNulle,  // 0 GotoHWin
    ActionNulle,  // 1 AffExploitSelect
    ActionNulle,  // 2 Repondre
    ActionNulle,  // 3 GotoSaveHWin
    ActionNulle,  // 4 ExecStatParc
    ActionNulle,  // 5 ExitChantier
    ActionNulle,  // 6 ExitDialog
    ActionNulle,  // 7 SelectExplo
    ActionNulle,  // 8 GotoHDial
    ActionNulle,  // 9 SelectPerso
    ActionNulle,  // 10 Dialoguer
    ActionNulle,  // 11 NextTelex
    ActionNulle,  // 12 SelectExploGC
    ActionNulle,  // 13 LanceGrandChantier
    ActionNulle,  // 14 CoupEtatOui
    ActionNulle,  // 15 S_moins
    ActionNulle,  // 16 S_insert
    ActionNulle,  // 17 S_plus
    ActionNulle,  // 18 LanceRecherche
    ActionNulle,  // 19 SelectInvention
    ActionNulle,  // 20 gotozoom2
    ActionNulle,  // 21 gototheme3
    ActionNulle,  // 22 gotothermometre5
    ActionNulle,  // 23 gotoinfo6
    ActionNulle,  // 24 SelectStatPays
    ActionNulle,  // 25 gotoavancetime
    ActionNulle,  // 26 BoutonsElections
    ActionNulle,  // 27 TraiteProposition
    ActionNulle,  // 28 Detruit
    ArchiveLireFli,  // 29
    ActionNulle,  // 30 GoJournal
    ActionNulle,  // 31 CoupEtatNon
    ActionNulle,  // 32 C_moins
    ActionNulle,  // 33 C_insert
    ActionNulle,  // 34 C_plus
    ActionNulle,  // 35 Confirmer
    ActionNulle,  // 36 Valider
    ActionNulle,  // 37 Annuler
    ActionNulle,  // 38 Credits
    ActionNulle,  // 39 CalculeElection
    ActionNulle,  // 40 SelectPage800
    ActionNulle,  // 41 PyramideAges
    ActionNulle,  // 42 LanceConstructionUrbaine
    ActionNulle,  // 43 BoutonsDepartJeu
    ActionNulle,  // 44 Passage_X_480
    ActionNulle,  // 45 SujetsElec
    ActionNulle,  // 46 Passage_X_FullWin
    ActionNulle,  // 47 Options
};

int ExecAction(uint16_t mot) {
  if (mot & kActionInerte) return 0;
  const int index = mot >> 8;
  if (index >= kNbActions || !Exec[index]) return 0;
  return Exec[index](mot & 0xFF);
}

namespace {
#define KV_NOM_ACTION(index, name) #name,
constexpr const char* kNoms[kNbActions] = {KV_ACTIONS(KV_NOM_ACTION)};
#undef KV_NOM_ACTION
}  // namespace

bool ChercherAction(std::string_view nom, uint8_t* index) {
  for (int i = 0; i < kNbActions; ++i)
    if (nom == kNoms[i]) {
      *index = static_cast<uint8_t>(i);
      return true;
    }
  return false;
}

const char* NomAction(int index) { return index >= 0 && index < kNbActions ? kNoms[index] : nullptr; }
