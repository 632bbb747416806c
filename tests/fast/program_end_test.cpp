// Leaving the program while a worker thread still runs.
#include "app/program/program_end.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "toolkit/thread.h"

namespace {

std::atomic<bool> release{false};

// Busy until released, like a benchmark worker in the middle of its kernel.
class BusyWorker : public TThread {
  protected:
    void Execute() override {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(ProgramEnd, RunningWorkerMakesTheProcessLeaveAtOnceWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto worker = TThread::Start<BusyWorker>();
            LeaveAtOnceIfWorkersRun(5);
            // Not reached when the call ends the process.
            release = true;
            worker->WaitFor();
            std::exit(1);
        },
        ::testing::ExitedWithCode(5), "");
}

TEST(ProgramEnd, WithoutWorkersTheCallerEndsNormally) {
    ASSERT_EQ(TThread::RunningCount(), 0);
    LeaveAtOnceIfWorkersRun(3);
    SUCCEED() << "returned";
}

}  // namespace
