// The dialogue interpreter on a random script image, phrase image, variable
// block and answers.  Input: dialogue number, run count, that many answers,
// 22 bytes of variables, a 16-bit script length, the script, the phrases.
#include <cstdint>
#include <vector>

#include "dialogue/adresses.h"
#include "dialogue/decoscr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t objet[16] = {'t', 'e', 'x', 't', 'e'};
  static const uint32_t handle = AdressesScript().Enregistrer(objet, sizeof objet);
  (void)handle;  // handle 1: block fields holding 1 designate the object
  if (size < 2) return 0;
  const uint16_t dialogue = data[0];
  const size_t runs = data[1] % 32;
  size_t pos = 2;
  if (size < pos + runs + 22 + 2) return 0;
  const uint8_t* answers = data + pos;
  pos += runs;
  uint8_t vars[22];
  for (uint8_t& v : vars) v = data[pos++];
  const size_t longueur = data[pos] | (data[pos + 1] << 8);
  pos += 2;
  const size_t scriptLen = longueur < size - pos ? longueur : size - pos;
  const std::vector<uint8_t> script(data + pos, data + pos + scriptLen);
  const std::vector<uint8_t> phrases(data + pos + scriptLen, data + size);
  CDecoscr d(&script, &phrases);
  if (d.InitDialogue(dialogue, vars, sizeof vars) != DECO_OK) return 0;
  for (size_t k = 0; k < runs; ++k) {
    const uint8_t r = d.InterpreteScrypt(answers[k]);
    d.CommandeType();
    while (const char* t = d.NextPhrase()) (void)t;
    if (r >= DECO_FIN) break;
  }
  return 0;
}
