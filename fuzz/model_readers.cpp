// The model's readers on arbitrary bytes: the clock's saved line, the
// invention file, the saved blocks of accounts and research, and the land
// tables.  The first byte picks the reader.  Seeded with the sample
// world's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <compat/bytes.h>

#include "fuzz_commun.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/etat.h"
#include "model/partie.h"
#include "model/textes.h"
#include "model/horloge.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "platform/tablelong.h"

namespace {

std::vector<uint8_t> Octets(const std::string& s) { return {s.begin(), s.end()}; }

// The sample world's: the clock's line, the invention file, a state's
// accounts and research, and its cities' table.
void Graines(const fuzz::Graine& graine) {
  CreerPartieExemple();
  const std::string horloge = cHorloge.TexteSave();  // two lines; the second holds the values
  const size_t debut = horloge.find("\r\n") + 2;
  graine(fuzz::Avec({0}, Octets(horloge.substr(debut, horloge.find("\r\n", debut) - debut))));
  graine(fuzz::Avec({1}, Octets(TexteInventionsExemple())));
  for (int etat : {3, 19}) {
    compat::ByteWriter compta, recherche, villes;
    model::Ecrire(compta, *ptEtat[etat]->Compta());
    model::Ecrire(recherche, *ptRecherche[etat]);
    EcrireTableTerre(villes, *ptEtat[etat]->Villes());
    graine(fuzz::Avec({2}, compta.data()));
    graine(fuzz::Avec({3}, recherche.data()));
    graine(fuzz::Avec({4}, villes.data()));
  }
  DetruireModele();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choix = data[0];
  ++data, --size;
  compat::ByteReader r(data, size);
  switch (choix % 5) {
    case 0: {
      CHorloge h;
      std::string ligne(reinterpret_cast<const char*>(data), size);
      if (h.LoadLigne(ligne.c_str())) h.GetTxtDate(h.GetLongDate());
      break;
    }
    case 1: {
      CRecherche rech(0, reinterpret_cast<const char*>(data), size);
      rech.IsInventionPossible(choix % 48);
      break;
    }
    case 2: {
      CCompta c;
      model::Lire(r, c);
      break;
    }
    case 3: {
      CRecherche rech(0, "", 0);
      if (model::Lire(r, rech))
        for (int a = 0; a < NB_INVENTIONS; ++a) rech.IsInventionPossible(a);
      break;
    }
    case 4: {
      CTableLong t(CVille::NB_LONGS, 4, 4);
      if (LireTableTerre(r, t) && t.GetCount() > 0) {
        CVille v;
        LireVille(t, t.GetRecord(0)[0], v);
      }
      break;
    }
  }
  return 0;
}
