// The dialogue script assembler: lexer, parser and emitter in one pass over
// the tokens, with the handlers of a box parsed again after its close.
#include "scrasm/scrasm.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include <compat/bytes.h>
#include <compat/cp1252.h>

#include "dialogue/decoscr.h"

namespace scrasm {
namespace {

// Token kinds; Run appends one End token after the tokens of every source, and Peek and Next clamp
// to it, so the parser never reads past the last token.
enum class Kind { Ident, Number, String, Punct, End };

// A lexed token; src indexes sources_ and line counts from 1, which Error turns into "nom:line:
// message".
struct Token {
  Kind kind;
  std::string text;
  int src;
  int line;
};

// A syntax error: reported once, then the assembly stops.
struct Stop {};

// A typed constant value: the type byte (low nibble the base type, possibly the unsigned bit) and
// its value as little-endian bytes, 1, 2 or 4 wide for integers, 4 or 8 for floats.
struct Typed {
  uint8_t type = 0;  // without the operand bit
  std::vector<uint8_t> bytes;
};

// A 16-bit jump field to patch in Run with target minus after; for a jump whose opcode is at 10,
// at is 11 and after is 13, so a label at 40 gives 27.
struct Fixup {
  size_t at;      // offset of the 16-bit field in the code
  size_t after;   // offset of the byte after the instruction
  int label;
  int src, line;
};

// Starts an insert inside a phrase's bytes, which is why Phrase refuses this byte in plain text.
constexpr uint8_t kInsert = 0xF0;
// One below the interpreter's buffer size; Phrase reports any phrase whose bytes, inserts
// included, are longer.
constexpr int kMaxPhrase = CDecoscr::TAILLE_TAMPON - 1;

struct TypeName {
  const char* name;
  uint8_t type;
};
// The unsigned names differ from their signed ones by 0x40; ParseType looks the name up here and
// may add the address bit.
constexpr TypeName kTypes[] = {{"i8", 1},     {"u8", 0x41}, {"i16", 2},    {"u16", 0x42},
                               {"i32", 3},    {"u32", 0x43}, {"f32", 4},   {"f64", 5}};

struct OpName {
  const char* name;
  uint8_t code;
};
// Looked up linearly by BinaryOp; two-character operators reach it as single tokens because Lex
// tries kTwo before single characters.
constexpr OpName kBinaryOps[] = {
    {"+", OPE_PLUS},     {"-", OPE_MOINS},     {"*", OPE_FOIS},     {"/", OPE_DIVISE},  {"%", OPE_RESTE},
    {"&&", OPE_ET},      {"||", OPE_OU},       {"<", OPE_INF},      {"<=", OPE_INF_EGAL}, {">", OPE_SUP},
    {">=", OPE_SUP_EGAL}, {"==", OPE_EGAL},    {"!=", OPE_DIFF},    {"&", OPE_BIT_ET},  {"|", OPE_BIT_OU},
    {"^", OPE_BIT_OUX},  {"<<", OPE_DECALE_G}, {">>", OPE_DECALE_D}};

// Gives the operator code of a punctuation token, or nothing for any other token, which ends the
// operator loop of Expression.
std::optional<uint8_t> BinaryOp(const Token& t) {
  if (t.kind != Kind::Punct) return std::nullopt;
  for (const OpName& o : kBinaryOps)
    if (t.text == o.name) return o.code;
  return std::nullopt;
}

// Tests only the low nibble, so the unsigned and address bits do not change the answer.
bool IsFloat(uint8_t type) { return (type & 0x0F) == TYPE_FLOAT || (type & 0x0F) == TYPE_DOUBLE; }

// One assembly: Run lexes every source, FindUsedRoutines scans the tokens, Declaration emits code
// into code_, and Run then patches jumps and phrase numbers and builds both files.
class Assembleur {
 public:
  Assembleur(const std::vector<Source>& sources, const std::vector<int>& voices)
      : sources_(sources), voices_(voices) {}
  Resultat Run();

 private:
  // ---- lexing
  void Lex(int src);
  // Records the error, then throws Stop, which Run catches, so parsing ends at the first syntax
  // error; Error records and lets parsing go on.
  [[noreturn]] void Fail(const Token& t, const std::string& message);
  void Error(const Token& t, const std::string& message);
  void Error(int src, int line, const std::string& message);
  // An error of the whole program: it names every source.
  void ProgramError(const std::string& message);

  // ---- token access
  const Token& Peek(int k = 0) const { return tokens_[std::min(pos_ + k, tokens_.size() - 1)]; }
  // Stays on the last token (End) once there, so calls past the end keep returning End; Run adds
  // End before any token is read.
  const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool IsPunct(const char* p, int k = 0) const { return Peek(k).kind == Kind::Punct && Peek(k).text == p; }
  bool IsWord(const char* w, int k = 0) const { return Peek(k).kind == Kind::Ident && Peek(k).text == w; }
  void Expect(const char* p);
  std::string ExpectIdent(const char* what);
  size_t SkipBraces();  // from a '{': the index of the matching '}'

  // ---- declarations
  void Declaration();
  // Parses ['*'] type name into a type byte, failing on any other word.
  uint8_t ParseType();
  Typed ParseLiteral(std::optional<uint8_t> type = std::nullopt);
  // Parses an integer token, rejects decimals and values outside [min, max], and returns it.
  long ParseInteger(const Token& t, long min, long max);

  // ---- code
  void Body();  // '{' statements '}'
  void Statement();
  void If(bool items);
  void Box();
  void Item();
  void Assignment();
  void Expression();
  void Term();
  void Operand();
  void EmitOperand(const Token& at, const std::string& name);
  // A phrase instruction: a line of the speaker (`dit`) or an answer.
  void Say(const Token& at, const std::vector<Token>& strings, bool spoken);
  // Converts a UTF-8 text into phrase bytes and returns its index in phrases_.
  size_t Phrase(const Token& at, const std::string& utf8);
  // Finds which routines the dialogues reach (directly or through other
  // routines, or by a jump to one of their labels).
  void FindUsedRoutines();
  // Numbers the used phrases into r.textes and patches their fields; false after a program error.
  bool Number(Resultat& r);
  std::vector<Token> Strings();
  void Jump(uint8_t opcode, int label, const Token& at);

