// The phrase expander on a random phrase image and variable block: a script
// that says phrase n.  Input: n (16-bit), 22 bytes of variables, the phrases.
#include <cstdint>
#include <vector>

#include "dialogue/adresses.h"
#include "dialogue/decoscr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t texte[8] = {'A', 'r', 'd', 'a', 'n', 'i', 'e', 0};
  static const uint32_t handle = AdressesScript().Enregistrer(texte, sizeof texte);
  (void)handle;
  if (size < 24) return 0;
  const std::vector<uint8_t> script = {4, 0, 0, 0, OP_ORATEUR, OP_PHRASE, data[0], data[1], OP_FIN};
  uint8_t vars[22];
  for (size_t k = 0; k < sizeof vars; ++k) vars[k] = data[2 + k];
  const std::vector<uint8_t> phrases(data + 24, data + size);
  CDecoscr d(&script, &phrases);
  if (d.InitDialogue(1, vars, sizeof vars) != DECO_OK) return 0;
  d.InterpreteScrypt(0);
  d.CommandeType();
  while (const char* t = d.NextPhrase()) (void)t;
  return 0;
}
