#pragma once
// A profile test runs "processes" in one: NewProcess forgets everything in memory, as a new
// start of the game would, and points storage at the test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ProcessState.h"
#include "platform/storage/AppData.h"
#include "profile/ProFile.h"
#include "support/TempDir.h"

namespace horde::test {

inline constexpr int kBinary = 0;
inline constexpr int kKeyValue = 1;

class ProfileTest : public testing::Test {
  protected:
    void SetUp() override { NewProcess(kKeyValue); }

    // Nothing is loaded yet: the first ProFile operation (or Initialise) loads.
    void NewProcess(int backend) {
        ProcessState::ResetAll();
        AppData::SetFolder(dir.path());
        ProFile::SelectBackend(backend);
    }
    std::string ProfileFile() const { return dir / "Fennoway_01/ProFile.dat"; }
    std::string StoreFile() const { return dir / "prefs.sqlite3"; }

    TempDir dir;
};

inline std::string BackendName(const testing::TestParamInfo<int>& info) {
    return info.param == kBinary ? "binary" : "kv";
}

}  // namespace horde::test
