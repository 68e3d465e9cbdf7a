// Runs of the interpreter on scripts assembled in the test: stop kinds,
// the box and its answers, control flow, the scanners' step table, errors.
#include <gtest/gtest.h>

#include <compat/crt.h>

#include "dialogue/decoscr.h"
#include "script_fixture.h"

using dlgtest::Essai;

namespace {

TEST(Interpreter, SpeakerPhrasesComeOneRunAtATimeThenTheEndStays) {
  Essai r("dialogue 1 { parle dit \"a\" dit \"b\" fin }");
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.Kind(), CMD_ORATEUR);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"a"});
  // NumDernierePhrase holds the index of the phrase last produced: "a" is 0 and "b" is 1.
  EXPECT_EQ(r.deco->NumDernierePhrase, 0u);
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"b"});
  EXPECT_EQ(r.deco->NumDernierePhrase, 1u);
  // Once fin is reached the dialogue stays ended: every later run returns DECO_FIN again and
  // produces no text.
  EXPECT_EQ(r.Step(), DECO_FIN);
  EXPECT_EQ(r.Step(), DECO_FIN);
  EXPECT_TRUE(r.Texts().empty());
}

TEST(Interpreter, APhraseBeforeAnySpeakerModeComesWithKind255) {
  Essai r("dialogue 1 { dit \"x\" }");
  EXPECT_EQ(r.Step(), DECO_OK);
  // No parle or ouvre has run yet, so the stop reports the closed kind while still carrying its
  // phrase.
  EXPECT_EQ(r.Kind(), CMD_FERMEE);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"x"});
}

// [1, 33 x, 31 +k, 33 y, 31 +m, 2]: both answers, the run stops on the 2.
TEST(Interpreter, BoxCollectsAnswersAndResumesAtTheChosenOnesInstruction) {
  Essai r(R"(dialogue 1 {
    ouvre
  rx: dit "x" saut ax
  ry: dit "y" saut ay
  fermeture: ferme
    fin
  ax: parle dit "choisi x" fin
  ay: parle dit "choisi y" fin
  })");
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.Kind(), CMD_BOITE);
  EXPECT_EQ(r.deco->Commande()->Nombre, 2);
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"x", "y"}));
  // The run stops on the box close and stays there until an answer comes.
  EXPECT_EQ(r.deco->Position(), r.Label("fermeture"));
  EXPECT_EQ(r.deco->NumDernierePhrase, 1u);  // the last answer collected
  // A dit is three bytes (opcode 33 and a two-byte phrase number), so answer 2 resumes at "ry" +
  // 3, on its saut ay.
  EXPECT_EQ(r.deco->Commande()->Entrees[1].Reprise, r.Label("ry") + 3);

  // Answers 3 and 0 change nothing.
  EXPECT_EQ(r.Step(3), DECO_REPONSE_INCONNUE);
  EXPECT_EQ(r.Step(0), DECO_REPONSE_ABSENTE);
  EXPECT_EQ(r.deco->Position(), r.Label("fermeture"));
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"x", "y"}));

  // Answer 2 resumes on "saut ay", which leads to "parle dit "choisi y"", so the stop is a speaker
  // stop again.
  EXPECT_EQ(r.Step(2), DECO_OK);
  EXPECT_EQ(r.Kind(), CMD_ORATEUR);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"choisi y"});
  // No box pending any more: an answer is refused.
  EXPECT_EQ(r.Step(1), DECO_SANS_BOITE);
}

TEST(Interpreter, AfterAnAnswerTheRunGoesOnInBoxModeUntilTheScriptSetsAnother) {
  Essai r(R"(dialogue 1 {
    ouvre dit "x" saut suite ferme
  suite: dit "encore" saut fin_ ferme
  fin_: fin
  })");
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.Step(1), DECO_OK);
  // Nothing after the answer sets a new mode, so "encore" is collected as an answer of a new box
  // rather than spoken.
  EXPECT_EQ(r.Kind(), CMD_BOITE);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"encore"});
}

