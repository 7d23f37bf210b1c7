// The level editor's scene. It owns the level being made: the photo, its line
// art, the 1024 x 768 canvas the line art is shown and erased on, the theme
// with its colour and background, the filter rate and the level's file
// number, name, author and link. It builds the steps and their machine, the
// back-to-menu button and the pause menu, and is the delegate of every step.
#pragma once

#include "editor/lineart/PDImageFilters.h"
#include "editor/menus/PDEditorMenu.h"
#include "editor/steps/PDEditorStepDelegate.h"
#include "editor/steps/PDEditorStepsManager.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "frame/ui/Background.h"
#include "frame/ui/BackgroundDelegate.h"
#include "frame/ui/PDScene.h"
#include "platform/host/Workers.h"
#include "platform/ui/AlertView.h"

#include <atomic>
#include <memory>
#include <random>
#include <string>

class PDEditor;
using PDEditorRef = std::shared_ptr<PDEditor>;

class PDEditor final : public PDScene,
                       public PDEditorStepDelegate,
                       public BackgroundDelegate,
                       public platform::AlertViewDelegate {
public:
    // Children.
    static constexpr int kBackgroundsLayerTag = 114;
    static constexpr int kBackgroundTag = 112;
    static constexpr int kOldBackgroundTag = 113;
    static constexpr int kCanvasHolderTag = 101;
    static constexpr int kCanvasTag = 909;
    static constexpr int kStepsManagerTag = 110;
    static constexpr int kSplashTag = 116;
    static constexpr int kMenuTag = 102;
    static constexpr int kBackToMenuTag = 111;
    static constexpr int kRestartTag = 107;
    static constexpr int kIngameMenuTag = 103;
    // The unsaved-level alert, by what its yes leads to.
    static constexpr int kLoadLevelAlertTag = 1;
    static constexpr int kNewLevelAlertTag = 2;

    static constexpr const char* kUndoImageFile = "pd_editor_undo_image.png";
    static constexpr const char* kStartBackground = "background_architect";
    static constexpr const char* kRouterBackground = "background_desk_architect";
    static constexpr const char* kBrushPicture = "eraser_brush.png";
    static constexpr const char* kSplashNotification = "eventShowSplashScreen";
    static constexpr float kDefaultFilterRate = 2.0f;
    static constexpr int kDefaultThemeID = 1;
    static constexpr float kCanvasSlideSeconds = 0.75f;
    static constexpr float kCanvasDepth = 20;
    static constexpr uint8_t kBrushStampOpacity = 20;
    static constexpr float kBackgroundRetrySeconds = 0.5f;

    static engine::SceneRef scene();
    static PDEditorRef editor();
    // The editor reopening the level file at `path`.
    static engine::SceneRef sceneWithLevel(const std::string& path);
    static PDEditorRef editorWithLevel(const std::string& path);
    PDEditor() = default;
    ~PDEditor() override;
    void init();

    // A saved level as the level file gives it back.
    struct LoadedLevel {
        int themeID = kDefaultThemeID;
        EditorImageRef originalImage;
        EditorImageRef filteredImage;
    };
    // Reopens a saved level: the loading step while the theme's background
    // loads, then the test play.
    void loadLevelWithData(LoadedLevel record, int fileID);
    // Reads the file on a worker while the loading step shows; a file that
    // does not read leaves a new level.
    void loadLevelFromFile(const std::string& path);
    bool isReadingLevelFile() const { return m_readingLevelFile; }

    // ---- step delegate ----
    EditorImageRef getOriginalLevelImage() const override { return m_currentOriginalLevelImage; }
    EditorImageRef getCurrentLevelImage() const override { return m_currentLevelImage; }
    EditorImageRef getCurrentLevelImageFromCanvas() override;
    void image(EditorImageRef original, EditorImageRef finishedFilteringWithResult, bool showOnCanvas) override;
    void image(EditorImageRef original, EditorImageRef result, bool loadedFromDisk, bool showOnCanvas);
    float getFilterRate() const override { return m_filterRate; }
    void setNewFilterRate(float rate) override { m_filterRate = rate; }
    bool getUseInvertedLinesColor() const override { return m_useInvertedLinesColor; }
    int getThemeID() const override { return m_themeID; }
    void setThemeID(int themeID) override { m_themeID = themeID; }
    engine::Color3B getLevelColor() const override { return m_levelColor; }
    void changeBackgroundTo(const BackgroundRef& background, bool withInvertedLinesColor,
                            EditorImageRef levelFilteredImageTo, engine::Color3B andLevelColorTo) override;
    void themeSelectionScreenDisplayed() override;
    void themeSelectionScreenRemoved() override;
    void eraseLevelImageFromPoint(engine::Vec2 from, engine::Vec2 toPoint, float withBrushScale) override;
    void eraseLevelImageAtPoint(engine::Vec2) override {}
    void erasingOperationStarted() override {}
    void erasingOperationEnded() override;
    void undoLastErasingOperation() override;
    void markAsEdited() override { m_levelWasEdited = true; }
    void markLevelAsSaved() override { m_levelWasEdited = false; }
    bool levelIsSaved() const override { return !m_levelWasEdited; }
    bool playingNewLevel() const override { return m_newLevel; }
    void markLevelAsCompleted() override { m_newLevel = false; }
    float showLevelCanvas() override { return showCanvas(); }
    float hideLevelCanvas() override { return hideCanvas(); }
    void startNewLevel() override { newLevelButtonClicked(); }
    void setLevelName(const std::string& name, const std::string& authorName) override;
    std::string getLevelNameForSharing() const override { return m_levelNameForSharing; }
    std::string getAuthorNameForSharing() const override { return m_authorNameForSharing; }
    int getLevelFilenameID() const override { return m_levelFileID; }
    void setCurrentLevelDataFileID(int fileID) override { m_levelFileID = fileID; }
    void setLevelSharingLinkTo(const std::string& link) override { m_levelSharingLink = link; }
    std::string getLevelSharingLink() const override { return m_levelSharingLink; }

    // ---- menus ----
    void menuButtonClicked();
    void showMenu();
    void hideMenu();
    void continueButtonClicked();
    void loadLevelButtonClicked();
    void newLevelButtonClicked();
    void mainMenuButtonClicked();
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;

    // ---- canvas ----
    std::shared_ptr<engine::RenderTexture> getCanvas() const;
    PDEditorStepsManagerRef getStepsManager() const { return getChildByTag<PDEditorStepsManager>(kStepsManagerTag); }
    engine::NodeRef getMenu() const { return getChildByTag(kMenuTag); }
    PDEditorMenuRef getIngameMenu() const { return getChildByTag<PDEditorMenu>(kIngameMenuTag); }
    engine::NodeRef getBackgroundsLayer() const { return getChildByTag(kBackgroundsLayerTag); }
    BackgroundRef getBackground() const;
    BackgroundRef getOldBackground() const;
    engine::SpriteRef brushTrace() const { return m_erasingBrushTrace; }
    void removeCanvas();
    void changeCanvasColorTo(engine::Color3B colour);
    void hideCanvasInstantly();
    void showCanvasInstantly();
    float hideCanvas();
    float showCanvas();
    void showSplashScreen();
    void setCurrentCanvasImageTo(const EditorImageRef& image, bool andCreateNewCanvas, bool andHideCanvas);
    // Writes the line art as the undo picture, off the main thread.
    void saveCurrentImageOnDisk();
    bool undoImageWritePending() const { return *m_undoWritesPending > 0; }
    // Blocks until the undo picture is on disk (tests, shutdown).
    void waitForUndoImage() { m_undoWriter.waitIdle(); }
    bool isOriginalImageLoadedFromDisk() const { return m_originalImageLoadedFromDisk; }

    void backgroundFinishedAsyncLoading(Background* background) override;

    void onExit() override;
    std::string className() const override { return "PDEditor"; }
    void dumpState(nlohmann::json& state) const override;

private:
    void goTo(int target);
    void applyTheme(int themeID);
    void swapBackground(const BackgroundRef& background);
    engine::Vec2 mapToCanvas(engine::Vec2 p, float k) const;

    EditorImageRef m_currentLevelImage;
    EditorImageRef m_currentOriginalLevelImage;
    engine::SpriteRef m_erasingBrush;
    engine::SpriteRef m_erasingBrushTrace;
    float m_filterRate = kDefaultFilterRate;
    bool m_useInvertedLinesColor = false;
    engine::Color3B m_levelColor{255, 255, 255};
    int m_themeID = kDefaultThemeID;
    int m_levelFileID = 0;
    std::optional<LoadedLevel> m_loadedLevelData;
    bool m_readingLevelFile = false;
    std::string m_levelSharingLink;
    std::string m_levelNameForSharing;
    std::string m_authorNameForSharing;
    bool m_levelWasEdited = true;
    bool m_newLevel = true;
    bool m_originalImageLoadedFromDisk = false;
    std::mt19937 m_stampTurns{0x5eed};

    std::shared_ptr<std::atomic<int>> m_undoWritesPending = std::make_shared<std::atomic<int>>(0);
    // Last: joined first, while everything a write uses still exists.
    platform::Workers m_undoWriter{1};
};
