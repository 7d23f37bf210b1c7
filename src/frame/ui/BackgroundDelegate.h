// Told when a background loaded in the background has both its parts.
#pragma once

class Background;

class BackgroundDelegate {
public:
    virtual ~BackgroundDelegate() = default;
    virtual void backgroundFinishedAsyncLoading(Background* background) {}
};