  // Named labels are shared by name across all sources; a routine's name is a label too, defined
  // at its first instruction.
  int Label(const std::string& name);
  // An unnamed label (empty name) for box ends and handlers; it never appears in labelIds_ or the
  // result.
  int NewLabel();
  void Define(int label, const Token& at);

  // Appends to code_, whose offsets all labels, fixups and phrase uses refer to.
  void Emit(uint8_t b) { code_.push_back(b); }
  // Little-endian: the low byte first.
  void Emit16(uint16_t v) {
    Emit(static_cast<uint8_t>(v));
    Emit(static_cast<uint8_t>(v >> 8));
  }

  // Held by reference, like voices_, so both vectors must outlive the object, as they do inside
  // Assembler.
  const std::vector<Source>& sources_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::vector<std::string> errors_;

  // Name to (type byte without the operand bit, 16-bit offset of the variable in its block).
  std::map<std::string, std::pair<uint8_t, uint16_t>> variables_;
  // Name to the typed value copied inline wherever the constant is used.
  std::map<std::string, Typed> constants_;
  std::map<std::string, int> labelIds_;
  // Indexed by label id, like labelNames_; offsets are into code_.
  std::vector<long> labelPos_;  // -1 until defined
  std::vector<std::string> labelNames_;
  // Every jump field emitted, patched in Run once all labels are placed.
  std::vector<Fixup> fixups_;

  std::vector<uint8_t> code_;
  // Offsets are into code_; Run adds the size of the dialogue table in front of it.
  std::map<uint16_t, size_t> dialogues_;  // number -> code offset
  // Distinct phrase texts in the order met; a text is spoken when a `dit`
  // says it (else it is only an answer).
  struct PhraseText {
    std::string bytes;
    bool spoken = false;
  };
  // Keyed by the final bytes, so texts that convert to the same bytes share one index.
  std::map<std::string, size_t> phraseIds_;
  std::vector<PhraseText> phrases_;
  // Phrase instructions of the code: the offset of their 16-bit number.
  struct PhraseUse {
    size_t at;
    size_t phrase;
    bool spoken;
  };
  // One per OP_PHRASE emitted; cut back with the code of a routine that is left out, so only kept
  // code gets numbers.
  std::vector<PhraseUse> phraseUses_;
  // Filled before any declaration is parsed, so Declaration knows as it ends a routine whether to
  // keep it.
  std::set<std::string> usedRoutines_;
  const std::vector<int>& voices_;

  // The box being assembled: its handlers' token ranges (from '{' to '}')
  // and labels.
  struct Handler {
    size_t begin, end;
    int label;
  };
  // Points at the innermost box's list while its answers are parsed; only Item uses it.
  std::vector<Handler>* handlers_ = nullptr;
};

// ---------------------------------------------------------------------------
// Lexing.

void Assembleur::Lex(int src) {
  // Reads one source; each token records the line current when it is pushed.
  const std::string& s = sources_[src].texte;
  int line = 1;
  size_t i = 0;
  auto push = [&](Kind k, std::string text) { tokens_.push_back({k, std::move(text), src, line}); };
  // Tried before single characters so that "<=" is one token, not '<' then '='.
  static const char* const kTwo[] = {"->", "&&", "||", "<=", ">=", "==", "!=", "<<", ">>", "+=", "-="};
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '"') {
      std::string text;
      ++i;
      for (;;) {
        // A string cannot span a line: a newline or the end of the source before the closing quote
        // is an error.
        if (i >= s.size() || s[i] == '\n') {
          Fail({Kind::String, "", src, line}, "unterminated string");
        }
        if (s[i] == '"') break;
        // Skips the backslash of an escape and keeps the escaped character that follows.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
        text += s[i++];
      }
      ++i;
      push(Kind::String, text);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      // A hex number takes every hex digit after "0x" or "0X"; ParseInteger and ParseLiteral read
      // it with base 0.
      if (c == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) {
        j += 2;
        while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j]))) ++j;
      } else {
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        // A point makes a decimal only when a digit follows it: "3." lexes as 3 and then a '.',
        // which is an unexpected character.
        if (j + 1 < s.size() && s[j] == '.' && std::isdigit(static_cast<unsigned char>(s[j + 1]))) {
          ++j;
          while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        }
      }
      push(Kind::Number, s.substr(i, j - i));
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      push(Kind::Ident, s.substr(i, j - i));
      i = j;
    } else {
      bool two = false;
      for (const char* t : kTwo)
        if (s.compare(i, 2, t) == 0) {
          push(Kind::Punct, t);
          i += 2;
          two = true;
          break;
        }
      if (two) continue;
      // strchr would find the list's own terminator for a zero byte, so c != 0 keeps a zero byte
      // out.
      if (std::strchr("{}(),:+-*/%!<>~&|^=", c) && c != 0) {
        push(Kind::Punct, std::string(1, c));
        ++i;
      } else {
        Fail({Kind::Punct, "", src, line}, "unexpected character");
      }
    }
  }
}

void Assembleur::Error(int src, int line, const std::string& message) {
  errors_.push_back(sources_[src].nom + ":" + std::to_string(line) + ": " + message);
}

void Assembleur::Error(const Token& t, const std::string& message) { Error(t.src, t.line, message); }

// Names every source, joined with ", ", or "no source" when there are none.
void Assembleur::ProgramError(const std::string& message) {
  std::string names;
  for (const auto& s : sources_) names += (names.empty() ? "" : ", ") + s.nom;
  errors_.push_back((names.empty() ? std::string("no source") : names) + ": " + message);
}

