// Every test starts from a fresh process state: run-wide singletons, time, random and log sinks.
#include <gtest/gtest.h>

#include "platform/core/ProcessState.h"

namespace {
class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { horde::ProcessState::ResetAll(); }
    void OnTestEnd(const testing::TestInfo&) override { horde::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
