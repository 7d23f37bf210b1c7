/*
 * Opens a shared level from a link: it is downloaded to a hidden partial file, decoded on a
 * worker, renamed to its final name and played. A level already stored skips the download and is
 * read directly. Both ways meet in previewRecord, which picks colour and background from the theme
 * and waits for the background before createLevel builds the level. Failures end in an alert whose
 * cancel button leads to the main menu. m_leaving and the weak pointers stop late results from
 * acting on a viewer that has been left.
 */
#include "editor/viewer/PDLevelsViewer.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/level/PDEditorLevel.h"
#include "editor/sharing/PDLevelUploader.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/LoadingScene.h"
#include "frame/router/TargetScene.h"
#include "frame/startup/LevelLink.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/data/Files.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/host/Workers.h"
#include "play/game/WhiteSplash.h"
#include "play/hud/BackToMenuButton.h"
#include "play/hud/HUDLevelNamePopup.h"
#include "play/hud/NextLevelButton.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const char* const kSheets[] = {"hud_global",  "tutorial_atlas",     "hud_game",       "hud_editor",
                               "ingame_menu", "levelpack_elements", "editor_elements"};

std::string L(const char* key) { return LocalizationHelper::localizeString(key); }

void removeQuietly(const fs::path& path)
{
    // The error_code form does not throw for a missing file or a refused delete.
    std::error_code ec;
    fs::remove(path, ec);
}

// Partial files of earlier downloads that a kill or a quit cut off.
void sweepPartialDownloads(const fs::path& folder)
{
    std::error_code ec;
    // An error ends the sweep quietly; what remains is left for the next download.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The suffix may stand anywhere in the name, so files with something appended after it are
        // swept too.
        if (name.starts_with(".") && name.find(PDLevelsViewer::kPartialSuffix) != std::string::npos)
            removeQuietly(it->path());
    }
}

} // namespace

engine::SceneRef PDLevelsViewer::scene() { return PDScene::sceneWithLayer(viewer()); }

PDLevelsViewerRef PDLevelsViewer::viewer()
{
    auto v = std::make_shared<PDLevelsViewer>();
    // init takes pointers to the viewer itself, so it has to run after make_shared has given it an
    // owner.
    v->init();
    return v;
}

PDLevelsViewerRef PDLevelsViewer::viewerOf(const engine::SceneRef& scene)
{
    if (!scene || scene->getChildren().empty()) return nullptr;
    // The viewer is expected as the last child; a scene ending in anything else gives null.
    return std::dynamic_pointer_cast<PDLevelsViewer>(scene->getChildren().back());
}

PDLevelsViewer::~PDLevelsViewer()
{
    // Repeats part of onExit for a viewer that is destroyed without having been entered.
    platform::NotificationCenter::shared().removeObserver(this);
    cancelDownload();
}

void PDLevelsViewer::init()
{
    loadTextureAtlases(std::vector<std::string>(std::begin(kSheets), std::end(kSheets)));
    const engine::Size win = engine::Director::shared().getWinSize();

    auto backgrounds = engine::Node::create();
    addChild(backgrounds, 0, kBackgroundsLayerTag);
    backgrounds->addChild(Background::backgroundWithImage(kStartBackground), 0, kBackgroundTag);
    addChild(engine::Node::create(), 0, kLevelContainerTag);
    addChild(play::WhiteSplash::splash(win), 0, kSplashTag);
    addChild(play::HUDLevelNamePopup::popup(), 0, kNamePopupTag);

    // The buttons belong to this viewer, so their callbacks hold it weakly to avoid a cycle.
    std::weak_ptr<PDLevelsViewer> weak = std::static_pointer_cast<PDLevelsViewer>(self());
    auto back = play::BackToMenuButton::backToMenuButtonWithTarget([weak](engine::MenuItem*) {
        if (auto v = weak.lock()) v->menuButtonClicked();
    });
    back->setAnchorPoint({0, 1});
    back->setPosition(0, win.height);
    back->setInitialPosition({0, win.height});
    back->setTag(kBackToMenuTag);
    auto editor = play::NextLevelButton::nextLevelButtonWithTarget(
        [weak](engine::MenuItem*) {
            if (auto v = weak.lock()) v->editorButtonClicked();
        },
        L("editor_create_short"));
    const engine::Size es = editor->getContentSize();
    // Starts below the bottom edge, one button height down; showSplashScreen brings it in later.
    editor->setPosition(win.width - es.width / 2 - kEditorButtonMargin, -es.height);
    editor->setTag(kEditorButtonTag);
    auto menu = engine::Menu::create({back, editor});
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);

    auto loading = PDEditorLoadingPopup::downloadPopup();
    loading->placeInWindowCentre();
    loading->hideInstantly();
    addChild(loading, 0, kLoadingPopupTag);
    auto done = PDEditorDonePopup::donePopup();
    done->placeInWindowCentre();
    done->hideInstantly();
    addChild(done, 0, kDonePopupTag);
}

