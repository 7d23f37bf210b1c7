// The scene a shared level's link opens. It fetches the level file into the
// downloaded-levels folder (or finds it there), plays it as a Normal level on
// its theme's background, and once the level is solved offers the editor.
// The link comes from outside the game: only a plain "pd3dlevel" link naming
// a plain level file is fetched, and nothing stays in the folder unless it
// reads as a level.
#pragma once

#include "editor/level/PDEditorLevelData.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorLoadingPopup.h"
#include "engine/nodes/Scene.h"
#include "frame/ui/Background.h"
#include "frame/ui/BackgroundDelegate.h"
#include "frame/ui/PDScene.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertView.h"

#include <filesystem>
#include <optional>
#include <string>

class PDLevelsViewer;
using PDLevelsViewerRef = std::shared_ptr<PDLevelsViewer>;

class PDLevelsViewer final : public PDScene, public BackgroundDelegate, public platform::AlertViewDelegate {
public:
    static constexpr int kMenuTag = 101;
    static constexpr int kBackToMenuTag = 102;
    static constexpr int kBackgroundTag = 103;
    static constexpr int kBackgroundsLayerTag = 104;
    static constexpr int kLoadingPopupTag = 105;
    static constexpr int kDonePopupTag = 106;
    static constexpr int kOldBackgroundTag = 107;
    static constexpr int kLevelContainerTag = 108;
    static constexpr int kSplashTag = 109;
    static constexpr int kNamePopupTag = 110;
    static constexpr int kEditorButtonTag = 111;

    static constexpr const char* kDownloadFolder = "DownloadedLevels";
    static constexpr const char* kStartBackground = "background_architect";
    static constexpr const char* kRouterBackground = "background_desk_architect";
    static constexpr const char* kSplashNotification = "eventShowSplashScreen";
    // Beside the level's own name while it downloads; never a level file name.
    static constexpr const char* kPartialSuffix = ".download";
    static constexpr std::size_t kFallbackTheme = 1;
    static constexpr float kNameDelaySeconds = 1.5f;
    static constexpr float kEditorButtonDelaySeconds = 3.0f;
    static constexpr float kEditorButtonMargin = 10;
    // A level file is a few hundred kilobytes; anything past this is not one.
    static constexpr std::size_t kMaxLevelBytes = 16u * 1024u * 1024u;

    static engine::SceneRef scene();
    static PDLevelsViewerRef viewer();
    // The viewer layer of a scene made by scene().
    static PDLevelsViewerRef viewerOf(const engine::SceneRef& scene);
    PDLevelsViewer() = default;
    ~PDLevelsViewer() override;
    void init();

    void setLevelURL(const std::string& url) { m_levelURL = url; }

    void startDownloadingLevel();
    void startPreview(const std::string& path);
    void createLevel();

    // documents/"DownloadedLevels"/name, the folder made when missing.
    static std::filesystem::path getDownloadPathForFile(const std::string& name);
    static bool levelAlreadyExists(const std::filesystem::path& path);
    // Where a download is written until it reads as a level: hidden, and
    // never counted among the level files.
    static std::filesystem::path partialPathFor(const std::filesystem::path& path);

    void setProgress(float fraction);
    void requestFinished(const platform::HttpResponse& response);
    void requestFailed(const std::string& reason);

    void backgroundFinishedAsyncLoading(Background* background) override;
    void changeBackgroundTo(const BackgroundRef& background);
    void showSplashScreen();
    void showPopup(int tag);
    void hidePopup(int tag);

    void menuButtonClicked();
    void editorButtonClicked();
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    bool isDownloading() const { return m_downloadRequest != 0; }
    const std::string& savedFilePath() const { return m_savedFilePath; }
    PDEditorLoadingPopupRef getLoadingPopup() const { return getChildByTag<PDEditorLoadingPopup>(kLoadingPopupTag); }
    PDEditorDonePopupRef getDonePopup() const { return getChildByTag<PDEditorDonePopup>(kDonePopupTag); }
    engine::NodeRef getBackgroundsLayer() const { return getChildByTag(kBackgroundsLayerTag); }
    engine::NodeRef getLevelContainer() const { return getChildByTag(kLevelContainerTag); }

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "PDLevelsViewer"; }
    void dumpState(nlohmann::json& state) const override;

private:
    // The level checked, then moved in place of the partial file.
    void downloadedLevelRead(PDEditorLevelDataRef record);
    void previewRecord(PDEditorLevelDataRef record);
    void cancelDownload();
    void showMaxLevelsAlert();
    void goTo(int target);

    std::optional<std::string> m_levelURL;
    std::string m_savedFilePath;
    std::string m_partialPath;
    platform::HttpClient::RequestId m_downloadRequest = 0;
    engine::Color3B m_levelColor{255, 255, 255};
    PDEditorLevelDataRef m_loadedLevelData;
    bool m_leaving = false;
};
