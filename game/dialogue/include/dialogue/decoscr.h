// CDecoscr: the interpreter of the compiled dialogue scripts (".scr") and
// their phrase tables (".phr").
//
// A script file starts with a table of 32-bit offsets, one per dialogue
// (entry n - 1 starts dialogue n; the count is the first entry / 4), followed
// by the bytecode.  A phrase file starts with a table of 32-bit offsets, one
// per phrase (numbers count from 0), followed by texts ending with a byte 0.
// Both are Windows-1252 bytes, read and executed in place.
//
// A run (InterpreteScrypt) executes instructions until it has something to
// show: one phrase of the speaker (kind 0), the answers of a choice box
// (kind 1), or the end (result 128).  The driver then reads the pending
// texts (CommandeType, NextPhrase) and runs again, with the chosen answer
// (1..count) after a box.
//
// Values: operands name a variable of the caller's block (`_vava`) by an
// unsigned 16-bit byte offset, or carry an inline constant.  The block's
// size is given to InitDialogue and every access is checked against it.
//
// Address-typed operands (types 33-37 and 97-99) find a 32-bit field in the
// block that designates their value.  Native addresses do not fit in 32 bits,
// so the field holds a handle of the table CAdressesScript (adresses.h): the
// owner of the object registers it and writes the handle into the block.  A
// handle that designates nothing is refused like an offset outside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Results of InitDialogue and InterpreteScrypt: 0 success, 1-127 errors,
// 128 (bit 7) the end of the dialogue.
constexpr uint8_t DECO_OK = 0;
constexpr uint8_t DECO_SANS_SCRIPT = 1;  // the script file could not be loaded
constexpr uint8_t DECO_SANS_PHRASES = 2;  // the phrase file could not be loaded
constexpr uint8_t DECO_DIALOGUE_INCONNU = 3;  // dialogue 0, beyond the table, or starting outside the file
constexpr uint8_t DECO_SANS_VARIABLES = 8;  // no variable block
constexpr uint8_t DECO_REPONSE_ABSENTE = 9;  // a box is pending and the answer is 0
constexpr uint8_t DECO_SANS_BOITE = 10;  // an answer without a pending box
constexpr uint8_t DECO_REPONSE_INCONNUE = 11;  // an answer beyond the pending answers
constexpr uint8_t DECO_OPCODE = 12;  // undefined opcode
constexpr uint8_t DECO_TYPE = 13;  // operand type (or constant length) outside the table
constexpr uint8_t DECO_OPERATEUR = 14;  // statement operator outside 3-25
constexpr uint8_t DECO_CIBLE_CONSTANTE = 15;  // a statement's target is a constant
constexpr uint8_t DECO_RETOUR = 16;  // return with no call pending
// Broken scripts: checks that keep a bad file from reaching outside its
// data or running for ever.
constexpr uint8_t DECO_HORS_VARIABLES = 17;  // an operand outside the variable block or its object
constexpr uint8_t DECO_HORS_SCRIPT = 18;  // a position outside the script image
constexpr uint8_t DECO_TROP_PROFOND = 19;  // calls or expression groups nested too deep
constexpr uint8_t DECO_PHRASE = 20;  // a phrase number without a text in the phrase file
constexpr uint8_t DECO_TROP_LONG = 21;  // too much work in one run (a script that loops)
constexpr uint8_t DECO_FIN = 128;  // end instruction

// Kinds of the pending command.
constexpr uint8_t CMD_ORATEUR = 0;  // phrases of the speaker
constexpr uint8_t CMD_BOITE = 1;  // answers of a choice box
constexpr uint8_t CMD_MAL_FORMEE = 13;  // a phrase that could not be expanded
constexpr uint8_t CMD_FERMEE = 255;  // box closed, or nothing set yet

// Opcodes (bytes below 0x80; a byte with bit 7 set begins a statement).
constexpr uint8_t OP_ORATEUR = 0;
constexpr uint8_t OP_OUVRE_BOITE = 1;
constexpr uint8_t OP_FERME_BOITE = 2;
constexpr uint8_t OP_SI = 26;
constexpr uint8_t OP_GROUPE = 28;
constexpr uint8_t OP_FIN_GROUPE = 29;
constexpr uint8_t OP_SORTIE = 30;  // break: to the next box close
constexpr uint8_t OP_SAUT = 31;
constexpr uint8_t OP_FIN = 32;
constexpr uint8_t OP_PHRASE = 33;
constexpr uint8_t OP_BLOC = 34;
constexpr uint8_t OP_FIN_BLOC = 35;
constexpr uint8_t OP_SAUT_BOITE = 36;  // jump; a break finds it right before a box close
constexpr uint8_t OP_SINON = 37;
constexpr uint8_t OP_HASARD = 38;
constexpr uint8_t OP_APPEL = 39;
constexpr uint8_t OP_RETOUR = 40;

