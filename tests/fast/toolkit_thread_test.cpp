// The worker-thread class: started running, waited for, handing work to the user-interface thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/process_until.h"
#include "toolkit/thread.h"

namespace {

using namespace std::chrono_literals;

// Waits, without processing messages, until a condition another thread brings about holds.
bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs until released; counts the instances that exist.
std::atomic<bool> gateOpen{false};
std::atomic<bool> gatedRan{false};
std::atomic<int> gatedAlive{0};

class Gated : public TThread {
  public:
    Gated() { ++gatedAlive; }
    ~Gated() override { --gatedAlive; }

  protected:
    void Execute() override {
        gatedRan = true;
        while (!gateOpen.load()) std::this_thread::sleep_for(1ms);
    }
};

class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gateOpen = false;
        gatedRan = false;
        runningBefore = TThread::RunningCount();
    }
    // The last instance may still be going away on its own thread.
    void TearDown() override {
        gateOpen = true;
        EXPECT_TRUE(WaitUntil([] { return gatedAlive == 0; }));
    }
    int runningBefore = 0;
};

TEST_F(ThreadTest, StartsRunningAndWaitForReturnsOnceExecuteHasReturned) {
    auto thread = TThread::Start<Gated>();
    ASSERT_TRUE(WaitUntil([] { return gatedRan.load(); }));  // nobody resumes it: it runs at once
    EXPECT_EQ(TThread::RunningCount(), runningBefore + 1);
    EXPECT_FALSE(thread->Finished());

    gateOpen = true;
    thread->WaitFor();
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(TThread::RunningCount(), runningBefore);
    thread->WaitFor();  // a second wait returns at once
}

TEST_F(ThreadTest, DroppingTheLastReferenceWhileItRunsDestroysItOnlyAfterExecute) {
    auto thread = TThread::Start<Gated>();
    ASSERT_TRUE(WaitUntil([] { return gatedRan.load(); }));
    thread.reset();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(gatedAlive, 1);
    EXPECT_EQ(TThread::RunningCount(), runningBefore + 1);

    gateOpen = true;
    EXPECT_TRUE(WaitUntil([] { return gatedAlive == 0; }));
    EXPECT_EQ(TThread::RunningCount(), runningBefore);
}

class Throwing : public TThread {
  protected:
    void Execute() override { throw std::runtime_error("lost in the worker"); }
};

TEST_F(ThreadTest, AnExceptionInExecuteEndsOnlyThatThread) {
    auto thread = TThread::Start<Throwing>();
    thread->WaitFor();
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(TThread::RunningCount(), runningBefore);
}

// Hands 200 numbered calls to the user-interface thread, recording where each one ran.
std::vector<int> received;
std::atomic<bool> receivedOffTheUiThread{false};

class Producer : public TThread {
  protected:
    void Execute() override {
        for (int i = 0; i < 200; ++i) {
            Queue([i] {
                if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
                    receivedOffTheUiThread = true;
                }
                received.push_back(i);
            });
        }
    }
};

TEST_F(ThreadTest, QueuedCallsRunOnTheUserInterfaceThreadInTheOrderHandedOver) {
    received.clear();
    receivedOffTheUiThread = false;
    auto thread = TThread::Start<Producer>();
    thread->WaitFor();  // Queue never waits for this thread, so this cannot deadlock
    EXPECT_TRUE(received.empty());
    Application->ProcessMessages();
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i) expected[i] = i;
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(receivedOffTheUiThread);
}

TEST_F(ThreadTest, CallsFromSeveralThreadsAllArriveWhileTheyRun) {
    received.clear();
    std::vector<std::shared_ptr<Producer>> producers;
    for (int i = 0; i < 4; ++i) producers.push_back(TThread::Start<Producer>());
    EXPECT_TRUE(ProcessMessagesUntil([] { return received.size() == 800; }));
    for (auto& producer : producers) producer->WaitFor();
    Application->ProcessMessages();
    EXPECT_EQ(received.size(), 800u);
}

}  // namespace