TEST(Interpreter, StructuredBoxRunsTheChosenHandlerInSpeakerMode) {
  const char* src = R"(dialogue 1 {
    parle
    dit "question"
    choix {
      "un" { a = 1 dit "pour un" }
      si (b > 0) { "deux" { a = 2 dit "pour deux" } }
      "trois" -> trois
    }
    dit "apres"
    fin
  trois: parle a = 3 dit "pour trois" fin
  })";
  for (int8_t bv : {0, 5}) {
    // With b = 0 the si hides "deux", so only "un" and "trois" appear and choice 2 takes "trois";
    // with b = 5 all three appear and choice 3 takes it.
    for (int choix = 1; choix <= (bv > 0 ? 3 : 2); ++choix) {
      Essai r(src);
      r.Set<int8_t>(1, bv);
      EXPECT_EQ(r.Step(), DECO_OK);
      EXPECT_EQ(r.Texts(), std::vector<std::string>{"question"});
      EXPECT_EQ(r.Step(), DECO_OK);
      const auto reponses = r.Texts();
      ASSERT_EQ(reponses.size(), bv > 0 ? 3u : 2u);
      EXPECT_EQ(r.Step(static_cast<uint8_t>(choix)), DECO_OK);
      EXPECT_EQ(r.Kind(), CMD_ORATEUR);
      const std::string pris = reponses[static_cast<size_t>(choix - 1)];
      EXPECT_EQ(r.Texts(), std::vector<std::string>{"pour " + pris});
      // Each handler sets a to its own number, so the variable shows which branch ran: "un" gives
      // 1, "deux" 2, "trois" 3.
      const int attendu = pris == "un" ? 1 : pris == "deux" ? 2 : 3;
      EXPECT_EQ(r.vars[0], attendu);
      // "trois" jumps to a label whose own fin ends the dialogue, so its run never reaches
      // "apres".
      if (pris != "trois") {
        EXPECT_EQ(r.Step(), DECO_OK);
        EXPECT_EQ(r.Texts(), std::vector<std::string>{"apres"});
      }
      EXPECT_EQ(r.Step(), DECO_FIN);
    }
  }
}

TEST(Interpreter, IfElseRunsOneBlock) {
  const char* src = R"(dialogue 1 {
    parle
    si (a == 1) { dit "vrai" } sinon si (a == 2) { dit "deux" } sinon { dit "faux" }
    dit "suite"
  })";
  // a = 0 passes neither test and takes the last sinon block.
  for (uint8_t a : {1, 2, 0}) {
    Essai r(src);
    r.vars[0] = a;
    EXPECT_EQ(r.Step(), DECO_OK);
    EXPECT_EQ(r.Texts(), std::vector<std::string>{a == 1 ? "vrai" : a == 2 ? "deux" : "faux"});
    EXPECT_EQ(r.Step(), DECO_OK);
    EXPECT_EQ(r.Texts(), std::vector<std::string>{"suite"});
  }
}

TEST(Interpreter, AnIfDecidedByAnInlineConstant) {
  for (int v : {0, 7}) {
    Essai r("dialogue 1 { parle si (" + std::to_string(v) + ") { dit \"oui\" } sinon { dit \"non\" } }");
    r.Step();
    EXPECT_EQ(r.Texts(), std::vector<std::string>{v ? "oui" : "non"});
  }
}

// The skipper steps the call's offset bytes (here 35 and 34) as part of the
// call, statements by their encoding, and a constant by its length.
TEST(Interpreter, BlockSkipperStepsByTheInstructionTable) {
  Essai r(R"(dialogue 1 {
    parle
    si (0) {
      octets 39 35 34
      octets 33 34 35
      octets 31 35 35 36 34 34 38 35 34
      e += 0x23232322
      x = (hasard(0x2323) + 0x22:u8)
      octets 0x93 35 35 35 35
    }
    dit "apres"
  })");
  // A single run produces only "apres", which holds only if every instruction inside si (0) is
  // stepped by its exact length; one byte off would land the scan inside an operand.
  EXPECT_EQ(r.Step(), DECO_OK);
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"apres"});
}

TEST(Interpreter, AddAssignWithAOneByteConstantStepsSixBytes) {
  Essai r(R"(dialogue 1 {
  avant: a += 5:u8
  apres: fin
  })");
  EXPECT_EQ(r.Label("apres") - r.Label("avant"), 6u);
  r.vars[0] = 250;
  EXPECT_EQ(r.Step(), DECO_FIN);
  // 250 + 5 = 255 still fits in the u8, so no wrap appears here.
  EXPECT_EQ(r.vars[0], 255);
  // The run ends on the fin at "apres", six bytes past "avant".
  EXPECT_EQ(r.deco->Position(), r.Label("apres"));
}

