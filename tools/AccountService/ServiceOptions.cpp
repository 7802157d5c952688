#include "ServiceOptions.h"

#include <charconv>
#include <fmt/core.h>
#include <string_view>

namespace tessaroy::accountservice {

namespace {

std::expected<long long, std::string> parseInteger(std::string_view flag, std::string_view text)
{
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size()) {
        return std::unexpected(fmt::format("{} needs a whole number, got \"{}\"", flag, text));
    }
    return value;
}

} // namespace

std::expected<ServiceOptions, std::string> ServiceOptions::parse(std::span<char* const> arguments)
{
    ServiceOptions options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view flag = arguments[index];
        if (flag == "--update-bad-date") {
            options.updateBadDate = true;
            continue;
        }
        if (index + 1 >= arguments.size()) {
            return std::unexpected(fmt::format("unknown flag or missing value: {}", flag));
        }
        const std::string_view value = arguments[++index];
        if (flag == "--anon-key") {
            options.anonKey = value;
        } else if (flag == "--newer-build") {
            options.newerBuild = std::string(value);
        } else if (flag == "--newer-version") {
            options.newerVersion = std::string(value);
        } else if (flag == "--port" || flag == "--token-lifetime-seconds" || flag == "--update-delay-ms") {
            auto number = parseInteger(flag, value);
            if (!number) {
                return std::unexpected(number.error());
            }
            if (flag == "--port") {
                if (*number < 0 || *number > 65535) {
                    return std::unexpected(
                        fmt::format("--port must lie between 0 and 65535, got {}", *number));
                }
                options.port = static_cast<int>(*number);
            } else if (flag == "--token-lifetime-seconds") {
                options.tokenLifetime = std::chrono::seconds(*number);
            } else if (*number < 0) {
                return std::unexpected("--update-delay-ms must not be negative");
            } else {
                options.updateDelay = std::chrono::milliseconds(*number);
            }
        } else {
            return std::unexpected(fmt::format("unknown flag: {}", flag));
        }
    }
    if (options.newerVersion && !options.newerBuild) {
        return std::unexpected("--newer-version needs --newer-build");
    }
    return options;
}

const char* ServiceOptions::usage()
{
    return "usage: tessaroy-account-service [--port N] [--anon-key KEY] [--token-lifetime-seconds N]\n"
           "       [--newer-build BUILD [--newer-version VERSION]] [--update-bad-date] [--update-delay-ms "
           "N]\n";
}

} // namespace tessaroy::accountservice
