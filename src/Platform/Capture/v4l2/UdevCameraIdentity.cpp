#include "Platform/Capture/v4l2/UdevCameraIdentity.h"

#include <algorithm>
#include <cctype>

namespace tessaroy::platform {

namespace {

const std::string* property(const UdevCameraIdentity::Input& input, const char* key)
{
    const auto it = input.properties.find(key);
    return it == input.properties.end() || it->second.empty() ? nullptr : &it->second;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

std::string UdevCameraIdentity::decodeEscapes(const std::string& encoded)
{
    std::string decoded;
    decoded.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x') {
            const int high = hexValue(encoded[i + 2]);
            const int low = hexValue(encoded[i + 3]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(char(high * 16 + low));
                i += 3;
                continue;
            }
        }
        decoded.push_back(encoded[i]);
    }
    return decoded;
}

UdevCameraIdentity UdevCameraIdentity::from(const Input& input)
{
    UdevCameraIdentity identity;

    // The by-id name carries the maker, model and serial number, so it follows the camera from
    // port to port. Without a serial it is only maker and model, the same for two identical
    // cameras, so those are told apart by the port they are plugged into.
    const auto linkUnder = [&](const std::string& folder) {
        const auto link = std::find_if(input.deviceLinks.begin(), input.deviceLinks.end(),
            [&](const std::string& l) { return l.starts_with(folder); });
        return link == input.deviceLinks.end() ? std::optional<std::string>()
                                               : std::optional(link->substr(folder.size()));
    };
    const auto byId = property(input, "ID_SERIAL_SHORT") ? linkUnder("/dev/v4l/by-id/") : std::nullopt;
    // The by-path name also carries the node's index, so two capture nodes of one device differ.
    const auto byPath = linkUnder("/dev/v4l/by-path/");
    if (byId)
        identity.uniqueId = *byId;
    else if (byPath)
        identity.uniqueId = *byPath;
    else if (const auto* path = property(input, "ID_PATH"))
        identity.uniqueId = *path;
    else
        identity.uniqueId = input.systemName;

    const auto* vendorId = property(input, "ID_VENDOR_ID");
    const auto* productId = property(input, "ID_MODEL_ID");
    if (vendorId && productId)
        identity.modelId = lowerCase(*vendorId) + ":" + lowerCase(*productId);

    if (const auto* encoded = property(input, "ID_VENDOR_ENC"))
        identity.manufacturer = decodeEscapes(*encoded);
    else if (const auto* vendor = property(input, "ID_VENDOR"))
        identity.manufacturer = *vendor;
    return identity;
}

} // namespace tessaroy::platform
