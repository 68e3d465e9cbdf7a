// The dialogue script assembler: the file layout it writes and its
// line-numbered errors.
#include <gtest/gtest.h>

#include <compat/bytes.h>

#include "dialogue/decoscr.h"
#include "scrasm/scrasm.h"

namespace {

TEST(Scrasm, LayoutOfTheScriptAndPhraseFiles) {
  const auto r = scrasm::Assembler({{"t.dlg", R"(variable v u8 3
dialogue 2 { parle dit "b" dit "a {v}" dit "b" }
dialogue 4 { fin }
)"}});
  ASSERT_TRUE(r.ok()) << r.erreurs[0];
  EXPECT_EQ(r.dialogues, (std::vector<uint16_t>{2, 4}));
  // Four entries; dialogue 1 and 3, not declared, start at an end
  // instruction, and the first entry is 4 x the count.
  ASSERT_GE(r.script.size(), 16u);
  EXPECT_EQ(compat::load_le32(r.script.data()), 16u);
  const uint32_t d1 = compat::load_le32(r.script.data()), d2 = compat::load_le32(r.script.data() + 4),
                 d3 = compat::load_le32(r.script.data() + 8), d4 = compat::load_le32(r.script.data() + 12);
  EXPECT_EQ(r.script[d1], OP_FIN);
  EXPECT_EQ(r.script[d3], OP_FIN);
  EXPECT_EQ(std::vector<uint8_t>(r.script.begin() + d2, r.script.begin() + d2 + 11),
            (std::vector<uint8_t>{OP_ORATEUR, OP_PHRASE, 0, 0, OP_PHRASE, 1, 0, OP_PHRASE, 0, 0, OP_FIN}));
  EXPECT_EQ(r.script[d4], OP_FIN);
  // Identical phrases share a number; an insert is 0xF0, the operand type
  // byte and the offset.
  ASSERT_EQ(r.textes.size(), 2u);
  EXPECT_EQ(r.textes[1], std::string("a \xF0\xC1\x03\x00", 6));
  EXPECT_EQ(compat::load_le32(r.phrases.data()), 8u);
  EXPECT_EQ(compat::load_le32(r.phrases.data() + 4), 10u);
  EXPECT_EQ(r.phrases.size(), 8u + 2 + 7);
}

TEST(Scrasm, DialogueOneStartsRightAfterTheTable) {
  const auto r = scrasm::Assembler({{"t.dlg", "routine r { retour }\ndialogue 1 { fin }"}});
  ASSERT_TRUE(r.ok());
  uint8_t vars[4] = {};
  CDecoscr d(&r.script, &r.phrases);
  EXPECT_EQ(d.NbDialogues(), 1u);
  ASSERT_EQ(d.InitDialogue(1, vars, 4), DECO_OK);
  EXPECT_EQ(d.InterpreteScrypt(0), DECO_FIN);
}

TEST(Scrasm, ErrorsNameTheFileAndLine) {
  struct Cas {
    const char* source;
    const char* erreur;
  } cas[] = {
      {"dialogue 1 {\n  parle\n  dit \"ouvert\n}", "t.dlg:3: unterminated string"},
      {"dialogue 1 {\n  saut nulle_part\n}", "t.dlg:2: label 'nulle_part' is not defined"},
      {"dialogue 1 {\n  inconnu = 3\n}", "t.dlg:2: unknown instruction or variable 'inconnu'"},
      {"variable v u8 0\ndialogue 1 {\n  v = 1 +\n}", "t.dlg:4: expected a value"},
      {"variable v u8 0\nvariable v u16 2\ndialogue 1 { fin }", "t.dlg:2: 'v' declared twice"},
      {"dialogue 1 { fin }\ndialogue 1 { fin }", "t.dlg:2: dialogue 1 declared twice"},
      {"constante K = 300:u8\ndialogue 1 { fin }", "t.dlg:1: number out of range of its type"},
      {"constante K = 1.5:i32\ndialogue 1 { fin }", "t.dlg:1: a decimal number needs a floating type (f32, f64)"},
      {"dialogue 1 {\n  dit \"{rien}\"\n}", "t.dlg:2: unknown variable or constant 'rien' in a text"},
      {"dialogue 1 {\n  choix { \"sans suite\" }\n}", "t.dlg:2: expected '->', 'appel' or '{' after an answer"},
      {"dialogue 1 {\n  parle\n", "t.dlg:3: '{' without its '}'"},
      {"dialogue 1 { l: fin l: fin }", "t.dlg:1: label 'l' defined twice"},
      {"constante K = 1\ndialogue 1 { K = 2 }", "t.dlg:2: 'K' is a constant: it cannot be assigned"},
      {"dialogue 1 { dit \"a\xC3\x28\" }", nullptr},  // invalid UTF-8 is refused below
      {"variable v u8 0", "t.dlg: no dialogue declared"},
      {"dialogue 1 { octets 256 }", "t.dlg:1: number out of range (0 to 255)"},
      {"dialogue 1 { @ }", "t.dlg:1: unexpected character"},
  };
  for (const Cas& k : cas) {
    const auto r = scrasm::Assembler({{"t.dlg", k.source}});
    ASSERT_FALSE(r.ok()) << k.source;
    if (k.erreur) {
      EXPECT_EQ(r.erreurs[0], k.erreur) << k.source;
    }
    EXPECT_TRUE(r.script.empty());
  }
}

TEST(Scrasm, TextsAreWindows1252AndKeepWithinTheBuffer) {
  const auto ok = scrasm::Assembler({{"t.dlg", reinterpret_cast<const char*>(u8"dialogue 1 { dit \"Ça coûte 5 €\" }")}});
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.textes[0], "\xC7" "a co\xFBte 5 \x80");
  const auto ideogramme = scrasm::Assembler({{"t.dlg", reinterpret_cast<const char*>(u8"dialogue 1 {\n dit \"日\" }")}});
  ASSERT_FALSE(ideogramme.ok());
  EXPECT_EQ(ideogramme.erreurs[0], "t.dlg:2: a character of the text has no Windows-1252 form");
  const auto eth = scrasm::Assembler({{"t.dlg", reinterpret_cast<const char*>(u8"dialogue 1 { dit \"ð\" }")}});
  ASSERT_FALSE(eth.ok());
  const auto longue =
      scrasm::Assembler({{"t.dlg", "dialogue 1 {\n dit \"" + std::string(300, 'a') + "\" \"" + std::string(212, 'b') + "\" }"}});
  ASSERT_FALSE(longue.ok());
  EXPECT_EQ(longue.erreurs[0], "t.dlg:2: text longer than 511 bytes");
}

// Later sources see the declarations of earlier ones; errors name the
// source they are in, or all of them.
TEST(Scrasm, SourcesShareDeclarations) {
  const auto r = scrasm::Assembler({{"commun.dlg", "variable v u8 0\nroutine r { v = 1 }"},
                                    {"d.dlg", "dialogue 1 { appel r fin }"}});
  EXPECT_TRUE(r.ok());
  const auto e = scrasm::Assembler({{"commun.dlg", "variable v u8 0"}, {"d.dlg", "dialogue 1 {\n w = 1 }"}});
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.erreurs[0], "d.dlg:2: unknown instruction or variable 'w'");
  // An error of the whole program names every source.
  const auto vide = scrasm::Assembler({{"commun.dlg", "variable v u8 0"}, {"d.dlg", "constante K = 1"}});
  ASSERT_FALSE(vide.ok());
  EXPECT_EQ(vide.erreurs[0], "commun.dlg, d.dlg: no dialogue declared");
}

}  // namespace

