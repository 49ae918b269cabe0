// The log is written from the save writer's thread as well as the main one.
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(Log, LinesFromSeveralThreadsArriveWholeAndAllOfThem) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 4000;
    LogCapture capture(LogCapture::Stderr::Silence);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i)
                plat::log("writer %d line %d", t, i);
        });
    for (std::thread& writer : writers)
        writer.join();
    ASSERT_EQ(capture.lines.size(), size_t(kThreads * kLinesEach));
    EXPECT_EQ(capture.count("writer 3 line "), kLinesEach);
    EXPECT_EQ(capture.countEqual("writer 7 line 3999"), 1);
}
