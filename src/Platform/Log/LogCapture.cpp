/*
 * Captures form a stack linked through m_outer, with `active` at the top; Qt's handler is a plain
 * function, so handle() finds its capture through that global. activeMutex guards the stack and is
 * taken before a capture's own m_mutex, which guards the entries. Captures must end in reverse
 * order of creation, since each destructor restores what its constructor found.
 */
#include "Platform/Log/LogCapture.h"

#include <atomic>

namespace tessaroy::platform {

namespace {

// Guards the active capture against a message arriving from another thread while it ends.
std::mutex activeMutex;
LogCapture* active = nullptr;
std::atomic<bool> anyActive {false};

} // namespace

LogCapture::LogCapture()
{
    const std::lock_guard lock(activeMutex);
    m_outer = active;
    active = this;
    anyActive = true;
    m_previousHandler = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    const std::lock_guard lock(activeMutex);
    qInstallMessageHandler(m_previousHandler);
    active = m_outer;
    anyActive = active != nullptr;
}

bool LogCapture::isActive()
{
    // Read without a lock because Logger::isEnabled asks for each line; handle() checks `active`
    // again under the mutex.
    return anyActive.load(std::memory_order_relaxed);
}

std::vector<LogCapture::Entry> LogCapture::entries() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries;
}

bool LogCapture::contains(QStringView text) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(
        m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.text.contains(text); });
}

void LogCapture::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Held until the entry is stored, so the capture cannot be destroyed meanwhile. The message is
    // not forwarded to the previous handler.
    const std::lock_guard lock(activeMutex);
    if (!active)
        return;
    const std::lock_guard entriesLock(active->m_mutex);
    active->m_entries.push_back({type, QByteArray(context.category), message});
}

} // namespace tessaroy::platform
