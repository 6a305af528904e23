#pragma once
// The fixture of the flows' table tests: a real client store on a small mounted disk, which a
// row fills up so that a save fails, and mends at the retry box.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "clients/ClientStore.h"
#include "support/ClientFileBytes.h"
#include "support/Mounts.h"
#include "support/ScriptedScreens.h"
#include "support/TempDir.h"
#include "testing/TestProgress.h"

namespace vlt::test {

class FlowOnADisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = MountingRefused()) GTEST_SKIP() << *why;
    stick = dir.path() / "stick";
    std::filesystem::create_directories(stick);
    disk = Mount::Tmpfs(stick, "256k");
    ASSERT_TRUE(disk);
    faults = FullAndReadOnly(*disk);
  }

  // `stored` on an empty disk, client 3 current.
  void Start(const std::vector<ClientRecord>& stored) {
    std::filesystem::remove(stick / "filler");
    std::filesystem::remove(stick / kProgressFileName);
    file = stick / "DATA201.VLT";
    WriteClientFile(file, stored);
    store = ClientStore();
    store.Load(file);
    store.Select(3);
  }

  void FillDisk() { faults[0].fault(); }
  // At the retry box, once the disk has room again.
  RetryAnswer MendThenRetry() {
    return {true, [this] { faults[0].mend(); }};
  }
  RetryAnswer MendThenGiveUp() {
    return {false, [this] { faults[0].mend(); }};
  }

  TempDir dir;  // declared first: the mount inside it goes before it does
  std::filesystem::path stick, file;
  std::optional<Mount> disk;
  std::vector<DiskFault> faults;  // [0]: the disk filled up
  ClientStore store;
};

}  // namespace vlt::test
