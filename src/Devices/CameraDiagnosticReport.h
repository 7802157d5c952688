// Where the lines of a camera diagnostic go: the console, and the window that ran it when one
// listens. A copyable value; call it on the thread that runs the diagnostic (the main thread).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tessaroy::devices {

class CameraDiagnosticReport {
public:
    using Listener = std::function<void(const std::string& line)>;

    explicit CameraDiagnosticReport(Listener listener = {})
        : m_listener(std::move(listener))
    {
    }

    void line(std::string_view text) const;

private:
    Listener m_listener;
};

} // namespace tessaroy::devices