// Operator codes (groups and statements).
constexpr uint8_t OPE_AFFECTE = 3;
constexpr uint8_t OPE_AJOUTE = 4;
constexpr uint8_t OPE_RETIRE = 5;
constexpr uint8_t OPE_PLUS = 6;
constexpr uint8_t OPE_MOINS = 7;
constexpr uint8_t OPE_FOIS = 8;
constexpr uint8_t OPE_DIVISE = 9;
constexpr uint8_t OPE_RESTE = 10;
constexpr uint8_t OPE_NON = 11;
constexpr uint8_t OPE_ET = 12;
constexpr uint8_t OPE_OU = 13;
constexpr uint8_t OPE_INF = 14;
constexpr uint8_t OPE_INF_EGAL = 15;
constexpr uint8_t OPE_SUP = 16;
constexpr uint8_t OPE_SUP_EGAL = 17;
constexpr uint8_t OPE_EGAL = 18;
constexpr uint8_t OPE_DIFF = 19;
constexpr uint8_t OPE_COMPLEMENT = 20;
constexpr uint8_t OPE_BIT_ET = 21;
constexpr uint8_t OPE_BIT_OU = 22;
constexpr uint8_t OPE_BIT_OUX = 23;
constexpr uint8_t OPE_DECALE_G = 24;
constexpr uint8_t OPE_DECALE_D = 25;

// Operand type byte.
constexpr uint8_t TYPE_OPERANDE = 0x80;  // set on every operand of the instruction stream
constexpr uint8_t TYPE_NON_SIGNE = 0x40;
constexpr uint8_t TYPE_ADRESSE = 0x20;  // the variable holds a handle of the value (adresses.h)
constexpr uint8_t TYPE_CONSTANTE = 0x10;  // an inline constant follows instead of an offset
// Base types (bits 0-3).
constexpr uint8_t TYPE_CHAR = 1;
constexpr uint8_t TYPE_SHORT = 2;
constexpr uint8_t TYPE_LONG = 3;
constexpr uint8_t TYPE_FLOAT = 4;
constexpr uint8_t TYPE_DOUBLE = 5;

// A tagged value: the type byte as read, and one slot per class.  A value
// lives in the slot of its class (type & 0x4F); the other slots are stale.
struct TSvar {
  uint8_t Type = 0;
  int8_t Char = 0;         // class 1
  uint8_t UChar = 0;       // class 65
  int16_t Short = 0;       // class 2
  uint16_t UShort = 0;     // class 66
  int32_t Long = 0;        // class 3
  uint32_t ULong = 0;      // class 67
  float Float = 0;         // class 4
  double Double = 0;       // class 5
};

// The class of a type byte (bits 7, 5 and 4 cleared).
inline uint8_t ClasseType(uint8_t type) { return type & 0x4F; }
// True for the types of the table (bits 7 and 4 ignored).
bool TypeConnu(uint8_t type);
// Length of an inline constant by its type byte (length code type & 0x2F:
// 1 -> 1, 2 -> 2, 3 or 4 -> 4, 5 -> 8); 0 for any other code.
int LongueurConstante(uint8_t type);
// Bytes of a value of the class: 1, 2, 4 or 8.
uint32_t LargeurClasse(uint8_t classe);

// One entry of the pending command: its expanded text and the position in
// the script image right after its phrase instruction.
struct SEntreeCommande {
  std::string Texte;
  size_t Reprise = 0;
};

// The pending command, made afresh by each run.
struct SCommande {
  uint8_t Type = CMD_FERMEE;
  uint8_t Nombre = 0;  // entries, at most 255
  std::vector<SEntreeCommande> Entrees;
};

constexpr int NB_INTERPRETES = 6;
// Script and phrase file of each speaker type 0..5 (type 6 shares type 2's).
extern const char* const tFileScript[NB_INTERPRETES];
extern const char* const tFilePhrase[NB_INTERPRETES];

class CDecoscr {
 public:
  // Limits: the depth of calls and of nested groups; the work of one run
  // (one unit per instruction executed, group element evaluated,
  // instruction stepped by a scanner and phrase byte expanded); the
  // expanded phrase (a 512-byte work buffer).
  static constexpr int PROFONDEUR_APPELS = 256;
  static constexpr int PROFONDEUR_GROUPES = 64;
  static constexpr int64_t TRAVAIL_PAR_RUN = 250000;
  static constexpr int TAILLE_TAMPON = 512;
  static constexpr int NB_REPONSES_MAX = 255;

  // Reseeds the pseudo-random generator with the tick count and loads both
  // files whole (LoadFileMem, coded names such as "Cscr_fra\gouver.scr").  A
  // file that cannot be loaded leaves its image absent; InitDialogue reports
  // it (the load error stays stored for PrintLastError).
  CDecoscr(const char* script, const char* phrases);
  // The same from images in memory (tests, tools); an absent image stands
  // for a file that could not be loaded.
  CDecoscr(const std::vector<uint8_t>* script, const std::vector<uint8_t>* phrases);
  ~CDecoscr();
  CDecoscr(const CDecoscr&) = delete;
  CDecoscr& operator=(const CDecoscr&) = delete;