TEST(Interpreter, BreakLandsOnAJumpRightBeforeTheBoxCloseElseOnTheClose) {
  Essai avec(R"(dialogue 1 {
    parle
    sortie
    dit "saute"
    saut_boite loin_
    ferme
    dit "jamais"
  loin_: dit "atterri" fin
  })");
  // sortie scans forward to the box close; the instruction just before it is a saut_boite, so the
  // run follows that jump and speaks "atterri".
  avec.Step();
  EXPECT_EQ(avec.Texts(), std::vector<std::string>{"atterri"});

  Essai sans(R"(dialogue 1 {
    parle
    sortie
    dit "saute"
    ferme
    dit "apres la fermeture"
  })");
  sans.Step();
  // With no jump before ferme, sortie lands on the close itself, so the run goes on past it in the
  // closed kind.
  EXPECT_EQ(sans.Kind(), CMD_FERMEE);
  EXPECT_EQ(sans.Texts(), std::vector<std::string>{"apres la fermeture"});
}

TEST(Interpreter, CallAndReturn) {
  Essai r(R"(dialogue 1 {
    parle
    appel salut
    dit "apres l'appel"
    retour
  }
  routine salut { dit "bonjour" })");
  r.Step();
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"bonjour"});
  // The routine's dit stops the run while still inside the call, one level deep.
  EXPECT_EQ(r.deco->ProfondeurAppels(), 1u);
  r.Step();
  EXPECT_EQ(r.Texts(), std::vector<std::string>{"apres l'appel"});
  EXPECT_EQ(r.deco->ProfondeurAppels(), 0u);
  // A retour with no call pending gives DECO_RETOUR, and each later run meets it again.
  EXPECT_EQ(r.Step(), DECO_RETOUR);
  EXPECT_EQ(r.Step(), DECO_RETOUR);
}

TEST(Interpreter, InitDialogueChecksItsArguments) {
  const auto res = scrasm::Assembler({{"t", "dialogue 1, 3 { fin }"}});
  ASSERT_TRUE(res.ok());
  uint8_t vars[22] = {};
  CDecoscr ok(&res.script, &res.phrases);
  // The count comes from the declaration "1, 3", even though only dialogue 1 has a body.
  EXPECT_EQ(ok.NbDialogues(), 3u);
  EXPECT_EQ(ok.InitDialogue(3, vars, 22), DECO_OK);
  // Numbers 1 to 3 are accepted; dialogue 2 has no body, so its first run ends at once.
  EXPECT_EQ(ok.InitDialogue(2, vars, 22), DECO_OK);  // undeclared: ends at once
  EXPECT_EQ(ok.InterpreteScrypt(0), DECO_FIN);
  // 4 is past the declared count and 0 is below the first number, so both are refused.
  EXPECT_EQ(ok.InitDialogue(4, vars, 22), DECO_DIALOGUE_INCONNU);
  EXPECT_EQ(ok.InitDialogue(0, vars, 22), DECO_DIALOGUE_INCONNU);
  EXPECT_EQ(ok.InitDialogue(1, nullptr, 22), DECO_SANS_VARIABLES);
  CDecoscr sansScript(nullptr, &res.phrases);
  EXPECT_EQ(sansScript.InitDialogue(1, vars, 22), DECO_SANS_SCRIPT);
  CDecoscr sansPhrases(&res.script, nullptr);
  EXPECT_EQ(sansPhrases.InitDialogue(1, vars, 22), DECO_SANS_PHRASES);
  EXPECT_EQ(sansPhrases.InterpreteScrypt(0), DECO_DIALOGUE_INCONNU);  // nothing selected
  // A start entry outside the file.
  std::vector<uint8_t> casse = res.script;
  casse[8] = 0xFF;
  CDecoscr mauvais(&casse, &res.phrases);
  EXPECT_EQ(mauvais.InitDialogue(3, vars, 22), DECO_DIALOGUE_INCONNU);
}

TEST(Interpreter, InitDialogueEmptiesTheCommandAndTheCallStack) {
  Essai r("dialogue 1 { parle appel s }\nroutine s { dit \"dans s\" }");
  r.Step();
  EXPECT_EQ(r.deco->ProfondeurAppels(), 1u);
  EXPECT_EQ(r.deco->InitDialogue(1, r.vars, 64), DECO_OK);
  EXPECT_EQ(r.deco->ProfondeurAppels(), 0u);
  EXPECT_EQ(r.deco->CommandeType(), 0);
  EXPECT_EQ(r.deco->NextPhrase(), nullptr);
}