namespace {

// The number each phrase instruction of the script names, in code order.
std::vector<uint16_t> NumerosDits(const scrasm::Resultat& r) {
  std::vector<uint16_t> out;
  for (size_t k = 0; k + 2 < r.script.size(); ++k)
    if (r.script[k] == OP_PHRASE && k >= compat::load_le32(r.script.data())) {
      out.push_back(compat::load_le16(r.script.data() + k + 1));
      k += 2;
    }
  return out;
}

// A speaker's voices: lines take the numbers of voices no other line has,
// answers the numbers without voice, then those past the table; numbers
// that share a voice hold the same text; another speaker's numbers stay
// empty.
TEST(Scrasm, PhrasesNumberedByTheSpeakersVoices) {
  const std::string source = R"(
    routine jamais { parle dit "Jamais dite." }
    dialogue 1 {
      parle
      dit "Un."
      dit "Deux."
      choix { "Oui." { dit "Trois." } "Non." { dit "Un." } "Peut-etre." { dit "Quatre." } }
      fin
    }
  )";
  // Voices by number: 0 -> 5, 1 none, 2 -> 6, 3 -> 5 (shared), 4 -> 7,
  // 5 another speaker's, 6 -> 8.
  const std::vector<int> voix = {5, 0, 6, 5, 7, -1, 8};
  const auto r = scrasm::Assembler({{"t.dlg", source}}, voix);
  ASSERT_TRUE(r.ok()) << r.erreurs[0];
  // Code order: Un, Deux, the answers Oui, Non, Peut-etre, then the
  // handlers' Trois, Un, Quatre.
  EXPECT_EQ(NumerosDits(r), (std::vector<uint16_t>{0, 2, 1, 7, 8, 4, 0, 6}));
  ASSERT_EQ(r.textes.size(), 9u);
  const std::vector<std::string> attendus = {"Un.", "Oui.", "Deux.", "Un.", "Trois.", "", "Quatre.", "Non.", "Peut-etre."};
  EXPECT_EQ(r.textes, attendus);
  // The phrase file holds them so.
  CDecoscr d(&r.script, &r.phrases);
  uint8_t vars[4] = {};
  ASSERT_EQ(d.InitDialogue(1, vars, 4), DECO_OK);
  ASSERT_EQ(d.InterpreteScrypt(0), DECO_OK);
  EXPECT_STREQ(d.NextPhrase(), "Un.");
  EXPECT_EQ(d.NumDernierePhrase, 0u);

