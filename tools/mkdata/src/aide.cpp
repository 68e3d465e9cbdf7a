// The help pages, one per topic the game opens, into the install folder's
// "Aide" folder (HTML in UTF-8).
#include <compat/cp1252.h>

#include <cstdio>
#include <string>

#include "mkdata/mkdata.h"
#include "shell/aide_pages.h"

static mkdata::Step aide("70-help", [](const mkdata::Context& c) {
  for (int i = 0; i < NbSujetsAide; ++i) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "Aide/kv%02d.html", tSujetsAide[i].numero);
    if (!c.write_install(nom, compat::cp1252_to_utf8(HtmlAide(tSujetsAide[i].numero)))) return false;
  }
  return true;
});