// Errors stop the run at once; 12 and 16 leave the position on the
// instruction, so the next run meets them again.
TEST(Interpreter, ErrorsOfBrokenScripts) {
  struct Cas {
    const char* corps;
    uint8_t code;
  } cas[] = {
      {"octets 27", DECO_OPCODE},
      {"octets 3", DECO_OPCODE},
      {"octets 41", DECO_OPCODE},
      {"octets 0x86 0 0 3 28 0x93 1 0 0 0 29", DECO_TYPE},        // target type 6
      {"octets 0x83 6 0 4 0x96 0 0 0 0", DECO_TYPE},              // operand constant of length code 6
      {"octets 0x83 6 0 4 0x86 0 0", DECO_TYPE},                  // operand type 6
      {"octets 0x83 6 0 26 0x93 1 0 0 0", DECO_OPERATEUR},
      {"octets 0x93 6 0 3 28 0x93 1 0 0 0 29", DECO_CIBLE_CONSTANTE},
      {"retour", DECO_RETOUR},
      {"octets 0xC2 21 0 3 28 0x93 1 0 0 0 29", DECO_HORS_VARIABLES},  // u16 at 21 of 22 bytes
      {"octets 0x83 0 0 4 0xC2 21 0", DECO_HORS_VARIABLES},
      {"octets 26 28 0xC1 22 0 29 34 35", DECO_HORS_VARIABLES},   // in a condition
      {"octets 0xA1 0 0 3 28 0x93 1 0 0 0 29", DECO_HORS_VARIABLES},  // handle 0 designates nothing
      {"octets 31 0 0x80", DECO_HORS_SCRIPT},                     // jump before the file
      {"octets 39 0xFF 0x7F", DECO_HORS_SCRIPT},                  // call past its end
      {"sortie", DECO_HORS_SCRIPT},                               // no box close after it
      {"octets 26 28 0x93 0 0 0 0 29 34 0 0", DECO_HORS_SCRIPT},  // block without its end
      {"octets 26 28 0x93 0 0 0 0", DECO_HORS_SCRIPT},            // group without its end
      {"octets 33 0xFF 0x7F", DECO_PHRASE},                       // no such phrase
      {"boucle: saut boucle", DECO_TROP_LONG},
  };
  for (const Cas& k : cas) {
    // The body ends the file, so scanners and operands run off its end.
    Essai r(std::string("dialogue 1 { parle ") + k.corps + " }", 1, 22);
    const size_t avant = r.deco->Position();
    EXPECT_EQ(r.Step(), k.code) << k.corps;
    const size_t pos = r.deco->Position();
    EXPECT_GT(pos, avant) << k.corps;  // on the failing instruction, past "parle"
    // A second run meets the same error and leaves the position where it was, so a failing
    // instruction never lets the dialogue advance.
    EXPECT_EQ(r.Step(), k.code) << k.corps << " (again)";
    EXPECT_EQ(r.deco->Position(), pos) << k.corps;
  }
  // Calls nest up to their limit.
  Essai r("dialogue 1 { appel r }\nroutine r { appel r }");
  EXPECT_EQ(r.Step(), DECO_TROP_PROFOND);
  // The stack stops full at PROFONDEUR_APPELS; the call that would exceed it is refused.
  EXPECT_EQ(r.deco->ProfondeurAppels(), size_t{CDecoscr::PROFONDEUR_APPELS});
}

// Scripts that loop end the run with 21, whether the loop executes
// instructions, evaluates groups or scans blocks.
TEST(Interpreter, ARunThatLoopsEnds) {
  for (const char* corps : {"boucle: saut boucle", "boucle: x = (1 + 2 + 3 + 4 + 5 + 6) saut boucle",
                            "boucle: si (0) { octets 0 0 0 0 0 0 0 0 } saut boucle",
                            "boucle: dit \"un texte assez long pour peser\" saut suite suite: saut boucle"}) {
    // ouvre sets box mode, where each dit collects an answer instead of stopping the run, so the
    // last body loops until the run is cut.
    Essai r(std::string("dialogue 1 { ouvre ") + corps + " }");
    EXPECT_EQ(r.Step(), DECO_TROP_LONG) << corps;
  }
}

