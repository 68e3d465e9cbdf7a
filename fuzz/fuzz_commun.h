// What the fuzz targets share: the seeds a target makes itself, and the
// scratch file of a reader that takes a path.
//
// Seeds: the readers of files that the sample disc holds are seeded with
// those files (fuzz/seeds.txt); the others (records of the model, archives
// and packed files the library writes) build their seeds themselves, in
// their own encoding of an input.  scripts/fuzz.sh runs such a target once
// with FUZZ_SEEDS naming its empty corpus folder: Graines then calls
// `faire` with a function that writes one seed there, and ends the run.
//
// Scratch file: a file in a folder of this run's own under $TMPDIR, the
// folder removed when the run ends (libFuzzer ends with exit).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz {

using Graine = std::function<void(const std::vector<uint8_t>&)>;

// A seed: the bytes of `prefixe` then those of `corps`.
inline std::vector<uint8_t> Avec(std::vector<uint8_t> prefixe, const std::vector<uint8_t>& corps) {
  prefixe.insert(prefixe.end(), corps.begin(), corps.end());
  return prefixe;
}

inline void Graines(const std::function<void(const Graine&)>& faire) {
  const char* variable = std::getenv("FUZZ_SEEDS");
  if (!variable || !*variable) return;
  // Made absolute first: some targets make their seeds in their scratch folder.
  const std::string dossier = std::filesystem::absolute(variable).string();
  int n = 0;
  bool ok = true;
  faire([&](const std::vector<uint8_t>& octets) {
    const std::string nom = dossier + "/graine-" + std::to_string(n++);
    FILE* f = std::fopen(nom.c_str(), "wb");
    ok = ok && f && std::fwrite(octets.data(), 1, octets.size(), f) == octets.size();
    if (f) ok = std::fclose(f) == 0 && ok;
  });
  std::fprintf(stderr, "fuzz: %d seeds in %s\n", n, dossier.c_str());
  std::exit(ok && n > 0 ? 0 : 1);
}

// The folder of this run's scratch files, made at the first call and
// removed with them when the run ends.
inline const std::string& DossierDeTravail() {
  static const std::string dossier = [] {
    // Absolute: a target may change its folder.
    std::string modele = (std::filesystem::absolute(std::filesystem::temp_directory_path()) / "kv-fuzz-XXXXXX").string();
    if (!::mkdtemp(modele.data())) std::abort();
    static std::string retirer;
    retirer = modele;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(retirer, ec);
    });
    return modele;
  }();
  return dossier;
}

// The path of the scratch file `nom`.
inline std::string FichierDeTravail(const std::string& nom) { return DossierDeTravail() + "/" + nom; }

// The bytes of the file at `chemin` (none when it cannot be read).
inline std::vector<uint8_t> Lire(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the bytes to the scratch file `nom`; its path, or "" when it
// could not be written.
inline std::string Ecrire(const std::string& nom, const uint8_t* data, size_t size) {
  const std::string chemin = FichierDeTravail(nom);
  FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) return "";
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok ? chemin : "";
}

}  // namespace fuzz
