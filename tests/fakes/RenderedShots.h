// What the render tests share: the one offscreen tablet window a test
// program draws into, the folder for the shots they leave for a reader, and
// the brightness they measure on a shot.
#pragma once

#include "engine/render/HeadlessView.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fakes {

// 1024 x 768 pixels at one pixel a point, made on first use and kept for the
// program; without GL the program stops at once, as no render test can run.
inline engine::HeadlessView& tabletView()
{
    static std::unique_ptr<engine::HeadlessView> view = [] {
        auto made = engine::HeadlessView::create({1024, 768}, 1.0f);
        if (!made) {
            ADD_FAILURE() << made.error();
            std::abort();
        }
        return std::move(*made);
    }();
    return *view;
}

// "<build>/test-output/<folder>/<name>", the folder made.
inline std::string testOutputFile(const std::string& folder, const std::string& name)
{
    const auto dir = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-output" / folder;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The mean of r + g + b over a window rectangle (origin top-left), read at
// every second pixel each way.
inline double meanBrightness(const engine::Image& shot, int x0, int y0, int x1, int y1)
{
    long sum = 0, n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const engine::Color4B c = shot.pixelAt(x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    return n ? static_cast<double>(sum) / n : 0;
}

} // namespace fakes
