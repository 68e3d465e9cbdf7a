// Steps of the state that belong to its politics module, which comes
// later: the groups' yearly evolution does nothing until then.
#include "model/etat.h"

void CEtat::EvolutionGroupe() {}
