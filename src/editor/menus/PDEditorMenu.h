// The editor's pause menu: continue, load level, new level and main menu over
// the dimmed backdrop. Its touch menu claims every touch while it is open.
// Load level is offered only when there is a saved level to load.
#pragma once

#include "editor/widgets/PDEditorMenuButton.h"
#include "engine/nodes/Layer.h"

#include <functional>
#include <memory>
#include <vector>

class PDEditorMenu;
using PDEditorMenuRef = std::shared_ptr<PDEditorMenu>;

class PDEditorMenu : public engine::Layer {
public:
    static constexpr int kBackgroundTag = 101;
    static constexpr int kMenuTag = 102;
    static constexpr int kLoadButtonTag = 103;
    static constexpr float kFadeSeconds = 0.4f;
    // Between the buttons' centres, tablet and phone.
    static constexpr float kTabletSpacing = 90, kPhoneSpacing = 45;

    using Action = std::function<void()>;
    struct Actions {
        Action continueSelector, saveSelector, shareSelector, loadSelector, newLevelSelector, mainMenuSelector;
    };
    static PDEditorMenuRef menuTarget(Actions actions);
    PDEditorMenu() = default;
    void initWithTarget(Actions actions);

    // The localised key on the pause-menu picture; joins `buttons`.
    PDEditorMenuButtonRef createButtonWithLabel(const std::string& labelKey, Action action);

    virtual void show();
    virtual void hide();
    void showInstantly();
    void hideInstantly() { hideCompletely(); }
    void hideCompletely();
    // Visible and not fading out completely yet.
    bool isOpen() const;

    const std::vector<PDEditorMenuButtonRef>& buttons() const { return m_buttons; }
    engine::NodeRef getMenu() const { return getChildByTag(kMenuTag); }
    engine::NodeRef getBackground() const { return getChildByTag(kBackgroundTag); }

    std::string className() const override { return "PDEditorMenu"; }

protected:
    // The backdrop and an empty button list: the start every editor overlay shares.
    void initBackground();
    std::vector<PDEditorMenuButtonRef>& mutableButtons() { return m_buttons; }
    // Only the pause menu itself gates its load button.
    virtual bool gatesLoadButton() const { return true; }
    void fadeOwnParts(bool in);

private:
    std::vector<PDEditorMenuButtonRef> m_buttons;
};
