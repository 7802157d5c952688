/*
 * Turns scenes and their layers into JSON and back. Writing nests one object per source and chroma
 * key inside each layer, and the reading functions expect the same keys and kind strings, so both
 * sides must change together. Reading goes through a field reader that remembers its first
 * failure, which lets a function read a run of fields and check once at the end. A layer that
 * fails to read is dropped and counted by its scene, while a failure in the scene's own fields
 * fails the whole scene.
 */
#include "Production/LayerJson.h"

#include "Effects/FloatJson.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonValues.h"

#include <QUrl>

#include <array>
#include <optional>
#include <string>

namespace tessaroy::production {

namespace {

// Reads the fields of one object, keeping the first failure; later reads give their fallback.
class FieldReader {
public:
    // Keeps references to both arguments, so the object and the path must outlive the reader;
    // callers therefore give nested paths a named local. A value that is not an object sets the
    // error at once, and every later read then returns before touching it.
    FieldReader(const nlohmann::json& object, const platform::JsonKeyPath& path)
        : object_(object)
        , path_(path)
    {
        if (!object.is_object())
            error = platform::wrongTypeError(object, path, "an object");
    }

    // The fallback is what a failed read hands back, not a default that makes the field optional:
    // the failure is still recorded. A caller must check `error` before it trusts the values.
    template<class T>
    T get(std::string_view key, T fallback = {})
    {
        if (error)
            return fallback;
        auto value = platform::requireField<T>(object_, key, path_);
        if (!value) {
            error = value.error();
            return fallback;
        }
        return std::move(*value);
    }

    float getFloat(std::string_view key, float fallback = 0)
    {
        if (error)
            return fallback;
        auto value = effects::requireFloatField(object_, key, path_);
        if (!value) {
            error = value.error();
            return fallback;
        }
        return *value;
    }

    // An empty result alone does not tell a failure from a field without a value; `error` does.
    template<class T>
    std::optional<T> optional(std::string_view key)
    {
        if (error)
            return std::nullopt;
        auto value = platform::optionalField<T>(object_, key, path_);
        if (!value) {
            error = value.error();
            return std::nullopt;
        }
        return std::move(*value);
    }

    const platform::JsonKeyPath& path() const { return path_; }

    // The object under `key`, or null after a failure.
    const nlohmann::json* object(std::string_view key)
    {
        if (error)
            return nullptr;
        const auto found = object_.find(key);
        // A null value is reported as a missing key too, with the detail "null" in place of "not
        // found". The kind of the value is not checked here: the nested reader's constructor or
        // the caller does that.
        if (found == object_.end() || found->is_null()) {
            error = platform::JsonDecodeError {platform::JsonDecodeError::Kind::missingKey,
                path_.child(key).toString(), found == object_.end() ? "not found" : "null"};
            return nullptr;
        }
        return &*found;
    }

    // Replaces an error already held, so callers check `error` first to keep the earliest one.
    void fail(std::string detail) { error = platform::corruptDataError(path_, std::move(detail)); }

