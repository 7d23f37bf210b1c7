// The stage a scene test plays on: a scratch folder of its own, a fresh
// engine over a bundle and documents folder, and everything the test may
// have set up cleared behind it, so no test sees another's pictures, scenes,
// alerts, analytics or strings.
#pragma once

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/router/LoadingScene.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/data/Files.h"
#include "platform/host/MainQueue.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/AlertCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fakes {

// "<build>/test-scratch/<layer>.<suite>.<test>", emptied.
inline std::filesystem::path freshScratchFolder(const std::string& layer)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto root = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-scratch" /
                      (layer + "." + info->test_suite_name() + "." + info->name());
    std::filesystem::remove_all(root);
    return root;
}

// A new director reading the bundle folder, writing to the documents folder,
// with no picture loaded yet.
inline void freshEngine(const std::filesystem::path& bundle, const std::filesystem::path& documents)
{
    engine::Director::resetShared();
    platform::Files::setBundleFolder(bundle);
    platform::Files::setDocumentsFolder(documents);
    engine::FileUtils::shared().setBundleRoot(bundle.string());
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
}

// The engine gone with its pictures (late loads and queued results first),
// the router's scenes, the alerts, the analytics client and the strings.
inline void clearStage()
{
    engine::Director::resetShared();
    engine::TextureCache::shared().waitForLoader();
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    platform::MainQueue::shared().drain();
    LoadingScene::unregisterAllTargetScenes();
    platform::AlertCenter::shared().reset();
    platform::AnalyticsClient::setShared(nullptr);
    LocalizationHelper::reset();
}

} // namespace fakes
