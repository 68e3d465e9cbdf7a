// The disc's installer data: Setup.ini with its keys, folder and file lists
// and demo records, the menu's and demo browser's pictures and sounds, the
// demo texts and slides, the dialogs' texts and pages, and the programs the
// installer copies and starts: this build's own, each folder of programs
// with the libraries they load beside them (the programs look for them in
// their own folder first).
//
// Runs after the steps that write the install folder's files (its font,
// its help pages) onto the disc: the file lists name them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <compat/cp1252.h>
#include <compat/host_files.h>
#include <compat/detail/host.h>

#include "mkdata/mkdata.h"
#include "mkdata/slides.h"
#include "mkdata/sounds.h"
#include "setup_art.h"

namespace {

namespace fs = std::filesystem;
using setup_art::Button;
using setup_art::Look;
using setup_art::Surface;

// Menu buttons 2 to 8: key word, label, place.
struct MenuButton {
  // Its value also names the [BTN C ...] key for the pressed picture, and the A and C keys are
  // emitted in this array's order.
  const char* word;  // "INSTALL" -> [BTN A INSTALL]
  const char* file;  // picture name below SETUP\ (A_ hover, C_ pressed)
  Button button;
  int text_height;
};
// Rectangles are (left, top, right, bottom) in pixels of the 640 x 480 menu picture.
// write_pictures draws each plate there on MENU.TGA and cuts the A_ and C_ pictures from exactly
// this rectangle, writing its corner into the TGA origin fields. Moving a rectangle therefore
// moves the plate and its overlays together.
const MenuButton kMenu[] = {
    {"INSTALL", "DIRECTX", {{380, 214, 610, 256}, "INSTALLER DIRECTX"}, 18},
    {"JOUER", "JOUER", {{380, 150, 610, 200}, "JOUER"}, 26},
    {"QUITTER", "QUITTER", {{380, 270, 610, 312}, "QUITTER"}, 18},
    {"DEMOS", "DEMOS", {{20, 410, 160, 444}, "DÉMOS"}, 16},
    {"TECHNIQUE", "AIDE", {{174, 410, 314, 444}, "AIDE TECHNIQUE"}, 14},
    {"PLUS", "BONUS", {{328, 410, 468, 444}, "BONUS"}, 16},
    {"INTERNET", "INTERNET", {{482, 410, 622, 444}, "INTERNET"}, 16},
};

// Demo browser buttons 2 to 5.
struct BrowserButton {
  const char* file;
  Button button;
  int sign;  // -1 left, 1 right, 0 none
};
// The spaces padding the first and third labels keep the text clear of the triangles that
// write_pictures draws 20 px inside their left or right edge. Every demo record names the same A_
// and C_ pictures of these buttons.
const BrowserButton kBrowser[] = {
    {"PREC", {{24, 380, 164, 420}, "    PRÉCÉDENTE"}, -1},
    {"VOIR", {{178, 370, 358, 430}, "VOIR LA DÉMO"}, 0},
    {"SUIV", {{372, 380, 512, 420}, "SUIVANTE    "}, 1},
    {"MENU", {{526, 380, 626, 420}, "MENU"}, 0},
};

// A sound lasts notes.size() * seconds: for [SND PLAY], 4 notes of 0.12 s give 0.48 s.
struct Sound {
  const char* key;
  const char* file;
  std::vector<double> notes;  // Hz, one after the other
  double seconds;
};
const Sound kSounds[] = {
    {"[SND BOUTON]", "SURVOL", {1568}, 0.06},
    {"[SND BOUTON PRESSE]", "CLIC", {784}, 0.08},
    {"[SND INSTALL]", "DIRECTX", {523, 659}, 0.12},
    {"[SND QUIT]", "QUITTER", {659, 523, 392}, 0.14},
    {"[SND BOUTON BOTTOM]", "BOUTON", {880, 1175}, 0.08},
    {"[SND PLAY]", "JOUER", {523, 659, 784, 1047}, 0.12},
    {"[SND GAUCHE]", "GAUCHE", {988, 784}, 0.08},
    {"[SND DROIT]", "DROIT", {784, 988}, 0.08},
    {"[SND MILIEU]", "MILIEU", {659, 880, 1319}, 0.1},
    {"[SND SOMMAIRE]", "SOMMAIRE", {784, 587, 784}, 0.09},
};

// type is written into the demo's Setup.ini record just before its file list, and text goes to
// Demos/DEMO<n>.TXT.
struct Demo {
  const char* type;
  std::vector<std::string> files;
  std::vector<std::string> text;  // footer, heading, body lines
};
// Built once on first call. A demo's position here is the number n in FOND<n>.TGA, DEMO<n>.TXT and
// the [DEMO<n>] key, so reordering renumbers all of them.
const std::vector<Demo>& demos() {
  static const std::vector<Demo> d = {
      {"UBB",
       {"DEMOS\\KALVENOR.RVF"},
       {"Démo 1 sur 3", "Kalvenor",
        "Le film de présentation du jeu.", "",
        "Un continent à gouverner, des élections à gagner, une économie à bâtir : "
        "découvrez en images le monde de Kalvenor.",
        "", "Pendant le film, une touche ou un clic de souris vous ramène au menu."}},
      {"TGA",
       {"DEMOS\\DIAPO01.TGA", "DEMOS\\DIAPO02.TGA", "DEMOS\\DIAPO03.TGA", "DEMOS\\DIAPO04.TGA",
        "DEMOS\\DIAPO05.TGA", "DEMOS\\DIAPO06.TGA"},
       {"Démo 2 sur 3", "Visite guidée",
        "Six tableaux pour faire le tour du jeu : le palais, l'économie, le monde et ses routes "
        "commerciales, les conseillers.",
        "", "Chaque image reste cinq secondes. Une touche passe à la suivante, Échap arrête la visite."}},
      {"UBB",
       {"DEMOS\\PLANETE.RVF"},
       {"Démo 3 sur 3", "La planète",
        "Survolez la planète de Kalvenor, ses océans, ses déserts et ses grandes plaines cultivées.",
        "", "Une touche ou un clic de souris arrête le film."}},
  };
  return d;
}

// Only turns slashes into backslashes; the letters' case is kept as given.
std::string upper_path(std::string s) {
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

// mkdata's own program.
std::string self() {
  // readlink does not end the string with a NUL, so one byte is kept free for the terminator that
  // is stored below.
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // On failure the path is empty, and host_of then resolves build paths against the working
  // folder.
  if (n <= 0) return {};
  path[n] = 0;
  return path;
}

// The programs and libraries of this build that the disc holds, relative
// to mkdata's folder (set by the build), and their folders on the disc:
// the install image at the root, the demo players in the demos' folder.
struct BuildFile {
  const char* build;
  bool program;
};
// Both tables hold the two libraries, so each folder on the disc gets its own copy.
const BuildFile kImage[] = {
    {MKDATA_KV, true}, {MKDATA_SETUP, true}, {MKDATA_LIBVORN, false}, {MKDATA_LIBCOMPAT, false}};
const BuildFile kPlayers[] = {
    {MKDATA_UBBPLAYER, true}, {MKDATA_TGAPLAYER, true}, {MKDATA_LIBVORN, false}, {MKDATA_LIBCOMPAT, false}};

// Joins the build path to mkdata's own folder and folds any ".." away: with mkdata in
// /b/tools/mkdata and build "../kv/KV.EXE" the result is /b/tools/kv/KV.EXE.
std::string host_of(const BuildFile& f) {
  return (fs::path(self()).parent_path() / f.build).lexically_normal().string();
}

// Copies the build's files into a folder of the disc; their names below it
// go to `names`.
bool copy_build_files(const mkdata::Context& c, const std::string& folder, const BuildFile* files,
                      size_t count, std::vector<std::string>* names) {
  for (size_t i = 0; i < count; ++i) {
    // The name on the disc is the build file's own file name, whatever folder it came from.
    const std::string from = host_of(files[i]), name = fs::path(from).filename().string();
    const compat::HostFile in = compat::read_host_file(from, compat::kLargestFile);
    if (in.error) {
      std::fprintf(stderr, "mkdata: cannot read %s, which the disc holds (%s; building mkdata builds it)\n",
                   from.c_str(), compat::host_file_error_text(in.error));
      return false;
    }
    const std::string& bytes = in.bytes;
    // folder is "" or ends in "/", so plain concatenation yields a valid path.
    const std::string to = c.disc + "/" + folder + name;
    if (!c.write(to, bytes)) return false;
    std::error_code ec;
    // Programs get mode 0755 and libraries 0644.
    fs::permissions(to,
                    files[i].program ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec
                                     : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::others_read,
                    ec);
    if (ec) {
      std::fprintf(stderr, "mkdata: cannot set the permissions of %s: %s\n", to.c_str(), ec.message().c_str());
      return false;
    }
    // A name is recorded only after its file was written and given its permissions.
    names->push_back(folder + name);
  }
  return true;
}

// Files below a folder of the disc (its temporary files apart), relative
// paths with backslashes, sorted.
std::vector<std::string> files_below(const std::string& root, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads make a missing folder yield an empty list instead of throwing; an
  // error partway stops the walk with what was found so far.
  for (auto it = fs::recursive_directory_iterator(root + "/" + folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // A temporary file (one being written, or left by a killed run:
    // "<file>.<process>.tmp") is no file of the disc.
    const std::string name = it->path().filename().string();
    // The comparison ignores case, so ".TMP" counts as temporary too.
    const bool temporary = name.size() > 4 && compat::cp1252_iequal(name.substr(name.size() - 4), ".tmp");
    // Paths are relative to the disc root, so a file under Musiques is listed as
    // "Musiques\<name>".
    if (it->is_regular_file() && !temporary) out.push_back(upper_path(fs::relative(it->path(), root).string()));
  }
  // Sorting makes the lists, and so Setup.ini, the same on every run.
  std::sort(out.begin(), out.end());
  return out;
}

// Setup.ini is left out: it is being written, and counting the copy an
// earlier run left would make the figure depend on whether there was one.
uint64_t megabytes_of(const std::string& root, const std::vector<std::string>& files) {
  // Each file is rounded up to whole 2048-byte blocks and the total to whole megabytes: files of 1
  // and 3000 bytes count 2048 + 4096 = 6144 bytes, which gives 1.
  uint64_t bytes = 0;
  // f is a copy, so turning its backslashes into slashes leaves the caller's list intact.
  for (auto f : files) {
    if (f == "Setup.ini") continue;
    std::replace(f.begin(), f.end(), '\\', '/');
    std::error_code ec;
    const uintmax_t size = fs::file_size(root + "/" + f, ec);
    // A file that cannot be measured adds nothing.
    if (!ec) bytes += (size + 2047) / 2048 * 2048;
  }
  return (bytes + 1048575) / 1048576;
}

bool write_pictures(const mkdata::Context& c) {
  // Menu: the background with its buttons at rest; hover and pressed
  // pictures cut from the same picture drawn with lit or sunk buttons.
  for (Look look : {Look::kIdle, Look::kHover, Look::kPressed}) {
    Surface s(640, 480);
    setup_art::draw_menu_background(s);
    for (const MenuButton& b : kMenu) setup_art::draw_button(s, b.button, look, b.text_height);
    if (look == Look::kIdle) {
      if (!c.write(c.disc + "/SETUP/MENU.TGA", s.tga())) return false;
      continue;
    }
    for (const MenuButton& b : kMenu) {
      const RECT& r = b.button.r;
      std::string name = std::string(look == Look::kHover ? "A_" : "C_") + b.file + ".TGA";
      // The cut's corner goes into the TGA origin fields, which place the overlay over MENU.TGA.
      if (!c.write(c.disc + "/SETUP/" + name, s.tga(r.left, r.top, r.right - r.left, r.bottom - r.top)))
        return false;
    }
  }
  // Demo browser: one background per demo, the buttons shared.
  for (size_t d = 0; d < demos().size(); ++d) {
    // Every demo gets a background in each look, but only demo 0's hover and pressed pictures are
    // cut (below), since all records share them.
    for (Look look : {Look::kIdle, Look::kHover, Look::kPressed}) {
      Surface s(640, 480);
      setup_art::draw_demo_background(s, static_cast<int>(d));
      for (const BrowserButton& b : kBrowser) {
        setup_art::draw_button(s, b.button, look, 16);
        const RECT& r = b.button.r;
        // Signs brighten on hover and keep the gold tone otherwise.
        COLORREF sign = look == Look::kHover ? RGB(255, 250, 230) : RGB(232, 196, 96);
        // Triangles of size 8 sit 20 px in from the edge at mid-height: PREC's is centred on (44,
        // 400).
        if (b.sign < 0) setup_art::draw_sign(s, r.left + 20, (r.top + r.bottom) / 2, 8, -1, sign);
        if (b.sign > 0) setup_art::draw_sign(s, r.right - 20, (r.top + r.bottom) / 2, 8, 1, sign);
      }
      if (look == Look::kIdle) {
        // FOND<d> matches the background path written into the [DEMO<d>] record.
        if (!c.write(c.disc + "/Demos/FOND" + std::to_string(d) + ".TGA", s.tga())) return false;
        continue;
      }
      if (d != 0) continue;
      for (const BrowserButton& b : kBrowser) {
        const RECT& r = b.button.r;
        std::string name = std::string(look == Look::kHover ? "A_" : "C_") + b.file + ".TGA";
        if (!c.write(c.disc + "/Demos/" + name, s.tga(r.left, r.top, r.right - r.left, r.bottom - r.top)))
          return false;
      }
    }
  }
  // The bonus folder: two wallpapers.
  for (int i = 0; i < 2; ++i) {
    Surface s(640, 480);
    if (i == 0) {
      setup_art::draw_menu_background(s);
    } else {
      // Slide 0 is the title slide, already 640 x 480, so it fills the wallpaper unscaled.
      setup_art::draw_picture(s, mkdata::slide_picture(0), 0, 0, 640, 480);
    }
    if (!c.write(c.disc + "/BONUS/FOND" + std::to_string(i + 1) + ".TGA", s.tga())) return false;
  }
  return true;
}

bool write_sounds(const mkdata::Context& c) {
  // All sounds are 22050 Hz stereo.
  const uint32_t rate = 22050;
  for (const Sound& s : kSounds) {
    std::vector<int16_t> stereo;
    for (double f : s.notes) {
      // Each mono sample is stored twice, giving interleaved left and right channels with the same
      // signal; the notes are appended one after another.
      for (int16_t v : mkdata::note(f, s.seconds, rate, 0.35, true)) {
        stereo.push_back(v);
        stereo.push_back(v);
      }
    }
    if (!c.write(c.disc + "/SETUP/SONS/" + s.file + ".WAV", mkdata::wav_file(stereo, rate, 2))) return false;
  }
  return true;
}

// title and paragraphs are inserted as they are, so they must already be text HTML accepts.
std::string page(const std::string& title, const std::vector<std::string>& paragraphs) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head><meta charset=\"utf-8\"><title>" + title +
                     "</title></head>\n<body style=\"font-family: sans-serif; max-width: 40em; margin: 2em auto\">\n<h1>" +
                     title + "</h1>\n";
  for (const auto& p : paragraphs) html += "<p>" + p + "</p>\n";
  return html + "</body>\n</html>\n";
}

bool write_texts(const mkdata::Context& c) {
  // Lines are joined with CRLF and written in the bytes they were given.
  auto text = [&](const std::string& rel, const std::vector<std::string>& lines) {
    std::vector<std::string> cp;
    for (const auto& l : lines) cp.push_back(l);
    return c.write(c.disc + "/" + rel, mkdata::crlf(cp));
  };
  // Literals are CP1252 bytes already: the texts go out as the disc holds them.
  if (!text("DEMO0/DIALOG1.TXT", {"La copie des fichiers a échoué.", "L'installation est annulée."}) ||
      !text("DEMO0/DIALOG2.TXT",
            {"L'espace libre sur ce disque est inférieur à l'espace recommandé.", "Voulez-vous continuer ?"}) ||
      !text("DEMO0/DIALOG3.TXT", {"Il n'y a pas assez d'espace libre sur ce disque.", "Choisissez un autre disque."}) ||
      !text("DEMO0/DIALOG5.TXT", {"Impossible de créer le répertoire d'installation."}) ||
      !text("BONUS/LISEZMOI.TXT", {"Kalvenor - les bonus du CD-ROM", "",
                                   "FOND1.TGA et FOND2.TGA : deux fonds d'écran de 640 x 480."}))
    return false;
  for (size_t d = 0; d < demos().size(); ++d) {
    if (!text("Demos/DEMO" + std::to_string(d) + ".TXT", demos()[d].text)) return false;
  }
  auto html = [&](const std::string& rel, const std::string& title, const std::vector<std::string>& paragraphs) {
    std::vector<std::string> utf;
    // The page declares utf-8, so the CP1252 literals are converted first.
    for (const auto& p : paragraphs) utf.push_back(compat::cp1252_to_utf8(p));
    return c.write(c.disc + "/" + rel, page(compat::cp1252_to_utf8(title), utf));
  };
  return html("DEMO0/VORN.HTM", "Vorn Interactive",
              {"Bienvenue sur la page de Vorn Interactive, l'éditeur de Kalvenor.",
               "Retrouvez ici les nouvelles du jeu, les mises à jour et les réponses aux questions les plus "
               "fréquentes."}) &&
         html("LISEZMOI.HTM", "Kalvenor - aide technique",
              {"Configuration conseillée : un processeur de 133 MHz, 16 Mo de mémoire, un affichage de "
               "1024 x 768 en milliers de couleurs et une carte son.",
               "Le jeu lit ses données sur le CD-ROM : laissez-le dans le lecteur pendant la partie.",
               "Si l'image saute ou si le son grésille, fermez les autres programmes avant de lancer le jeu."}) &&
         html("DIRECTX/DIRECTX.HTM", "DirectX",
              {"Kalvenor affiche ses images et joue ses sons par DirectX.",
               "Sur ce système, ces services sont fournis avec le jeu : il n'y a rien à installer."});
}

// Appends a section: its header, one line per entry, then a blank line.
void list(std::vector<std::string>& ini, const char* header, const std::vector<std::string>& entries) {
  ini.push_back(header);
  for (const auto& e : entries) ini.push_back(e);
  ini.push_back("");
}

bool write_setup(const mkdata::Context& c) {
  // The install image: Setup.ini, the programs with their libraries, the
  // game's icon beside it (the desktop entry shows it), and the install
  // folder's files that the earlier steps wrote onto the disc.
  std::vector<std::string> image = {"Setup.ini"}, players;
  if (!copy_build_files(c, "", kImage, std::size(kImage), &image) ||
      !copy_build_files(c, "Demos/", kPlayers, std::size(kPlayers), &players))
    return false;
  // A 128 x 128 RGBA icon; an empty encoding counts as failure.
  const std::vector<uint8_t> icon = compat::host::encode_png(setup_art::game_icon(128), 128, 128, 4);
  if (icon.empty() || !c.write(c.disc + "/kv.png", icon)) return false;
  image.push_back("kv.png");
  std::vector<std::string> install_files;
  // c.install_files are the files earlier steps wrote for the install folder.
  for (const std::string& f : c.install_files) install_files.push_back(upper_path(f));
  std::sort(install_files.begin(), install_files.end());

  // The full install is the minimal one plus the Musiques folder and every file found below it.
  std::vector<std::string> mini_files = image;
  mini_files.insert(mini_files.end(), install_files.begin(), install_files.end());
  std::vector<std::string> mini_dirs = {"Aide", "saves"};
  std::vector<std::string> maxi_files = mini_files, maxi_dirs = mini_dirs;
  maxi_dirs.push_back("Musiques");
  for (const auto& f : files_below(c.disc, "Musiques")) maxi_files.push_back(f);
  // Sizes are measured now, so every listed file must already be on the disc; the programs and
  // icon were written just above.
  const uint64_t mini_mb = megabytes_of(c.disc, mini_files), maxi_mb = megabytes_of(c.disc, maxi_files);

  // Needed space is the measured figure plus 1 MB and recommended space plus 20 MB: for 37 MB of
  // files, 38 and 57.
  std::vector<std::string> ini = {
      "[AppName]", "Kalvenor", "[AppExe]", "KV.EXE", "[GET DIR]", "C:\\KALVENOR\\INSTALL",
      "[GET DIR TXT]", "Répertoire d'installation", "[DISQUE DUR]", "Installation sur le disque dur",
      "[INSTALL MINI]", "Installation minimale", "[INSTALL MAXI]", "Installation complète (avec les musiques)",
      "[PLACE NECESSAIRE MINI]", std::to_string(mini_mb + 1), "[PLACE RECOMMANDEE MINI]",
      std::to_string(mini_mb + 20), "[PLACE NECESSAIRE MAXI]", std::to_string(maxi_mb + 1),
      "[PLACE RECOMMANDEE MAXI]", std::to_string(maxi_mb + 20), "[PLACE NECESSAIRE TXT]", "Espace nécessaire :",
      "[PLACE RECOMMANDEE TXT]", "Espace recommandé :", "[MEGA OCTETS]", "Mo", "[DRIVE TXT 1]", "Disque",
      "[DRIVE TXT 2]", "Mo libres", "[OUI]", "OK", "[NON]", "Annuler", "[QUITTER]", "Quitter",
      "[PROGRESS BAR TITLE]", "Copie des fichiers de Kalvenor", "[WARNING]", "Kalvenor", "[QUIT]",
      "Voulez-vous vraiment quitter ?", "[CHANGE CD TXT]", "Veuillez insérer le CD-ROM de Kalvenor.",
      "[CHANGE CD 1 TXT]", "Veuillez insérer le CD-ROM de Kalvenor dans le lecteur.", "[CHANGE CD TXT2]",
      "Insérez le CD-ROM de Kalvenor pour voir cette démo.", "[DDRAW NOT INSTALLED]",
      "DirectX n'est pas installé : utilisez le bouton DirectX.", "[COPYRIGHT]", "Kalvenor - Vorn Interactive",
      "[REPERTOIRE DEMO]", "DEMOS\\", "[PlusDir]", "BONUS", "[PlusTest]", "BONUS\\LISEZMOI.TXT",
      "[UNINSTALL NAME]", "Désinstaller Kalvenor", "[DemoPlayerUbb]", "UBBPLAYER.EXE", "[DemoPlayerTga]",
      "TGAPLAYER.EXE", "[FOND SETUP]", "SETUP\\MENU.TGA", "[DIRECTX INSTALL]", "DIRECTX\\DIRECTX.HTM", "[HELP]",
      "LISEZMOI.HTM"};
  for (const Sound& s : kSounds) {
    ini.push_back(s.key);
    ini.push_back(std::string("SETUP\\SONS\\") + s.file + ".WAV");
  }
  // The A keys of all menu buttons come first, then the C keys.
  for (const char* state : {"A", "C"}) {
    for (const MenuButton& b : kMenu) {
      ini.push_back(std::string("[BTN ") + state + " " + b.word + "]");
      ini.push_back(std::string("SETUP\\") + state + "_" + b.file + ".TGA");
    }
  }
  // A blank line closes the key block before the lists.
  ini.push_back("");
  list(ini, "[DIRECTORY MINI]", mini_dirs);
  list(ini, "[FILES TO COPY INSTALL MINI]", mini_files);
  list(ini, "[DIRECTORY MAXI]", maxi_dirs);
  list(ini, "[FILES TO COPY INSTALL MAXI]", maxi_files);
  // Each record holds: header, empty line, text file, background, the four buttons' A pictures
  // then their C pictures, the type, the demo's files, and END.
  for (size_t d = 0; d < demos().size(); ++d) {
    const Demo& demo = demos()[d];
    ini.push_back("[DEMO" + std::to_string(d) + "]");
    ini.push_back("");  // no big file
    ini.push_back("DEMOS\\DEMO" + std::to_string(d) + ".TXT");
    ini.push_back("DEMOS\\FOND" + std::to_string(d) + ".TGA");
    for (const char* state : {"A", "C"})
      for (const BrowserButton& b : kBrowser) ini.push_back(std::string("DEMOS\\") + state + "_" + b.file + ".TGA");
    ini.push_back(demo.type);
    for (const auto& f : demo.files) ini.push_back(f);
    ini.push_back("END");
    ini.push_back("");
  }
  // Setup.ini gets CRLF line endings.
  return c.write(c.disc + "/Setup.ini", mkdata::crlf(ini));
}

}  // namespace

// mkdata itself stays first; the rest are sorted so unique drops the libraries that appear in both
// tables.
std::vector<std::string> mkdata::build_files() {
  std::vector<std::string> out = {self()};
  for (const BuildFile& f : kImage) out.push_back(host_of(f));
  for (const BuildFile& f : kPlayers) out.push_back(host_of(f));
  std::sort(out.begin() + 1, out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// && stops at the first failing writer, so nothing after it runs.
static mkdata::Step setup_step("95-setup", [](const mkdata::Context& c) {
  return write_pictures(c) && write_sounds(c) && write_texts(c) && write_setup(c);
});
