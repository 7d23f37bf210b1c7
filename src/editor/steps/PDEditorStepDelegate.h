// What the editing steps may ask of the editor. Steps never touch the canvas
// or the level's data themselves; the editor implements every operation.
#pragma once

#include "editor/lineart/PDImageFilters.h"
#include "engine/base/Math.h"
#include "frame/ui/Background.h"

#include <string>

class PDEditorStepDelegate {
public:
    virtual ~PDEditorStepDelegate() = default;

    // ---- pictures ----
    // The photo as picked (not fitted), and its line art without erasures.
    virtual EditorImageRef getOriginalLevelImage() const = 0;
    virtual EditorImageRef getCurrentLevelImage() const = 0;
    // The canvas read back: the line art with the erasures. Main thread.
    virtual EditorImageRef getCurrentLevelImageFromCanvas() = 0;
    // Takes a filter result; a null original keeps the photo there is.
    virtual void image(EditorImageRef original, EditorImageRef finishedFilteringWithResult, bool showOnCanvas) = 0;

    // ---- filter and theme ----
    virtual float getFilterRate() const = 0;
    virtual void setNewFilterRate(float rate) = 0;
    virtual bool getUseInvertedLinesColor() const = 0;
    virtual int getThemeID() const = 0;
    virtual void setThemeID(int themeID) = 0;
    virtual engine::Color3B getLevelColor() const = 0;
    virtual void changeBackgroundTo(const BackgroundRef& background, bool withInvertedLinesColor,
                                    EditorImageRef levelFilteredImageTo, engine::Color3B andLevelColorTo) = 0;
    virtual void themeSelectionScreenDisplayed() = 0;
    virtual void themeSelectionScreenRemoved() = 0;

    // ---- erasing (points in window coordinates, origin bottom-left) ----
    virtual void eraseLevelImageFromPoint(engine::Vec2 from, engine::Vec2 toPoint, float withBrushScale) = 0;
    virtual void eraseLevelImageAtPoint(engine::Vec2 point) = 0;
    virtual void erasingOperationStarted() = 0;
    virtual void erasingOperationEnded() = 0;
    virtual void undoLastErasingOperation() = 0;

    // ---- the level's state ----
    virtual void markAsEdited() = 0;
    virtual void markLevelAsSaved() = 0;
    virtual bool levelIsSaved() const = 0;
    virtual bool playingNewLevel() const = 0;
    virtual void markLevelAsCompleted() = 0;
    // Each returns how long the slide takes.
    virtual float showLevelCanvas() = 0;
    virtual float hideLevelCanvas() = 0;
    // Asks whether to leave the level; on yes a new editor opens.
    virtual void startNewLevel() = 0;

    // ---- name, file and link ----
    virtual void setLevelName(const std::string& name, const std::string& authorName) = 0;
    virtual std::string getLevelNameForSharing() const = 0;
    virtual std::string getAuthorNameForSharing() const = 0;
    virtual int getLevelFilenameID() const = 0;
    virtual void setCurrentLevelDataFileID(int fileID) = 0;
    virtual void setLevelSharingLinkTo(const std::string& link) = 0;
    virtual std::string getLevelSharingLink() const = 0;
};