    std::optional<platform::JsonDecodeError> error;

private:
    const nlohmann::json& object_;
    const platform::JsonKeyPath& path_;
};

// Indexed by the value of `TitleOverlay::Alignment` when writing and searched for that index when
// reading, so the order must follow the enum and each enumerator needs its name here.
constexpr std::array<const char*, 3> alignmentNames {"leading", "center", "trailing"};

nlohmann::json titleToJson(const TitleOverlay& title)
{
    return nlohmann::json {{"kind", "title"}, {"id", platform::uuidToJson(title.id)},
        {"text", title.text.toStdString()}, {"fontSize", title.fontSize},
        {"color", {{"r", title.color.r}, {"g", title.color.g}, {"b", title.color.b}, {"a", title.color.a}}},
        {"alignment", alignmentNames[std::size_t(title.alignment)]}, {"autoFit", title.autoFit}};
}

// A source that is neither camera nor media is taken to be a title and dereferenced unchecked, so
// a further kind of source needs its own branch before the last line.
nlohmann::json sourceToJson(const LayerSource& source)
{
    if (const QUuid* feed = source.cameraFeedID())
        return nlohmann::json {{"kind", "camera"}, {"feedId", platform::uuidToJson(*feed)}};
    if (const media::MediaFile* file = source.mediaFile()) {
        nlohmann::json media {{"kind", "media"}, {"id", platform::uuidToJson(file->id)},
            {"name", file->name.toStdString()}, {"url", file->url.toString().toStdString()},
            {"fileType", media::rawValue(file->fileType).toStdString()}};
        // Written only when known; the reader takes this field as optional.
        if (file->durationSeconds)
            media["durationSeconds"] = *file->durationSeconds;
        return media;
    }
    return titleToJson(*source.titleOverlay());
}

// The kind is read first and decides which other fields are required. Each empty result comes with
// `fields.error` set, which the caller relies on when it dereferences the error.
std::optional<LayerSource> sourceFromJson(FieldReader& fields)
{
    const QString kind = fields.get<QString>("kind");
    if (fields.error)
        return std::nullopt;
    if (kind == QLatin1String("camera")) {
        const QUuid feed = fields.get<QUuid>("feedId");
        return fields.error ? std::nullopt : std::optional(LayerSource::camera(feed));
    }
    if (kind == QLatin1String("media")) {
        media::MediaFile file;
        file.id = fields.get<QUuid>("id");
        file.name = fields.get<QString>("name");
        file.url = QUrl(fields.get<QString>("url"));
        const QString type = fields.get<QString>("fileType");
        if (fields.error)
            return std::nullopt;
        // Checked only after the reads above succeeded; otherwise the empty fallback of a missing
        // type would be reported as an unknown type, hiding the real error.
        const auto fileType = media::mediaFileTypeFromRawValue(type);
        if (!fileType) {
            fields.fail("unknown media type \"" + type.toStdString() + "\"");
            return std::nullopt;
        }
        file.fileType = *fileType;
        file.durationSeconds = fields.optional<double>("durationSeconds");
        return LayerSource::media(std::move(file));
    }
    if (kind == QLatin1String("title")) {
        TitleOverlay title {.id = fields.get<QUuid>("id")};
        title.text = fields.get<QString>("text");
        title.fontSize = fields.get<double>("fontSize", title.fontSize);
        title.autoFit = fields.get<bool>("autoFit", title.autoFit);
        const QString alignment = fields.get<QString>("alignment");
        if (const nlohmann::json* color = fields.object("color")) {
            const platform::JsonKeyPath colorPath = fields.path().child("color");
            // The channels get a reader of their own so that a failure names its full path, for
            // example the "r" under "color".
            FieldReader channels(*color, colorPath);
            title.color = RGBAColor {channels.get<double>("r"), channels.get<double>("g"),
                channels.get<double>("b"), channels.get<double>("a")};
            // The nested reader's error does not reach the outer one by itself; without this copy
            // a broken channel would pass as 0.
            if (channels.error)
                fields.error = channels.error;
        }
        if (fields.error)
            return std::nullopt;
        const auto found = std::find(alignmentNames.begin(), alignmentNames.end(), alignment.toStdString());
        if (found == alignmentNames.end()) {
            fields.fail("unknown alignment \"" + alignment.toStdString() + "\"");
            return std::nullopt;
        }
        // The place in the name list is the enum value: "trailing" is found at index 2 and becomes
        // `Alignment(2)`.
        title.alignment = TitleOverlay::Alignment(found - alignmentNames.begin());
        return LayerSource::title(std::move(title));
    }
    fields.fail("unknown layer source \"" + kind.toStdString() + "\"");
    return std::nullopt;
}

// Floats go through `floatToJson` and are read back with `getFloat`; the two flags are plain JSON
// booleans. A new setting has to be added here and in `chromaKeyFromJson`.
nlohmann::json chromaKeyToJson(const PiPChromaKeySettings& key)
{
    using effects::floatToJson;
    return nlohmann::json {{"enabled", key.enabled}, {"keyR", floatToJson(key.keyR)},
        {"keyG", floatToJson(key.keyG)}, {"keyB", floatToJson(key.keyB)},
        {"strength", floatToJson(key.strength)}, {"softness", floatToJson(key.softness)},
        {"balance", floatToJson(key.balance)}, {"matteShift", floatToJson(key.matteShift)},
        {"edgeSoftness", floatToJson(key.edgeSoftness)}, {"blackClip", floatToJson(key.blackClip)},
        {"whiteClip", floatToJson(key.whiteClip)}, {"spillStrength", floatToJson(key.spillStrength)},
        {"spillDesat", floatToJson(key.spillDesat)}, {"despillBias", floatToJson(key.despillBias)},
        {"lightWrap", floatToJson(key.lightWrap)}, {"viewMatte", key.viewMatte}};
}

// Every field is required, so one missing key fails the whole key object. The settings returned
// after a failure hold zeros and false from the failed field on, and the caller must drop them
// when `fields.error` is set.
PiPChromaKeySettings chromaKeyFromJson(FieldReader& fields)
{
    PiPChromaKeySettings key;
    key.enabled = fields.get<bool>("enabled");
    key.keyR = fields.getFloat("keyR");
    key.keyG = fields.getFloat("keyG");
    key.keyB = fields.getFloat("keyB");
    key.strength = fields.getFloat("strength");
    key.softness = fields.getFloat("softness");
    key.balance = fields.getFloat("balance");
    key.matteShift = fields.getFloat("matteShift");
    key.edgeSoftness = fields.getFloat("edgeSoftness");
    key.blackClip = fields.getFloat("blackClip");
    key.whiteClip = fields.getFloat("whiteClip");
    key.spillStrength = fields.getFloat("spillStrength");
    key.spillDesat = fields.getFloat("spillDesat");
    key.despillBias = fields.getFloat("despillBias");
    key.lightWrap = fields.getFloat("lightWrap");
    key.viewMatte = fields.get<bool>("viewMatte");
    return key;
}

} // namespace

// The source and the chroma key sit in objects of their own, so the "id" and "name" of a media
// source cannot clash with those of the layer.
nlohmann::json layerToJson(const CompositedLayer& layer)
{
    using effects::floatToJson;
    return nlohmann::json {{"id", platform::uuidToJson(layer.id)}, {"name", layer.name.toStdString()},
        {"isEnabled", layer.isEnabled}, {"zIndex", layer.zIndex}, {"centerX", layer.centerNorm.x},
        {"centerY", layer.centerNorm.y}, {"width", layer.sizeNorm.width}, {"height", layer.sizeNorm.height},
        {"rotationDegrees", floatToJson(layer.rotationDegrees)}, {"opacity", floatToJson(layer.opacity)},
        {"source", sourceToJson(layer.source)}, {"audioMuted", layer.audioMuted},
        {"audioGain", floatToJson(layer.audioGain)}, {"audioSolo", layer.audioSolo},
        {"audioPan", floatToJson(layer.audioPan)}, {"chromaKey", chromaKeyToJson(layer.chromaKey)}};
}

// Gives either a complete layer or the first error met, never a half-read layer. The plain fields
// are read before the nested objects, and once one of them has failed `object` returns null, so
// both nested blocks are skipped and the early error is the one returned.
std::expected<CompositedLayer, platform::JsonDecodeError> layerFromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path)
{
    FieldReader fields(value, path);
    // Ids read, never made: a made one costs a system call, three per layer of a long list.
    CompositedLayer layer {.id = fields.get<QUuid>("id"),
        .name = fields.get<QString>("name"),
        .centerNorm = {},
        .sizeNorm = {},
        .source = LayerSource::title(TitleOverlay {.id = {}}),
        .chromaKey = {}};
    layer.isEnabled = fields.get<bool>("isEnabled");
    layer.zIndex = fields.get<qint64>("zIndex");
    // Braced lists evaluate from left to right, so with both centre fields broken it is "centerX"
    // that gets reported.
    layer.centerNorm = {fields.get<double>("centerX"), fields.get<double>("centerY")};
    layer.sizeNorm = {fields.get<double>("width"), fields.get<double>("height")};
    layer.rotationDegrees = fields.getFloat("rotationDegrees");
    layer.opacity = fields.getFloat("opacity");
    layer.audioMuted = fields.get<bool>("audioMuted");
    layer.audioGain = fields.getFloat("audioGain");
    layer.audioSolo = fields.get<bool>("audioSolo");
    layer.audioPan = fields.getFloat("audioPan");
    if (const nlohmann::json* key = fields.object("chromaKey")) {
        const platform::JsonKeyPath keyPath = path.child("chromaKey");
        FieldReader keyFields(*key, keyPath);
        layer.chromaKey = chromaKeyFromJson(keyFields);
        // Returned directly, since the nested reader's error is separate from `fields.error` and
        // the check at the end would not see it.
        if (keyFields.error)
            return std::unexpected(*keyFields.error);
    }
    if (const nlohmann::json* source = fields.object("source")) {
        const platform::JsonKeyPath sourcePath = path.child("source");
        FieldReader sourceFields(*source, sourcePath);
        auto decoded = sourceFromJson(sourceFields);
        if (!decoded)
            return std::unexpected(*sourceFields.error);
        layer.source = std::move(*decoded);
    } else {
        layer.source = LayerSource::title({});
    }
    if (fields.error)
        return std::unexpected(*fields.error);
    return layer;
}

