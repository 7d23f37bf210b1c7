/*
 * Builds a large button whose icon and label are children placed by shares of its size, and fades
 * the whole group in or out. Both show and hide first stop everything running on the button and
 * its children, so the latest call wins. Hiding disables the button at once but makes it invisible
 * only when the fade has had its time.
 */
#include "editor/widgets/PDEditorPictureSelectButton.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

namespace {
constexpr engine::Vec2 kIconAt{0.5f, 0.592f}, kLabelAt{0.5f, 0.27f};
constexpr float kLayoutWidthShare = 2.0f, kLabelWidthShare = 0.62f;
} // namespace

PDEditorPictureSelectButtonRef PDEditorPictureSelectButton::buttonWithIconImage(const std::string& icon,
                                                                                const std::string& label,
                                                                                Callback callback,
                                                                                bool useImageFromAtlas)
{
    auto normal = play::HUDArt::frame(kFrame);
    auto selected = play::HUDArt::frame(kFrame);
    MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
    auto button = std::make_shared<PDEditorPictureSelectButton>(normal, selected, nullptr, std::move(callback));
    engine::Size size = button->getContentSize();
    auto picture = useImageFromAtlas ? play::HUDArt::frame(icon) : play::HUDArt::file(icon);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(kIconAt.x * size.width, kIconAt.y * size.height);
    button->addChild(picture, 0, kIconTag);
    // The text is laid out at twice the button's width and then fitted to 0.62 of it. On a button
    // 200 wide that is a layout width of 400 and a limit of 124.
    auto text = BitmapLabelHelper::createMultilineLabelWithFont(kFont, engine::TextAlignment::Left,
                                                               kLayoutWidthShare * size.width, label);
    // The multi-line helper may give null, and the lines below dereference the text.
    if (!text) text = play::HUDArt::label(label, kFont);
    text->setAnchorPoint({0.5f, 0.5f});
    BitmapLabelHelper::resizeLabel(*text, kLabelWidthShare * size.width);
    text->setPosition(kLabelAt.x * size.width, kLabelAt.y * size.height);
    button->addChild(text, 0, kLabelTag);
    return button;
}

void PDEditorPictureSelectButton::show()
{
    PDHelper::stopAllActionsOnObjectAndAllItsChildren(*this);
    setEnabled(true);
    setVisible(true);
    setOpacity(0);
    // Each child needs its own reset, so that none is seen at full opacity before its fade begins.
    for (auto& c : getChildren()) c->setOpacity(0);
    // A function that makes the fade is passed rather than one fade, so separate nodes can each
    // have their own action.
    PDHelper::runAction([] { return engine::FadeIn::create(kFadeSeconds); }, *this);
}

void PDEditorPictureSelectButton::hide()
{
    PDHelper::stopAllActionsOnObjectAndAllItsChildren(*this);
    setEnabled(false);
    PDHelper::runAction([] { return engine::FadeOut::create(kFadeSeconds); }, *this);
    std::weak_ptr<Node> weak = weak_from_this();
    // Runs beside the fade and lasts as long, so the button disappears only once it is
    // transparent. It has to start after the stop above, and a show in the meantime cancels it.
    runAction(engine::Sequence::create({engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([weak] {
                                            if (auto b = weak.lock()) b->setVisible(false);
                                        })}));
}
