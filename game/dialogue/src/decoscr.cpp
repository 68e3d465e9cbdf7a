// CDecoscr: construction, dialogue selection, runs, control flow and the
// two scanners (block skipper and box-close search).
#include "dialogue/decoscr.h"

#include <compat/bytes.h>
#include <compat/crt.h>
#include <compat/win32.h>

#include "platform/files.h"

// Indexed by interpreter; indexes 0 and 4 use the same script and phrase files.
const char* const tFileScript[NB_INTERPRETES] = {
    "Cscr_fra\\gouver.scr", "Cscr_fra\\presid.scr", "Cscr_fra\\repres.scr",
    "Cscr_fra\\patron.scr", "Cscr_fra\\gouver.scr", "Cscr_fra\\espion.scr"};
const char* const tFilePhrase[NB_INTERPRETES] = {
    "Cscr_fra\\gouver.phr", "Cscr_fra\\presid.phr", "Cscr_fra\\repres.phr",
    "Cscr_fra\\patron.phr", "Cscr_fra\\gouver.phr", "Cscr_fra\\espion.phr"};

namespace {
// A compiled script or phrase table of an adviser.
constexpr uint32_t kTailleScriptMax = 16 << 20;

// The file is copied into image and its buffer freed; false for a null name or a failed load,
// leaving image untouched.
bool Charger(const char* nom, std::vector<uint8_t>& image) {
  uint32_t taille = 0;
  void* p = nom ? LoadFileMem(nom, &taille, kTailleScriptMax) : nullptr;
  if (!p) return false;
  const auto* octets = static_cast<const uint8_t*>(p);
  image.assign(octets, octets + taille);
  FreeMemoire(p);
  return true;
}
}  // namespace

CDecoscr::CDecoscr(const char* script, const char* phrases) {
  compat::rt_srand(GetTickCount());
  ScriptPresent = Charger(script, Script);
  PhrasesPresent = Charger(phrases, Phrases);
}

// A null pointer leaves that part absent, so InitDialogue will refuse to run.
CDecoscr::CDecoscr(const std::vector<uint8_t>* script, const std::vector<uint8_t>* phrases) {
  compat::rt_srand(GetTickCount());
  if (script) {
    Script = *script;
    ScriptPresent = true;
  }
  if (phrases) {
    Phrases = *phrases;
    PhrasesPresent = true;
  }
}

CDecoscr::~CDecoscr() = default;

uint16_t CDecoscr::Lire16(size_t pos) const { return compat::load_le16(Script.data() + pos); }

uint32_t CDecoscr::NbDialogues() const {
  if (Script.size() < 4) return 0;
  // The script opens with a table of u32 dialogue offsets, and the first offset marks where the
  // table ends. A first word of 12 therefore means 3 dialogues; the count is capped at size / 4.
  const uint32_t d = compat::load_le32(Script.data()) / 4;
  const auto max = static_cast<uint32_t>(Script.size() / 4);
  return d < max ? d : max;
}

// n counts from 1. The checks run in the order shown, so a missing script is reported before a bad
// number or missing variables.
uint8_t CDecoscr::InitDialogue(uint16_t n, void* variables, uint32_t taille) {
  if (!ScriptPresent) return DECO_SANS_SCRIPT;
  if (!PhrasesPresent) return DECO_SANS_PHRASES;
  if (n == 0 || n > NbDialogues()) return DECO_DIALOGUE_INCONNU;
  const uint32_t debut = compat::load_le32(Script.data() + 4 * (n - 1));
  if (debut >= Script.size()) return DECO_DIALOGUE_INCONNU;
  if (!variables) return DECO_SANS_VARIABLES;
  Variables = static_cast<uint8_t*>(variables);
  TailleVariables = taille;
  Pos = debut;
  Cmd.reset();
  Curseur = 0;
  Appels.clear();
  Erreur = 0;
  Pret = true;
  return DECO_OK;
}

