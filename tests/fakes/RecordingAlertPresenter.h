// Test double of the alert seam: keeps every alert shown, in order, and lets
// a test press a button of the frontmost one.
#pragma once

#include "platform/ui/AlertPresenter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fakes {

class RecordingAlertPresenter final : public platform::AlertPresenter {
public:
    struct Shown {
        AlertId id = 0;
        platform::AlertContent content;
        Answer answer;
        bool open = true;
    };

    AlertId show(platform::AlertContent content, Answer answer) override
    {
        AlertId id = m_next++;
        m_shown.push_back({id, std::move(content), std::move(answer), true});
        return id;
    }
    void dismiss(AlertId id) override
    {
        for (auto& s : m_shown)
            if (s.id == id) s.open = false;
        ++m_dismissals;
    }

    // Every alert ever shown, oldest first.
    const std::vector<Shown>& history() const { return m_shown; }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (const auto& s : m_shown) out.push_back(s.content.title);
        return out;
    }
    std::size_t openCount() const
    {
        return static_cast<std::size_t>(std::count_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return s.open; }));
    }
    const Shown* frontmost() const
    {
        for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
            if (it->open) return &*it;
        return nullptr;
    }
    // Presses button `index` of the frontmost open alert; false when none.
    bool press(int index)
    {
        for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
            if (!it->open) continue;
            it->open = false;
            Answer answer = it->answer;
            if (answer) answer(index);
            return true;
        }
        return false;
    }
    int dismissals() const { return m_dismissals; }

private:
    std::vector<Shown> m_shown;
    AlertId m_next = 1;
    int m_dismissals = 0;
};

} // namespace fakes
