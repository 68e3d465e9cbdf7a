// Shared main of every test executable: a private configuration and data
// home for each test process, the headless host and logged message boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testutil.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kvtest::TempDir home("kvtest-home");
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 0);
  setenv("KV_SOURCE_DIR", KV_SOURCE_DIR_DEFAULT, 0);
  setenv("KV_BINARY_DIR", KV_BINARY_DIR_DEFAULT, 0);
  return RUN_ALL_TESTS();
}
