// The data roots: the install folder, the install level and the data disc,
// which the location codes of the file names resolve to.
//
// Install folder: the default value of the registry key
// Software\Vorn\Kalvenor\GameDirectory; when the registry holds none, the
// environment variable KV_INSTALL_DIR.  Install level: 2 when the music
// is in the install folder ("Musiques\Music1.apc"), else 1.  Disc: the
// first drive from D: to Z: whose root holds the sprite-bank list, else the
// first mapped drive from D: on.
#include <compat/cp1252.h>
#include <compat/paths.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "shell/kvapp.h"
#include "vorn/gl.h"

namespace {

bool est_dossier(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool est_fichier(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string avec_separateur(std::string s) {
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

// The disc's root as "X:\", or empty.
std::string racine_disque() {
  char premier = 0;
  for (char l = 'D'; l <= 'Z'; ++l) {
    if (!compat::drive_folder(l)) continue;
    const std::string root = std::string(1, l) + ":\\";
    if (est_fichier(root + kDiscMarker)) return root;
    if (!premier) premier = l;
  }
  return premier ? std::string(1, premier) + ":\\" : std::string();
}

}  // namespace

std::string DossierInstallation() {
  char valeur[GL_KEY_VALUE_MAX];
  if (GL_GetKeyStrValue(kCleInstallation, valeur) && valeur[0]) return valeur;
  if (const char* env = std::getenv(kInstallEnv); env && *env) return env;
  return {};
}

int InitRacines() {
  const std::string install = DossierInstallation();
  if (install.empty()) {
    _pLastError = "Kalvenor n'est pas installé : le dossier du jeu est introuvable.";
    _pLastFile = nullptr;
    return 0;
  }
  if (!est_dossier(install)) {
    static std::string nom;
    nom = install;
    _pLastError = "%s est introuvable!";
    _pLastFile = nom.c_str();
    return 0;
  }
  const std::string dur = avec_separateur(install);
  const std::string cd = racine_disque();
  if (dur.size() >= sizeof _txtExtDUR || cd.empty()) {
    if (dur.size() >= sizeof _txtExtDUR) {
      _pLastError = "Le nom du dossier du jeu est trop long.";
      _pLastFile = nullptr;
      return 0;
    }
    // No drive is mapped: say where drives are mapped.
    static std::string texte;
    texte = "Le CD de Kalvenor est introuvable!\nAucun lecteur n'est relié à un dossier : indiquez celui du "
            "CD dans " +
            compat::utf8_to_cp1252(compat::config_dir()) + "/drives.ini (une ligne \"D: = /chemin/du/cd\").";
    _pLastError = texte.c_str();
    _pLastFile = nullptr;
    return 0;
  }
  std::snprintf(_txtExtDUR, sizeof _txtExtDUR, "%s", dur.c_str());
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s", cd.c_str());
  _NiveauInstall = est_fichier(dur + "Musiques\\Music1.apc") ? 2 : 1;
  return 1;
}

void GetTexteErreur(int code) {
  switch (code) {
    case 1:
      _pLastError = "%s est introuvable!";
      break;
    case 2:
      _pLastError = "%s a un problème de lecture!";
      break;
    case 3:
      _pLastError = "%s n'est pas un fichier de sprites";
      break;
    case 4:
      _pLastError = "Il n'y a pas assez de mémoire!";
      break;
    default:
      break;
  }
}
