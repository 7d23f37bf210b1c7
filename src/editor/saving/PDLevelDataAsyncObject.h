// The names a save takes to its worker; read and written under the object's
// own lock, since the worker reads them while the main thread may not be done.
#pragma once

#include <mutex>
#include <string>

class PDLevelDataAsyncObject final {
public:
    PDLevelDataAsyncObject(std::string levelName, std::string authorName)
        : m_levelName(std::move(levelName)), m_authorName(std::move(authorName))
    {
    }

    std::string levelName() const
    {
        std::lock_guard lock(m_mutex);
        return m_levelName;
    }
    void setLevelName(std::string name)
    {
        std::lock_guard lock(m_mutex);
        m_levelName = std::move(name);
    }
    std::string authorName() const
    {
        std::lock_guard lock(m_mutex);
        return m_authorName;
    }
    void setAuthorName(std::string name)
    {
        std::lock_guard lock(m_mutex);
        m_authorName = std::move(name);
    }

private:
    mutable std::mutex m_mutex;
    std::string m_levelName;
    std::string m_authorName;
};
