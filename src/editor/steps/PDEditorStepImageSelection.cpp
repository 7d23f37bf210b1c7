/*
 * Offers the sources for a picture, has the chosen one turned into line art and gives both to the
 * editor. The picker's answer and a dropped picture meet in imagePickerControllerDidFinish(),
 * which lets one picture at a time through to startFilteringImage(). That sets m_filtering and
 * hides the source buttons; on success the editor gets the images and nextButtonClicked() is
 * called, on failure the buttons return. Another button skips all this and opens the browser of
 * saved levels. The picker is shared and may outlive the step, so its callbacks hold weak pointers
 * and onExit() takes the drop handler away.
 */
#include "editor/steps/PDEditorStepImageSelection.h"

#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorPictureSelectButton.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/data/Settings.h"
#include "platform/picker/ImagePicker.h"
#include "platform/picker/PictureFolders.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

namespace {

using platform::ImagePicker;
using platform::PickResult;
using platform::PickSource;

// The picker's own texts in the game's language.
ImagePicker::Texts pickerTexts(const std::string& titleKey, const std::string& folder)
{
    ImagePicker::Texts texts;
    texts.title = LocalizationHelper::localizeString(titleKey);
    texts.cancel = LocalizationHelper::localizeString("iap_button_cancel");
    texts.empty = LocalizationHelper::localizeString("editor_picker_empty");
    texts.folder = folder;
    texts.previous = LocalizationHelper::localizeString("editor_navigation_button_back");
    texts.next = LocalizationHelper::localizeString("editor_navigation_button_next");
    // Captures nothing, so the picker may keep it after this function returns; the text is looked
    // up at each call.
    texts.pageOf = [](int page, int pages) {
        return LocalizationHelper::localizeFormat("editor_picker_page", {static_cast<long long>(page),
                                                                         static_cast<long long>(pages)});
    };
    return texts;
}

} // namespace

void PDEditorStepImageSelection::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    auto processing = PDEditorProcessingPopup::processingPopup();
    processing->placeInWindowCentre();
    processing->hideWithDuration(0);
    addChild(processing, 0, kProcessingPopupTag);
    auto done = PDEditorDonePopup::donePopup();
    done->placeInWindowCentre();
    done->hideWithDuration(0);
    addChild(done, 0, kDonePopupTag);
    setIgnoredObjects({kProcessingPopupTag, kDonePopupTag});

    // Only the sources there are, chosen once when the editor is made.
    const std::weak_ptr<PDEditorStepImageSelection> weak =
        std::static_pointer_cast<PDEditorStepImageSelection>(shared_from_this());
    // Makes a button callback from a member function. The pointer is weak because the step owns
    // the buttons through its menu; a strong one would keep the step alive for good. A click after
    // the step's end does nothing.
    auto act = [weak](void (PDEditorStepImageSelection::*action)()) {
        return [weak, action](engine::MenuItem*) {
            if (auto self = weak.lock()) (self.get()->*action)();
        };
    };
    // The order of these blocks is the order in the row, from left to right. A source that isn't
    // available adds no button and leaves no gap.
    std::vector<engine::MenuItemRef> buttons;
    auto& picker = ImagePicker::shared();
    if (picker.isSourceAvailable(PickSource::Camera)) {
        auto b = PDEditorPictureSelectButton::buttonWithIconImage(
            kCameraIcon, LocalizationHelper::localizeString("editor_source_selection_camera"),
            act(&PDEditorStepImageSelection::cameraPickedAsSource));
        b->setTag(kCameraTag);
        buttons.push_back(b);
    }
    if (picker.isSourceAvailable(PickSource::Library)) {
        auto b = PDEditorPictureSelectButton::buttonWithIconImage(
            kLibraryIcon, LocalizationHelper::localizeString("editor_source_selection_library"),
            act(&PDEditorStepImageSelection::libraryPickedAsSource));
        b->setTag(kLibraryTag);
        buttons.push_back(b);
    }
    // Counted only here: a level saved later adds no button until a new step is built.
    if (progress::GameData::getNumberOfSavedLevels() != 0) {
        auto b = PDEditorPictureSelectButton::buttonWithIconImage(
            kPlayLevelsIcon, LocalizationHelper::localizeString("editor_source_play_levels"),
            act(&PDEditorStepImageSelection::playLevelsButtonClicked), false);
        b->setTag(kPlayLevelsTag);
        buttons.push_back(b);
    }
    // One centred row at half the height, the buttons touching.
    const float n = static_cast<float>(buttons.size());
    // Centres the row by shifting the first button left by half the distance between the first and
    // last centres. With a window 1000 wide and three buttons of 200, it starts at 500 - 200 = 300
    // and goes on to 500 and 700; a single button lands on 500. Each button uses its own width for
    // the sum, so the row is even only when all are equally wide.
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const float w = buttons[k]->getContentSize().width;
        buttons[k]->setPosition({static_cast<float>(k) * w + (win.width / 2 - w * (n - 1) / 2), win.height / 2});
    }
    auto menu = engine::Menu::create(buttons);
    menu->setPosition({0, 0});
    addChild(menu, 1, kMenuTag);
}