  // Selects dialogue n (counted from 1) and binds the variable block of
  // taille bytes (not owned).  0, or 1, 2, 3, 8.  On success the pending
  // command and the call stack are emptied.
  uint8_t InitDialogue(uint16_t n, void* variables, uint32_t taille);
  // One run: 0 phrases pending, 128 the end, 9-21 errors.  The answer is 0,
  // or the chosen answer (from 1) when a box is pending.
  uint8_t InterpreteScrypt(uint8_t reponse);
  // Rewinds the phrase cursor and returns the pending command's kind (0
  // when there is none).
  uint8_t CommandeType();
  // The cursor's text, advancing it; null when exhausted.  Texts stay valid
  // until the next run or InitDialogue.
  const char* NextPhrase();
  // The text of the i-th entry from the cursor (1: the cursor's own), or null.
  const char* GetNumPhrase(int32_t i) const;
  // Number of dialogues in the script (0 without a script).
  uint32_t NbDialogues() const;

  // The 16-bit number of the phrase prepared last: the driver finds the
  // voice of the phrase by it.
  uint32_t NumDernierePhrase = 0;

  // State, read by tests and tools.
  size_t Position() const { return Pos; }
  const SCommande* Commande() const { return Cmd.get(); }
  size_t ProfondeurAppels() const { return Appels.size(); }
  const TSvar& Resultat() const { return Result; }

  // Values and operations, public for tests.
  static uint8_t ComputeOperation(TSvar& resultat, TSvar& gauche, const TSvar& droite, uint8_t operateur);
  static bool resultat_condition(const TSvar& valeur);

 private:
  struct Element {
    bool Operateur;
    uint8_t Code;
    TSvar Valeur;
  };

  // Bounds of the script image.
  bool Dans(size_t pos, size_t longueur) const { return pos <= Script.size() && longueur <= Script.size() - pos; }
  uint16_t Lire16(size_t pos) const;

  // Values (svar.cpp).  The source of an operand is the variable block at an
  // offset, or the script image at a constant.
  uint8_t AffectSvar(TSvar& out, uint8_t type, uint32_t offset);
  uint8_t Affect_var_resultat(uint32_t offset, const TSvar& valeur);
  // The bytes an operand of the type at the offset reads or writes (through
  // its handle for the address types), or null.
  uint8_t* Emplacement(uint8_t type, uint32_t offset, uint32_t largeur);
  // Reads the operand at pos into out (variable or constant); the position
  // after it (also after a type outside the table), or 0 when it cannot be
  // stepped over.
  size_t LireOperande(TSvar& out, size_t pos, uint8_t* code);
  size_t eval_expression(size_t pos);
  size_t eval_expression_r(size_t pos, std::vector<Element>& liste);
  void compute_liste(const std::vector<Element>& liste);
  uint8_t make_operation(uint8_t typeA, uint32_t adresseA, const TSvar& b, uint8_t operateur);

  // Instructions (decoscr.cpp).
  uint8_t Instruction();
  uint8_t Statement();
  uint8_t test_condition();
  uint8_t execute_break();
  // Steps one instruction of the scanners' table from pos; 0 past the image.
  size_t Pas(size_t pos, uint8_t* code) const;
  size_t passe_bloc_instr(size_t pos, uint8_t* code) const;
  size_t recherche_finbs(size_t pos, uint8_t* code) const;
  uint8_t Saut(size_t apres, int16_t decalage);

  // Phrases (phrase.cpp).
  uint8_t prepare_phrase(size_t pos);
  uint8_t phrase_in_boite();
  // Formats one insert at out (at most place - 1 characters and a 0); the
  // characters written, or -1 with the error recorded.
  int var_in_ascii(uint8_t type, char* out, size_t place, const uint8_t* operande, bool constante);
  void insert_commande_phrase(const char* texte, size_t reprise);
  bool ExistPhrase(uint8_t reponse) const;

  // Owned images; an absent image is empty with its flag clear.
  std::vector<uint8_t> Script, Phrases;
  bool ScriptPresent = false, PhrasesPresent = false;

  int32_t Niveau = 0;  // nesting of the group being evaluated
  TSvar Left, Right, Result;
  uint8_t* Variables = nullptr;
  uint32_t TailleVariables = 0;
  size_t Pos = 0;
  std::unique_ptr<SCommande> Cmd;
  size_t Curseur = 0;  // index of the cursor's entry
  std::vector<size_t> Appels;
  uint8_t Erreur = 0;  // error met inside a group or an insert
  bool Pret = false;   // a dialogue was selected
  mutable int64_t Travail = 0;  // work left in this run
};
