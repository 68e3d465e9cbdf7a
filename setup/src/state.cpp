/*
 * Keeps one State, created on first use and replaced by reset_state, which invalidates references
 * taken earlier. read_keys copies named values from IniValue into st.keys, overwriting every entry
 * of that name. key looks them up, and message boxes use st.language.
 */
#include <compat/cp1252.h>

#include "setup/setup.h"

namespace setup {
namespace {
State* g_state = nullptr;
const std::string kEmpty;
}  // namespace

State& state() {
  if (!g_state) g_state = new State;
  return *g_state;
}

void reset_state() {
  delete g_state;
  g_state = new State;
}

void read_keys(std::initializer_list<const char*> keys) {
  State& st = state();
  for (const char* k : keys) {
    std::string value = IniValue(k);
    bool kept = false;
    for (auto& [name, v] : st.keys) {
      if (name == k) {
        v = value;
        kept = true;
      }
    }
    if (!kept) st.keys.emplace_back(k, value);
  }
}

const std::string& key(const char* name) {
  for (const auto& [k, v] : state().keys)
    if (k == name) return v;
  // Unknown names return one shared empty string, so callers may keep the reference.
  return kEmpty;
}

std::string registry_key() { return "Vorn\\" + key("[AppName]"); }
std::string registry_value_key() { return registry_key() + "\\GameDirectory"; }

int Box(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxExA(owner, text.c_str(), caption.c_str(), type, state().language);
}

}  // namespace setup
