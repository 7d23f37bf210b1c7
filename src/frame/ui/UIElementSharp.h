// A fading UI element whose picture is drawn without smoothing.
#pragma once

#include "frame/ui/PDUIElement.h"

class UIElementSharp;
using UIElementSharpRef = std::shared_ptr<UIElementSharp>;

class UIElementSharp : public PDUIElement {
public:
    // Null when the picture cannot be had.
    static UIElementSharpRef create(const std::string& file);
    UIElementSharp() = default;

    // The ordinary initialisation, then nearest-neighbour sampling.
    bool initWithFile(const std::string& file);

    std::string className() const override { return "UIElementSharp"; }
};