void Assembleur::Fail(const Token& t, const std::string& message) {
  Error(t, message);
  throw Stop{};
}

void Assembleur::Expect(const char* p) {
  if (!IsPunct(p)) Fail(Peek(), std::string("expected '") + p + "'");
  Next();
}

std::string Assembleur::ExpectIdent(const char* what) {
  if (Peek().kind != Kind::Ident) Fail(Peek(), std::string("expected ") + what);
  return Next().text;
}

// Starts at pos_, which must be a '{', and leaves pos_ unchanged; reaching End before the depth
// returns to zero is an error.
size_t Assembleur::SkipBraces() {
  int depth = 0;
  for (size_t k = pos_; k < tokens_.size(); ++k) {
    const Token& t = tokens_[k];
    if (t.kind == Kind::End) break;
    if (t.kind == Kind::Punct && t.text == "{") ++depth;
    if (t.kind == Kind::Punct && t.text == "}" && --depth == 0) return k;
  }
  Fail(Peek(), "'{' without its '}'");
}

// ---------------------------------------------------------------------------
// Declarations.

uint8_t Assembleur::ParseType() {
  // A leading '*' makes the type an address and adds TYPE_ADRESSE to it.
  bool address = false;
  if (IsPunct("*")) {
    Next();
    address = true;
  }
  const Token& t = Peek();
  if (t.kind == Kind::Ident)
    for (const TypeName& n : kTypes)
      if (t.text == n.name) {
        Next();
        return static_cast<uint8_t>(n.type | (address ? TYPE_ADRESSE : 0));
      }
  Fail(t, "expected a type (i8 u8 i16 u16 i32 u32 f32 f64, '*' before it for an address)");
}

