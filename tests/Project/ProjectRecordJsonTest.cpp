/*
 * Covers the JSON form of the project records from both sides: records survive encoding and
 * decoding, new ones write fixed defaults, and bad input or non-finite numbers fail with an exact
 * key path. The sample functions supply filled records, which the failure tests damage in one
 * place at a time. The last two tests deal with stored camera control settings, which are read
 * through their own fromJson() and fromInput().
 */
#include "Project/CameraPTZSettings.h"
#include "Project/ProjectRecordSamples.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaroy::project {
namespace {

using platform::JsonDecodeError;
using DecodeKind = JsonDecodeError::Kind;

// Encodes to bytes, decodes those bytes and compares with operator==, so a field that the operator
// leaves out would go unnoticed. It returns an AssertionResult so that the caller's expectation
// can print which of the three steps failed; a mismatch shows the encoded text.
template<class T>
testing::AssertionResult roundTrips(const T& record)
{
    const auto encoded = platform::encodeAsJson(record);
    if (!encoded)
        return testing::AssertionFailure() << encoded.error().description().toStdString();
    const auto decoded = platform::decodeFromJson<T>(*encoded);
    if (!decoded)
        return testing::AssertionFailure() << decoded.error().description().toStdString();
    if (!(*decoded == record))
        return testing::AssertionFailure() << "changed on the way: " << encoded->toStdString();
    return testing::AssertionSuccess();
}

TEST(ProjectRecordJson, EveryRecordRoundTrips)
{
    // Each check is wrapped in a function, so it runs inside the loop and its failure is printed
    // next to its name. Filled samples show that values are kept, and the empty or default records
    // show that absent optionals and empty lists are kept too.
    const std::pair<const char*, std::function<testing::AssertionResult()>> cases[] = {
        {"manifest", [] { return roundTrips(sampleManifest()); }},
        {"new manifest", [] { return roundTrips(ProjectManifest(QStringLiteral("New Project"))); }},
        {"timeline", [] { return roundTrips(sampleTimeline()); }},
        {"routing", [] { return roundTrips(sampleRouting()); }},
        {"mixer", [] { return roundTrips(sampleMixer()); }},
        {"effects", [] { return roundTrips(sampleEffects()); }},
        {"media reference", [] { return roundTrips(sampleMediaReference()); }},
        {"empty timeline", [] { return roundTrips(ProjectTimeline {}); }},
        {"default routing", [] { return roundTrips(ProjectRouting {}); }},
        {"empty mixer", [] { return roundTrips(ProjectMixer {}); }},
        {"empty effects", [] { return roundTrips(ProjectEffects {}); }},
    };
    for (const auto& [name, check] : cases)
        EXPECT_TRUE(check()) << name;
}

TEST(ProjectRecordJson, NewRecordsEncodeTheirDefaults)
{
    // The last digits are letters so that the expected text also fixes the upper-case form without
    // braces.
    const QUuid source = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"));
    const ProjectMediaReference reference(
        QStringLiteral("/m/a.mp4"), QStringLiteral("a.mp4"), ProjectMediaReference::MediaType::video, false);
    // The copy differs from the plain reference only in "duration", so the two rows show that the
    // key is left out when empty and written when set.
    ProjectMediaReference timed = reference;
    timed.duration = 12.5;
    struct Case {
        const char* name;
        nlohmann::json encoded;
        const char* expected; // keys "id" and "lastModified" left out
    };
    // Each expected text is the full set of keys apart from the two erased below, so an extra key
    // fails as surely as a missing one. Empty optionals are left out and not written as null: a
    // new sequence has no "mediaFileId" or "cameraDeviceId". Empty lists and maps do appear, as []
    // and {}, because decoding treats their absence as an error.
    const Case cases[] = {
        {"timeline", platform::toJson(ProjectTimeline {}),
            R"({"sequences":[],"layers":[],"transitions":[],"cueList":[]})"},
        {"sequence", platform::toJson(TimelineSequence(QStringLiteral("Intro"), 0, 5)),
            R"({"name":"Intro","startTime":0,"duration":5})"},
        {"layer", platform::toJson(TimelineLayer(QStringLiteral("Main"))),
            R"({"name":"Main","isVisible":true,"opacity":1,"blendMode":"normal","transform":
                {"x":0,"y":0,"width":1920,"height":1080,"rotation":0,"scaleX":1,"scaleY":1}})"},
        {"transition",
            platform::toJson(
                TimelineTransition(QStringLiteral("X"), TimelineTransition::TransitionType::slide, 2)),
            R"({"name":"X","type":"slide","duration":2,"parameters":{}})"},
        {"cue point", platform::toJson(CuePoint(QStringLiteral("Go"), 3, CuePoint::CueAction::changeScene)),
            R"({"name":"Go","timestamp":3,"action":"changeScene","parameters":{}})"},
        {"routing", platform::toJson(ProjectRouting {}),
            R"({"inputSources":[],"previewProgramMapping":{"transitionDuration":1,"transitionType":"fade"},
                "busConfiguration":{"audioBuses":[],"videoBuses":[]}})"},
        {"input",
            platform::toJson(InputSource(QStringLiteral("Cam"), InputSource::SourceType::screenCapture)),
            R"({"name":"Cam","type":"screenCapture"})"},
        {"audio bus", platform::toJson(AudioBus(QStringLiteral("A"))),
            R"({"name":"A","level":0.75,"isMuted":false,"inputSourceIds":[]})"},
        {"video bus", platform::toJson(VideoBus(QStringLiteral("V"))),
            R"({"name":"V","isActive":true,"inputSourceIds":[]})"},
        {"mixer", platform::toJson(ProjectMixer {}), R"({"audioBuses":[],"levels":{},"meterConfigs":[]})"},
        {"mixer bus", platform::toJson(AudioBusConfig(QStringLiteral("Master"))),
            R"({"name":"Master","level":0.75,"isMuted":false,"isSolo":false,"effectChain":[]})"},
        {"meter",
            platform::toJson(
                MeterConfig(source, MeterConfig::MeterType::vu, MeterConfig::MeterPosition::center)),
            R"({"busId":"00000000-0000-0000-0000-0000000000AB","type":"vu","position":"center"})"},
        {"effects", platform::toJson(ProjectEffects {}),
            R"({"pipConfigs":[],"chromaKeyConfigs":[],"filterConfigs":[],"effectParameters":{}})"},
        {"picture in picture", platform::toJson(PiPConfig(QStringLiteral("P"), source)),
            R"({"name":"P","sourceId":"00000000-0000-0000-0000-0000000000AB","position":[[0.7,0.7],[0.25,0.25]],
                "borderWidth":2,"borderColor":"#FFFFFF","cornerRadius":8,"isEnabled":true})"},
        {"chroma key", platform::toJson(ChromaKeyConfig(QStringLiteral("K"), source)),
            R"({"name":"K","sourceId":"00000000-0000-0000-0000-0000000000AB","keyColor":"#00FF00",
                "tolerance":0.3,"featherAmount":0.1,"spillSuppression":0.2,"isEnabled":true})"},
        {"filter", platform::toJson(FilterConfig(QStringLiteral("F"), FilterConfig::FilterType::vignette)),
            R"({"name":"F","type":"vignette","parameters":{},"isEnabled":true})"},
        {"parameter", platform::toJson(ProjectEffectParameter {QStringLiteral("gain"), 5, 0, 1, 2}),
            R"({"name":"gain","value":5,"minValue":0,"maxValue":1,"defaultValue":2})"},
        {"media reference", platform::toJson(reference),
            R"({"originalPath":"/m/a.mp4","fileName":"a.mp4","fileSize":0,"mediaType":"video","isLinked":false})"},
        {"timed media reference", platform::toJson(timed),
            R"({"originalPath":"/m/a.mp4","fileName":"a.mp4","fileSize":0,"duration":12.5,"mediaType":"video",
                "isLinked":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so the keys are erased from a copy. Erasing by name does nothing
        // when the key is absent, which lets records without "id" or "lastModified" share the
        // loop.
        nlohmann::json encoded = c.encoded;
        encoded.erase("id");
        encoded.erase("lastModified");
        EXPECT_EQ(encoded, nlohmann::json::parse(c.expected));
    }
    // The loop erased this key, so its presence and its type are checked here.
    EXPECT_TRUE(platform::toJson(reference).at("lastModified").is_number());
}

