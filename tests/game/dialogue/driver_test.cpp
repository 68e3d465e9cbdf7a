// The dialogue driver: turns, answers, the end of a conversation and its
// calls, busy refusal, errors and bounds, the voice queue and voice names.
#include "driver_fixture.h"

#include <algorithm>

#include "model/host.h"

namespace {

using dlgtest::Banc;

// Two phrases and two answers; "Oui." stores 7 in resultat and says "Bien.", while "Non." stores 8
// and says nothing, so only the first answer leads to a second turn.
const char* const kDeuxTours = R"(
dialogue 1 {
  parle
  dit "Bonjour. "
  dit "Voici ma demande. "
  choix {
    "Oui." { resultat = 7 dit "Bien." }
    "Non." { resultat = 8 }
  }
  fin
}
)";

TEST(DialogueDriver, TurnShowsTextAndAnswersAndTheChosenAnswerReachesTheScript) {
  Banc b(kDeuxTours);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  EXPECT_EQ(b.dialogue->Occupe, 1);
  EXPECT_STREQ(b.dialogue->Texte, "Bonjour. Voici ma demande. ");
  ASSERT_EQ(b.dialogue->NbReponses, 2);
  EXPECT_STREQ(b.dialogue->Reponses[0], "Oui.");
  EXPECT_STREQ(b.dialogue->Reponses[1], "Non.");
  // TabNumPhrase lists the turn's phrase numbers in the order they were said, and -1 marks the end
  // of the queue.
  EXPECT_EQ(TabNumPhrase[0], b.Phrase("Bonjour. "));
  EXPECT_EQ(TabNumPhrase[1], b.Phrase("Voici ma demande. "));
  EXPECT_EQ(TabNumPhrase[2], -1);
  // Starting a turn logs only the overlay update; none of the end calls has run yet.
  EXPECT_EQ(b.shell.log, std::vector<std::string>{"RbUpdateDialog"});

  // "Oui.": the handler's text with the single answer that ends.
  b.Repondre(1);
  EXPECT_EQ(b.dialogue->ReponseDonnee, 1);
  // The handler's text replaces the turn's text, and since the handler offers no choice the driver
  // supplies the single ending answer.
  EXPECT_STREQ(b.dialogue->Texte, "Bien.");
  ASSERT_EQ(b.dialogue->NbReponses, 1);
  EXPECT_STREQ(b.dialogue->Reponses[0], "Fin de dialogue");
  EXPECT_EQ(b.dialogue->Occupe, 1);
  // The vava block puts resultat at byte 6, so the handler's assignment shows up there.
  EXPECT_EQ(_vava[6], 7);

  b.shell.log.clear();
  // Choosing "Fin de dialogue" runs the end calls in this order, and the clone flag goes from the
  // shell's initial -1 to 0.
  b.Repondre(1);
  EXPECT_EQ(b.dialogue->Occupe, 0);
  EXPECT_EQ(b.shell.log, (std::vector<std::string>{"SetRunFlags 255", "EffaceDialogue"}));
  EXPECT_EQ(b.shell.clone, 0);
}

// A handler with no text ends the conversation inside ContDialogue, with no extra turn that needs
// an answer.
TEST(DialogueDriver, AnAnswerWhoseHandlerSaysNothingEndsInTheSameTurn) {
  Banc b(kDeuxTours);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  b.Repondre(2);
  EXPECT_EQ(b.dialogue->Occupe, 0);
  EXPECT_EQ(_vava[6], 8);
  EXPECT_EQ(b.shell.log.back(), "EffaceDialogue");
}

// The script ends before any text is said, so the whole end sequence runs inside StartDialogue,
// and it still reports a started conversation.
TEST(DialogueDriver, ScriptEndingWithoutTextEndsInsideTheStartAndStillReturnsOne) {
  Banc b("dialogue 1 { parle resultat = 3 fin }");
  EXPECT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  EXPECT_EQ(b.dialogue->Occupe, 0);
  EXPECT_EQ(_vava[6], 3);
  EXPECT_EQ(b.shell.log, (std::vector<std::string>{"RbUpdateDialog", "SetRunFlags 255", "EffaceDialogue"}));
}

