// Command-line settings of the local account service: read once in main, then constant and shared
// read-only by every request thread.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace tessaroy::accountservice {

struct ServiceOptions {
    // 0 picks a free port.
    int port = 54321;
    std::string anonKey = "local-anon-key";
    // Zero or negative lifetimes mint tokens that are already expired.
    std::chrono::seconds tokenLifetime {3600};
    // With a build, the update check offers that build; without, it answers that nothing is newer.
    std::optional<std::string> newerBuild;
    std::optional<std::string> newerVersion;
    bool updateBadDate = false;
    std::chrono::milliseconds updateDelay {0};

    static std::expected<ServiceOptions, std::string> parse(std::span<char* const> arguments);
    static const char* usage();
};

} // namespace tessaroy::accountservice