long Assembleur::ParseInteger(const Token& t, long min, long max) {
  if (t.kind != Kind::Number || t.text.find('.') != std::string::npos) Fail(t, "expected an integer");
  errno = 0;
  // Base 0 also reads a leading zero as octal, so "010" gives 8.
  const long v = std::strtol(t.text.c_str(), nullptr, 0);
  if (errno || v < min || v > max) Fail(t, "number out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  return v;
}

// A literal: ['-'] number [':' type].  Integers default to i32 (u32 when
// above its range), decimals to f64.
Typed Assembleur::ParseLiteral(std::optional<uint8_t> forced) {
  // The minus sign is its own token here, so "- 5" and "-5" read alike; the sign is applied after
  // the magnitude is read.
  bool negative = false;
  const Token& at = Peek();
  if (IsPunct("-")) {
    Next();
    negative = true;
  }
  const Token num = Next();
  if (num.kind != Kind::Number) Fail(num, "expected a number");
  std::optional<uint8_t> type = forced;
  if (IsPunct(":")) {
    Next();
    type = ParseType();
    // An explicit type after ':' overrides the default; address types are refused for values.
    if (*type & TYPE_ADRESSE) Fail(at, "a constant cannot have an address type");
  }
  Typed out;
  const bool decimal = num.text.find('.') != std::string::npos;
  if (decimal) {
    // A decimal defaults to f64; a decimal with an integer type is an error.
    const double d = (negative ? -1 : 1) * std::strtod(num.text.c_str(), nullptr);
    if (!type) type = TYPE_DOUBLE;
    if (!IsFloat(*type)) Fail(num, "a decimal number needs a floating type (f32, f64)");
    out.type = *type;
    out.bytes.resize((*type & 0x0F) == TYPE_FLOAT ? 4 : 8);
    if (out.bytes.size() == 4) compat::store_lef32(out.bytes.data(), static_cast<float>(d));
    else compat::store_lef64(out.bytes.data(), d);
    return out;
  }
  errno = 0;
  // The magnitude may reach 0xFFFFFFFF, sign aside; the type check below narrows it.
  const unsigned long long mag = std::strtoull(num.text.c_str(), nullptr, 0);
  if (errno || mag > 0xFFFFFFFFull) Fail(num, "number out of range");
  const long long v = negative ? -static_cast<long long>(mag) : static_cast<long long>(mag);
  // Without a type, 3000000000 becomes u32 and -5 i32; -3000000000 also becomes u32 and then fails
  // below, being negative.
  if (!type) type = (v >= INT32_MIN && v <= INT32_MAX) ? TYPE_LONG : static_cast<uint8_t>(TYPE_NON_SIGNE | TYPE_LONG);
  out.type = *type;
  // An integer written with a float type is converted to that float.
  if (IsFloat(*type)) {
    out.bytes.resize((*type & 0x0F) == TYPE_FLOAT ? 4 : 8);
    if (out.bytes.size() == 4) compat::store_lef32(out.bytes.data(), static_cast<float>(v));
    else compat::store_lef64(out.bytes.data(), static_cast<double>(v));
    return out;
  }
  // Hexadecimal numbers may spell a signed type's bits (0xFF:i8 is -1).
  const bool hex = num.text.size() > 2 && (num.text[1] == 'x' || num.text[1] == 'X');
  // Byte width from the base type: char 1, short 2, anything else 4.
  const int width = (*type & 0x0F) == TYPE_CHAR ? 1 : (*type & 0x0F) == TYPE_SHORT ? 2 : 4;
  const bool unsig = (*type & TYPE_NON_SIGNE) != 0;
  const long long umax = (1LL << (8 * width)) - 1;
  const long long smin = -(1LL << (8 * width - 1)), smax = (1LL << (8 * width - 1)) - 1;
  // Unsigned types and positive hex take 0 to umax, and signed types also their signed range;
  // decimals for signed types only the signed range, so 0xFF:i8 fits (stored FF) while 255:i8 and
  // -1:u8 fail.
  const bool fits = unsig || (hex && !negative) ? (v >= 0 && v <= umax) || (!unsig && v >= smin && v <= smax)
                                                : v >= smin && v <= smax;
  if (!fits) Fail(num, "number out of range of its type");
  out.bytes.resize(static_cast<size_t>(width));
  // Little-endian two's complement, truncated to the width, so -1:i16 gives FF FF.
  for (int k = 0; k < width; ++k) out.bytes[static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<unsigned long long>(v) >> (8 * k));
  return out;
}

// One top-level declaration: variable, constante, dialogue or routine; anything else stops the
// assembly.
void Assembleur::Declaration() {
  const Token& t = Peek();
  if (t.kind != Kind::Ident) Fail(t, "expected a declaration (variable, constante, dialogue, routine)");
  if (t.text == "variable") {
    Next();
    const Token& at = Peek();
    const std::string name = ExpectIdent("a variable name");
    const uint8_t type = ParseType();
    const long offset = ParseInteger(Next(), 0, 0xFFFF);
    // The second declaration still replaces the first in the map, but the error keeps Run from
    // producing any output.
    if (variables_.count(name) || constants_.count(name)) Error(at, "'" + name + "' declared twice");
    variables_[name] = {type, static_cast<uint16_t>(offset)};
  } else if (t.text == "constante") {
    Next();
    const Token& at = Peek();
    const std::string name = ExpectIdent("a constant name");
    Expect("=");
    Typed v = ParseLiteral();
    if (variables_.count(name) || constants_.count(name)) Error(at, "'" + name + "' declared twice");
    constants_[name] = std::move(v);
  } else if (t.text == "dialogue") {
    Next();
    std::vector<uint16_t> numbers;
    for (;;) {
      const Token& a = Next();
      // Dialogue numbers run from 1 to 65535; a range's end must be at least its start, so "4,
      // 6-8" gives 4, 6, 7 and 8.
      const long first = ParseInteger(a, 1, 0xFFFF);
      long last = first;
      if (IsPunct("-")) {
        Next();
        last = ParseInteger(Next(), first, 0xFFFF);
      }
      for (long n = first; n <= last; ++n) {
        // Checked only against earlier declarations, since the numbers of this one are recorded
        // after the list.
        if (dialogues_.count(static_cast<uint16_t>(n))) Error(a, "dialogue " + std::to_string(n) + " declared twice");
        numbers.push_back(static_cast<uint16_t>(n));
      }
      if (!IsPunct(",")) break;
      Next();
    }
    // Every number of the list starts at the same code offset.
    for (uint16_t n : numbers) dialogues_[n] = code_.size();
    Body();
    // A dialogue that runs off the end of its body ends here.
    Emit(OP_FIN);
  } else if (t.text == "routine") {
    Next();
    const Token at = Peek();
    const std::string name = ExpectIdent("a routine name");
    // A routine that no dialogue reaches is checked, then left out with its
    // phrases.
    const size_t code = code_.size(), fixups = fixups_.size(), uses = phraseUses_.size();
    Define(Label(name), at);
    Body();
    Emit(OP_RETOUR);
    // Dropping resets every label placed at or past the routine's start, its own name included, so
    // a jump to them from kept code reports the label as not defined.
    if (!usedRoutines_.count(name)) {
      code_.resize(code);
      fixups_.resize(fixups);
      phraseUses_.resize(uses);
      for (long& p : labelPos_)
        if (p >= static_cast<long>(code)) p = -1;
    }
  } else {
    Fail(t, "expected a declaration (variable, constante, dialogue, routine)");
  }
}

// ---------------------------------------------------------------------------
// Labels and jumps.

int Assembleur::NewLabel() {
  labelPos_.push_back(-1);
  labelNames_.emplace_back();
  return static_cast<int>(labelPos_.size() - 1);
}

int Assembleur::Label(const std::string& name) {
  auto it = labelIds_.find(name);
  if (it != labelIds_.end()) return it->second;
  const int id = NewLabel();
  labelNames_[static_cast<size_t>(id)] = name;
  labelIds_[name] = id;
  return id;
}

void Assembleur::Define(int label, const Token& at) {
  long& p = labelPos_[static_cast<size_t>(label)];
  // A second definition is reported, and the label then takes the later position.
  if (p >= 0) Error(at, "label '" + labelNames_[static_cast<size_t>(label)] + "' defined twice");
  p = static_cast<long>(code_.size());
}

// Emits the opcode and a zero field; after is field + 2 because the offset counts from the byte
// past the instruction.
void Assembleur::Jump(uint8_t opcode, int label, const Token& at) {
  Emit(opcode);
  fixups_.push_back({code_.size(), code_.size() + 2, label, at.src, at.line});
  Emit16(0);
}

// ---------------------------------------------------------------------------
// Code.

void Assembleur::Body() {
  // Statements until the matching '}'; End before it is an error.
  Expect("{");
  while (!IsPunct("}")) {
    if (Peek().kind == Kind::End) Fail(Peek(), "'{' without its '}'");
    Statement();
  }
  Next();
}

// Adjacent quoted strings form one text; Say joins them.
std::vector<Token> Assembleur::Strings() {
  std::vector<Token> out;
  while (Peek().kind == Kind::String) out.push_back(Next());
  if (out.empty()) Fail(Peek(), "expected a text in double quotes");
  return out;
}

void Assembleur::Statement() {
  const Token at = Peek();
  if (at.kind != Kind::Ident) Fail(at, "expected an instruction");
  const std::string& w = at.text;
  // "name:" defines a label; this check comes before the keywords, so "fin:" is a label named fin.
  if (IsPunct(":", 1)) {
    Next();
    Next();
    Define(Label(w), at);
    return;
  }
  if (w == "parle") {
    Next();
    Emit(OP_ORATEUR);
  } else if (w == "ouvre") {
    Next();
    Emit(OP_OUVRE_BOITE);
  } else if (w == "ferme") {
    Next();
    Emit(OP_FERME_BOITE);
  } else if (w == "fin") {
    Next();
    Emit(OP_FIN);
  } else if (w == "retour") {
    Next();
    Emit(OP_RETOUR);
  } else if (w == "sortie") {
    Next();
    Emit(OP_SORTIE);
  } else if (w == "dit") {
    Next();
    Say(at, Strings(), true);
  } else if (w == "saut" || w == "saut_boite" || w == "appel") {
    Next();
    const uint8_t op = w == "saut" ? OP_SAUT : w == "appel" ? OP_APPEL : OP_SAUT_BOITE;
    Jump(op, Label(ExpectIdent("a label")), at);
  } else if (w == "si") {
    If(false);
  } else if (w == "bloc") {
    Next();
    Emit(OP_BLOC);
    Body();
    Emit(OP_FIN_BLOC);
  } else if (w == "choix") {
    Box();
  } else if (w == "octets") {
    Next();
    if (Peek().kind != Kind::Number) Fail(Peek(), "expected bytes");
    while (Peek().kind == Kind::Number) Emit(static_cast<uint8_t>(ParseInteger(Next(), 0, 255)));
  } else if (variables_.count(w) || constants_.count(w)) {
    Assignment();
  } else {
    Fail(at, "unknown instruction or variable '" + w + "'");
  }
}

// si (expr) { ... } [sinon { ... } | sinon si ...]; in a box the blocks hold
// answers.
void Assembleur::If(bool items) {
  Next();
  Emit(OP_SI);
  Expect("(");
  Emit(OP_GROUPE);
  Expression();
  Expect(")");
  Emit(OP_FIN_GROUPE);
  // In a box (items) a block holds answers, whose handlers join the enclosing box's list.
  auto block = [&] {
    Emit(OP_BLOC);
    if (items) {
      // Answers inside a block of a box: their handlers belong to the box.
      Expect("{");
      while (!IsPunct("}")) {
        if (Peek().kind == Kind::End) Fail(Peek(), "'{' without its '}'");
        Item();
      }
      Next();
    } else {
      Body();
    }
    Emit(OP_FIN_BLOC);
  };
  block();
  if (IsWord("sinon")) {
    Next();
    Emit(OP_SINON);
    if (IsWord("si")) {
      Emit(OP_BLOC);
      If(items);
      Emit(OP_FIN_BLOC);
    } else {
      block();
    }
  }
}

// choix { items }: 1, the answers, 2, then the handlers written inline,
// each starting in speaker mode and jumping past the others; speaker mode
// again after the box.
void Assembleur::Box() {
  // at is the 'choix' token; it marks the jumps and labels the box adds.
  const Token at = Next();
  std::vector<Handler> handlers;
  // The outer list comes back before the handlers are parsed, so a box inside a handler collects
  // into its own list.
  std::vector<Handler>* outer = handlers_;
  handlers_ = &handlers;
  Emit(OP_OUVRE_BOITE);
  Expect("{");
  while (!IsPunct("}")) {
    if (Peek().kind == Kind::End) Fail(Peek(), "'{' without its '}'");
    Item();
  }
  Next();
  handlers_ = outer;
  Emit(OP_FERME_BOITE);
  // With two handlers the code is OUVRE, answers, FERME, SAUT end, h1: ORATEUR body SAUT end, h2:
  // ORATEUR body, end: ORATEUR.
  const int end = NewLabel();
  // Without handlers nothing needs skipping, and end falls right after OP_FERME_BOITE.
  if (!handlers.empty()) Jump(OP_SAUT, end, at);
  for (size_t k = 0; k < handlers.size(); ++k) {
    const Handler& h = handlers[k];
    Define(h.label, at);
    Emit(OP_ORATEUR);
    // Parses the handler's tokens now, from its '{'; Body must stop just past the '}' found by
    // SkipBraces, then parsing goes back to after the box.
    const size_t resume = pos_;
    pos_ = h.begin;
    Body();
    if (pos_ != h.end + 1) Fail(Peek(), "unexpected text after a handler");
    pos_ = resume;
    // The last handler falls through to end.
    if (k + 1 < handlers.size()) Jump(OP_SAUT, end, at);
  }
  Define(end, at);
  Emit(OP_ORATEUR);
}

// An answer: its text, then "-> label", "appel routine" or a handler in
// braces; or a conditional group of answers.
void Assembleur::Item() {
  // One answer, or a 'si' whose blocks hold answers.
  const Token at = Peek();
  if (IsWord("si")) {
    If(true);
    return;
  }
  if (at.kind != Kind::String) Fail(at, "expected an answer in double quotes, or 'si'");
  // Answers are phrases that are not spoken, which matters only for voice numbering.
  Say(at, Strings(), false);
  if (IsPunct("->")) {
    Next();
    Jump(OP_SAUT, Label(ExpectIdent("a label")), at);
  } else if (IsWord("appel")) {
    Next();
    Jump(OP_APPEL, Label(ExpectIdent("a routine")), at);
  } else if (IsPunct("{")) {
    // The handler's tokens are skipped now and recorded with a fresh label; the answer jumps to
    // it, and Box places the label after the box.
    const size_t close = SkipBraces();
    const int label = NewLabel();
    handlers_->push_back({pos_, close, label});
    pos_ = close + 1;
    Jump(OP_SAUT, label, at);
  } else {
    Fail(Peek(), "expected '->', 'appel' or '{' after an answer");
  }
}

// target = expression | target += operand | target -= operand |
// target <operator> operand (computed, nothing stored).
void Assembleur::Assignment() {
  // Emits the variable as an operand (type with the operand bit, 16-bit offset), the operator
  // code, then the value.
  const Token at = Next();
  auto v = variables_.find(at.text);
  // A constant name reaches here from Statement but is not in variables_.
  if (v == variables_.end()) Fail(at, "'" + at.text + "' is a constant: it cannot be assigned");
  const Token op = Next();
  uint8_t code;
  if (op.kind == Kind::Punct && op.text == "=") code = OPE_AFFECTE;
  else if (op.kind == Kind::Punct && op.text == "+=") code = OPE_AJOUTE;
  else if (op.kind == Kind::Punct && op.text == "-=") code = OPE_RETIRE;
  else if (auto b = BinaryOp(op)) code = *b;
  else Fail(op, "expected '=', '+=', '-=' or an operator after '" + at.text + "'");
  Emit(static_cast<uint8_t>(TYPE_OPERANDE | v->second.first));
  Emit16(v->second.second);
  Emit(code);
  // Only '=' takes a whole expression, wrapped in a group; the other operators take one operand.
  if (code == OPE_AFFECTE) {
    Emit(OP_GROUPE);
    Expression();
    Emit(OP_FIN_GROUPE);
  } else {
    Operand();
  }
}

// Operators are emitted in the order written, with no precedence applied; parentheses become
// OP_GROUPE/OP_FIN_GROUPE pairs.
void Assembleur::Expression() {
  Term();
  while (auto op = BinaryOp(Peek())) {
    Next();
    Emit(*op);
    Term();
  }
}

void Assembleur::Term() {
  const Token at = Peek();
  if (IsPunct("(")) {
    Next();
    Emit(OP_GROUPE);
    Expression();
    Expect(")");
    Emit(OP_FIN_GROUPE);
  } else if (IsPunct("!") || IsPunct("~")) {
    // A group of its own: the value, the operator and an ignored right value.
    Next();
    Emit(OP_GROUPE);
    Term();
    Emit(at.text == "!" ? OPE_NON : OPE_COMPLEMENT);
    // The right value is a constant char 0: a type byte, then one data byte.
    Emit(TYPE_OPERANDE | TYPE_CONSTANTE | TYPE_CHAR);
    Emit(0);
    Emit(OP_FIN_GROUPE);
  } else if (IsWord("hasard")) {
    Next();
    Expect("(");
    // The bound, 0 to 65535, follows OP_HASARD as a 16-bit field.
    const long bound = ParseInteger(Next(), 0, 0xFFFF);
    Expect(")");
    Emit(OP_HASARD);
    Emit16(static_cast<uint16_t>(bound));
  } else {
    Operand();
  }
}

void Assembleur::Operand() {
  const Token at = Peek();
  if (at.kind == Kind::Ident) {
    Next();
    EmitOperand(at, at.text);
    return;
  }
  // A literal may begin with '-'; ParseLiteral takes the sign.
  if (at.kind != Kind::Number && !IsPunct("-")) Fail(at, "expected a value");
  const Typed v = ParseLiteral();
  Emit(static_cast<uint8_t>(TYPE_OPERANDE | TYPE_CONSTANTE | v.type));
  for (uint8_t b : v.bytes) Emit(b);
}

// Variables are looked up first: their type and offset are emitted; a constant's type gets
// TYPE_CONSTANTE and its value bytes follow inline.
void Assembleur::EmitOperand(const Token& at, const std::string& name) {
  if (auto v = variables_.find(name); v != variables_.end()) {
    Emit(static_cast<uint8_t>(TYPE_OPERANDE | v->second.first));
    Emit16(v->second.second);
  } else if (auto c = constants_.find(name); c != constants_.end()) {
    Emit(static_cast<uint8_t>(TYPE_OPERANDE | TYPE_CONSTANTE | c->second.type));
    for (uint8_t b : c->second.bytes) Emit(b);
  } else {
    Fail(at, "unknown variable or constant '" + name + "'");
  }
}

// ---------------------------------------------------------------------------
// Phrases.

void Assembleur::Say(const Token& at, const std::vector<Token>& strings, bool spoken) {
  // The joined strings become one phrase; its 16-bit number is written as zero here and patched by
  // Number.
  std::string text;
  for (const Token& s : strings) text += s.text;
  const size_t id = Phrase(at, text);
  Emit(OP_PHRASE);
  phraseUses_.push_back({code_.size(), id, spoken});
  Emit16(0);  // numbered once every phrase is known
}

// The phrase's bytes: Windows-1252 text, "{name}" inserts of a variable or
// constant, "{{" and "}}" for braces.  Identical phrases share a number.
size_t Assembleur::Phrase(const Token& at, const std::string& utf8) {
  // Plain text is collected in run and converted at each insert and at the end; flush reports any
  // character that does not come back unchanged after the round trip.
  std::string bytes;
  std::string run;
  auto flush = [&] {
    const std::string cp = compat::utf8_to_cp1252(run);
    if (compat::cp1252_to_utf8(cp) != run) Error(at, "a character of the text has no Windows-1252 form");
    if (cp.find(static_cast<char>(kInsert)) != std::string::npos)
      Error(at, "the character \xF0 marks inserts and cannot stand in a text");
    if (cp.find('\0') != std::string::npos) Error(at, "a text cannot hold a zero byte");
    bytes += cp;
    run.clear();
  };
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // A doubled brace is one literal brace: "{{" gives '{'.
    if ((c == '{' || c == '}') && i + 1 < utf8.size() && utf8[i + 1] == c) {
      run += c;
      ++i;
    } else if (c == '{') {
      // The name between braces is taken as written, spaces included, so "{ delai }" names no
      // variable.
      const size_t close = utf8.find('}', i);
      if (close == std::string::npos) Fail(at, "'{' without its '}' in a text");
      const std::string name = utf8.substr(i + 1, close - i - 1);
      flush();
      // An insert is kInsert then an operand as in code: a u16 variable at offset 2 gives F0, the
      // type with the operand bit, 02, 00; a constant gives its type and value bytes.
      bytes += static_cast<char>(kInsert);
      if (auto v = variables_.find(name); v != variables_.end()) {
        bytes += static_cast<char>(TYPE_OPERANDE | v->second.first);
        bytes += static_cast<char>(v->second.second & 0xFF);
        bytes += static_cast<char>(v->second.second >> 8);
      } else if (auto k = constants_.find(name); k != constants_.end()) {
        bytes += static_cast<char>(TYPE_OPERANDE | TYPE_CONSTANTE | k->second.type);
        bytes.append(k->second.bytes.begin(), k->second.bytes.end());
      } else {
        Error(at, "unknown variable or constant '" + name + "' in a text");
      }
      i = close;
    } else if (c == '}') {
      Fail(at, "'}' without its '{' in a text (write '}}')");
    } else {
      run += c;
    }
  }
  flush();
  // The limit counts insert bytes as well as text.
  if (bytes.size() > kMaxPhrase) Error(at, "text longer than " + std::to_string(kMaxPhrase) + " bytes");
  // A phrase left out with an unused routine keeps its entry here, but only phrase uses get
  // numbers.
  auto it = phraseIds_.find(bytes);
  if (it != phraseIds_.end()) return it->second;
  const size_t id = phrases_.size();
  phrases_.push_back({bytes, false});
  phraseIds_[bytes] = id;
  return id;
}

