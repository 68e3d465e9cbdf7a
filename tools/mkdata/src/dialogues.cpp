// The sample disc's dialogue scripts and phrase tables, "Cscr_fra\*.scr"
// and "*.phr": each speaker's source assembled with the shared declarations.
#include "mkdata/dialogues.h"

#include <cstdio>
#include <cstring>

#include "mkdata/mkdata.h"
#include "mkdata/voix.h"

namespace mkdata {

// Entries pair by index with kOrateursDialogues below. Each name is both the base of a ".dlg"
// source and the base of the ".scr" and ".phr" files written for it.
const char* const kScriptsDialogues[kNbScriptsDialogues] = {"gouver", "presid", "repres", "patron", "espion"};
// gouver.scr is also the heads of research's (type 4), who raise no subject.
const uint8_t kOrateursDialogues[kNbScriptsDialogues] = {0, 1, 2, 3, 5};

namespace {
// Linear search of kSourcesDialogues for an exact name match. The copy takes taille bytes, so
// embedded zero bytes survive. On no match, out is left untouched and false is returned.
bool Source(const std::string& nom, scrasm::Source& out) {
  for (size_t k = 0; k < kNbSourcesDialogues; ++k)
    if (nom == kSourcesDialogues[k].nom) {
      out.nom = nom;
      out.texte.assign(reinterpret_cast<const char*>(kSourcesDialogues[k].octets), kSourcesDialogues[k].taille);
      return true;
    }
  return false;
}
}  // namespace

// Both sources must exist; otherwise the result holds only one error and no script. The shared
// declarations are listed before the speaker's own source. A base found in kScriptsDialogues is
// assembled with the voices of its speaker number; any other base is assembled without voices.
scrasm::Resultat AssemblerDialogues(const std::string& base) {
  scrasm::Source commun, propre;
  if (!Source("commun.dlg", commun) || !Source(base + ".dlg", propre)) {
    scrasm::Resultat r;
    r.erreurs.push_back(base + ".dlg: source missing from the build");
    return r;
  }
  for (size_t s = 0; s < kNbScriptsDialogues; ++s)
    if (base == kScriptsDialogues[s]) return scrasm::Assembler({commun, propre}, VoixDesNumeros(kOrateursDialogues[s]));
  return scrasm::Assembler({commun, propre});
}

}  // namespace mkdata

// Stops at the first script that fails, printing all its errors. It also stops at the first failed
// write, so files written before it stay on the disc.
static mkdata::Step dialogues("50-dialogues", [](const mkdata::Context& c) {
  for (const char* base : mkdata::kScriptsDialogues) {
    const scrasm::Resultat r = mkdata::AssemblerDialogues(base);
    if (!r.ok()) {
      for (const std::string& e : r.erreurs) std::fprintf(stderr, "mkdata: %s\n", e.c_str());
      return false;
    }
    const std::string chemin = c.disc + "/scr_fra/" + base;
    if (!c.write(chemin + ".scr", r.script) || !c.write(chemin + ".phr", r.phrases)) return false;
  }
  return true;
});
