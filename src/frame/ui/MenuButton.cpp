/*
 * Makes image buttons from nodes, picture files or loaded sheet frames, and adds the click sound
 * to their activation. The two loading factories give up with null when the normal picture is
 * missing, and otherwise go through create, which sets no disabled picture. The highlight helper
 * stands apart and works on whatever container it is given.
 */
#include "frame/ui/MenuButton.h"

#include "platform/media/AudioEngine.h"
#include "platform/host/Log.h"

MenuButtonRef MenuButton::create(engine::NodeRef normal, engine::NodeRef selected, Callback callback)
{
    return std::make_shared<MenuButton>(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

MenuButtonRef MenuButton::createWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                          Callback callback)
{
    auto normal = engine::Sprite::create(normalFile);
    if (!normal) return nullptr;
    // Only the normal picture is required; a selected one that fails to load is passed on as null.
    engine::NodeRef selected = engine::Sprite::create(selectedFile);
    return create(normal, selected, std::move(callback));
}

MenuButtonRef MenuButton::createWithFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                               Callback callback)
{
    auto normal = engine::Sprite::createWithSpriteFrameName(normalFrame);
    if (!normal) {
        PDLog("no sprite frame %s", normalFrame.c_str());
        return nullptr;
    }
    engine::NodeRef selected = engine::Sprite::createWithSpriteFrameName(selectedFrame);
    return create(normal, selected, std::move(callback));
}

MenuButton::MenuButton(engine::NodeRef normal, engine::NodeRef selected, engine::NodeRef disabled, Callback callback)
    : MenuItemImage(std::move(normal), std::move(selected), std::move(disabled), std::move(callback))
{
}

void MenuButton::activate()
{
    // The sound starts before the base class fires the callback, and a disabled button stays
    // silent.
    if (isEnabled()) platform::AudioEngine::shared().playEffect(kClickSound);
    MenuItemImage::activate();
}

engine::SpriteRef MenuButton::createRolloverHighlightFromImage(const std::string& image, engine::Node& container,
                                                               bool fromSpriteSheet, uint8_t value)
{
    auto sprite = fromSpriteSheet ? engine::Sprite::createWithSpriteFrameName(image) : engine::Sprite::create(image);
    if (!sprite) {
        PDLog("no picture %s for the pressed look", image.c_str());
        // The container is left unchanged then; BackButton ignores the result, so its pressed look
        // just stays unbrightened.
        return nullptr;
    }
    sprite->setBlendFunc(engine::kBlendAdditive);
    // The tint sets how much light is added: 190 of 255 adds about three quarters of the picture's
    // own colour.
    sprite->setColor({value, value, value});
    engine::Size box = sprite->boundingBox().size;
    // Half its own size centres the copy on an equally large container: a 100 by 60 picture goes
    // to (50, 30).
    sprite->setPosition(box.width / 2.0f, box.height / 2.0f);
    container.addChild(sprite);
    return sprite;
}