// Layers are written in the order the scene holds them, and reading keeps that order.
nlohmann::json sceneToJson(const SceneLayout& scene)
{
    nlohmann::json layers = nlohmann::json::array();
    for (const CompositedLayer& layer : scene.layers)
        layers.push_back(layerToJson(layer));
    return nlohmann::json {{"id", platform::uuidToJson(scene.id)}, {"name", scene.name.toStdString()},
        {"createdAt", platform::dateToJson(scene.createdAt)}, {"layers", std::move(layers)}};
}

// Adds to `lostLayers` without resetting it, so one counter can run over several scenes and the
// caller sets its start. The early error returns leave it untouched, as they come before the layer
// loop.
std::expected<SceneLayout, platform::JsonDecodeError> sceneFromJson(
    const nlohmann::json& value, int& lostLayers, const platform::JsonKeyPath& path)
{
    FieldReader fields(value, path);
    SceneLayout scene;
    scene.id = fields.get<QUuid>("id");
    scene.name = fields.get<QString>("name");
    scene.createdAt = fields.get<QDateTime>("createdAt");
    const nlohmann::json* layers = fields.object("layers");
    // Must come before `layers` is used: the pointer is null exactly when an error is held.
    if (fields.error)
        return std::unexpected(*fields.error);
    const platform::JsonKeyPath layersPath = path.child("layers");
    // `object` accepts a value of any kind but null, so the array check is made here.
    if (!layers->is_array())
        return std::unexpected(platform::wrongTypeError(*layers, layersPath, "an array"));
    std::vector<CompositedLayer> read;
    read.reserve(layers->size());
    // With five entries of which index 2 is broken, the scene gets the other four in their order
    // and `lostLayers` grows by 1. The error itself is not passed on.
    for (std::size_t index = 0; index < layers->size(); ++index) {
        if (auto layer = layerFromJson((*layers)[index], layersPath.child(index)))
            read.push_back(std::move(*layer));
        else
            ++lostLayers;
    }
    scene.layers = std::move(read);
    return scene;
}

} // namespace tessaroy::production