using Decoder = std::function<std::expected<void, JsonDecodeError>(const QByteArray&)>;

// Hides the record type behind one signature by dropping the decoded value and keeping just the
// error. That lets decoders for six different records sit in a single table.
template<class T>
Decoder decoderOf()
{
    return [](const QByteArray& text) -> std::expected<void, JsonDecodeError> {
        auto decoded = platform::decodeFromJson<T>(text);
        if (!decoded)
            return std::unexpected(decoded.error());
        return {};
    };
}

TEST(ProjectRecordJson, DecodeFailuresNameKindAndKeyPath)
{
    // Pairs a decoder with JSON that it accepts, so that each case can break one entry of an
    // otherwise valid document.
    struct Document {
        Decoder decode;
        nlohmann::json valid;
    };
    const Document manifest {decoderOf<ProjectManifest>(), platform::toJson(sampleManifest())};
    const Document timeline {decoderOf<ProjectTimeline>(), platform::toJson(sampleTimeline())};
    const Document routing {decoderOf<ProjectRouting>(), platform::toJson(sampleRouting())};
    const Document mixer {decoderOf<ProjectMixer>(), platform::toJson(sampleMixer())};
    const Document effects {decoderOf<ProjectEffects>(), platform::toJson(sampleEffects())};
    const Document media {decoderOf<ProjectMediaReference>(), platform::toJson(sampleMediaReference())};
    // A discarded value serves as the marker for removal because null cannot: the "/title" row
    // stores a real null to show that it counts as a missing key.
    const nlohmann::json erase = nlohmann::json::value_t::discarded;

    struct Case {
        // This is a reference, so the documents above must outlive the table; it also spares a
        // copy of the JSON for each row.
        const Document& document;
        // The pointer says where to damage the document and keyPath how the error must name that
        // place: "/layers/2/transform/scaleY" becomes "layers[2].transform.scaleY", with list
        // indexes in brackets and map keys after a dot.
        const char* pointer;
        nlohmann::json value; // `erase` removes the key
        DecodeKind kind;
        const char* keyPath;
    };
    // An absent or null required key is missingKey. A value of another JSON type is wrongType,
    // which takes in 12.5 for the integer "fileSize" and a flat list of four numbers for a
    // rectangle. Text of the right type with unusable content is corruptData, such as a malformed
    // UUID, bad Base64 or an enum name in the wrong letter case. The indexes rely on the samples:
    // "/layers/2" needs three layers, so shortening a sample list breaks rows here.
    const Case cases[] = {
        {manifest, "/appVersion", erase, DecodeKind::missingKey, "appVersion"},
        {manifest, "/title", nullptr, DecodeKind::missingKey, "title"},
        {manifest, "/schemaVersion", "1", DecodeKind::wrongType, "schemaVersion"},
        {manifest, "/createdAt", "2001-01-01T00:00:00Z", DecodeKind::wrongType, "createdAt"},
        {manifest, "/projectId", "project-1", DecodeKind::corruptData, "projectId"},
        {manifest, "/mediaPolicy", "Copy", DecodeKind::corruptData, "mediaPolicy"},
        {timeline, "/cueList", erase, DecodeKind::missingKey, "cueList"},
        {timeline, "/layers/2/transform/scaleY", erase, DecodeKind::missingKey, "layers[2].transform.scaleY"},
        {timeline, "/layers/0/opacity", "1", DecodeKind::wrongType, "layers[0].opacity"},
        {timeline, "/sequences/1/id", "not-a-uuid", DecodeKind::corruptData, "sequences[1].id"},
        {timeline, "/transitions/0/parameters", erase, DecodeKind::missingKey, "transitions[0].parameters"},
        {timeline, "/transitions/0/type", "crossfade", DecodeKind::corruptData, "transitions[0].type"},
        {timeline, "/cueList/0/action", "StartTransition", DecodeKind::corruptData, "cueList[0].action"},
        {timeline, "/cueList/0/parameters/target", 1, DecodeKind::wrongType, "cueList[0].parameters.target"},
        {routing, "/previewProgramMapping/transitionType", erase, DecodeKind::missingKey,
            "previewProgramMapping.transitionType"},
        {routing, "/inputSources/2/type", "ScreenCapture", DecodeKind::corruptData, "inputSources[2].type"},
        {routing, "/busConfiguration/audioBuses/0/inputSourceIds/1", 5, DecodeKind::wrongType,
            "busConfiguration.audioBuses[0].inputSourceIds[1]"},
        {routing, "/previewProgramMapping/programSourceId", "", DecodeKind::corruptData,
            "previewProgramMapping.programSourceId"},
        {mixer, "/levels", erase, DecodeKind::missingKey, "levels"},
        {mixer, "/levels/mic", "loud", DecodeKind::wrongType, "levels.mic"},
        {mixer, "/audioBuses/0/effectChain/0", 1, DecodeKind::wrongType, "audioBuses[0].effectChain[0]"},
        {mixer, "/meterConfigs/0/type", "VU", DecodeKind::corruptData, "meterConfigs[0].type"},
        {mixer, "/meterConfigs/1/busId", "bus", DecodeKind::corruptData, "meterConfigs[1].busId"},
        {effects, "/effectParameters", erase, DecodeKind::missingKey, "effectParameters"},
        {effects, "/pipConfigs/0/borderColor", 5, DecodeKind::wrongType, "pipConfigs[0].borderColor"},
        {effects, "/pipConfigs/0/position", {0.7, 0.7, 0.25, 0.25}, DecodeKind::wrongType,
            "pipConfigs[0].position"},
        {effects, "/filterConfigs/1/type", "Blur", DecodeKind::corruptData, "filterConfigs[1].type"},
        {effects, "/effectParameters/glow/parameters/gain/maxValue", erase, DecodeKind::missingKey,
            "effectParameters.glow.parameters.gain.maxValue"},
        {media, "/fileSize", erase, DecodeKind::missingKey, "fileSize"},
        {media, "/fileSize", "12", DecodeKind::wrongType, "fileSize"},
        {media, "/fileSize", 12.5, DecodeKind::wrongType, "fileSize"},
        {media, "/mediaType", "Video", DecodeKind::corruptData, "mediaType"},
        {media, "/fileBookmark", "%%%", DecodeKind::corruptData, "fileBookmark"},
        {media, "/duration", "long", DecodeKind::wrongType, "duration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Work on a copy, as several rows share the same valid document.
        nlohmann::json document = c.document.valid;
        const nlohmann::json::json_pointer pointer(c.pointer);
        // The place must exist beforehand. Otherwise a misspelt pointer would add a new key on
        // assignment, and the case would no longer test the entry it names.
        ASSERT_TRUE(document.contains(pointer));
        // Removal has to go through the parent: the pointer is split into the owning object and
        // the last key.
        if (c.value.is_discarded())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        const auto decoded = c.document.decode(QByteArray::fromStdString(document.dump()));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().keyPath, c.keyPath);
    }
    // Faults of the whole document are the same for each record: text that stops in the middle is
    // corruptData, while valid JSON whose root is a list is wrongType.
    for (const Document* document : {&manifest, &timeline, &routing, &mixer, &effects, &media}) {
        const auto decoded = document->decode(QByteArrayLiteral("{\"unfinished\": "));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, DecodeKind::corruptData);
        EXPECT_EQ(document->decode(QByteArrayLiteral("[]")).error().kind, DecodeKind::wrongType);
    }
}

