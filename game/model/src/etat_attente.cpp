// Steps of the state that belong to its land, unrest and politics modules,
// which come later: the monthly run of the building sites, the groups'
// yearly evolution and the adviser subject figures.  Until then they do
// nothing (the subject figures read 0).
#include "model/etat.h"

void CEtat::RunChantier() {}
void CEtat::EvolutionGroupe() {}
float CEtat::GetValeurSujet(int) { return 0; }
