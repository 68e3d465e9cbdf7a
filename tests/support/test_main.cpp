// Shared main of every test executable: the headless host and logged
// message boxes, and for each test a private configuration and data home.
// Between tests a listener puts back what the tests share in one process
// (the environment, the message-box log and answers, the drive mappings,
// the globals a test folder registers),
// so that a whole executable also runs in one process.
#include <compat/paths.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "testutil.h"

extern char** environ;

namespace {

std::map<std::string, std::string> Environnement() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string ligne = *e;
    const size_t egal = ligne.find('=');
    if (egal != std::string::npos) env[ligne.substr(0, egal)] = ligne.substr(egal + 1);
  }
  return env;
}

class Remise : public ::testing::EmptyTestEventListener {
 public:
  Remise() : env_(Environnement()) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    kvtest::restore_shared_globals();
    home_ = std::make_unique<kvtest::TempDir>("kvtest-home");
    setenv("HOME", home_->path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (*home_ / "data").c_str(), 1);
    compat::testing::clear_message_boxes();
    compat::testing::script_message_box_answers({});
    compat::clear_drive_overrides();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const auto& [nom, valeur] : Environnement())
      if (!env_.count(nom)) unsetenv(nom.c_str());
    for (const auto& [nom, valeur] : env_) setenv(nom.c_str(), valeur.c_str(), 1);
    home_.reset();
  }

  std::map<std::string, std::string> env_;  // as the tests start
  std::unique_ptr<kvtest::TempDir> home_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every folder the run makes, in this process or in those it starts (a
  // death test's child, a program under test), goes into one folder that
  // this process removes as it ends: one that ends by _exit or a signal
  // leaves nothing behind either.
  std::unique_ptr<kvtest::TempDir> racine;
  if (!std::getenv("KVTEST_RUN_ROOT")) {
    racine = std::make_unique<kvtest::TempDir>("kvtest-run");
    setenv("KVTEST_RUN_ROOT", racine->path().c_str(), 1);
    setenv("TMPDIR", racine->path().c_str(), 1);
  }
  kvtest::TempDir home("kvtest-home");  // for what runs outside a test
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 0);
  setenv("KV_SOURCE_DIR", KV_SOURCE_DIR_DEFAULT, 0);
  setenv("KV_BINARY_DIR", KV_BINARY_DIR_DEFAULT, 0);
  ::testing::UnitTest::GetInstance()->listeners().Append(new Remise);
  return RUN_ALL_TESTS();
}
