// The sample disc's dialogue scripts: their sources (data/dialogues/*.dlg,
// UTF-8, built into mkdata) and the assembled files of each speaker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scrasm/scrasm.h"

namespace mkdata {

struct FichierSource {
  const char* nom;
  const unsigned char* octets;
  size_t taille;
};

extern const FichierSource kSourcesDialogues[];
extern const size_t kNbSourcesDialogues;

// The scripts of the disc by their base name, in the order of the speaker
// types' files (gouver, presid, repres, patron, espion), and the speaker
// type whose voices each one's phrases take (0, 1, 2, 3, 5).
constexpr size_t kNbScriptsDialogues = 5;
extern const char* const kScriptsDialogues[kNbScriptsDialogues];
extern const uint8_t kOrateursDialogues[kNbScriptsDialogues];

// commun.dlg and the script's own source, assembled ("gouver" ->
// gouver.scr, gouver.phr), the phrases numbered by the voices of the
// script's speaker.
scrasm::Resultat AssemblerDialogues(const std::string& base);

}  // namespace mkdata
