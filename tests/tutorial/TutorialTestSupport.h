#pragma once
// Helpers of the tutorial tests: the game's built content loaded once, a fresh save folder per test, and a
// running scene to put a tutorial in.

#include "ScratchDir.h"

#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <optional>

namespace tutorialtest {

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the director for some frames of 1/60 s.
    static void frames(int count);
    // A tap (down and up) at a canvas point.
    static void tap(float x, float y);
    static plat::TouchDispatcher& touches();
    // The event store's value after a reload from the save file (what survives a restart).
    static int savedValue(int key);

    plat::RefPtr<plat::Scene> scene;
    std::optional<ScratchDir> saveDir;
};

} // namespace tutorialtest
