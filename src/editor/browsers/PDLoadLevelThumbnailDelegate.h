// What a level thumbnail tells its browser.
#pragma once

class PDLoadLevelThumbnail;

class PDLoadLevelThumbnailDelegate {
public:
    virtual ~PDLoadLevelThumbnailDelegate() = default;
    virtual void thumbnailClicked(PDLoadLevelThumbnail& thumbnail) = 0;
    virtual void deleteThumbnail(PDLoadLevelThumbnail& thumbnail) = 0;
    virtual void initializeDeletionSequence() = 0;
    // A read has come back (also a cancelled or failed one): its place is free.
    virtual void levelDataLoaded(PDLoadLevelThumbnail& thumbnail) = 0;
};
