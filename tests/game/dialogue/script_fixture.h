// Scripts assembled in the test from the readable form, run on a block of
// variables laid out by the prelude below.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/decoscr.h"
#include "scrasm/scrasm.h"

namespace dlgtest {

// A 64-byte block: one variable of each type, then spare bytes.
inline const char* const kPrelude = R"(
variable a u8 0
variable b i8 1
variable c i16 2
variable d u16 4
variable e i32 6
variable f u32 10
variable g f32 14
variable h f64 18
variable t *i8 26
variable pu8 *u8 30
variable pi16 *i16 34
variable pu16 *u16 38
variable pi32 *i32 42
variable pu32 *u32 46
variable pf32 *f32 50
variable pf64 *f64 54
variable x i32 58
variable loin u16 62
)";

struct Essai {
  scrasm::Resultat asm_;
  std::unique_ptr<CDecoscr> deco;
  uint8_t vars[64] = {};
  uint32_t taille = sizeof vars;

  // Assembles the prelude and the body; fails the test on an error.
  explicit Essai(const std::string& body, uint16_t dialogue = 1, uint32_t tailleVars = 64) : taille(tailleVars) {
    asm_ = scrasm::Assembler({{"prelude", kPrelude}, {"test", body}});
    for (const std::string& e : asm_.erreurs) ADD_FAILURE() << e;
    deco = std::make_unique<CDecoscr>(&asm_.script, &asm_.phrases);
    if (asm_.ok()) {
      const uint8_t r = deco->InitDialogue(dialogue, vars, taille);
      EXPECT_EQ(r, DECO_OK);
    }
  }

  uint8_t Step(uint8_t answer = 0) { return deco->InterpreteScrypt(answer); }

  // The pending texts of the last run.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    deco->CommandeType();
    while (const char* t = deco->NextPhrase()) out.emplace_back(t);
    return out;
  }
  uint8_t Kind() { return deco->CommandeType(); }
  uint32_t Label(const std::string& name) const { return asm_.etiquettes.at(name); }

  template <typename T>
  T Get(size_t offset) const {
    T v;
    std::memcpy(&v, vars + offset, sizeof v);
    return v;
  }
  template <typename T>
  void Set(size_t offset, T v) {
    std::memcpy(vars + offset, &v, sizeof v);
  }
};

}  // namespace dlgtest
