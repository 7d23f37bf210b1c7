/*
 * Builds the pause menu once, hidden, and then opens and closes it by fading the same nodes. The
 * nodes are gathered by tag into flat lists, since background, items and button labels each get
 * their own fade. hide ends in hideCompletely, which turns the nodes invisible and posts
 * "hideMenu"; showInstantly and hideCompletely jump straight to the end states. A finished sync
 * makes both switches read their settings again.
 */
#include "play/pause/IngameMenu.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDArt.h"
#include "play/pause/IngameButtonMusicMute.h"
#include "play/pause/IngameButtonSoundMute.h"
#include "play/pause/IngameMenuBackground.h"
#include "play/pause/IngameMenuItems.h"
#include "play/pause/IngameTextButton.h"

namespace play {

namespace {

engine::MenuItem::Callback fire(IngameMenu::Action a)
{
    // Calling an empty std::function throws, so a button given no action does nothing instead.
    return [a = std::move(a)](engine::MenuItem*) {
        if (a) a();
    };
}

} // namespace

IngameMenuRef IngameMenu::menuTarget(Action c, Action l, Action p, Action m)
{
    auto menu = std::make_shared<IngameMenu>();
    menu->initWithTarget(std::move(c), std::move(l), std::move(p), std::move(m));
    return menu;
}

void IngameMenu::initWithTarget(Action c, Action l, Action p, Action m)
{
    engine::Size win = engine::Director::shared().getWinSize();
    addChild(IngameMenuBackground::background(), 0, kBackgroundTag);

    auto cont = IngameTextButton::buttonWithLabelKey("menu_continue", fire(std::move(c)));
    auto levels = IngameTextButton::buttonWithLabelKey("menu_levelselect", fire(std::move(l)));
    auto packs = IngameTextButton::buttonWithLabelKey("menu_levelpackselect", fire(std::move(p)));
    auto main = IngameTextButton::buttonWithLabelKey("menu_mainmenu", fire(std::move(m)));
    auto sound = IngameButtonSoundMute::button();
    auto music = IngameButtonMusicMute::button();
    // Positions are relative to the window's centre, where the items node is placed below. The
    // text buttons stand 90 units apart on tablets and 45 on phones, with the two switches side by
    // side beneath them.
    cont->setPosition(0, HUDArt::dv(172, 86));
    levels->setPosition(0, HUDArt::dv(82, 41));
    packs->setPosition(0, HUDArt::dv(-8, -4));
    main->setPosition(0, HUDArt::dv(-98, -49));
    sound->setPosition(HUDArt::dv(-60, -30), HUDArt::dv(-196, -96));
    music->setPosition(HUDArt::dv(60, 30), HUDArt::dv(-196, -96));
    cont->setTag(kContinueTag);
    cont->setAnswersBackKey(true);
    levels->setTag(kLevelSelectTag);
    packs->setTag(kLevelPackSelectTag);
    main->setTag(kMainMenuTag);
    sound->setTag(kSoundTag);
    music->setTag(kMusicTag);
    auto items = IngameMenuItems::create({sound, music, cont, levels, packs, main});
    items->setPosition(win.width / 2, win.height / 2);
    addChild(items, 0, kMenuTag);
    // Starting at opacity 0 gives the first show something to fade in from.
    setAllVisible(false, 0);

    platform::NotificationCenter::shared().addObserver(this, "iCloudSyncFinished",
                                                       [this](const platform::Notification&) { updateStatsOnSync(); });
}

// The sync observer's lambda holds a raw this, so it must be gone before the menu is.
IngameMenu::~IngameMenu() { platform::NotificationCenter::shared().removeObserver(this); }

// Children that are not found are left out, so callers can use every entry without a null check.
std::vector<engine::NodeRef> IngameMenu::fadingNodes() const
{
    std::vector<engine::NodeRef> out;
    if (auto b = getChildByTag(kBackgroundTag)) out.push_back(b);
    if (auto menu = getChildByTag(kMenuTag)) {
        out.push_back(menu);
        for (int tag : {kSoundTag, kMusicTag, kContinueTag, kLevelSelectTag, kLevelPackSelectTag, kMainMenuTag})
            if (auto item = menu->getChildByTag(tag)) out.push_back(item);
    }
    return out;
}

std::vector<engine::NodeRef> IngameMenu::labels() const
{
    std::vector<engine::NodeRef> out;
    if (auto menu = getChildByTag(kMenuTag))
        for (int tag : {kContinueTag, kLevelSelectTag, kLevelPackSelectTag, kMainMenuTag})
            if (auto b = menu->getChildByTag<IngameTextButton>(tag))
                if (auto l = b->label()) out.push_back(l);
    return out;
}

void IngameMenu::setAllVisible(bool visible, uint8_t opacity)
{
    for (auto& n : fadingNodes()) {
        n->stopAllActions();
        n->setVisible(visible);
        n->setOpacity(opacity);
    }
    for (auto& l : labels()) {
        l->stopAllActions();
        l->setOpacity(opacity);
    }
}

// Visibility is cleared only in hideCompletely, so this stays true while hide is still fading the
// menu out.
bool IngameMenu::isOpen() const
{
    auto menu = getChildByTag(kMenuTag);
    return menu && menu->isVisible();
}

void IngameMenu::show()
{
    for (auto& n : fadingNodes()) {
        // Reopening during a fade-out also cancels the music switch's pending callback, which
        // would otherwise hide the menu again once it had reappeared.
        n->stopAllActions();
        n->setVisible(true);
        n->runAction(engine::FadeTo::create(kFadeTime, 255));
    }
    for (auto& l : labels()) {
        l->stopAllActions();
        l->runAction(engine::FadeTo::create(kFadeTime, 255));
    }
}

void IngameMenu::showInstantly() { setAllVisible(true, 255); }

void IngameMenu::hide()
{
    // The callback is held by an action on a node inside this menu; a shared pointer there would
    // make the menu keep itself alive until the action ended.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    for (auto& n : fadingNodes()) {
        n->stopAllActions();
        // Just one of the eight nodes carries the closing step, so a fade-out posts "hideMenu"
        // once. The music switch fades for the same kFadeTime as the rest, so its end marks the
        // end for all.
        if (n->getTag() == kMusicTag) {
            n->runAction(engine::Sequence::create({engine::FadeTo::create(kFadeTime, 0), engine::CallFunc::create([weak] {
                                                       if (auto self = std::static_pointer_cast<IngameMenu>(weak.lock()))
                                                           self->hideCompletely();
                                                   })}));
        } else {
            n->runAction(engine::FadeTo::create(kFadeTime, 0));
        }
    }
    for (auto& l : labels()) {
        l->stopAllActions();
        l->runAction(engine::FadeTo::create(kFadeTime, 0));
    }
}

void IngameMenu::hideCompletely()
{
    // Done before the post, so an observer of "hideMenu" that asks isOpen gets false.
    setAllVisible(false, 0);
    platform::NotificationCenter::shared().postNotification("hideMenu");
}

void IngameMenu::updateStatsOnSync()
{
    auto menu = getChildByTag(kMenuTag);
    if (!menu) return;
    // Takes the muted states from Options again, as a sync may have changed them while the menu
    // existed.
    if (auto m = menu->getChildByTag<IngameButtonMusicMute>(kMusicTag)) m->updateState();
    if (auto s = menu->getChildByTag<IngameButtonSoundMute>(kSoundTag)) s->updateState();
}

void IngameMenu::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this, "iCloudSyncFinished");
    engine::Layer::onExit();
}

} // namespace play