void PDLevelsViewer::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Starts after the transition, so popups and alerts do not appear over a scene still moving
    // in.
    startDownloadingLevel();
    std::weak_ptr<PDLevelsViewer> weak = std::static_pointer_cast<PDLevelsViewer>(self());
    platform::NotificationCenter::shared().addObserver(this, kSplashNotification, [weak](const platform::Notification&) {
        if (auto v = weak.lock()) v->showSplashScreen();
    });
}

// ---- the file ----

fs::path PDLevelsViewer::getDownloadPathForFile(const std::string& name)
{
    const fs::path folder = platform::Files::documentsPath(kDownloadFolder);
    if (!platform::Files::isDirectory(folder))
        if (auto made = platform::Files::createDirectory(folder); !made) return {};
    return folder / name;
}

bool PDLevelsViewer::levelAlreadyExists(const fs::path& path)
{
    std::error_code ec;
    // A folder of that name, or a path that cannot be examined, counts as not existing.
    return fs::is_regular_file(path, ec);
}

fs::path PDLevelsViewer::partialPathFor(const fs::path& path)
{
    // The partial file sits in the same folder as the final one, so the later rename stays on one
    // volume and needs no copy. The leading dot and the suffix are what the sweep looks for.
    return path.parent_path() / ("." + path.filename().string() + kPartialSuffix);
}

void PDLevelsViewer::startDownloadingLevel()
{
    if (!m_levelURL) return;
    const std::string link = std::move(*m_levelURL);
    // The link is used up here, so entering the scene again does not start a second download.
    m_levelURL.reset();

    std::string address;
    std::optional<std::string> name;
    if (LevelLink::isLevelLink(link)) {
        address = LevelLink::downloadAddress(link);
        name = LevelLink::fileName(address);
    }
    // Covers both a link of another kind and a level link whose address gives no usable file name.
    if (!name) {
        requestFailed("the link names no plain level file");
        return;
    }
    const fs::path path = getDownloadPathForFile(*name);
    if (path.empty()) {
        requestFailed("the downloaded-levels folder cannot be made");
        return;
    }
    m_savedFilePath = path.string();

    // Checked before the limit, so a stored level still opens when no more can be downloaded.
    if (levelAlreadyExists(path)) {
        if (auto popup = getLoadingPopup()) popup->hideStatusBar();
        showPopup(kLoadingPopupTag);
        // Set after showPopup, which writes the downloading text into the same label.
        if (auto popup = getLoadingPopup()) popup->setLabelTextTo(L("editor_label_starting_level"));
        startPreview(m_savedFilePath);
        return;
    }
    // With the maximum already stored, one more is refused; one below it, the download goes ahead.
    if (progress::GameData::getNumberOfDownloadedLevels() >= progress::GameData::kMaxDownloadedLevels) {
        m_savedFilePath.clear();
        showMaxLevelsAlert();
        return;
    }

    // Runs before this download has created its own partial file, which would match the pattern as
    // well.
    sweepPartialDownloads(path.parent_path());
    m_partialPath = partialPathFor(path).string();
    auto request = platform::HttpRequest::download(address, m_partialPath);
    // Bounds what a link can make the device store.
    request.maxBytes = kMaxLevelBytes;
    const auto seconds = platform::Settings::shared().getInt(PDLevelUploader::kTimeoutKey,
                                                             PDLevelUploader::kDefaultTimeoutSeconds);
    // A setting of zero or less falls back to the default instead of giving a request without
    // usable time.
    request.timeout = std::chrono::seconds(seconds > 0 ? seconds : PDLevelUploader::kDefaultTimeoutSeconds);
    // Connecting may not outlast the whole request: with 30 s to connect and 10 s in total, it
    // gets 10.
    request.connectTimeout = std::min(request.connectTimeout, request.timeout);

    std::weak_ptr<PDLevelsViewer> weak = std::static_pointer_cast<PDLevelsViewer>(self());
    platform::HttpClient::Callbacks callbacks;
    callbacks.onProgress = [weak](const platform::HttpProgress& p) {
        if (auto v = weak.lock()) v->setProgress(static_cast<float>(p.downloadFraction()));
    };
    callbacks.onFinished = [weak](const platform::HttpResponse& r) {
        if (auto v = weak.lock()) v->requestFinished(r);
    };
    m_downloadRequest = platform::HttpClient::shared().start(std::move(request), std::move(callbacks), weak);
    setProgress(0);
    showPopup(kLoadingPopupTag);
}

