/*
 * Checks that MainQueue holds posted tasks until drain, runs them in posting order and returns how
 * many it ran.
 */
#include "platform/host/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MainQueue, RunsWorkPostedFromOtherThreadsInOrderOnDrain)
{
    platform::MainQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) queue.post([&seen, i] { seen.push_back(i); });
    });
    // The join puts all 100 posts before the drain, so the counts below do not depend on timing.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the drain";
    EXPECT_EQ(queue.drain(), 100u);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MainQueue, TaskPostedDuringDrainWaitsForTheNextOne)
{
    platform::MainQueue queue;
    int runs = 0;
    // The task posts itself again. A drain that went on until the queue was empty would never
    // return here, so it may take only what was queued when it began.
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);
    };
    queue.post(again);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
}
