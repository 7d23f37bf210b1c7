/*
 * Holds the one presenter the game's alerts go through, building the engine-drawn one on first
 * use. The mutex covers only the lookup and the swap, so a reference from shared() is good while
 * that presenter stays installed or is owned elsewhere.
 */
#include "platform/ui/AlertPresenter.h"

#include "platform/ui/AlertCenterPresenter.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::shared_ptr<AlertPresenter>& slot()
{
    static std::shared_ptr<AlertPresenter> presenter = std::make_shared<AlertCenterPresenter>();
    return presenter;
}
} // namespace

std::vector<std::string> AlertContent::buttons() const
{
    std::vector<std::string> all;
    if (!cancelButton.empty()) all.push_back(cancelButton);
    all.insert(all.end(), otherButtons.begin(), otherButtons.end());
    return all;
}

AlertPresenter& AlertPresenter::shared()
{
    std::lock_guard lock(g_mutex);
    return *slot();
}

void AlertPresenter::setShared(std::shared_ptr<AlertPresenter> presenter)
{
    std::lock_guard lock(g_mutex);
    // Null brings back a fresh engine-drawn presenter with no alerts pending.
    slot() = presenter ? std::move(presenter) : std::make_shared<AlertCenterPresenter>();
}

} // namespace platform
