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

#include <cerrno>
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

// Why a folder the player named is none that can be entered, as the end
// of a sentence about it: it is a file, its links loop, or it may not be
// entered (each is no missing folder), or it does not exist.
enum class Defaut { Absent, Fichier, Boucle, Refuse };
Defaut defaut_dossier(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return Defaut::Fichier;
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: return Defaut::Refuse;
    case ERROR_CANT_RESOLVE_FILENAME: return Defaut::Boucle;
    default: return Defaut::Absent;
  }
}

// Why the layer cannot read a file of the configuration (an error of
// compat::read_host_file), as the end of a sentence.
const char* raison_fichier(int e) {
  switch (e) {
    case EACCES: return "l'accès y est refusé";
    case ENODEV: return "ce n'est pas un fichier ordinaire";
    case EISDIR: return "c'est un dossier";
    case EFBIG: return "il est bien trop grand pour en être un";
    case ELOOP: return "ses liens forment une boucle";
    default: return "le disque ne peut pas le lire";
  }
}

// The message of a configuration file the layer cannot read.
std::string illisible(const char* quoi, const compat::ConfigFile& f) {
  return std::string(quoi) + " " + compat::host_to_cp1252(f.path) + " ne peut pas être lu : " + raison_fichier(f.error) +
         ".";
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

// The drives file, as the player writes its path.
std::string fichier_lecteurs() { return compat::host_to_cp1252(compat::config_dir() + "/drives.ini"); }

// A message built here: _pLastError holds it whole.
void erreur(std::string texte) {
  static std::string garde;
  garde = std::move(texte);
  _pLastError = garde.c_str();
  _pLastFile = nullptr;
}

// The message of an install folder too long to be read, naming where it
// comes from.
std::string trop_long(const std::string& source) {
  return "Le nom du dossier du jeu est trop long : " + source + " en donne un que le jeu ne peut pas lire.";
}

constexpr const char* kInstaller =
    "Installez le jeu avec le programme setup de son CD (./setup.sh dans les sources du jeu), ou lancez "
    "./play.sh, qui l'installe avec le CD d'exemple.";

}  // namespace

std::string DossierInstallation() {
  char valeur[GL_KEY_VALUE_MAX];
  if (GL_GetKeyStrValue(kCleInstallation, valeur) && valeur[0]) return valeur;
  // The environment holds the host's name of the folder.
  if (const char* env = std::getenv(kInstallEnv); env && *env) return compat::host_to_cp1252(env);
  return {};
}

int InitRacines() {
  const std::string install = DossierInstallation();
  if (install.empty()) {
    const compat::ConfigFile registre = compat::registry_file();
    char valeur[GL_KEY_VALUE_MAX];
    if (registre.error) erreur(illisible("Le registre", registre));
    else if (!GL_GetKeyStrValue(kCleInstallation, valeur) && GetLastError() == ERROR_MORE_DATA)
      erreur(trop_long(std::string("la clé HKEY_CURRENT_USER\\Software\\") + kCleInstallation + " du registre " +
                       compat::host_to_cp1252(registre.path)) +
             "\n" + kInstaller);
    else
      erreur(std::string("Kalvenor n'est pas installé : aucun dossier du jeu n'est inscrit.\n") + kInstaller +
             "\nLa variable d'environnement " + kInstallEnv + " peut aussi nommer le dossier du jeu.");
    return 0;
  }
  // The game joins its names to the folder with backslashes: a host
  // folder that holds one would lead elsewhere.
  if (install[0] == '/' && install.find('\\') != std::string::npos) {
    erreur("Le dossier du jeu " + install + " contient une barre oblique inversée, que le jeu prend pour un "
           "séparateur : installez-le dans un autre dossier.\n" + kInstaller);
    return 0;
  }
  if (!est_dossier(install)) {
    switch (defaut_dossier(install)) {
      case Defaut::Refuse:
        erreur("Le dossier du jeu " + install + " ne peut pas être ouvert : l'accès y est refusé.");
        break;
      case Defaut::Fichier:
        erreur("Le dossier du jeu " + install + " n'est pas un dossier : c'est un fichier.\n" + kInstaller);
        break;
      case Defaut::Boucle:
        erreur("Le dossier du jeu " + install + " ne peut pas être ouvert : ses liens forment une boucle.\n" +
               kInstaller);
        break;
      case Defaut::Absent:
        erreur("Le dossier du jeu " + install + " est introuvable : il a été déplacé ou effacé.\n" + kInstaller);
        break;
    }
    return 0;
  }
  const std::string dur = avec_separateur(install);
  if (dur.size() >= sizeof _txtExtDUR) {
    // The registry's value is shorter: the folder is the environment's.
    erreur(trop_long(std::string("la variable d'environnement ") + kInstallEnv) + " Nommez-y un dossier plus court.");
    return 0;
  }
  const std::string cd = racine_disque();
  if (cd.empty()) {
    // No drive is mapped: say where drives are mapped.
    if (const compat::ConfigFile lecteurs = compat::drives_file(); lecteurs.error) {
      erreur("Le CD de Kalvenor est introuvable!\n" + illisible("Le fichier des lecteurs", lecteurs));
      return 0;
    }
    erreur("Le CD de Kalvenor est introuvable!\nAucun lecteur n'est relié à un dossier : indiquez celui du CD dans " +
           fichier_lecteurs() + " (une ligne \"D: = /chemin/du/cd\"), ou lancez ./play.sh, qui y inscrit le CD "
           "d'exemple.");
    return 0;
  }
  if (!est_dossier(cd)) {
    // The drive stands for a folder that is not there (a disc not mounted,
    // a folder moved): name it, and where it is written.
    const char lettre = cd[0];
    const std::string variable = std::string("COMPAT_DRIVE_") + lettre;
    const auto dossier = compat::drive_folder(lettre);
    const std::string source = std::getenv(variable.c_str()) ? "la variable " + variable : fichier_lecteurs();
    const std::string relie = "Le CD de Kalvenor est introuvable!\nLe lecteur " + std::string(1, lettre) +
                              ": est relié au dossier " + compat::host_to_cp1252(dossier.value_or(""));
    // Mend: the message says why the folder cannot be entered (a file
    // was called missing, links that loop a folder refused).  The folder
    // itself is looked at: its root "D:\" is a path through it.
    switch (defaut_dossier(compat::host_to_cp1252(dossier.value_or("")))) {
      case Defaut::Refuse:
        erreur(relie + ", auquel l'accès est refusé : donnez-vous le droit d'y entrer, ou corrigez " + source + ".");
        break;
      case Defaut::Fichier: erreur(relie + ", qui n'est pas un dossier mais un fichier : corrigez " + source + "."); break;
      case Defaut::Boucle: erreur(relie + ", dont les liens forment une boucle : corrigez " + source + "."); break;
      case Defaut::Absent: erreur(relie + ", qui n'existe pas : montez-y le CD, ou corrigez " + source + "."); break;
    }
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
