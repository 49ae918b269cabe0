#include "OffscreenGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

size_t threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

// The driver starts threads of its own with the first context; once the window is closed they must be
// gone, or the sanitizer's leak check at exit has to stop every one of them (and sometimes fails to).
TEST(GLDriverHoldTest, ClosingTheLastWindowStopsTheDriversThreads) {
    const size_t before = threadCount();
    for (int round = 0; round < 2; ++round) {
        OffscreenGL gl(32, 32, "driver hold");
        ASSERT_TRUE(gl.ready()) << gl.error();
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        unsigned char pixel[4] = {};
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // A second window after the first was closed still draws.
        EXPECT_NEAR(pixel[2], 153, 1) << "round " << round;
    }
    EXPECT_EQ(threadCount(), before);
}

} // namespace
