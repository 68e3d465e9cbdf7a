// scrasm SOURCE.dlg... -o BASE
// Assembles the sources (UTF-8 text) as one program and writes BASE.scr and
// BASE.phr; errors are printed with their file and line, and nothing is
// written then.  A wrong command line ends with exit code 2, anything else
// that fails with 1.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <compat/host_files.h>

#include "kv_version.h"
#include "scrasm/scrasm.h"

namespace {
const char kUsage[] =
    "usage: scrasm SOURCE.dlg... -o BASE\n"
    "       scrasm --help | --version\n"
    "Assembles the dialogue sources (UTF-8 text) as one program and writes BASE.scr and BASE.phr.\n";

// A wrong command line: what is wrong, then the usage; exit code 2.
int Usage(const std::string& what) {
  std::fprintf(stderr, "scrasm: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// A dialogue source: text, far less than this.
constexpr size_t kLargestSource = 16u << 20;

// Written whole beside its name and renamed over it: never through a
// device or a FIFO in its place.
bool Ecrire(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!compat::replace_host_file(path, std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "scrasm: cannot write %s (%s)\n", path.c_str(),
                 compat::host_file_error_text(errno, compat::HostFileAct::Write));
    return false;
  }
  std::printf("scrasm: wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  std::string base;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("scrasm (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
    if (a == "-o") {
      if (i + 1 >= argc) return Usage("-o needs a name");
      base = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + a);
    } else {
      names.push_back(a);
    }
  }
  if (names.empty()) return Usage("no source to assemble");
  if (base.empty()) return Usage("-o BASE is required");
  std::vector<scrasm::Source> sources;
  for (const std::string& name : names) {
    compat::HostFile in = compat::read_host_file(name, kLargestSource);
    if (in.error) {
      std::fprintf(stderr, "scrasm: cannot read %s (%s)\n", name.c_str(), compat::host_file_error_text(in.error));
      return 1;
    }
    sources.push_back({name, std::move(in.bytes)});
  }
  const scrasm::Resultat r = scrasm::Assembler(sources);
  for (const std::string& e : r.erreurs) std::fprintf(stderr, "%s\n", e.c_str());
  if (!r.ok()) return 1;
  std::printf("scrasm: %zu dialogues, %zu phrases\n", r.dialogues.size(), r.textes.size());
  return Ecrire(base + ".scr", r.script) && Ecrire(base + ".phr", r.phrases) ? 0 : 1;
}
