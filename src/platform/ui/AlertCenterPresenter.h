// The alert seam over the engine-drawn alert centre: each alert becomes an
// alert view whose dismissal answers with the pressed button's index.
#pragma once

#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertPresenter.h"

#include <map>

namespace platform {

class AlertCenterPresenter final : public AlertPresenter {
public:
    explicit AlertCenterPresenter(AlertCenter& center = AlertCenter::shared()) : m_center(center) {}
    AlertCenterPresenter(const AlertCenterPresenter&) = delete;
    AlertCenterPresenter& operator=(const AlertCenterPresenter&) = delete;

    AlertId show(AlertContent content, Answer answer) override;
    void dismiss(AlertId id) override;

    std::size_t pending() const { return m_alerts.size(); }

private:
    class Relay;
    struct Entry {
        std::shared_ptr<AlertView> view;
        std::shared_ptr<Relay> relay;
    };

    AlertCenter& m_center;
    std::map<AlertId, Entry> m_alerts;
    AlertId m_nextId = 1;
};

} // namespace platform
