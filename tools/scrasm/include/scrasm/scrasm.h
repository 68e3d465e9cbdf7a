// scrasm: the dialogue script assembler.  Turns the readable text form of
// dialogues and their phrases (UTF-8) into a script file (".scr") and its
// phrase file (".phr"), the formats the interpreter CDecoscr runs.
//
// The language (README.md has the whole of it):
//
//   variable delai u16 2            # a variable of the block: type, offset
//   constante CLOS = 0x8000:u16     # a named typed constant
//   dialogue 4, 6-8 {               # these dialogue numbers start here
//     parle                         # speaker mode (opcode 0)
//     dit "Bonjour, vous attendiez {delai} jours."
//     si (relance == 1) { dit "Encore ?" } sinon { dit "Voici." }
//     choix {                       # a box: up to 255 answers
//       "Oui." { flags = CLOS }     # a handler, run in speaker mode
//       si (score > 50) { "Plus tard." -> plus_tard }
//     }
//     fin
//   plus_tard:
//     delai += 30:u16
//     fin
//   }
//   routine salut { dit "..." }     # ends with a return; called by `appel salut`
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scrasm {

struct Source {
  std::string nom;    // for messages ("gouver.dlg")
  std::string texte;  // UTF-8
};

struct Resultat {
  std::vector<uint8_t> script;
  std::vector<uint8_t> phrases;
  // "nom:line: message", in the order met; empty on success.
  std::vector<std::string> erreurs;
  // The dialogue numbers declared, ascending.
  std::vector<uint16_t> dialogues;
  // Phrase texts by number, Windows-1252 with their insert bytes (empty
  // for a number no phrase uses).
  std::vector<std::string> textes;
  // Offsets of the labels and routines in the script file.
  std::map<std::string, uint32_t> etiquettes;

  bool ok() const { return erreurs.empty(); }
};

// Assembles the sources as one program (declarations of one source are
// seen by the later ones).  Routines that no dialogue reaches are left out
// with their phrases.
//
// Phrase numbers: by default in the order the phrases are met.  `voix`
// numbers them for a speaker whose phrase n plays voice voix[n] (0: no
// voice; -1: a number to leave empty, another speaker's voice): each
// phrase the speaker says (`dit`) takes a number whose voice is its own,
// answers take numbers without voice or past the table, and numbers that
// share a voice hold the same text.  More spoken phrases than voices is an
// error.
Resultat Assembler(const std::vector<Source>& sources, const std::vector<int>& voix = {});

}  // namespace scrasm