// ---------------------------------------------------------------------------
// Which routines are used, and the phrase numbers.

void Assembleur::FindUsedRoutines() {
  // The bodies at the top level: each routine's, and the dialogues' (the
  // roots); the names each body refers to; the routine of each label.
  std::map<std::string, std::vector<std::string>> references;  // routine -> names
  // Names that dialogue bodies jump to or call; the search starts from them.
  std::vector<std::string> roots;
  // Labels defined ("name:") in a routine's body, mapped to that routine, so a jump into a routine
  // keeps it.
  std::map<std::string, std::string> owner;  // label -> routine
  // Reads tokens only, before any parsing; after a body it resumes at its closing '}'.
  for (size_t k = 0; k < tokens_.size() && tokens_[k].kind != Kind::End;) {
    const Token& t = tokens_[k];
    const bool routine = t.kind == Kind::Ident && t.text == "routine";
    if (t.kind != Kind::Ident || (!routine && t.text != "dialogue")) {
      ++k;
      continue;
    }
    // The routine's name is the word after "routine"; a dialogue has none.
    const std::string name = routine && tokens_[k + 1].kind == Kind::Ident ? tokens_[k + 1].text : "";
    while (tokens_[k].kind != Kind::End && !(tokens_[k].kind == Kind::Punct && tokens_[k].text == "{")) ++k;
    std::vector<std::string>& refs = routine ? references[name] : roots;
    for (int depth = 0; tokens_[k].kind != Kind::End; ++k) {
      const Token& b = tokens_[k];
      if (b.kind == Kind::Punct && b.text == "{") ++depth;
      if (b.kind == Kind::Punct && b.text == "}" && --depth == 0) break;
      // The word after appel, saut, saut_boite or "->" is a referenced name.
      const bool jump = (b.kind == Kind::Ident && (b.text == "appel" || b.text == "saut" || b.text == "saut_boite")) ||
                        (b.kind == Kind::Punct && b.text == "->");
      if (jump && tokens_[k + 1].kind == Kind::Ident) refs.push_back(tokens_[k + 1].text);
      if (routine && b.kind == Kind::Ident && tokens_[k + 1].kind == Kind::Punct && tokens_[k + 1].text == ":")
        owner[b.text] = name;
    }
  }
  // A worklist from the dialogues' references; a name that is not a routine resolves through
  // owner, or is dropped when it is a dialogue's own label.
  std::vector<std::string> todo = roots;
  while (!todo.empty()) {
    std::string name = todo.back();
    todo.pop_back();
    if (!references.count(name)) {
      auto o = owner.find(name);
      if (o == owner.end()) continue;
      name = o->second;
    }
    // Insert reports a routine already seen, so cycles of calls end; each new routine adds its own
    // references.
    if (usedRoutines_.insert(name).second) todo.insert(todo.end(), references[name].begin(), references[name].end());
  }
}

