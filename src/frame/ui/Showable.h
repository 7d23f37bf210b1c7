// A node that fades in and out by itself when its UI element is shown or
// hidden (each with its own default timing).
#pragma once

class Showable {
public:
    virtual ~Showable() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
};
