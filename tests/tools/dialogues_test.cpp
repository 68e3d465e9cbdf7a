// The sample disc's dialogues: every subject the advisers raise has its
// dialogue in the speaker's script, and every dialogue, walked along each
// of its answers as the driver runs it, ends cleanly and leaves the answer
// fields of _vava in the ranges the model acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <compat/crt.h>

#include "dialogue/decoscr.h"
#include "dialogue/voix.h"
#include "mkdata/dialogues.h"
#include "mkdata/mkdata.h"
#include "mkdata/voix.h"
#include "model/acteur.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/gouvernement.h"
#include "model/journal.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/revendicateur.h"
#include "dialogues_parcours.h"
#include "testutil.h"

namespace {

using namespace parcours;

std::set<uint16_t> Declares(Script s) {
  const scrasm::Resultat r = mkdata::AssemblerDialogues(mkdata::kScriptsDialogues[s]);
  EXPECT_TRUE(r.ok()) << (r.erreurs.empty() ? "" : r.erreurs[0]);
  return {r.dialogues.begin(), r.dialogues.end()};
}

TEST(SampleDialogues, EverySubjectRaisedHasItsDialogue) {
  const std::set<uint16_t> gouver = Declares(GOUVER), patron = Declares(PATRON), repres = Declares(REPRES),
                           espion = Declares(ESPION), presid = Declares(PRESID);
  // The government's subjects: category 0 goes to the first minister, the
  // others to the second.
  for (const SSujetGouve& s : SujetsGouve) {
    const auto& script = SujetCategorie(s.Sujet) == 0 ? gouver : patron;
    EXPECT_TRUE(script.count(static_cast<uint16_t>(SujetNumero(s.Sujet)))) << std::hex << s.Sujet;
  }
  // The claimants' subjects of both tables that a claimant raises (a
  // priority above 0); subject number 0 cannot start a dialogue (numbers
  // count from 1), so no claimant raises it.
  for (const auto* table : {&SujetsRep[0], &SujetsRepStart[0]}) {
    const int n = table == SujetsRep ? NbSujetsRep : NbSujetsRepStart;
    for (int k = 0; k < n; ++k) {
      const int num = SujetNumero(table[k].Sujet);
      const bool souleve = std::any_of(std::begin(table[k].Priorite), std::end(table[k].Priorite),
                                       [](uint8_t p) { return p > 0; });
      if (num == 0) {
        EXPECT_FALSE(souleve) << std::hex << table[k].Sujet;
      }
      if (souleve) {
        EXPECT_TRUE(repres.count(static_cast<uint16_t>(num))) << std::hex << table[k].Sujet;
      }
    }
  }
  for (const SSujetEspion& s : SujetsEspion)
    EXPECT_TRUE(espion.count(static_cast<uint16_t>(SujetNumero(s.Sujet)))) << std::hex << s.Sujet;
  // Treaties: 7 refused, 6 - (kind & 1) accepted.
  for (uint16_t n : {5, 6, 7}) EXPECT_TRUE(presid.count(n)) << n;
}

// The answer fields of _vava at the end of a path of dialogue n, whose
// last answer given was `choisie`.
void Verifier(Script script, uint16_t n, const uint8_t* v, const std::string& choisie) {
  const uint16_t flags = static_cast<uint16_t>(v[VAVA_FLAGS] | (v[VAVA_FLAGS + 1] << 8));
  const uint16_t delai = static_cast<uint16_t>(v[VAVA_DELAI] | (v[VAVA_DELAI + 1] << 8));
  const uint8_t res = v[VAVA_RESULTAT];
  if (script == PRESID) {
    EXPECT_TRUE(res == 0 || (res == 1 && n != 7)) << int(res);
    return;
  }
  static const std::set<uint16_t> kFlags = {0x8000, 0xC000, 0x6000, 0x7000, 0x7100, 0x4800, 0x4400, 0x4200};
  EXPECT_TRUE(kFlags.count(flags)) << std::hex << flags;
  if (flags == 0x8000) {
    EXPECT_EQ(delai, 0);
  } else {
    EXPECT_TRUE(delai >= 1 && delai <= 720) << delai;
  }
  // Claimants' follow-up flags: only their own table decides after a refusal.
  if (flags == 0x7000 || flags == 0x7100) {
    EXPECT_EQ(script, REPRES);
  }
  switch (script) {
    case GOUVER: EXPECT_TRUE(res == 0 || res == RES_MARQUE) << int(res); break;
    case PATRON: EXPECT_TRUE(res == 0 || res == RES_EMBAUCHE) << int(res); break;
    case REPRES:
      EXPECT_TRUE(res == 0 || res == RES_EMBAUCHE) << int(res);
      if (res == RES_EMBAUCHE) {
        EXPECT_NE(flags, 0x8000);  // acted on only when the request is kept
      }
      break;
    default: {
      const uint8_t pays = v[VAVA_PAYS], etat = v[VAVA_ETAT], valeur = v[VAVA_VALEUR];
      switch (res) {
        case 0: break;
        case RES_GUERRE:
          ASSERT_LT(etat, 31);
          EXPECT_EQ(tPaysEtat[etat], (n - 1) % 5);  // a state of the country the subject names
          // The order given names the state attacked, as the world calls it.
          EXPECT_NE(choisie.find(ttEtat[etat]), std::string::npos) << choisie;
          break;
        case RES_BREVET:
        case RES_PAIX: EXPECT_EQ(pays, (n - 1) % 5); break;
        case RES_RELATIONS:
          EXPECT_EQ(pays, (n - 1) % 5);
          EXPECT_LE(valeur, 4);
          break;
        case RES_ASSASSINAT:
          EXPECT_EQ(pays, (n - 1) % 5);
          EXPECT_LE(valeur, 2);
          break;
        case RES_FIN_GUERRE: break;
        default: ADD_FAILURE() << "outcome " << int(res);
      }
      if (res != 0) {
        EXPECT_EQ(flags, 0x8000);
      }
    }
  }
}

TEST(SampleDialogues, EveryDialogueEndsAlongEachAnswerWithItsAnswerFieldsInRange) {
  for (Script s : {GOUVER, PRESID, REPRES, PATRON, ESPION}) {
    Walker w(s);
    w.fin = [s](uint16_t n, const uint8_t* v, const std::string& choisie) { Verifier(s, n, v, choisie); };
    Parcourir(w);
    EXPECT_GT(w.chemins, 0);
  }
}

// Every phrase a speaker says along the walks plays a voice of its own,
// within the speaker's range of voice numbers, and the voice's recording
// and lip-sync list on the disc are those of that phrase's text.
TEST(SampleDialogues, EverySpokenPhraseHasAVoiceOfItsOwnMadeFromItsText) {
  kvtest::TempDir dossier("kvvoix");
  const mkdata::Context c{dossier.path(), dossier.path() + "/install", false};
  ASSERT_TRUE(mkdata::run_all(c, {"51-voix"}));
  std::map<int, std::string> textes;  // voice -> the text it says
  std::vector<mkdata::Demande> demandes;
  std::vector<int> numeros;
  for (Script s : {GOUVER, PRESID, REPRES, PATRON, ESPION}) {
    Walker w(s);
    Parcourir(w);
    const uint8_t type = mkdata::kOrateursDialogues[s];
    ASSERT_FALSE(w.dites.empty());
    for (const auto& [n, texte] : w.dites) {
      SCOPED_TRACE(::testing::Message() << mkdata::kScriptsDialogues[s] << " phrase " << n << ": " << texte);
      ASSERT_LT(n, w.res.textes.size());
      const std::string& phrase = w.res.textes[n];
      EXPECT_EQ(texte, phrase);  // the sample phrases have no inserts
      const int v = NumeroVoix(type, static_cast<int32_t>(n));
      ASSERT_NE(v, 0) << "a spoken phrase without voice";
      EXPECT_EQ(mkdata::OrateurDeVoix(v), type) << "voice " << v << " of another speaker";
      if (s == REPRES) {
        EXPECT_EQ(NumeroVoix(6, static_cast<int32_t>(n)), v);
      }
      const auto [dite, nouvelle] = textes.emplace(v, phrase);
      EXPECT_EQ(dite->second, phrase) << "voice " << v << " says two texts";
      if (!nouvelle) continue;
      for (uint8_t sexe : {0, 1}) {
        demandes.push_back({phrase, type, sexe});
        numeros.push_back(v);
      }
    }
  }
  std::vector<mkdata::VoixSynthetique> attendues;
  ASSERT_TRUE(mkdata::SynthetiserTout(demandes, &attendues));
  for (size_t k = 0; k < demandes.size(); ++k) {
    std::string nom = NomVoix(demandes[k].sexe, numeros[k]);
    std::replace(nom.begin(), nom.end(), '\\', '/');
    EXPECT_EQ(kvtest::read_file(dossier / (nom + ".wav")), attendues[k].wav) << nom;
    EXPECT_EQ(kvtest::read_file(dossier / (nom + ".syc")), EcrireSynchro(attendues[k].synchro)) << nom;
  }
  // The disc's voices say these texts.
  const std::map<int, std::string> disque = mkdata::TextesDesVoix();
  for (const auto& [v, t] : textes) EXPECT_EQ(disque.count(v) ? disque.at(v) : "", t) << "voice " << v;
  EXPECT_GT(textes.size(), 200u);
}

}  // namespace