// Without voices each phrase the code uses takes the next number in the
// order met.  With voices a spoken phrase takes the first number whose voice
// no other phrase has, an answer the first number without voice (or past
// the table); numbers that share a voice hold the same text, and the
// numbers of other speakers' voices (-1) stay empty.
bool Assembleur::Number(Resultat& r) {
  // Number of each phrase index, -1 until its first use numbers it.
  std::vector<long> number(phrases_.size(), -1);
  // A phrase is spoken when any of its uses is a `dit`.
  for (const PhraseUse& u : phraseUses_) phrases_[u.phrase].spoken |= u.spoken;
  std::vector<std::string>& table = r.textes;
  std::map<int, std::string> voiced;  // voice -> text
  size_t spoken = 0, voices = 0, nextSpoken = 0, nextSilent = 0;
  long next = 0;
  // Counts distinct positive voices, so a voice listed twice gives a single spoken phrase.
  for (int v : std::set<int>(voices_.begin(), voices_.end())) voices += v > 0;
  for (const PhraseUse& u : phraseUses_) {
    // A phrase used again keeps its first number.
    if (number[u.phrase] >= 0) continue;
    const PhraseText& p = phrases_[u.phrase];
    // Without voices the number is simply the next in the order met; with voices both branches
    // below replace it.
    long n = next++;
    if (!voices_.empty() && p.spoken) {
      ++spoken;
      while (nextSpoken < voices_.size() && (voices_[nextSpoken] <= 0 || voiced.count(voices_[nextSpoken]))) ++nextSpoken;
      // With no voice left the phrase stays unnumbered; the spoken count then exceeds voices and
      // the check below fails before any field is patched.
      if (nextSpoken == voices_.size()) continue;
      n = static_cast<long>(nextSpoken);
      voiced[voices_[nextSpoken]] = p.bytes;
    } else if (!voices_.empty()) {
      while (nextSilent < voices_.size() && voices_[nextSilent] != 0) ++nextSilent;
      // Answers take indexes whose voice is 0, then numbers from the table's size on; with
      // {0,7,7,-1,9} they get 0, 5, 6 and so on.
      n = static_cast<long>(nextSilent++);
    }
    if (n > 0xFFFF) {
      ProgramError("more than 65536 phrase numbers");
      return false;
    }
    number[u.phrase] = n;
    if (table.size() <= static_cast<size_t>(n)) table.resize(static_cast<size_t>(n) + 1);
    table[static_cast<size_t>(n)] = p.bytes;
  }
  // Distinct spoken phrases against distinct positive voices.
  if (spoken > voices) {
    ProgramError(std::to_string(spoken) + " spoken phrases for " + std::to_string(voices) +
                 " voices: every spoken phrase needs a voice of its own");
    return false;
  }
  // Copies each voiced text to every index sharing its voice, so with {0,7,7,-1,9} index 2 holds
  // index 1's text; indexes past the table stay out.
  for (size_t n = 0; n < table.size() && n < voices_.size(); ++n)
    if (auto v = voiced.find(voices_[n]); v != voiced.end()) table[n] = v->second;
  // Little-endian numbers into the fields Say left at zero.
  for (const PhraseUse& u : phraseUses_) {
    code_[u.at] = static_cast<uint8_t>(number[u.phrase]);
    code_[u.at + 1] = static_cast<uint8_t>(number[u.phrase] >> 8);
  }
  return true;
}

