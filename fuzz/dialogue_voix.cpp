// The voice files' readers on random bytes: a lip-sync list, then the same
// bytes as a voice sound.
#include <cstdint>
#include <vector>

#include "dialogue/voix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SEntreeSynchro> liste;
  if (LireSynchro(data, size, &liste))
    for (const SEntreeSynchro& e : liste)
      if (e.Phoneme < 0 || e.Phoneme >= NB_PHONEMES) __builtin_trap();
  SFormatVoix f;
  if (LireFormatVoix(data, size, size, &f) &&
      (f.OffsetDonnees + static_cast<uint64_t>(f.TailleDonnees) > size || f.OctetsParMs() == 0))
    __builtin_trap();
  return 0;
}
