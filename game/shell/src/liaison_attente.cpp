// Answers of the binding callbacks until they read the model: literals as
// the callbacks give them, fixed values for variable codes, the interface
// words for their codes.
#include "shell/codes_liaison.h"
#include "shell/liaison.h"
#include "shell/textes.h"

int GetOnOff(int) { return 1; }
int GetColor(int id) { return EstVariable(id) ? COUL_TEXTE : id; }
int GetSprCurseur(int id) { return EstVariable(id) ? 0 : id; }
int Getspr(int id) { return EstVariable(id) ? IndexDe(id) : id; }
int GetNbItem(int id) { return EstVariable(id) ? 3 : (id & ~0xFF); }
float GetRange(int id) { return EstVariable(id) ? 100.0f : static_cast<float>(id); }
double GetValeur(int id) { return EstVariable(id) ? 50.0 : id; }
int SetValeur(int, float) { return 0; }
const char* GetTexte(int id) {
  const int mot = CodeDe(id) == T_INTERFACE ? IndexDe(id) : CodeDe(id) == T_INTERFACE2 ? 256 + IndexDe(id) : -1;
  if (EstVariable(id) && mot >= 0 && mot < NB_MOTS_INTERFACE) return ttInterface[mot];
  return "Texte";
}