void PDLevelsViewer::setProgress(float fraction)
{
    if (auto popup = getLoadingPopup()) popup->setProgress(fraction);
}

void PDLevelsViewer::requestFinished(const platform::HttpResponse& response)
{
    // The request is over, so cancelDownload must not cancel this number later.
    m_downloadRequest = 0;
    if (!response.isSuccess()) {
        removeQuietly(m_partialPath);
        m_partialPath.clear();
        // An answer from the server is reported by its status, such as "status 404"; a request
        // that got none by the client's message.
        requestFailed(response.completed() ? "status " + std::to_string(response.status) : response.message);
        return;
    }
    setProgress(1);
    // Decoding the pictures takes longer than a frame.
    const std::string partial = m_partialPath;
    // The reading part captures a copy of the path and no viewer state, since it runs on a worker;
    // the viewer is touched in the second part.
    platform::Workers::detach(
        std::static_pointer_cast<PDLevelsViewer>(self()),
        [partial] { return PDEditorLevelData::getSavelLevelData(partial); },
        [](PDLevelsViewer& viewer, PDEditorLevelDataRef record) { viewer.downloadedLevelRead(std::move(record)); });
}

void PDLevelsViewer::downloadedLevelRead(PDEditorLevelDataRef record)
{
    // onExit has already removed the partial file through cancelDownload.
    if (m_leaving) return;
    const std::string partial = std::move(m_partialPath);
    // Cleared explicitly because a moved-from string has no guaranteed content, and cancelDownload
    // deletes whatever path is left here.
    m_partialPath.clear();
    std::error_code ec;
    // The final name is given only to a file that decoded to a picture, so an interrupted or
    // foreign download is not later taken for a stored level.
    if (record && record->filteredImage) fs::rename(partial, m_savedFilePath, ec);
    if (!record || !record->filteredImage || ec) {
        removeQuietly(partial);
        // ec can be set only by the rename, so it separates a storage failure from a file that did
        // not decode.
        requestFailed(ec ? "the level cannot be stored: " + ec.message() : "the file is not a level");
        return;
    }
    LogAPIHelper::editorLevelDownloaded();
    previewRecord(std::move(record));
}

void PDLevelsViewer::requestFailed(const std::string& reason)
{
    PDLog("Shared level not opened: %s", reason.c_str());
    hidePopup(kLoadingPopupTag);
    m_savedFilePath.clear();
    m_downloadRequest = 0;
    // The viewer is the alert's delegate; didDismissWithButtonIndex takes the player on from here.
    PDHelper::showAlertMessageWithTitle(L("editor_download_error_title"), L("editor_download_error_text"),
                                        L("editor_download_error_button_ok"),
                                        std::static_pointer_cast<PDLevelsViewer>(self()));
}