// Lexes all sources, parses, then resolves, numbers and lays out the two files; any error returns
// only the messages.
Resultat Assembleur::Run() {
  Resultat r;
  // The code starts with dialogue 1's entry (a jump to it, or the end
  // instruction when it is not declared), then one end instruction that
  // every undeclared number starts at.
  code_ = {OP_FIN, 0, 0, OP_FIN};
  const size_t filler = 3;
  try {
    for (size_t s = 0; s < sources_.size(); ++s) Lex(static_cast<int>(s));
    // End belongs to the last source, so errors at the end name it.
    tokens_.push_back({Kind::End, "", sources_.empty() ? 0 : static_cast<int>(sources_.size() - 1), 0});
    if (!sources_.empty()) {
      // The end token points at the last line of the last source.
      const std::string& t = sources_.back().texte;
      tokens_.back().line = 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    }
    // Must run before the declarations, which drop each unused routine as they finish it.
    FindUsedRoutines();
    while (Peek().kind != Kind::End) Declaration();
  } catch (const Stop&) {
  }
  // Reported only when nothing else failed, so a syntax error is not followed by this one.
  if (errors_.empty() && dialogues_.empty()) ProgramError("no dialogue declared");
  if (!errors_.empty()) {
    r.erreurs = errors_;
    return r;
  }
  if (dialogues_.count(1)) {
    // Relative to offset 3, past the three-byte jump: dialogue 1 at offset 4 gives 1; an offset
    // too large is an error, and Run stops at the check below.
    const long rel = static_cast<long>(dialogues_[1]) - 3;
    if (rel > INT16_MAX) ProgramError("dialogue 1 starts too far from the start of the file");
    code_[0] = OP_SAUT;
    code_[1] = static_cast<uint8_t>(rel);
    code_[2] = static_cast<uint8_t>(rel >> 8);
  }
  for (const Fixup& f : fixups_) {
    const long target = labelPos_[static_cast<size_t>(f.label)];
    if (target < 0) {
      Error(f.src, f.line, "label '" + labelNames_[static_cast<size_t>(f.label)] + "' is not defined");
      continue;
    }
    // Out-of-range jumps and undefined labels are all reported before stopping.
    const long rel = target - static_cast<long>(f.after);
    if (rel < INT16_MIN || rel > INT16_MAX) {
      Error(f.src, f.line, "jump too far (more than 32 KB)");
      continue;
    }
    code_[f.at] = static_cast<uint8_t>(rel);
    code_[f.at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(rel) >> 8);
  }
  // Any error from the fixups or from numbering ends without output and without texts.
  if (!errors_.empty() || !Number(r)) {
    r.erreurs = errors_;
    r.textes.clear();
    return r;
  }

  // d is the highest dialogue; the table has d four-byte entries holding file offsets; with
  // dialogues {1, 3}, entry 1 is 12 (the jump), entry 2 is 15 (OP_FIN) and entry 3 is 12 plus its
  // code offset.
  const uint32_t d = dialogues_.rbegin()->first;
  r.script.assign(4 * d, 0);
  for (uint32_t n = 1; n <= d; ++n) {
    auto it = dialogues_.find(static_cast<uint16_t>(n));
    const size_t at = n == 1 ? 0 : it != dialogues_.end() ? it->second : filler;
    compat::store_le32(r.script.data() + 4 * (n - 1), static_cast<uint32_t>(4 * d + at));
  }
  r.script.insert(r.script.end(), code_.begin(), code_.end());
  for (const auto& [n, at] : dialogues_) r.dialogues.push_back(n);
  for (const auto& [name, id] : labelIds_) {
    const long p = labelPos_[static_cast<size_t>(id)];
    // Offsets are in the script file, past the table; labels of dropped routines (-1) are left
    // out.
    if (p >= 0) r.etiquettes[name] = static_cast<uint32_t>(4 * d + static_cast<uint32_t>(p));
  }

  // A phrase file always has at least one (empty) text.
  if (r.textes.empty()) r.textes.emplace_back();
  const size_t n = r.textes.size();
  // n four-byte offsets, then each text with a zero byte; textes {"ab", ""} give offsets 8 and 11
  // and a 12-byte file.
  r.phrases.assign(4 * n, 0);
  for (size_t k = 0; k < n; ++k) {
    compat::store_le32(r.phrases.data() + 4 * k, static_cast<uint32_t>(r.phrases.size()));
    r.phrases.insert(r.phrases.end(), r.textes[k].begin(), r.textes[k].end());
    r.phrases.push_back(0);
  }
  return r;
}

}  // namespace

// The Assembleur lives only for this call, so its references to sources and voix stay valid.
Resultat Assembler(const std::vector<Source>& sources, const std::vector<int>& voix) {
  return Assembleur(sources, voix).Run();
}

}  // namespace scrasm
