// Answers of the binding callbacks until they read the model: literals as
// the callbacks give them, fixed values for variable codes.
#include "shell/codes_liaison.h"
#include "shell/liaison.h"

int GetOnOff(int) { return 1; }
int GetColor(int id) { return EstVariable(id) ? COUL_TEXTE : id; }
int GetSprCurseur(int id) { return EstVariable(id) ? 0 : id; }
int Getspr(int id) { return EstVariable(id) ? IndexDe(id) : id; }
int GetNbItem(int id) { return EstVariable(id) ? 3 : (id & ~0xFF); }
float GetRange(int id) { return EstVariable(id) ? 100.0f : static_cast<float>(id); }
double GetValeur(int id) { return EstVariable(id) ? 50.0 : id; }
int SetValeur(int, float) { return 0; }
const char* GetTexte(int) { return "Texte"; }