void PDLevelsViewer::showMaxLevelsAlert()
{
    const std::string text = LocalizationHelper::localizeFormat(
        "editor_download_maxlevels_error_text", {static_cast<long long>(progress::GameData::kMaxDownloadedLevels)});
    PDHelper::showAlertMessageWithTitle(L("editor_download_maxlevels_error_title"), text,
                                        L("editor_download_maxlevels_error_button_ok"),
                                        std::static_pointer_cast<PDLevelsViewer>(self()));
}

// ---- the level ----

void PDLevelsViewer::startPreview(const std::string& path)
{
    // Opening a stored copy is logged with the same event as a fresh download.
    LogAPIHelper::editorLevelDownloaded();
    platform::Workers::detach(
        std::static_pointer_cast<PDLevelsViewer>(self()), [path] { return PDEditorLevelData::getSavelLevelData(path); },
        [path](PDLevelsViewer& viewer, PDEditorLevelDataRef record) {
            if (viewer.m_leaving) return;
            if (!record || !record->filteredImage) {
                // A stored file that does not read would block its link for good.
                removeQuietly(path);
                viewer.requestFailed("the stored file is not a level");
                return;
            }
            viewer.previewRecord(std::move(record));
        });
}

void PDLevelsViewer::previewRecord(PDEditorLevelDataRef record)
{
    // With 5 packs, theme 3 is kept, while 5 or -1 becomes kFallbackTheme.
    const auto& packs = progress::GameData::getLevelPacks();
    std::size_t theme = record->theme >= 0 && static_cast<std::size_t>(record->theme) < packs.size()
                            ? static_cast<std::size_t>(record->theme)
                            : kFallbackTheme;
    std::string backgroundName = kStartBackground;
    // The fallback is checked as well: without such a pack the start background and the present
    // level colour stay.
    if (theme < packs.size() && packs[theme]) {
        m_levelColor = packs[theme]->plandrelColor();
        backgroundName = packs[theme]->background();
    }
    // Held until the background has loaded; createLevel then takes it.
    m_loadedLevelData = std::move(record);

    auto background = Background::asyncLoadingBackgroundWithImage(backgroundName);
    background->hideInstantly();
    background->setDelegate(std::static_pointer_cast<PDLevelsViewer>(self()));
    // Kept in the scene while it loads, so it stays alive and its parts arrive.
    if (auto layer = getBackgroundsLayer()) layer->addChild(background, -1);
    // Last, so that a background that finishes quickly finds its delegate set and itself in the
    // scene.
    background->startAsyncLoading();
}

void PDLevelsViewer::backgroundFinishedAsyncLoading(Background* loaded)
{
    if (!loaded || m_leaving) return;
    // Ends the callbacks to this viewer before the background becomes the current one.
    loaded->setDelegate({});
    // The callback gives a bare pointer; self() supplies the shared one the swap needs.
    auto background = std::static_pointer_cast<Background>(loaded->self());
    // Fills the bar for stored levels too, which had no download to move it.
    setProgress(1);
    hidePopup(kLoadingPopupTag);
    showPopup(kDonePopupTag);
    changeBackgroundTo(background);
    createLevel();
}

void PDLevelsViewer::changeBackgroundTo(const BackgroundRef& background)
{
    if (auto layer = getBackgroundsLayer()) Background::swapInto(*layer, background, kBackgroundTag, kOldBackgroundTag);
}

void PDLevelsViewer::createLevel()
{
    if (!m_loadedLevelData || !m_loadedLevelData->filteredImage) return;
    // Taking the record out of the member means a second call builds nothing.
    PDEditorLevelDataRef record = std::move(m_loadedLevelData);
    m_loadedLevelData.reset();
    auto container = getLevelContainer();
    if (!container) return;
    auto level = PDEditorLevel::levelWithImage(*record->filteredImage, m_levelColor, false);
    const engine::Size win = engine::Director::shared().getWinSize();
    level->setPosition(win.width / 2, win.height / 2);
    // The container holds one level at a time.
    container->removeAllChildren();
    container->addChild(level);
    level->show();

    // A level without a name shows an empty panel, never the panel's sample text.
    std::string text = record->levelName;
    // Level "Rose" by "guest" reads "Rose (label: guest)", with the localised word for the label.
    // An author without a level name is left out.
    if (!text.empty() && !record->authorName.empty())
        text += " (" + L("editor_author_label") + ": " + record->authorName + ")";
    // Sets the text only; the panel appears when showSplashScreen runs.
    if (auto popup = getChildByTag<play::HUDLevelNamePopup>(kNamePopupTag)) popup->setName(text);
}

