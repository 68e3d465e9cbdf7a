// scrasm SOURCE.dlg... -o BASE
// Assembles the sources (UTF-8 text) as one program and writes BASE.scr and
// BASE.phr; errors are printed with their file and line, and nothing is
// written then.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kv_version.h"
#include "scrasm/scrasm.h"

namespace {
bool Ecrire(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "scrasm: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("scrasm: wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<scrasm::Source> sources;
  std::string base;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--version") {
      std::printf("scrasm (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
    if (a == "-o" && i + 1 < argc) {
      base = argv[++i];
      continue;
    }
    std::ifstream in(a, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "scrasm: cannot read %s\n", a.c_str());
      return 1;
    }
    sources.push_back({a, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  if (sources.empty() || base.empty()) {
    std::fprintf(stderr, "usage: scrasm SOURCE.dlg... -o BASE  (writes BASE.scr and BASE.phr)\n");
    return 2;
  }
  const scrasm::Resultat r = scrasm::Assembler(sources);
  for (const std::string& e : r.erreurs) std::fprintf(stderr, "%s\n", e.c_str());
  if (!r.ok()) return 1;
  std::printf("scrasm: %zu dialogues, %zu phrases\n", r.dialogues.size(), r.textes.size());
  return Ecrire(base + ".scr", r.script) && Ecrire(base + ".phr", r.phrases) ? 0 : 1;
}
