/*
 * Builds a picture button and keeps its done state. The factory makes the base button first, then
 * adds icon, label and marker as tagged children, each centred on its anchor and placed by a share
 * of the button's size. The marker's visibility is the whole state: the two mark methods find it
 * by tag and switch it, and isCompleted reads it back, so no separate flag has to be kept in step.
 */
#include "editor/widgets/PDEditorSharingSelectButton.h"

#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace {
// Shares of the button's size.
constexpr engine::Vec2 kIconAt{0.5f, 0.5f + 0.086f};
constexpr engine::Vec2 kLabelAt{0.5f, 0.26f};
constexpr engine::Vec2 kMarkerAt{0.18f, 0.86f};
constexpr float kLabelWidthShare = 0.64f;
} // namespace

PDEditorSharingSelectButtonRef PDEditorSharingSelectButton::buttonWithIconImage(const std::string& icon,
                                                                                const std::string& label,
                                                                                const std::string& /*description*/,
                                                                                Callback callback,
                                                                                bool useImageFromAtlas)
{
    auto normal = play::HUDArt::frame(kFrame);
    auto selected = play::HUDArt::frame(kFrame);
    MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
    auto button = std::make_shared<PDEditorSharingSelectButton>(normal, selected, nullptr, std::move(callback));
    // The size has to come from the finished button, since it scales the child positions below; on
    // a 200 by 100 button the icon centre lands at (100, 58.6).
    const engine::Size size = button->getContentSize();
    auto picture = useImageFromAtlas ? play::HUDArt::frame(icon) : play::HUDArt::file(icon);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(kIconAt.x * size.width, kIconAt.y * size.height);
    button->addChild(picture, 0, kIconTag);
    auto text = play::HUDArt::label(label, kFont);
    text->setAnchorPoint({0.5f, 0.5f});
    BitmapLabelHelper::resizeLabel(*text, kLabelWidthShare * size.width);
    text->setPosition(kLabelAt.x * size.width, kLabelAt.y * size.height);
    button->addChild(text, 0, kLabelTag);
    auto marker = play::HUDArt::frame(kDoneMarkerFrame);
    marker->setAnchorPoint({0.5f, 0.5f});
    marker->setPosition(kMarkerAt.x * size.width, kMarkerAt.y * size.height);
    marker->setVisible(false);
    button->addChild(marker, 0, kDoneMarkerTag);
    return button;
}

void PDEditorSharingSelectButton::markAsCompleted()
{
    // The lookup gives null for a button that has no marker child; the call then changes nothing,
    // and isCompleted reports false.
    if (auto m = getCompletedMarker()) m->setVisible(true);
}

void PDEditorSharingSelectButton::markAsUncompleted()
{
    if (auto m = getCompletedMarker()) m->setVisible(false);
}

bool PDEditorSharingSelectButton::isCompleted() const
{
    auto m = getCompletedMarker();
    return m && m->isVisible();
}