// The secret service's war dialogue (16-20: a country attacks ours): the
// answer "Négociez la paix." ends the attacker's war on our country, so no
// conflict and no war flag is left anywhere in the model.
TEST(SampleDialogues, NegotiatingPeaceWithTheAttackerLeavesNoWar) {
  const scrasm::Resultat res = mkdata::AssemblerDialogues(mkdata::kScriptsDialogues[ESPION]);
  ASSERT_TRUE(res.ok());
  CDecoscr deco(&res.script, &res.phrases);
  for (int attaquant : {0, 3}) {
    SCOPED_TRACE(attaquant);
    CreerPartieExemple();
    const int cible = 1, etatCible = tNumEtat[cible][2];
    pMonde->GagnePays(cible);
    ptPays[attaquant]->AddConflit(etatCible);
    Pays_Attaquant = attaquant;
    Pays_Cible = cible;
    GuerreEnCours = 1;
    ASSERT_EQ(ptPays[cible]->tGuerre[attaquant], 1);

    uint8_t v[TAILLE_VAVA] = {};
    v[VAVA_FLAGS + 1] = 0x10;
    v[VAVA_SCORE] = 50;
    ASSERT_EQ(deco.InitDialogue(static_cast<uint16_t>(16 + attaquant), v, TAILLE_VAVA), DECO_OK);
    uint8_t reponse = 0, r;
    bool repondu = false;
    while ((r = deco.InterpreteScrypt(reponse)) == DECO_OK) {
      reponse = 0;
      if (deco.CommandeType() != CMD_BOITE) {
        deco.NextPhrase();
        continue;
      }
      uint8_t k = 0;
      while (const char* t = deco.NextPhrase()) {
        ++k;
        if (std::strcmp(t, "Négociez la paix.") == 0) reponse = k;
      }
      ASSERT_NE(reponse, 0) << "no answer to negotiate";
      repondu = true;
    }
    ASSERT_EQ(r, DECO_FIN);
    ASSERT_TRUE(repondu);
    EXPECT_EQ(v[VAVA_RESULTAT], RES_FIN_GUERRE);

    std::memcpy(_vava, v, TAILLE_VAVA);
    pEspionnage->RecevoirReponse(0, static_cast<uint8_t>(cible));
    EXPECT_EQ(GuerreEnCours, 0);
    for (int p = 0; p < NB_PAYS; ++p)
      for (int q = 0; q < NB_PAYS; ++q) {
        EXPECT_EQ(ptPays[p]->tConflit[q].Flags, 0) << p << " " << q;
        EXPECT_EQ(ptPays[p]->tGuerre[q], 0) << p << " " << q;
      }
    for (int e = 0; e < NB_ETATS; ++e)
      for (int q = 0; q < NB_PAYS; ++q) EXPECT_EQ(ptEtat[e]->tGuerre[q], 0) << e << " " << q;
    EXPECT_EQ(cJournal.Telex(etatCible, cJournal.Nouveau(etatCible)).type, 150);  // "La paix revient"
    DetruireModele();
  }
}