// JSON has no form for NaN or infinity, and nlohmann::json would dump them as null, which would
// read back as a missing key. Encoding must therefore fail and name the field.
TEST(ProjectRecordJson, NonFiniteNumbersAreRefusedOnEncode)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ProjectRouting routing = sampleRouting();
    routing.busConfiguration.audioBuses[0].level = nan;
    ProjectMixer mixer = sampleMixer();
    mixer.levels[QStringLiteral("mic")] = std::numeric_limits<double>::infinity();
    ProjectEffects effects = sampleEffects();
    // The width is the first number of the second pair, hence "position[1][0]" in the expected
    // path.
    effects.pipConfigs[0].position.setWidth(nan);
    ProjectMediaReference reference = sampleMediaReference();
    reference.duration = -std::numeric_limits<double>::infinity();
    // Encoding happens while the table is built, so each record must have received its bad number
    // before this line.
    const std::pair<std::expected<QByteArray, platform::JsonEncodeError>, const char*> cases[] = {
        {platform::encodeAsJson(routing), "busConfiguration.audioBuses[0].level"},
        {platform::encodeAsJson(mixer), "levels.mic"},
        {platform::encodeAsJson(effects), "pipConfigs[0].position[1][0]"},
        {platform::encodeAsJson(reference), "duration"},
    };
    for (const auto& [encoded, keyPath] : cases) {
        // Asserted first, since error() may be read only when there is no value.
        ASSERT_FALSE(encoded) << keyPath;
        EXPECT_EQ(encoded.error().keyPath, keyPath);
    }
}

