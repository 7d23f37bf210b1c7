// The menu fixture over the shipped bundle's art and texts (the catalogue
// stays the fixture's seven small packs), for screens whose look is under
// test; the trophy room and the game-mode selection are the real ones.
#pragma once

#include "MenusFixture.h"

#include "fakes/NodeBoxes.h"

#include "engine/nodes/BMFont.h"
#include "engine/nodes/TransitionFade.h"
#include "frame/router/TargetScene.h"
#include "frame/ui/Background.h"

class ShippedArtMenusTest : public MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        useShippedArt();
        MenuScenes::registerTargetScenes();
    }
    void TearDown() override
    {
        engine::FileUtils::shared().setEditionFolders({});
        engine::BMFont::purgeCachedFonts();
        MenusTest::TearDown();
    }

    // Each profile reads its own art: the caches start empty again.
    void useProfileWithShippedArt(const std::string& name)
    {
        useProfile(name);
        useShippedArt();
    }

    void useShippedArt()
    {
        platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
        engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
        fakes::useEditionArt();
        LocalizationHelper::reset();
        LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
        LocalizationHelper::changeLanguageTo(m_language, false);
    }
    void useLanguage(const std::string& code)
    {
        m_language = code;
        LocalizationHelper::changeLanguageTo(code, false);
    }

    // A new run on `profile` in `language`: a fresh director, that edition's
    // art and texts, and a new player's game state.
    void startOn(const std::string& profile, const std::string& language)
    {
        engine::Director::resetShared();
        useLanguage(language);
        useProfileWithShippedArt(profile);
        freshGameState();
    }

    // A new player's game state over the same catalogue.
    void freshGameState()
    {
        progress::GameData::setGameState(progress::GameState::defaultGameState(progress::GameData::getLevelPacks()));
    }

    // Three stars for each level finished under 10 s, then two or one for the rest.
    void setStars(int wanted)
    {
        int total = wanted;
        auto& pack = *state()->levelPacks()[1];
        int level = 0;
        while (total >= 3) {
            pack.levels()->at(static_cast<std::size_t>(level))->setCompleted(true);
            pack.levels()->at(static_cast<std::size_t>(level))->setCompleteTime(5);
            total -= 3;
            ++level;
        }
        if (total > 0) {
            pack.levels()->at(static_cast<std::size_t>(level))->setCompleted(true);
            pack.levels()->at(static_cast<std::size_t>(level))->setCompleteTime(total == 2 ? 20 : 100);
        }
        ASSERT_EQ(state()->getTotalStarsForGame(), wanted);
    }

    // The loading scene the running fade leads into, once a screen asked the router.
    std::shared_ptr<LoadingScene> routerRequested() const
    {
        auto fade = std::dynamic_pointer_cast<engine::TransitionFade>(engine::Director::shared().getRunningScene());
        if (fade) return std::dynamic_pointer_cast<LoadingScene>(fade->getInScene());
        return std::dynamic_pointer_cast<LoadingScene>(engine::Director::shared().getRunningScene());
    }

    // Runs a screen as the first scene (entered and its entrance begun at the next step).
    void runScreen(const engine::SceneRef& scene)
    {
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // The window box of a node, scale and parents included.
    static engine::Rect windowBox(const engine::Node& node) { return fakes::windowBox(node); }

private:
    std::string m_language = "en";
};
