// Phrase expansion: every insert format, inline constants, texts through a
// handle, clipping at the work buffer, malformed phrases.
#include <gtest/gtest.h>

#include <cstring>

#include <compat/bytes.h>

#include "dialogue/adresses.h"
#include "dialogue/decoscr.h"
#include "script_fixture.h"

using dlgtest::Essai;

namespace {

std::string Dit(Essai& r) {
  EXPECT_EQ(r.Step(), DECO_OK);
  const auto t = r.Texts();
  return t.empty() ? std::string("<none>") : t[0];
}

TEST(Phrases, TextWithoutInsertsComesByteForByte) {
  // Windows-1252 bytes out of UTF-8 source text.
  Essai r(reinterpret_cast<const char*>(u8"dialogue 1 { parle dit \"Élections : « 100 % » {{ok}}\" }"));
  // Each doubled brace comes out single, so "{{ok}}" gives "{ok}"; the rest is copied as it
  // stands.
  EXPECT_EQ(Dit(r), "\xC9lections : \xAB 100 % \xBB {ok}");
}

TEST(Phrases, InsertsOfEveryDirectType) {
  struct Cas {
    const char* insert;
    const char* attendu;
  } cas[] = {
      {"{b}", "A"},             // i8 65: the character itself
      {"{a}", "65"},            // u8 65
      {"{c}", "-5"},
      {"{d}", "65535"},
      {"{e}", "-2147483648"},
      {"{f}", "4294967295"},
      {"{g}", "1.500"},
      {"{h}", "-0.250"},
  };
  for (const Cas& k : cas) {
    Essai r(std::string("dialogue 1 { parle dit \"[") + k.insert + "]\" }");
    // Bytes 0 and 1 hold the same 65, yet the i8 prints as the character "A" and the u8 as the
    // digits "65".
    r.vars[0] = 65;
    r.vars[1] = 65;
    r.Set<int16_t>(2, -5);
    r.Set<uint16_t>(4, 65535);
    r.Set<int32_t>(6, INT32_MIN);
    r.Set<uint32_t>(10, 0xFFFFFFFFu);
    r.Set<float>(14, 1.5f);
    r.Set<double>(18, -0.25);
    EXPECT_EQ(Dit(r), std::string("[") + k.attendu + "]") << k.insert;
  }
}

TEST(Phrases, InlineConstantsAreFormattedByTheSameTable) {
  Essai r(R"(constante UN = 7:u8
constante LETTRE = 66:i8
constante DEMI = 0.5:f32
dialogue 1 { parle dit "{UN}x{LETTRE}y{DEMI}z" })");
  // The i8 constant 66 prints as "B" and the float 0.5 as "0.500", the same formats as variable
  // inserts.
  EXPECT_EQ(Dit(r), "7xBy0.500z");
}

TEST(Phrases, InsertsThroughHandles) {
  static char texte[] = "Nordalie";
  static uint8_t u8v = 200;
  static int16_t i16v = -300;
  static uint16_t u16v = 60000;
  static int32_t i32v = -7;
  static uint32_t u32v = 3000000000u;
  static float f32v = 2.25f;
  static double f64v = 1e3;
  CAdressesScript& table = AdressesScript();
  const uint32_t h[] = {table.Enregistrer(texte, sizeof texte), table.Enregistrer(&u8v, 1),
                        table.Enregistrer(&i16v, 2),            table.Enregistrer(&u16v, 2),
                        table.Enregistrer(&i32v, 4),            table.Enregistrer(&u32v, 4),
                        table.Enregistrer(&f32v, 4),            table.Enregistrer(&f64v, 8)};
  Essai r("dialogue 1 { parle dit \"{t}|{pu8}|{pi16}|{pu16}|{pi32}|{pu32}|{pf32}|{pf64}\" }");
  // The eight handles go into four-byte slots from byte 26, in the order t, pu8 ... pf64 that the
  // phrase reads them.
  for (int k = 0; k < 8; ++k) compat::store_le32(r.vars + 26 + 4 * k, h[k]);
  EXPECT_EQ(Dit(r), "Nordalie|200|-300|60000|-7|3000000000|2.250|1000.000");
  // A text without its 0 stops at the object's end; a removed handle
  // designates nothing.
  table.Retirer(h[0]);
  // Registered with a size of 4, the text lacks its closing zero, so the insert stops after
  // "Nord".
  const uint32_t court = table.Enregistrer(texte, 4);
  Essai s("dialogue 1 { parle dit \"<{t}>\" dit \"{t}\" }");
  compat::store_le32(s.vars + 26, court);
  EXPECT_EQ(Dit(s), "<Nord>");
  compat::store_le32(s.vars + 26, h[0]);
  EXPECT_EQ(s.Step(), DECO_HORS_VARIABLES);
  // The failed insert leaves the command marked malformed rather than delivering a partial text.
  EXPECT_EQ(s.Kind(), CMD_MAL_FORMEE);
  // Each handle is removed so the table returned by AdressesScript() keeps none pointing at these
  // statics.
  for (uint32_t k : h) table.Retirer(k);
  table.Retirer(court);
}

TEST(Phrases, StatementsReadAndWriteThroughHandles) {
  static int32_t cible = 5;
  const uint32_t h = AdressesScript().Enregistrer(&cible, sizeof cible);
  Essai r("dialogue 1 { pi32 += 10 x = pi32 fin }");
  // pi32 is the fifth handle slot: 26 + 4 * 4 = 42.
  compat::store_le32(r.vars + 42, h);
  EXPECT_EQ(r.Step(), DECO_FIN);
  EXPECT_EQ(cible, 15);
  // x reads through the same handle and sees 5 + 10 = 15.
  EXPECT_EQ(r.Get<int32_t>(58), 15);
  AdressesScript().Retirer(h);
}

// Bytes written by hand: a one-byte constant insert, an insert of a type
// outside the table, a malformed constant.
TEST(Phrases, InsertOperandsAreSteppedByTheirLength) {
  auto phrases = [](const std::string& texte) {
    // Builds a phrase file by hand: the four-byte prefix copied as written, then the one phrase
    // text and its closing zero.
    const std::string octets = std::string("\x04\0\0\0", 4) + texte + std::string(1, '\0');
    return std::vector<uint8_t>(octets.begin(), octets.end());
  };
  // The script's one dit asks for the only phrase, which each case replaces with its hand-built
  // text.
  const auto res = scrasm::Assembler({{"t", "dialogue 1 { parle dit \"\" }"}});
  ASSERT_TRUE(res.ok());
  uint8_t vars[22] = {};
  struct Cas {
    std::string texte;
    uint8_t code;
    const char* attendu;
  } cas[] = {
      {std::string("a\xF0\x91\x09z"), DECO_OK, "a\x09z"},                       // one-byte constant, character 9
      {std::string("a\xF0\x51\x09z"), DECO_OK, "a9z"},                          // bit 7 clear, unsigned: digits
      {std::string("a\xF0\x86\x00\x00z", 6), DECO_OK, "az"},                    // type 6: no text, offset stepped
      {std::string("a\xF0\x96\x00z", 5), DECO_TYPE, nullptr},                   // length code 6
      {std::string("a\xF0\x93\x01", 4), DECO_PHRASE, nullptr},                  // cut constant
  };
  for (const Cas& k : cas) {
    const auto p = phrases(k.texte);
    CDecoscr d(&res.script, &p);
    ASSERT_EQ(d.InitDialogue(1, vars, 22), DECO_OK);
    EXPECT_EQ(d.InterpreteScrypt(0), k.code);
    if (k.attendu) {
      d.CommandeType();
      EXPECT_STREQ(d.NextPhrase(), k.attendu);
    } else {
      EXPECT_EQ(d.CommandeType(), CMD_MAL_FORMEE);
      EXPECT_EQ(d.NextPhrase(), nullptr);
      // The error stays on the dit, so the next run fails the same way.
      EXPECT_EQ(d.InterpreteScrypt(0), k.code);  // the dialogue cannot go on
    }
  }
}

TEST(Phrases, ExpansionIsClippedAtTheWorkBuffer) {
  const std::string long_(490, 'x');
  Essai r("dialogue 1 { parle dit \"" + long_ + "{h}{h}fin\" }");
  // 1e300 prints as a long run of digits, so the two inserts overrun the buffer; the text is cut
  // one short of TAILLE_TAMPON, leaving room for the closing zero.
  r.Set<double>(18, 1e300);
  const std::string t = Dit(r);
  EXPECT_EQ(t.size(), size_t{CDecoscr::TAILLE_TAMPON - 1});
  // The 490 x come through whole, and the first insert starts with its leading "1".
  EXPECT_EQ(t.substr(0, 491), long_ + "1");
}

TEST(Phrases, AnswersOfABoxInScriptOrder) {
  Essai r(R"(dialogue 1 {
    choix { "premier" -> l "second {a}" -> l }
  l: fin
  })");
  r.vars[0] = 3;
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.deco->Commande()->Nombre, 2);
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"premier", "second 3"}));
  EXPECT_EQ(r.deco->NumDernierePhrase, 1u);
  r.deco->CommandeType();
  // GetNumPhrase counts answers from 1: 2 gives the second, while 3 (past the count) and 0 give
  // nullptr.
  EXPECT_STREQ(r.deco->GetNumPhrase(2), "second 3");
  EXPECT_EQ(r.deco->GetNumPhrase(3), nullptr);
  EXPECT_EQ(r.deco->GetNumPhrase(0), nullptr);
}

TEST(Phrases, ABoxCountsAtMost255Answers) {
  std::string corps = "dialogue 1 { choix {";
  for (int k = 0; k < 300; ++k) corps += " \"r" + std::to_string(k) + "\" -> l";
  corps += " }\nl: fin }";
  Essai r(corps);
  EXPECT_EQ(r.Step(), DECO_OK);
  // Of 300 answers only the first 255 are kept, the last being "r254".
  EXPECT_EQ(r.deco->Commande()->Nombre, 255);
  EXPECT_EQ(r.Texts().back(), "r254");
  // Answer 255 resumes at l, whose fin ends the dialogue.
  EXPECT_EQ(r.Step(255), DECO_FIN);
}

}  // namespace