// Text, answers, queue and TrucDeRb are captured before the second start so that the refused start
// can be shown to change none of them.
TEST(DialogueDriver, ABusyDriverRefusesAndChangesNothing) {
  Banc b(kDeuxTours);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  SRequete autre = b.requete;
  autre.Numero = 99;
  autre.Sujet = 0x2A02;
  const std::string texte = b.dialogue->Texte;
  int16_t file[NB_PHRASES_FILE];
  std::copy(std::begin(TabNumPhrase), std::end(TabNumPhrase), file);
  const uint8_t curseur = TrucDeRb;
  EXPECT_EQ(b.dialogue->StartDialogue(&autre), 0);
  EXPECT_EQ(b.dialogue->Requete.Numero, 12);
  EXPECT_EQ(texte, b.dialogue->Texte);
  EXPECT_EQ(b.dialogue->NbReponses, 2);
  EXPECT_STREQ(b.dialogue->Reponses[1], "Non.");
  EXPECT_TRUE(std::equal(std::begin(file), std::end(file), TabNumPhrase));
  EXPECT_EQ(curseur, TrucDeRb);
}

TEST(DialogueDriver, RefusedStarts) {
  // A dialogue the script does not have, and dialogue number 0.
  for (uint16_t sujet : {0x2A05, 0x2A00}) {
    // Each subject gets a fresh bench, so an empty shell log shows that a refused start calls
    // nothing.
    Banc b(kDeuxTours);
    b.requete.Sujet = sujet;
    EXPECT_EQ(b.dialogue->StartDialogue(&b.requete), 0) << sujet;
    EXPECT_EQ(b.dialogue->Occupe, 0);
    EXPECT_TRUE(b.shell.log.empty());
  }
  // A person that no longer exists.
  Banc b(kDeuxTours);
  b.requete.SetPerso(0);
  EXPECT_EQ(b.dialogue->StartDialogue(&b.requete), 0);
  // A speaker whose interpreter could not be made.
  CDialogue::Interpretes vides;
  // A driver built with a default-constructed interpreter set has no interpreter for any speaker
  // type, so it refuses every start.
  CDialogue sans(std::move(vides), 16);
  EXPECT_EQ(sans.StartDialogue(&b.requete), 0);
  EXPECT_EQ(sans.Occupe, 0);
}

// Errors end the conversation: with text, the text and "Fin de dialogue",
// and the next turn ends without running the script; without text at once.
TEST(DialogueDriver, ScriptErrorsEndTheConversationAndNeverSpin) {
  struct Cas {
    const char* script;
    const char* texte;
  };
  const Cas cas[] = {
      {"dialogue 1 { parle dit \"Avant. \" octets 99 }", "Avant. "},   // undefined opcode
      {"dialogue 1 { parle dit \"Avant. \" retour }", "Avant. "},     // return without a call
      {"dialogue 1 { parle octets 99 }", ""},
  };
  // Cases with text show that text with the single ending answer, and answering it ends the
  // conversation; the textless case is already over when the start returns.
  for (const Cas& c : cas) {
    Banc b(c.script);
    ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1) << c.script;
    if (*c.texte) {
      EXPECT_STREQ(b.dialogue->Texte, c.texte);
      ASSERT_EQ(b.dialogue->NbReponses, 1);
      EXPECT_STREQ(b.dialogue->Reponses[0], "Fin de dialogue");
      EXPECT_EQ(b.dialogue->Occupe, 1);
      b.Repondre(1);
    }
    EXPECT_EQ(b.dialogue->Occupe, 0) << c.script;
    EXPECT_EQ(b.shell.log.back(), "EffaceDialogue");
  }
}

