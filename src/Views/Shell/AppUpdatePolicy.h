// How updates reach the user: only through the download page, which the user opens.
#pragma once

namespace tessaroy::views {

struct AppUpdatePolicy {
    static constexpr const char* actionTitle = "Download Update";
    static constexpr bool isManualDownloadOnly = true;
};

} // namespace tessaroy::views