  // Without voices: numbers in the order met, the unused routine left out.
  const auto s = scrasm::Assembler({{"t.dlg", source}});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.textes.size(), 7u);
  EXPECT_EQ(std::count(s.textes.begin(), s.textes.end(), "Jamais dite."), 0);

  // More lines than voices.
  const auto e = scrasm::Assembler({{"t.dlg", source}}, {5, 0, 6});
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.erreurs[0], "t.dlg: 4 spoken phrases for 2 voices: every spoken phrase needs a voice of its own");
}

// Routines no dialogue reaches are checked but left out, code and phrases;
// a routine reached through another, or by a jump to one of its labels,
// stays.
TEST(Scrasm, OnlyTheRoutinesTheDialoguesReachAreKept) {
  const auto r = scrasm::Assembler({{"commun.dlg", R"(
    routine a { appel b }
    routine b { dit "B." }
    routine c { dit "C." ici: dit "C2." }
    routine d { dit "D." }
  )"},
                                    {"t.dlg", "dialogue 1 { parle appel a saut ici }"}});
  ASSERT_TRUE(r.ok()) << r.erreurs[0];
  EXPECT_EQ(r.textes, (std::vector<std::string>{"B.", "C.", "C2."}));
  EXPECT_TRUE(r.etiquettes.count("a") && r.etiquettes.count("b") && r.etiquettes.count("c"));
  EXPECT_FALSE(r.etiquettes.count("d"));
  // An error in a routine left out is still reported.
  const auto e = scrasm::Assembler({{"t.dlg", "routine d { inconnu = 1 }\ndialogue 1 { fin }"}});
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.erreurs[0], "t.dlg:1: unknown instruction or variable 'inconnu'");
}

}  // namespace