TEST(DialogueDriver, TextAnswersAndQueueAreBounded) {
  const std::string long300(300, 'x'), phrase500(500, 'p');
  std::string script = "dialogue 1 { parle ";
  // Each long phrase is 499 characters plus a digit, and three of them overflow TAILLE_TEXTE, so
  // the text is cut at TAILLE_TEXTE - 1.
  for (int k = 0; k < 3; ++k) script += "dit \"" + phrase500.substr(0, 499) + std::to_string(k) + "\" ";
  for (int k = 0; k < 22; ++k) script += "dit \"" + std::to_string(k) + "\" ";
  script += "choix { ";
  // Six answers are offered and four are kept; answer 0 is "R0" plus 300 characters, which is cut
  // to TAILLE_REPONSE - 1.
  for (int k = 0; k < 6; ++k) script += "\"R" + std::to_string(k) + (k == 0 ? long300.substr(0, 300) : "") + "\" { fin } ";
  script += "} fin }";
  Banc b(script);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  EXPECT_EQ(std::strlen(b.dialogue->Texte), static_cast<size_t>(TAILLE_TEXTE - 1));
  EXPECT_EQ(b.dialogue->NbReponses, 4);
  EXPECT_EQ(std::strlen(b.dialogue->Reponses[0]), static_cast<size_t>(TAILLE_REPONSE - 1));
  EXPECT_STREQ(b.dialogue->Reponses[3], "R3");
  // 25 phrases said: the first 20 are queued.
  EXPECT_EQ(TabNumPhrase[19], b.Phrase("16"));
}

TEST(DialogueDriver, AScriptThatTalksForEverEndsItsTurn) {
  // Each pass adds one "a", and the turn stops after NB_RUNS_TOUR runs, so the text length equals
  // that bound.
  Banc b("dialogue 1 { parle boucle: dit \"a\" saut boucle }");
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  EXPECT_EQ(std::strlen(b.dialogue->Texte), static_cast<size_t>(NB_RUNS_TOUR));
  EXPECT_STREQ(b.dialogue->Reponses[0], "Fin de dialogue");
  b.Repondre(1);
  EXPECT_EQ(b.dialogue->Occupe, 0);
}

TEST(DialogueDriver, AnAnswerBeyondTheOfferedOnesEndsTheConversation) {
  Banc b(kDeuxTours);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  // Only two answers were offered, so answer 3 is treated as the end.
  b.Repondre(3);
  EXPECT_EQ(b.dialogue->Occupe, 0);
}

// The end calls in order: run flags, the presidency's answer (a treaty
// answer reaches the shell through the model's host), the overlay closed.
TEST(DialogueDriver, EndCallsRunInOrder) {
  struct Hote : IModelHost {
    std::vector<std::string>* log;
    void ReponseTraiteDia(int, int, int) override { log->push_back("ReponseTraiteDia"); }
  } hote;
  Banc b(kDeuxTours);
  // The host writes into the shell's log so that the calls from both objects appear in one ordered
  // list.
  hote.log = &b.shell.log;
  SetModelHost(&hote);
  // A treaty request that matches the presidency's current request is what makes the end of the
  // conversation send ReponseTraiteDia.
  b.requete.Type = REQ_TRAITE;
  b.presidence.RequeteCourante = b.requete;
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  b.shell.log.clear();
  b.Repondre(2);
  EXPECT_EQ(b.shell.log,
            (std::vector<std::string>{"RbUpdateDialog", "SetRunFlags 255", "ReponseTraiteDia", "EffaceDialogue"}));
  SetModelHost(nullptr);
}

TEST(DialogueDriver, GameOverEndsWithoutAReply) {
  struct Hote : IModelHost {
    int reponses = 0;
    void ReponseTraiteDia(int, int, int) override { ++reponses; }
  } hote;
  SetModelHost(&hote);
  Banc b(kDeuxTours);
  b.requete.Type = REQ_TRAITE;
  b.presidence.RequeteCourante = b.requete;
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  // The 7 is the value the recording shell's EffaceDialogue returns, passed back to the caller.
  EXPECT_EQ(b.dialogue->FinDialogueGameOver(), 7);
  EXPECT_EQ(b.dialogue->Occupe, 0);
  EXPECT_EQ(b.dialogue->Texte[0], 0);
  for (auto& r : b.dialogue->Reponses) EXPECT_EQ(r[0], 0);
  EXPECT_EQ(TabNumPhrase[0], -1);
  EXPECT_EQ(TrucDeRb, 0);
  // The game-over end clears text, answers and queue but sends no treaty reply.
  EXPECT_EQ(hote.reponses, 0);
  EXPECT_EQ(b.shell.log.back(), "EffaceDialogue");
  // A new conversation may start at once.
  EXPECT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  SetModelHost(nullptr);
}

// ---- voices ----------------------------------------------------------------

