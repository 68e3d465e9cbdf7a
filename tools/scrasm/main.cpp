// scrasm SOURCE.dlg... -o BASE
// Assembles the sources (UTF-8 text) as one program and writes BASE.scr and
// BASE.phr, both or neither; errors are printed with their file and line,
// and nothing is written then.  A wrong command line ends with exit code 2,
// anything else that fails with 1.
#include <unistd.h>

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

// A script file kept in memory until its phrases are written: far more
// than the assembler writes.
constexpr size_t kLargestKept = 64u << 20;

void CannotWrite(const std::string& path, int error) {
  std::fprintf(stderr, "scrasm: cannot write %s (%s)\n", path.c_str(),
               compat::host_file_error_text(error, compat::HostFileAct::Write));
}

// The script and its phrases go together: a new script beside the old
// phrases would speak the wrong texts.  Each file is written whole beside
// its name and renamed over it (never through a device or a FIFO in its
// place); when the phrases cannot be written, the script goes back to
// what it was (or away, when there was none).
bool EcrireLesDeux(const std::string& base, const scrasm::Resultat& r) {
  const std::string scr = base + ".scr", phr = base + ".phr";
  const compat::HostFile ancien = compat::read_host_file(scr, kLargestKept);
  const bool avant = ancien.error != ENOENT;
  if (ancien.error == EFBIG || ancien.error == EACCES || ancien.error == EPERM) {
    std::fprintf(stderr, "scrasm: cannot write %s: what it holds could not be kept to be put back should %s fail (%s)\n",
                 scr.c_str(), phr.c_str(), compat::host_file_error_text(ancien.error));
    return false;
  }
  if (avant && ancien.error) {  // a device, a FIFO, a folder: the writer refuses it so
    CannotWrite(scr, ancien.error);
    return false;
  }
  if (!compat::replace_host_file(scr, std::string(r.script.begin(), r.script.end()))) {
    CannotWrite(scr, errno);
    return false;
  }
  if (!compat::replace_host_file(phr, std::string(r.phrases.begin(), r.phrases.end()))) {
    CannotWrite(phr, errno);
    const bool remis = avant ? compat::replace_host_file(scr, ancien.bytes) : ::unlink(scr.c_str()) == 0;
    if (remis)
      std::fprintf(stderr, avant ? "scrasm: %s is left as it was\n" : "scrasm: %s is not written either\n", scr.c_str());
    else
      std::fprintf(stderr, "scrasm: %s could not be put back as it was (%s): it does not go with %s, assemble again\n",
                   scr.c_str(), compat::host_file_error_text(errno, compat::HostFileAct::Write), phr.c_str());
    return false;
  }
  std::printf("scrasm: wrote %s (%zu bytes)\n", scr.c_str(), r.script.size());
  std::printf("scrasm: wrote %s (%zu bytes)\n", phr.c_str(), r.phrases.size());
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
  return EcrireLesDeux(base, r) ? 0 : 1;
}