void PDLevelsViewer::showSplashScreen()
{
    if (auto splash = getChildByTag<play::WhiteSplash>(kSplashTag)) splash->blink();
    // The achievement is counted at the splash, when a level is really on screen, not when the
    // file arrives.
    PDEditorAchievementsHandler::sharedAchievementsHandler().levelDownloaded();
    if (auto popup = getChildByTag<play::HUDLevelNamePopup>(kNamePopupTag)) popup->showWithDelay(kNameDelaySeconds);
    if (auto menu = getChildByTag(kMenuTag))
        if (auto button = menu->getChildByTag<play::NextLevelButton>(kEditorButtonTag))
            button->showWithDelay(kEditorButtonDelaySeconds);
}

// ---- popups ----

void PDLevelsViewer::showPopup(int tag)
{
    // The label is written on each show, replacing a text set during an earlier one. Tags other
    // than these two do nothing.
    if (tag == kLoadingPopupTag) {
        if (auto popup = getLoadingPopup()) {
            popup->setLabelTextTo(L("editor_label_downloading"));
            popup->show();
        }
    } else if (tag == kDonePopupTag) {
        if (auto popup = getDonePopup()) {
            popup->setLabelTextTo(L("editor_label_done"));
            popup->show();
        }
    }
}

void PDLevelsViewer::hidePopup(int tag)
{
    // Both popups are reached through their common type, so one call serves either tag.
    if (auto popup = getChildByTag<PDEditorProcessingPopup>(tag)) popup->hide();
}

// ---- leaving ----

void PDLevelsViewer::menuButtonClicked() { goTo(TargetScene::kMainMenu); }

void PDLevelsViewer::editorButtonClicked() { goTo(TargetScene::kEditor); }

void PDLevelsViewer::goTo(int target)
{
    // Replacing the running scene leads to onExit, where the download is cancelled.
    LoadingScene::sceneWithTargetScene(target, kRouterBackground)->replaceRunningScene();
}

void PDLevelsViewer::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    // Detached first, as the next line may replace the scene this viewer belongs to.
    alert.setDelegate({});
    if (buttonIndex == alert.cancelButtonIndex()) menuButtonClicked();
}

void PDLevelsViewer::cancelDownload()
{
    // Zero stands for no request, so calling this again from the destructor does nothing more.
    if (m_downloadRequest) platform::HttpClient::shared().cancel(m_downloadRequest);
    m_downloadRequest = 0;
    // The client removes its own partial file; a whole one not yet checked goes here.
    if (!m_partialPath.empty()) removeQuietly(m_partialPath);
    m_partialPath.clear();
}

void PDLevelsViewer::onExit()
{
    // Set before anything else, so worker results and a loaded background arriving from now on are
    // ignored.
    m_leaving = true;
    cancelDownload();
    progress::GameData::updateSpecialLevelPacksState();
    platform::NotificationCenter::shared().removeObserver(this);
    PDScene::onExit();
    // Comes after the base class has finished leaving, so what the scene gives up there can be
    // dropped too.
    engine::TextureCache::shared().removeUnusedTextures();
}

void PDLevelsViewer::dumpState(nlohmann::json& state) const
{
    state["savedFilePath"] = m_savedFilePath;
    state["downloading"] = isDownloading();
    // The key is absent when there is no loading popup.
    if (auto popup = getLoadingPopup()) state["progress"] = popup->progress();
    state["levelColor"] = {m_levelColor.r, m_levelColor.g, m_levelColor.b};
}
