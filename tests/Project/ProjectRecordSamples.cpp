/*
 * Builds one filled record of each project type for the JSON tests. Most values are set away from
 * the defaults, so that a field lost in encoding or decoding changes the record and shows up. The
 * tests also address entries by position and by key, so list lengths, order and map keys here are
 * part of what they rely on. Some ids are random, which makes two calls of such a function return
 * unequal records; compare a record with its own decoded copy.
 */
#include "Project/ProjectRecordSamples.h"

namespace tessaroy::project {

namespace {

// Times are in UTC and counted from 1970, unlike the dates in the files, which count from 2001.
QDateTime at(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
}

} // namespace

ProjectManifest sampleManifest()
{
    ProjectManifest manifest(QStringLiteral("Evening Show"), ProjectManifest::MediaPolicy::link);
    // The odd milliseconds test the date conversion: 1'700'000'000'123 is stored as 721692800.123
    // seconds from 2001, a fraction that a double cannot hold exactly, so decoding has to get back
    // to the whole millisecond.
    manifest.createdAt = at(1'700'000'000'123);
    manifest.updatedAt = at(1'700'000'100'456);
    return manifest;
}

ProjectTimeline sampleTimeline()
{
    ProjectTimeline timeline;
    TimelineSequence sequence(QStringLiteral("Intro"), 1.25, 8);
    sequence.mediaFileId = QUuid::createUuid();
    sequence.cameraDeviceId = QStringLiteral("usb-cam-1");
    // The second sequence leaves its optionals empty, so one list holds both forms.
    timeline.sequences = {sequence, TimelineSequence(QStringLiteral("Outro"), 60, 4)};
    // Three layers with different names make a change of order visible and give the tests an index
    // 2.
    for (const char* name : {"Back", "Middle", "Front"}) {
        TimelineLayer layer(QString::fromUtf8(name));
        layer.isVisible = false;
        layer.opacity = 0.4;
        layer.blendMode = QStringLiteral("screen");
        // Scale differs between x and y, and y is negative, so swapped or clamped fields would
        // show.
        layer.transform = {10, -20, 640, 360, 45, 0.5, 2};
        timeline.layers.append(layer);
    }
    TimelineTransition transition(QStringLiteral("Soft"), TimelineTransition::TransitionType::wipe, 0.75);
    transition.parameters = {{QStringLiteral("angle"), 90}, {QStringLiteral("softness"), 0.2}};
    timeline.transitions = {transition};
    CuePoint cue(QStringLiteral("Go"), 12.5, CuePoint::CueAction::startTransition);
    cue.parameters = {{QStringLiteral("target"), QStringLiteral("program")}};
    timeline.cueList = {cue};
    return timeline;
}

ProjectRouting sampleRouting()
{
    ProjectRouting routing;
    // Each of the three sources fills a different optional and leaves the other two empty.
    InputSource camera(QStringLiteral("Camera 1"), InputSource::SourceType::camera);
    camera.deviceId = QStringLiteral("0x1234");
    InputSource clip(QStringLiteral("Clip"), InputSource::SourceType::mediaFile);
    clip.mediaFileId = QUuid::createUuid();
    InputSource virtualCamera(QStringLiteral("Set"), InputSource::SourceType::virtualCamera);
    virtualCamera.virtualCameraId = QUuid::createUuid();
    routing.inputSources = {camera, clip, virtualCamera};
    routing.previewProgramMapping.previewSourceId = camera.id();
    routing.previewProgramMapping.programSourceId = clip.id();
    routing.previewProgramMapping.transitionDuration = 0.5;
    routing.previewProgramMapping.transitionType = TimelineTransition::TransitionType::dissolve;
    AudioBus audio(QStringLiteral("Main"));
    audio.level = 0.3;
    audio.isMuted = true;
    // Two ids are needed, as a failure case replaces the entry at index 1.
    audio.inputSourceIds = {camera.id(), clip.id()};
    VideoBus video(QStringLiteral("Aux"));
    video.isActive = false;
    video.inputSourceIds = {virtualCamera.id()};
    routing.busConfiguration = {{audio}, {video}};
    return routing;
}

ProjectMixer sampleMixer()
{
    ProjectMixer mixer;
    AudioBusConfig master(QStringLiteral("Master"));
    master.level = 0.9;
    master.isSolo = true;
    master.effectChain = {QStringLiteral("compressor"), QStringLiteral("limiter")};
    AudioBusConfig microphone(QStringLiteral("Microphone"));
    microphone.isMuted = true;
    mixer.audioBuses = {master, microphone};
    // The keys are free text and need not equal a bus name: "mic" has no bus called that.
    mixer.levels = {{QStringLiteral("master"), -6.5}, {QStringLiteral("mic"), 0}};
    // The second meter points to a random id that belongs to no bus in this mixer.
    mixer.meterConfigs = {
        MeterConfig(master.id(), MeterConfig::MeterType::rms, MeterConfig::MeterPosition::center),
        MeterConfig(QUuid::createUuid(), MeterConfig::MeterType::peak, MeterConfig::MeterPosition::right)};
    return mixer;
}

ProjectEffects sampleEffects()
{
    ProjectEffects effects;
    PiPConfig pip(QStringLiteral("Face Cam PiP"), QUuid::createUuid());
    pip.position = QRectF(0.75, 0.75, 0.2, 0.2);
    // Zero is a real setting here; a new picture in picture has a border of 2 and a corner radius
    // of 8, so falling back to defaults would show.
    pip.borderWidth = 0;
    pip.borderColor = QStringLiteral("#1A2B3C");
    pip.cornerRadius = 0;
    pip.isEnabled = false;
    ChromaKeyConfig key(QStringLiteral("Green screen"), QUuid::createUuid());
    // Colours are kept as plain text, and this one must survive unchanged.
    key.keyColor = QStringLiteral("not a colour");
    key.tolerance = 0.45;
    key.featherAmount = 0;
    key.spillSuppression = 1;
    key.isEnabled = false;
    FilterConfig filter(QStringLiteral("Warm"), FilterConfig::FilterType::colorCorrection);
    filter.sourceId = QUuid::createUuid();
    filter.parameters = {{QStringLiteral("temperature"), 6500}};
    filter.isEnabled = false;
    effects.pipConfigs = {pip};
    effects.chromaKeyConfigs = {key};
    // The second filter keeps its defaults and has no source, beside a first one with every
    // optional set.
    effects.filterConfigs = {filter, FilterConfig(QStringLiteral("Soft"), FilterConfig::FilterType::blur)};
    EffectParameterSet set;
    // The value 5 is above the maximum 1 and must not be clamped on the way.
    set.parameters = {{QStringLiteral("gain"), ProjectEffectParameter {QStringLiteral("gain"), 5, 0, 1, 2}}};
    // A set without parameters has to stay in the map and not vanish.
    effects.effectParameters
        = {{QStringLiteral("glow"), set}, {QStringLiteral("empty"), EffectParameterSet {}}};
    return effects;
}

ProjectMediaReference sampleMediaReference()
{
    ProjectMediaReference reference(QStringLiteral("/home/ann/Videos/clip.mov"), QStringLiteral("clip.mov"),
        ProjectMediaReference::MediaType::audio, true);
    // Present but empty, which must stay distinct from an absent path after a round trip.
    reference.relativePath = QStringLiteral("");
    reference.absolutePath = QStringLiteral("/home/ann/Videos/clip.mov");
    // Larger than 32 bits can hold, so a narrower integer on the way would change it.
    reference.fileSize = 5'000'000'000;
    reference.duration = 12.5;
    reference.thumbnailPath = QStringLiteral("thumbnails/x.png");
    reference.lastModified = at(1'600'000'000'999);
    // The explicit length is needed because the first byte is zero, where a search for the
    // terminator would stop at once. It counts 4 raw bytes and the 9 characters of " bookmark".
    reference.fileBookmark = QByteArray("\x00\x01\xfe\xff bookmark", 13);
    return reference;
}

} // namespace tessaroy::project