TEST(DialogueVoices, ConvertTableRunsAndBases) {
  struct Cas {
    int index, voix;
  };
  // Each pair maps a phrase index to a voice number, and 0 means the phrase has no voice.
  const Cas table[] = {{0, 1},     {27, 28},   {28, 23},   {36, 36},   {37, 23},   {41, 40},   {42, 0},
                       {53, 46},   {64, 51},   {87, 56},   {88, 0},    {101, 64},  {108, 66},  {109, 69},
                       {122, 0},   {123, 78},  {167, 122}, {168, 0},   {176, 123}, {201, 148}, {210, 149},
                       {223, 158}, {226, 159}, {227, 161}, {256, 188}, {257, 190}, {376, 309}, {377, 311},
                       {378, 310}, {379, 311}, {386, 0},   {387, 312}, {390, 0}};
  for (const Cas& c : table) EXPECT_EQ(ConvertNumPhrase[c.index], c.voix) << c.index;
  // Bases by speaker type; type 6 speaks with type 2's.
  EXPECT_EQ(NumeroVoix(0, 0), 78);
  EXPECT_EQ(NumeroVoix(4, 0), 1);
  EXPECT_EQ(NumeroVoix(5, 0), 1);
  EXPECT_EQ(NumeroVoix(1, 0), 149);
  EXPECT_EQ(NumeroVoix(3, 0), 123);
  // The expected 159 is the table's value at index 226, and type 6 gives the same voice as type 2.
  EXPECT_EQ(NumeroVoix(2, 3), 159);
  EXPECT_EQ(NumeroVoix(6, 3), 159);
  // Beyond the table: no voice.
  EXPECT_EQ(NumeroVoix(2, 167), 0);
  EXPECT_EQ(NumeroVoix(2, 168), 0);
  EXPECT_EQ(NumeroVoix(2, 30000), 0);
  EXPECT_EQ(NumeroVoix(5, -1), 0);
}

TEST(DialogueVoices, NamesByVoiceAndSex) {
  // Sex 0 selects the "homme" folder and sex 1 the "femme" folder; the voice number is zero-padded
  // to four digits.
  EXPECT_EQ(NomVoix(0, 57), "francais\\homme\\fra0057");
  EXPECT_EQ(NomVoix(0, 7), "francais\\homme\\fra0007");
  EXPECT_EQ(NomVoix(1, 312), "francais\\femme\\fra0312");
  EXPECT_EQ(NomVoix(1, 1), "francais\\femme\\fra0001");
}

// Each PrepareLecturePhrase starts the next queued voice; the queue empties
// itself at its first empty entry.
TEST(DialogueVoices, QueueVoicesThePhrasesOfATurnOneByOne) {
  kvtest::TempDir disc("kvvoix");
  compat::testing::clear_message_boxes();
  // The data disc prefix is the temporary directory followed by a slash, so voice paths resolve
  // inside it.
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disc.path().c_str());
  Banc b(R"(dialogue 1 { parle dit "Un. " dit "Deux. " dit "Trois. " choix { "Ok." { fin } } fin })", 6, 1);
  b.shell.son = 1;
  std::vector<std::string> attendus;
  for (const char* t : {"Un. ", "Deux. ", "Trois. "}) {
    // Each file is named exactly as the driver will compute it, from speaker type 6, sex 1 and the
    // phrase's number.
    const std::string nom = NomVoix(1, NumeroVoix(6, b.Phrase(t)));
    dlgtest::EcrireVoix(disc, nom, {{0, 26}, {100, 3}, {200, 26}});
    attendus.push_back(dlgtest::CheminVoix(disc, nom));
  }
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  // The start already launched the first queued voice, so the cursor has moved past entry 0.
  EXPECT_EQ(TrucDeRb, 1);
  b.dialogue->PrepareLecturePhrase();
  b.dialogue->PrepareLecturePhrase();
  EXPECT_EQ(TrucDeRb, 3);
  b.dialogue->PrepareLecturePhrase();  // the first empty entry
  EXPECT_EQ(TrucDeRb, 0);
  EXPECT_TRUE(std::all_of(std::begin(TabNumPhrase), std::end(TabNumPhrase), [](int16_t n) { return n == -1; }));
  // All three voices were loaded, in the order they were queued.
  EXPECT_EQ(b.voix.charges, attendus);
  // No message box appears, which shows that every .wav and .syc was found and read.
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

}  // namespace