std::shared_ptr<PDEditorProcessingPopup> PDEditorStepImageSelection::processingPopup() const
{
    return getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag);
}

float PDEditorStepImageSelection::showWithDuration(float duration)
{
    // Drops are taken only while the step shows. A filtering still running keeps the source
    // buttons hidden.
    acceptDrops(true);
    // Back from the test play, the sources hidden for the last filtering return.
    if (!m_filtering) showPictureSourcePicker();
    return PDEditorStep::showWithDuration(duration);
}

float PDEditorStepImageSelection::hideWithDuration(float duration)
{
    acceptDrops(false);
    return PDEditorStep::hideWithDuration(duration);
}

void PDEditorStepImageSelection::onExit()
{
    // Needed for a step that leaves the scene without a hide: the shared picker would otherwise go
    // on holding its handler.
    acceptDrops(false);
    // A picker still open belongs to this step.
    ImagePicker::shared().dismiss();
    PDEditorStep::onExit();
}

void PDEditorStepImageSelection::acceptDrops(bool on)
{
    if (!on) {
        ImagePicker::shared().setDropHandler(nullptr);
        return;
    }
    const std::weak_ptr<PDEditorStepImageSelection> weak =
        std::static_pointer_cast<PDEditorStepImageSelection>(shared_from_this());
    // A dropped picture takes the same way as a picked one, with the same checks.
    ImagePicker::shared().setDropHandler([weak](PickResult result) {
        if (auto self = weak.lock()) self->imagePickerControllerDidFinish(result);
    });
}

void PDEditorStepImageSelection::cameraPickedAsSource()
{
    LogAPIHelper::editorClickUseCameraButton();
    auto& picker = ImagePicker::shared();
    // Asked again at the click, since init() looked only once and the camera may be gone by now.
    if (!picker.isSourceAvailable(PickSource::Camera)) return;
    const std::weak_ptr<PDEditorStepImageSelection> weak =
        std::static_pointer_cast<PDEditorStepImageSelection>(shared_from_this());
    picker.present({PickSource::Camera, ImagePicker::Presentation::Modal, pickerTexts("editor_source_selection_camera", ""),
                    [weak](PickResult r) {
                        if (auto self = weak.lock()) self->imagePickerControllerDidFinish(r);
                    }});
}

void PDEditorStepImageSelection::libraryPickedAsSource()
{
    LogAPIHelper::editorClickUseLibraryButton();
    auto& picker = ImagePicker::shared();
    if (!picker.isSourceAvailable(PickSource::Library)) return;
    const std::weak_ptr<PDEditorStepImageSelection> weak =
        std::static_pointer_cast<PDEditorStepImageSelection>(shared_from_this());
    // A panel over the editor on tablets, the whole screen on phones.
    const auto presentation =
        PDHelper::currentDeviceIsiPad() ? ImagePicker::Presentation::Popover : ImagePicker::Presentation::Modal;
    const auto folder = platform::PictureFolders::pickerFolder(platform::Settings::shared());
    picker.present({PickSource::Library, presentation, pickerTexts("editor_source_selection_library", folder.string()),
                    [weak](PickResult r) {
                        if (auto self = weak.lock()) self->imagePickerControllerDidFinish(r);
                    }});
}

void PDEditorStepImageSelection::imagePickerControllerDidFinish(const PickResult& result)
{
    // Cancelled, dismissed or not a picture: the source buttons stay as they are.
    if (result.kind != PickResult::Kind::Image || !result.image) return;
    // One job at a time: a drop during a filtering waits for nothing.
    if (m_filtering) return;
    // Only a picture from the camera asks for its original to be saved to the library; one from
    // another source passes false.
    startFilteringImage(result.image, kPickedPhotoRate, result.source == PickSource::Camera);
}

