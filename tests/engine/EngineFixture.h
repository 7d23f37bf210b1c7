// A fresh shared director for each test, with the tablet window and fixed steps.
#pragma once

#include "engine/base/Director.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::resetShared();
        engine::Director::shared().setWinSize({1024, 768});
    }
    void TearDown() override { engine::Director::resetShared(); }

    engine::Director& director() { return engine::Director::shared(); }
    // Advances n frames of 1/60 s.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) director().step(engine::kFrameStep);
    }
};
