// Walks the sample disc's dialogues as the driver runs them: every dialogue
// of a script, with the inputs of _vava that change its paths, along each
// answer of each box.  Keeps what the dialogue panel shows on the way.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <compat/crt.h>

#include "dialogue/decoscr.h"
#include "mkdata/dialogues.h"
#include "model/acteur.h"

namespace parcours {

enum Script { GOUVER, PRESID, REPRES, PATRON, ESPION };
constexpr Script kScripts[] = {GOUVER, PRESID, REPRES, PATRON, ESPION};

// One walk: the inputs of _vava, the seed of the generator, the answers.
struct Entree {
  uint8_t relance, score, etat, relations, traite;
  uint32_t graine;
};

struct Walker {
  Script script;
  scrasm::Resultat res;
  std::unique_ptr<CDecoscr> deco;
  int chemins = 0;
  // The phrases the speaker said (kind 0), by number, as shown.
  std::map<uint32_t, std::string> dites;
  // What the panel shows: each turn's text, each answer offered.
  std::set<std::string> tours, reponses;
  // Called at the end of each path with its dialogue, _vava and the last
  // answer given.
  std::function<void(uint16_t, const uint8_t*, const std::string&)> fin;

  explicit Walker(Script s) : script(s), res(mkdata::AssemblerDialogues(mkdata::kScriptsDialogues[s])) {
    deco = std::make_unique<CDecoscr>(&res.script, &res.phrases);
  }

  void Preparer(const Entree& e, uint8_t* v) const {
    std::memset(v, 0xEE, TAILLE_VAVA);  // what the script must set stands out
    const uint16_t flags = script == PRESID ? 0 : e.relance ? 0x3100 : 0x1000;
    v[VAVA_FLAGS] = flags & 0xFF;
    v[VAVA_FLAGS + 1] = flags >> 8;
    v[VAVA_DELAI] = script == PRESID ? 0 : 30;
    v[VAVA_DELAI + 1] = 0;
    v[VAVA_SCORE] = e.score;
    v[VAVA_ETAT] = e.etat;
    for (int k = 0; k < 5; ++k) v[VAVA_RELATIONS + k] = e.relations;
    v[VAVA_RELANCE] = e.relance;
    v[VAVA_TRAITE] = e.traite;
  }

  // Runs dialogue n along the answers as the driver does (one turn: runs
  // until a box or the end), then explores every answer of the box it ends
  // on.
  void Explorer(uint16_t n, const Entree& e, std::vector<uint8_t> choisies) {
    SCOPED_TRACE(::testing::Message() << mkdata::kScriptsDialogues[script] << " dialogue " << n << " relance "
                                      << int(e.relance) << " score " << int(e.score) << " etat " << int(e.etat)
                                      << " relations " << int(e.relations) << " traite " << int(e.traite)
                                      << " graine " << e.graine << " reponses " << ::testing::PrintToString(choisies));
    ASSERT_LT(choisies.size(), 8u) << "too many boxes in a row";
    uint8_t v[TAILLE_VAVA];
    Preparer(e, v);
    compat::rt_srand(e.graine);
    ASSERT_EQ(deco->InitDialogue(n, v, TAILLE_VAVA), DECO_OK);
    size_t tour = 0;
    uint8_t reponse = 0;
    std::string choisie;  // the text of the last answer given
    for (;;) {
      std::string texte;
      uint8_t r = deco->InterpreteScrypt(reponse);
      std::vector<std::string> offertes;
      while (r == DECO_OK) {
        const uint8_t kind = deco->CommandeType();
        if (kind != CMD_ORATEUR) {
          ASSERT_EQ(kind, CMD_BOITE) << "a phrase outside speaker mode";
          while (const char* t = deco->NextPhrase()) {
            offertes.push_back(t);
            EXPECT_LT(std::strlen(t), 256u) << t;  // the driver's answer slots
            reponses.insert(t);
          }
          break;
        }
        const char* t = deco->NextPhrase();
        ASSERT_NE(t, nullptr);
        texte += t;
        dites[deco->NumDernierePhrase] = t;
        r = deco->InterpreteScrypt(0);
      }
      ASSERT_TRUE(r == DECO_OK || r == DECO_FIN) << "result " << int(r);
      EXPECT_LT(texte.size(), 1024u);  // the driver's text of a turn
      if (!texte.empty()) tours.insert(texte);
      // The scripts know neither the player's office nor sex: no speaker
      // says "Monsieur le Président" to a governor named Léa.
      for (const char* faux : {"Monsieur", "Madame", "Président", "Gouverneur"})
        EXPECT_EQ(texte.find(faux), std::string::npos) << texte;
      if (tour == 0) {
        EXPECT_FALSE(texte.empty()) << "the speaker says nothing first";
      }
      if (r == DECO_FIN) {
        if (fin) fin(n, v, choisie);
        ++chemins;
        return;
      }
      const int nbReponses = static_cast<int>(offertes.size());
      ASSERT_GE(nbReponses, 1);
      ASSERT_LE(nbReponses, 4) << "the dialogue panel shows four answers";
      if (tour == choisies.size()) {
        for (int k = 1; k <= nbReponses; ++k) {
          auto suite = choisies;
          suite.push_back(static_cast<uint8_t>(k));
          Explorer(n, e, suite);
        }
        return;
      }
      reponse = choisies[tour++];
      choisie = offertes[reponse - 1];
    }
  }
};

// Walks every dialogue of the script along each answer, with the inputs
// that change its paths.
inline void Parcourir(Walker& w) {
  const Script s = w.script;
  ASSERT_TRUE(w.res.ok()) << (w.res.erreurs.empty() ? "" : w.res.erreurs[0]);
  std::vector<Entree> entrees;
  for (uint8_t relance : {0, 1})
    for (uint8_t score : {10, 50})
      for (uint32_t graine : {1u, 2u, 5u}) entrees.push_back({relance, score, 16, 0, 0, graine});
  // The inputs that only some scripts read: states, relations, treaties.
  for (uint8_t etat : {0, 7, 30}) entrees.push_back({0, 50, etat, 0, 0, 1});
  if (s == ESPION)
    for (uint8_t rel : {0x01, 0x03, 0x07, 0x0F, 0x1F}) entrees.push_back({0, 50, 16, rel, 0, 1});
  if (s == PRESID) entrees.push_back({0, 50, 16, 0, 1, 1});
  for (uint16_t n : w.res.dialogues)
    for (const Entree& e : entrees) w.Explorer(n, e, {});
}

}  // namespace parcours
