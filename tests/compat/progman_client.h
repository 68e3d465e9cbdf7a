// A Program Manager client for the tests: sends one command string, as the
// installer does, and says whether it was carried out.
#pragma once

#include <string>

#include "compat/ddeml.h"

inline bool ExecuterProgman(const std::string& commande) {
  DWORD instance = 0;
  if (DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
  HSZ service = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
  HCONV conv = DdeConnect(instance, service, service, nullptr);
  DWORD resultat = 0;
  std::string texte = commande;
  DdeClientTransaction(reinterpret_cast<LPBYTE>(texte.data()), static_cast<DWORD>(texte.size() + 1), conv, nullptr, 0,
                       XTYP_EXECUTE, 1000, &resultat);
  DdeDisconnect(conv);
  DdeFreeStringHandle(instance, service);
  DdeUninitialize(instance);
  return resultat != 0;
}