void PDEditorStepImageSelection::startFilteringImage(EditorImageRef image, float withFilterRate,
                                                     bool saveOriginalToLibrary)
{
    auto d = delegate();
    // Checked before anything changes: with m_filtering set and no filter started, no answer would
    // come to clear the flag and later pictures would be turned away.
    if (!d || !image) return;
    m_filtering = true;
    hidePictureSourcePicker();
    showProcessingPopup();
    // The filter adjusting step reads this rate back to place its slider.
    d->setNewFilterRate(withFilterRate);
    PDImageFilters::sharedImageFilters().applyFilterPlandrelToImage(
        std::move(image), withFilterRate, d->getUseInvertedLinesColor(),
        std::dynamic_pointer_cast<PDImageFiltersTarget>(shared_from_this()), saveOriginalToLibrary);
}

void PDEditorStepImageSelection::imageFinishedFilteringWithOriginalAndResultImages(const PDImageFilterResult& result)
{
    m_filtering = false;
    hideProcessingPopup();
    // The editor has to hold the images before the step moves on. false asks it not to put them on
    // the canvas yet.
    if (auto d = delegate()) d->image(result.originalImage, result.resultImage, false);
    nextButtonClicked();
}

void PDEditorStepImageSelection::imageFilteringFailed(const PDImageFilterResult&)
{
    // The photo could not be filtered: the sources come back for another try.
    m_filtering = false;
    hideProcessingPopup();
    showPictureSourcePicker();
}

void PDEditorStepImageSelection::playLevelsButtonClicked()
{
    LogAPIHelper::editorClickPlayYourLevelsButton();
    const auto& packs = progress::GameData::getLevelPacks();
    for (std::size_t i = 0; i < packs.size(); ++i) {
        // Found by its ID, since its place in the list isn't taken for granted. Without such a
        // pack the loop ends and the click opens nothing.
        if (packs[i]->levelPackID() != progress::LevelPack::SavedLevelsPackID) continue;
        // Counts from 1 for both the log and the router: the pack at index 4 is number 5.
        const int p = static_cast<int>(i) + 1;
        // The title is taken in English, so the log reads the same whatever language the game runs
        // in.
        LogAPIHelper::logLevelpackCardClickWithLevelpackID(std::to_string(p),
                                                           LocalizationHelper::localizeString(packs[i]->title(), "en"));
        auto router = LoadingScene::sceneWithTargetScene(TargetScene::kCustomLevelBrowser, kRouterBackground);
        router->setLevelPackID(p);
        router->replaceRunningScene();
        // Stops at the first match; the scene has been replaced, so nothing of the step is touched
        // after it.
        return;
    }
}

void PDEditorStepImageSelection::showPictureSourcePicker()
{
    auto menu = getChildByTag(kMenuTag);
    if (!menu) return;
    // Buttons that init() didn't build aren't found and are passed over.
    for (int tag : {kCameraTag, kLibraryTag, kPlayLevelsTag})
        if (auto b = menu->getChildByTag<PDEditorPictureSelectButton>(tag)) b->show();
}

void PDEditorStepImageSelection::hidePictureSourcePicker()
{
    auto menu = getChildByTag(kMenuTag);
    if (!menu) return;
    for (int tag : {kCameraTag, kLibraryTag, kPlayLevelsTag})
        if (auto b = menu->getChildByTag<PDEditorPictureSelectButton>(tag)) b->hide();
}

void PDEditorStepImageSelection::showProcessingPopup()
{
    showProcessingPopupWithText(LocalizationHelper::localizeString("editor_label_processing"));
}

void PDEditorStepImageSelection::showProcessingPopupWithText(const std::string& text)
{
    if (auto popup = processingPopup()) {
        popup->setLabelTextTo(text);
        popup->showWithDuration(kFadeSeconds);
    }
}

void PDEditorStepImageSelection::hideProcessingPopup()
{
    if (auto popup = processingPopup()) popup->hideWithDuration(kFadeSeconds);
}

void PDEditorStepImageSelection::dumpState(nlohmann::json& state) const
{
    state["filtering"] = m_filtering;
    // This and the next value describe the shared picker, not the step alone.
    state["acceptsDrops"] = ImagePicker::shared().acceptsDrops();
    state["pickerShown"] = ImagePicker::shared().isPresented();
}
