// The model's readers on arbitrary bytes: the clock's saved line, the
// invention file, the saved blocks of accounts and research, and the land
// tables.  The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include <compat/bytes.h>

#include "model/compta.h"
#include "model/horloge.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "platform/tablelong.h"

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
      c.Lire(r);
      break;
    }
    case 3: {
      CRecherche rech(0, "", 0);
      if (rech.Lire(r))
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