TEST(ProjectRecordJson, PTZCameraEntriesRoundTripAndUnusableOnesAreLeftOut)
{
    // The fields are camera id, protocol, address and port.
    const CameraPTZSettings camera {"usb-cam-1", "VISCA over IP", "fe80::1", 52381};
    EXPECT_EQ(CameraPTZSettings::fromJson(camera.toJson()), camera);
    // In order: no camera id, a protocol that is not accepted, a port stored as text, and a list
    // where an object is needed. Each has to give an empty result.
    const char* unusable[] = {
        R"({"protocol": "VISCA over IP", "address": "10.0.0.5", "port": 52381})",
        R"({"cameraID": "cam", "protocol": "ONVIF", "address": "10.0.0.5", "port": 52381})",
        R"({"cameraID": "cam", "protocol": "VISCA over IP", "address": "10.0.0.5", "port": "52381"})",
        R"(["cam"])",
    };
    for (const char* text : unusable)
        EXPECT_FALSE(CameraPTZSettings::fromJson(nlohmann::json::parse(text))) << text;
}

// A stored address and port pass the check a typed one does: one host, by its name or its address.
TEST(ProjectRecordJson, PTZAddressesOfOneHostAreTakenAndAnyOtherIsRefusedAsTyped)
{
    // The port is 64 bits wide so that out-of-range numbers reach the check whole. The last row is
    // 2^32 + 52381, which would turn into the valid port 52381 if it were cut to 32 bits before
    // the range test.
    const struct {
        const char* address;
        std::int64_t port;
        bool taken;
    } cases[] = {
        {"192.168.0.100", 52381, true},
        {"127.0.0.1", 1, true},
        {"10.0.0.255", 65535, true}, // a host's address in a /16; no subnet is guessed
        {"fe80::1", 52381, true},
        {"2001:db8::10", 52381, true},
        {"255.255.255.255", 52381, false},
        {"0.0.0.0", 22, false},
        {"::", 52381, false},
        {"::ffff:0.0.0.0", 52381, false},
        {"::ffff:255.255.255.255", 52381, false},
        {"224.0.0.1", 52381, false},
        {"239.255.255.250", 1900, false},
        {"ff02::1", 52381, false},
        {"::ffff:224.0.0.251", 5353, false},
        {"localhost", 631, true}, // steered only once confirmed on the machine
        {"camera.local", 52381, true},
        {"ptz-2.studio.example", 52381, true},
        {"10.0.0.5; reboot", 52381, false},
        {"camera one", 52381, false},
        {"-camera", 52381, false},
        {"camera..local", 52381, false},
        {"192.168.0.300", 52381, false},
        {"0X0", 52381, false}, // read as 0.0.0.0, as a resolver would
        {"", 52381, false},
        {"10.0.0.5", 0, false},
        {"10.0.0.5", 65536, false},
        {"10.0.0.5", -1, false},
        {"10.0.0.5", 4294967296 + 52381, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address + std::string(":") + std::to_string(entry.port));
        const nlohmann::json stored {{"cameraID", "cam"}, {"protocol", "VISCA over IP"},
            {"address", entry.address}, {"port", entry.port}};
        // The same entry goes in twice, once as stored JSON with a numeric port and once as typed
        // text, and both routes must agree on whether to take it.
        const auto read = CameraPTZSettings::fromJson(stored);
        const auto typed = CameraPTZSettings::fromInput(QStringLiteral("cam"),
            QStringLiteral("VISCA over IP"), QString::fromUtf8(entry.address), QString::number(entry.port));
        EXPECT_EQ(read.has_value(), entry.taken);
        EXPECT_EQ(typed.has_value(), entry.taken);
        // Accepted entries must also be equal, so neither route may normalise an address in a way
        // that the other does not.
        if (read && typed) {
            EXPECT_EQ(*read, *typed);
        }
    }
}

} // namespace
} // namespace tessaroy::project