uint8_t CDecoscr::InterpreteScrypt(uint8_t reponse) {
  if (!Pret) return DECO_DIALOGUE_INCONNU;
  // A reply is required exactly when the last run stopped on a box; it resumes at that entry's
  // Reprise.
  if (Cmd && Cmd->Type == CMD_BOITE) {
    if (reponse == 0) return DECO_REPONSE_ABSENTE;
    if (!ExistPhrase(reponse)) return DECO_REPONSE_INCONNUE;
    Pos = Cmd->Entrees[reponse - 1].Reprise;
  } else if (reponse != 0) {
    return DECO_SANS_BOITE;
  }
  // The new command keeps the previous one's type, so a box opened in an earlier run still
  // applies.
  const uint8_t type = Cmd ? Cmd->Type : CMD_FERMEE;
  Cmd = std::make_unique<SCommande>();
  Cmd->Type = type;
  Curseur = 0;
  Travail = TRAVAIL_PAR_RUN;
  // The run stops once a command has entries: at once for a speaker, and for a box only when the
  // next opcode closes it. Each instruction spends one unit of the run's budget.
  for (;;) {
    if (!Cmd->Entrees.empty()) {
      if (Cmd->Type != CMD_BOITE) return DECO_OK;
      if (Dans(Pos, 1) && Script[Pos] == OP_FERME_BOITE) return DECO_OK;
    }
    if (--Travail < 0) return DECO_TROP_LONG;
    const uint8_t r = Instruction();
    if (r) return r;
  }
}

// Executes the instruction at the position: 0 to go on, else the run's result.
uint8_t CDecoscr::Instruction() {
  if (!Dans(Pos, 1)) return DECO_HORS_SCRIPT;
  const uint8_t b = Script[Pos];
  if (b & TYPE_OPERANDE) return Statement();
  switch (b) {
    case OP_ORATEUR:
    case OP_OUVRE_BOITE:
    case OP_FERME_BOITE:
      Cmd->Type = b == OP_ORATEUR ? CMD_ORATEUR : b == OP_OUVRE_BOITE ? CMD_BOITE : CMD_FERMEE;
      ++Pos;
      return DECO_OK;
    case OP_SI:
      return test_condition();
    case OP_SORTIE:
      return execute_break();
    case OP_SAUT:
    case OP_SAUT_BOITE:
      if (!Dans(Pos, 3)) return DECO_HORS_SCRIPT;
      return Saut(Pos + 3, static_cast<int16_t>(Lire16(Pos + 1)));
    case OP_FIN:
      return DECO_FIN;
    case OP_PHRASE:
      if (Cmd->Type == CMD_BOITE) return phrase_in_boite();
      if (const uint8_t r = prepare_phrase(Pos)) return r;
      Pos += 3;
      return DECO_OK;
    case OP_BLOC:
    case OP_FIN_BLOC:
      ++Pos;
      return DECO_OK;
    case OP_SINON: {
      uint8_t code = DECO_OK;
      // Reaching the else opcode through normal flow means the then-block ran, so the else block
      // is skipped.
      const size_t p = passe_bloc_instr(Pos + 1, &code);
      if (!p) return code;
      Pos = p;
      return DECO_OK;
    }
    case OP_APPEL: {
      if (!Dans(Pos, 3)) return DECO_HORS_SCRIPT;
      if (Appels.size() >= PROFONDEUR_APPELS) return DECO_TROP_PROFOND;
      const size_t retour = Pos + 3;
      const uint8_t r = Saut(retour, static_cast<int16_t>(Lire16(Pos + 1)));
      // The return address is pushed only when the jump succeeds, so a failed call leaves the
      // stack unchanged.
      if (r == DECO_OK) Appels.push_back(retour);
      return r;
    }
    case OP_RETOUR:
      // A return with no pending call ends the run.
      if (Appels.empty()) return DECO_RETOUR;
      Pos = Appels.back();
      Appels.pop_back();
      return DECO_OK;
    default:
      return DECO_OPCODE;
  }
}

// The offset counts from the byte after the 3-byte instruction: a jump at 100 with offset +10
// lands on 113.
uint8_t CDecoscr::Saut(size_t apres, int16_t decalage) {
  const auto cible = static_cast<int64_t>(apres) + decalage;
  if (cible < 0 || cible >= static_cast<int64_t>(Script.size())) return DECO_HORS_SCRIPT;
  Pos = static_cast<size_t>(cible);
  return DECO_OK;
}

