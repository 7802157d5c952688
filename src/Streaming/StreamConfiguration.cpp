/*
 * Each defaults() builds one constant object from the header's member initialisers on its first
 * call, which C++ makes thread-safe, and returns a reference to that same object every time, so a
 * caller copies it to change a setting.
 */
#include "Streaming/StreamConfiguration.h"

namespace tessaroy::streaming {

const StreamConfiguration::VideoSettings& StreamConfiguration::VideoSettings::defaults()
{
    static const VideoSettings settings;
    return settings;
}

const StreamConfiguration::AudioSettings& StreamConfiguration::AudioSettings::defaults()
{
    static const AudioSettings settings;
    return settings;
}

const StreamConfiguration::ReconnectionSettings& StreamConfiguration::ReconnectionSettings::defaults()
{
    static const ReconnectionSettings settings;
    return settings;
}

const StreamConfiguration& StreamConfiguration::defaults()
{
    static const StreamConfiguration configuration;
    return configuration;
}

} // namespace tessaroy::streaming