TEST(Interpreter, ExpressionGroupsNestWithinTheirLimit) {
  // PROFONDEUR_GROUPES - 1 parentheses still fit; the extra pair in "trop" goes one level past the
  // limit.
  std::string profond(CDecoscr::PROFONDEUR_GROUPES - 1, '(');
  profond += "5" + std::string(CDecoscr::PROFONDEUR_GROUPES - 1, ')');
  Essai ok("dialogue 1 { x = " + profond + " fin }");
  EXPECT_EQ(ok.Step(), DECO_FIN);
  // x is stored at byte 58 of the variables, as every read after an x assignment shows.
  EXPECT_EQ(ok.Get<int32_t>(58), 5);
  Essai trop("dialogue 1 { x = (" + profond + ") fin }");
  EXPECT_EQ(trop.Step(), DECO_TROP_PROFOND);
}

TEST(Interpreter, ExpressionsFoldLeftToRightWithTheFirstValuesType) {
  struct Cas {
    const char* expr;
    int32_t attendu;
  } cas[] = {
      {"10 - 2 * 3", 24},
      {"(2) * (3 + 4)", 14},
      {"(200:u8 + 100)", 44},     // the group's class is u8
      {"7:i8", 7},
      {"a + 1", 251},              // a = 250
      {"a + 10", 4},
      {"e / 0 + 1", 101},          // e = 100: the division computes nothing
      {"!a", 0},
      {"!(a - 250:u8)", 1},
      {"~0", -1},
      {"hasard(1)", 0},
      {"(g % 2) * 2", 15},         // g = 7.5: remainder computes nothing, the fold goes on
      {"h * 4", -1},               // h = -0.25
      {"c < 0 && d > 60000", 1},   // c = -5, d = 65535
  };
  for (const Cas& k : cas) {
    Essai r(std::string("dialogue 1 { x = ") + k.expr + " fin }");
    // Variable layout: a u8 at 0, b i8 at 1, c i16 at 2, d u16 at 4, e i32 at 6, f u32 at 10, g
    // float at 14, h double at 18.
    r.vars[0] = 250;
    r.Set<int16_t>(2, -5);
    r.Set<uint16_t>(4, 65535);
    r.Set<int32_t>(6, 100);
    r.Set<float>(14, 7.5f);
    r.Set<double>(18, -0.25);
    EXPECT_EQ(r.Step(), DECO_FIN) << k.expr;
    // Folding runs left to right in the first value's class: "10 - 2 * 3" is (10 - 2) * 3 = 24,
    // and "a + 10" in u8 is 260 - 256 = 4.
    EXPECT_EQ(r.Get<int32_t>(58), k.attendu) << k.expr;
  }
}

TEST(Interpreter, TheRandomOperandDrawsFromTheProjectGenerator) {
  Essai r("dialogue 1 { d = hasard(1000) f = hasard(0) x = hasard(65535) fin }");
  compat::rt_srand(1);  // draws 41, 18467, 6334
  EXPECT_EQ(r.Step(), DECO_FIN);
  // Each draw is scaled as draw * bound >> 15: 41 * 1000 >> 15 = 1, a bound of 0 gives 0 whatever
  // the second draw, and 6334 * 65535 >> 15 = 12667.
  EXPECT_EQ(r.Get<uint16_t>(4), (41 * 1000) >> 15);
  EXPECT_EQ(r.Get<uint32_t>(10), 0u);
  EXPECT_EQ(r.Get<int32_t>(58), (6334 * 65535) >> 15);
}

TEST(Interpreter, StatementsStoreInTheTargetsType) {
  Essai r(R"(dialogue 1 {
    b = 300
    c = -70000
    f -= 1
    g = 2.5
    h = 1:i8
    e += 2.9
    e < 5
    fin
  })");
  r.Set<int32_t>(6, 10);
  EXPECT_EQ(r.Step(), DECO_FIN);
  // Each value is cut to its target's type: 300 in i8 is 300 - 256 = 44, and f = 0 minus 1 wraps
  // to 0xFFFFFFFF.
  EXPECT_EQ(r.Get<int8_t>(1), 44);
  EXPECT_EQ(r.Get<int16_t>(2), static_cast<int16_t>(-70000));
  EXPECT_EQ(r.Get<uint32_t>(10), 0xFFFFFFFFu);
  EXPECT_EQ(r.Get<float>(14), 2.5f);
  EXPECT_EQ(r.Get<double>(18), 1.0);
  // 10 + 2.9 is truncated to 12 when stored back in the i32.
  EXPECT_EQ(r.Get<int32_t>(6), 12);  // 2.9 truncated; "e < 5" stores nothing
}

}  // namespace