// A statement: target type byte, 16-bit offset, operator, then a group (for
// assign) or one operand.  On an error the position stays on the statement.
uint8_t CDecoscr::Statement() {
  if (!Dans(Pos, 4)) return DECO_HORS_SCRIPT;
  const uint8_t type = Script[Pos];
  if (type & TYPE_CONSTANTE) return DECO_CIBLE_CONSTANTE;
  const uint32_t cible = Lire16(Pos + 1);
  const uint8_t op = Script[Pos + 3];
  if (op == OPE_AFFECTE) {
    Erreur = DECO_OK;
    const size_t suite = eval_expression(Pos + 4);
    if (!suite) return Erreur;
    // Left and Right feed ComputeOperation; Right holds the evaluated group.
    Right = Result;
    if (const uint8_t r = AffectSvar(Left, type, cible)) return r;
    ComputeOperation(Result, Left, Right, OPE_AFFECTE);
    if (const uint8_t r = Affect_var_resultat(cible, Result)) return r;
    Pos = suite;
    return DECO_OK;
  }
  TSvar operande;
  uint8_t code = DECO_OK;
  const size_t suite = LireOperande(operande, Pos + 4, &code);
  if (const uint8_t r = AffectSvar(Left, type, cible)) return r;
  if (code) return code;
  if (const uint8_t r = make_operation(type, cible, operande, op)) return r;
  // Only add and remove write their result back to the target here.
  if (op == OPE_AJOUTE || op == OPE_RETIRE) {
    if (const uint8_t r = Affect_var_resultat(cible, Result)) return r;
  }
  Pos = suite;
  return DECO_OK;
}

uint8_t CDecoscr::test_condition() {
  Erreur = DECO_OK;
  const size_t suite = eval_expression(Pos + 1);
  if (!suite) return Erreur;
  if (resultat_condition(Result)) {
    Pos = suite;
    return DECO_OK;
  }
  uint8_t code = DECO_OK;
  size_t p = passe_bloc_instr(suite, &code);
  if (!p) return code;
  // For a false condition, the else opcode after the block is stepped over, so the else block
  // runs.
  if (Dans(p, 1) && Script[p] == OP_SINON) ++p;
  Pos = p;
  return DECO_OK;
}

uint8_t CDecoscr::execute_break() {
  uint8_t code = DECO_OK;
  const size_t p = recherche_finbs(Pos, &code);
  if (!p) return code;
  // A box jump sitting three bytes before the close is run instead of the close itself.
  Pos = (p >= 3 && Script[p - 3] == OP_SAUT_BOITE) ? p - 3 : p;
  return DECO_OK;
}

// The scanners' step: a statement head or operand by its encoding, the
// 3-byte instructions 31, 33, 36, 38 and 39, one byte for anything else.
size_t CDecoscr::Pas(size_t pos, uint8_t* code) const {
  // The scanners draw on the same budget as the run, so a long skip can end the run with
  // DECO_TROP_LONG.
  if (--Travail < 0) {
    *code = DECO_TROP_LONG;
    return 0;
  }
  if (!Dans(pos, 1)) {
    *code = DECO_HORS_SCRIPT;
    return 0;
  }
  const uint8_t b = Script[pos];
  size_t n = 1;
  if (b & TYPE_OPERANDE) {
    if (b & TYPE_CONSTANTE) {
      const int longueur = LongueurConstante(b);
      if (!longueur) {
        *code = DECO_TYPE;
        return 0;
      }
      n = 1 + static_cast<size_t>(longueur);
    } else {
      n = 3;
    }
  } else if (b == OP_SAUT || b == OP_PHRASE || b == OP_SAUT_BOITE || b == OP_HASARD || b == OP_APPEL) {
    n = 3;
  }
  if (!Dans(pos, n)) {
    *code = DECO_HORS_SCRIPT;
    return 0;
  }
  return pos + n;
}

// pos must be on the opening block byte, which is stepped over without being checked. Nesting is
// counted, so BLOC a BLOC b FIN FIN returns the position just after the second FIN.
size_t CDecoscr::passe_bloc_instr(size_t pos, uint8_t* code) const {
  if (!Dans(pos, 1)) {
    *code = DECO_HORS_SCRIPT;
    return 0;
  }
  int profondeur = 1;
  ++pos;
  for (;;) {
    if (!Dans(pos, 1)) {
      *code = DECO_HORS_SCRIPT;
      return 0;
    }
    const uint8_t b = Script[pos];
    const size_t suite = Pas(pos, code);
    if (!suite) return 0;
    if (b == OP_BLOC) ++profondeur;
    if (b == OP_FIN_BLOC && --profondeur == 0) return suite;
    pos = suite;
  }
}

// Returns the first box close at or after pos, stepping by Pas; no nesting is tracked.
size_t CDecoscr::recherche_finbs(size_t pos, uint8_t* code) const {
  for (;;) {
    if (!Dans(pos, 1)) {
      *code = DECO_HORS_SCRIPT;
      return 0;
    }
    if (Script[pos] == OP_FERME_BOITE) return pos;
    pos = Pas(pos, code);
    if (!pos) return 0;
  }
}
