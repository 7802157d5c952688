/*
 * Runs one publish on two threads. The sender thread connects, then takes packets from packets_
 * and writes them; the encoder thread takes pictures and sound from inputs_, encodes them and
 * queues the packets. Callers only append to inputs_ under mutex_, and nothing is accepted before
 * publishing_ is set. Both tracks are timed from originNanoseconds_, the host time of the first
 * input taken. stop() lets what is queued go out until a deadline, or aborts at once if there was
 * no connection or it failed, and then joins both threads.
 */
#include "Streaming/RtmpSession.h"

#include "Platform/Log/Logger.h"
#include "Platform/Media/AacEncoder.h"
#include "Platform/Media/H264Encoder.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Streaming/IngestURL.h"
#include "Streaming/SystemCertificateStore.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

namespace tessaroy::streaming {

namespace {

// The recording may encode the same program beside the stream.
constexpr int encodersSideBySide = 2;

const platform::Logger& sessionLog()
{
    static const platform::Logger logger("com.tessaroy", "RtmpSession");
    return logger;
}

// Nanoseconds on a clock that is not moved by changes to the time of day. The deadlines and
// writeStartedAt_ use it, with 0 standing for not set.
std::int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString ffmpegError(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text {};
    av_strerror(code, text.data(), text.size());
    return QString::fromUtf8(text.data());
}

// FFmpeg's line without the "[tls @ 0x…] " in front.
QString withoutSource(QString line)
{
    static const QRegularExpression source(QStringLiteral("^\\[[^\\]]*\\]\\s*"));
    return line.remove(source);
}

QString encoderText(platform::EncoderError error)
{
    const std::string_view text = platform::encoderErrorText(error);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The muxer and the encoders of one publish. The sender thread opens it and writes; the encoder
// thread encodes once it is open.
class RtmpSession::Muxer {
public:
    static constexpr std::int64_t startOffsetMilliseconds = 100;

    ~Muxer()
    {
        if (context_) {
            // avformat_free_context() does not close the connection, so it is closed first, while
            // the context still holds it.
            if (context_->pb)
                avio_closep(&context_->pb);
            avformat_free_context(context_);
        }
    }

    std::expected<void, QString> open(const StreamConfiguration& configuration, AVIOInterruptCB interrupt)
    {
        if (avformat_alloc_output_context2(&context_, nullptr, "flv", nullptr) < 0 || !context_)
            return std::unexpected(QStringLiteral("The stream format is unavailable"));
        context_->interrupt_callback = interrupt;

        const auto& video = configuration.videoSettings;
        platform::H264EncoderOptions videoOptions;
        videoOptions.width = static_cast<int>(video.resolution.width());
        videoOptions.height = static_cast<int>(video.resolution.height());
        videoOptions.framesPerSecond = video.frameRate;
        videoOptions.bitrate = video.bitrate;
        // The ceiling equals the target and the buffer has the same figure, which keeps short
        // bursts close to what the connection was chosen for.
        videoOptions.maxBitrate = video.bitrate;
        videoOptions.bufferSize = video.bitrate;
        videoOptions.preset = "veryfast";
        videoOptions.tune = "zerolatency";
        videoOptions.profile = "high";
        videoOptions.keyframeIntervalFrames = video.keyFrameInterval;
        // Without B-frames, packets leave the encoder in the order the pictures went in, and no
        // picture waits for a later one.
        videoOptions.maxBFrames = 0;
        videoOptions.threads = platform::H264EncoderOptions::threadShare(encodersSideBySide);
        auto videoEncoder = platform::H264Encoder::make(videoOptions);
        if (!videoEncoder)
            return std::unexpected(encoderText(videoEncoder.error()));
        videoEncoder_ = std::move(*videoEncoder);

        const auto& audio = configuration.audioSettings;
        platform::AacEncoderOptions audioOptions;
        audioOptions.sampleRate = static_cast<int>(audio.sampleRate);
        audioOptions.channels = audio.channelCount;
        audioOptions.bitrate = audio.bitrate;
        auto audioEncoder = platform::AacEncoder::make(audioOptions);
        if (!audioEncoder)
            return std::unexpected(encoderText(audioEncoder.error()));
        audioEncoder_ = std::move(*audioEncoder);

        // The tracks copy their parameters from the opened encoders, so both encoders must exist
        // by now, and both tracks must be there before the header is written.
        videoStream_ = addStream(videoEncoder_->codecContext());
        audioStream_ = addStream(audioEncoder_->codecContext());
        if (!videoStream_ || !audioStream_)
            return std::unexpected(QStringLiteral("The stream could not be set up"));

        // av_dict_set() copies the strings it is given, so the temporary byte arrays below may go
        // at the end of their statements.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "rtmp_live", "live", 0);
        av_dict_set(&options, "rtmp_flashver", flashVersion, 0);
        // The key travels as an option of its own and is not joined to the address.
        av_dict_set(&options, "rtmp_playpath", configuration.streamKey.toUtf8().constData(), 0);
        av_dict_set(&options, "protocol_whitelist", "rtmp,rtmps,tcp,tls", 0);
        const QByteArray url = configuration.rtmpURL.trimmed().toUtf8();
        const bool secure
            = QUrl(configuration.rtmpURL.trimmed()).scheme().compare(u"rtmps", Qt::CaseInsensitive) == 0;
        if (secure) {
            // The key goes only to a server whose certificate this computer trusts for its name.
            const std::optional<QString> trusted = SystemCertificateStore::bundlePath();
            if (!trusted) {
                // This return comes before avio_open2(), so the options are freed here and no
                // connection is tried.
                av_dict_free(&options);
                return std::unexpected(
                    QStringLiteral("Could not publish to the server: this computer has no store "
                                   "of trusted certificates to check the server's against"));
            }
            av_dict_set(&options, "tls_verify", "1", 0);
            av_dict_set(&options, "ca_file", trusted->toUtf8().constData(), 0);
        }
        // Made before the connection is tried, to catch the lines FFmpeg logs meanwhile. The
        // result code alone does not say that a certificate was refused.
        const FfmpegLogRoute::ErrorWatch connectErrors;
        int result = avio_open2(
            &context_->pb, url.constData(), AVIO_FLAG_WRITE, &context_->interrupt_callback, &options);
        // avio_open2() leaves the options it did not use in the dictionary, whether it succeeds or
        // fails, and the caller has to free them.
        av_dict_free(&options);
        if (result < 0 && secure) {
            if (const QString refused = connectErrors.lineContaining(u"certificate"); !refused.isEmpty())
                return std::unexpected(
                    QStringLiteral("Could not publish to the server: the server's certificate is "
                                   "not trusted (%1)")
                        .arg(withoutSource(refused)));
        }
        if (result < 0)
            return std::unexpected(
                QStringLiteral("Could not publish to the server (%1)").arg(ffmpegError(result)));
        // Needs both the tracks and the open connection. If it fails, the destructor still closes
        // the connection.
        result = avformat_write_header(context_, nullptr);
        if (result < 0)
            return std::unexpected(
                QStringLiteral("The server did not take the stream (%1)").arg(ffmpegError(result)));
        return {};
    }

    platform::H264Encoder& videoEncoder() { return *videoEncoder_; }
    platform::AacEncoder& audioEncoder() { return *audioEncoder_; }

    // Writes one packet, its times moved from the encoder's base to the stream's.
    std::expected<void, QString> write(RtmpPacketQueue::Item item)
    {
        AVStream* stream = item.video ? videoStream_ : audioStream_;
        const AVRational from = item.video ? videoEncoder_->timeBase() : audioEncoder_->timeBase();
        AVPacket* packet = item.packet.get();
        // From here on the packet's times are in the track's own units, the same as the offset and
        // the last times kept below.
        av_packet_rescale_ts(packet, from, stream->time_base);
        // FLV times cannot be negative, and the sound's first packet (the encoder's priming) is.
        const std::int64_t offset
            = av_rescale_q(startOffsetMilliseconds, AVRational {1, 1000}, stream->time_base);
        // Both times move by the same 100 ms on both tracks, so picture and sound stay together. A
        // first sound packet at -21 ms goes out at 79 ms.
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += offset;
        packet->stream_index = stream->index;
        // The muxer wants each track's times never to go back.
        std::int64_t& last = item.video ? lastVideoDts_ : lastAudioDts_;
        // A packet at 490 after one at 500 is moved to 500; its presentation time moves by the
        // same 10, keeping the distance between the two.
        if (packet->dts != AV_NOPTS_VALUE && packet->dts < last) {
            packet->pts += last - packet->dts;
            packet->dts = last;
        }
        if (packet->dts != AV_NOPTS_VALUE)
            last = packet->dts;
        // Nor earlier than the first packet written: the sound's encoder lags the pictures', so
        // the stream's first sound packets can fall before its first picture.
        if (!firstDts_)
            firstDts_ = packet->dts;
        // If the first packet written was a picture at 100, a sound packet at 79 is let go here.
        // That counts as success, so the sender carries on with the next packet.
        if (packet->dts != AV_NOPTS_VALUE && packet->dts < *firstDts_)
            return {};
        // av_write_frame() writes in the order of the calls, without sorting the tracks, and
        // leaves the packet to its owner, so the item frees it on return.
        const int result = av_write_frame(context_, packet);
        if (result < 0)
            return std::unexpected(
                QStringLiteral("The connection to the server was lost (%1)").arg(ffmpegError(result)));
        return {};
    }

    // The stream's end, after its last packet.
    std::expected<void, QString> finish()
    {
        // May only follow a header that was written; send() gets here only after open() succeeded.
        const int result = av_write_trailer(context_);
        if (result < 0)
            return std::unexpected(
                QStringLiteral("The stream's end was not written (%1)").arg(ffmpegError(result)));
        return {};
    }

private:
    AVStream* addStream(const AVCodecContext& codec)
    {
        AVStream* stream = avformat_new_stream(context_, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, &codec) < 0)
            return nullptr;
        // FLV counts time in milliseconds, so the encoders' times are converted to that.
        stream->time_base = AVRational {1, 1000};
        return stream;
    }

    AVFormatContext* context_ = nullptr;
    std::unique_ptr<platform::H264Encoder> videoEncoder_;
    std::unique_ptr<platform::AacEncoder> audioEncoder_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    // The smallest value lets the first packet of a track through unchanged, whatever its time.
    std::int64_t lastVideoDts_ = INT64_MIN;
    std::int64_t lastAudioDts_ = INT64_MIN;
    std::optional<std::int64_t> firstDts_;
};

RtmpSession::RtmpSession(StreamConfiguration configuration, Published onPublished)
    : configuration_(std::move(configuration))
    , onPublished_(std::move(onPublished))
    , keyMask_(FfmpegLogRoute::mask(configuration_.streamKey))
{
    // The log route and the key's mask are in place before either thread starts, so they already
    // cover FFmpeg's first line.
    FfmpegLogRoute::install();
    // The threads start in the body, when the members are built, because they use them straight
    // away. The encoder thread then waits in nextInput() until the sender has connected.
    encoderThread_ = std::thread([this] { encode(); });
    senderThread_ = std::thread([this] { send(); });
}

RtmpSession::~RtmpSession()
{
    stop();
}

// Ends both threads and returns when they are done; a second call finds nothing left to join. It
// must not be called from onPublished_, which runs on the sender thread, as a thread cannot join
// itself.
void RtmpSession::stop()
{
    {
        std::lock_guard lock(mutex_);
        // Set once, so that a second stop does not give the drain more time.
        if (drainDeadline_ == 0)
            drainDeadline_ = steadyNow() + std::chrono::nanoseconds(drainLimit).count();
        stopping_ = true;
        // Without a live connection there is nothing to drain: the waiting inputs are let go, and
        // aborting_ makes interrupted() break off a connection attempt.
        if (!publishing_ || failure_) {
            aborting_ = true;
            inputs_.clear();
            waitingPictures_ = 0;
            waitingPictureBytes_ = 0;
        }
    }
    inputReady_.notify_all();
    if (aborting_)
        packets_.close();
    // The encoder goes first: its finish() on the packet queue is what ends the sender's loop
    // after a drain. It does not wait for the sender, since a full queue drops packets instead of
    // blocking.
    if (encoderThread_.joinable())
        encoderThread_.join();
    if (senderThread_.joinable())
        senderThread_.join();
}

// FFmpeg calls this again and again while it waits on the network, and a result of 1 makes the
// blocked call fail. It ends the wait on an abort, after the drain or connect deadline, or when
// one write has taken longer than writeStallLimit.
int RtmpSession::interrupted(void* opaque)
{
    const auto* session = static_cast<const RtmpSession*>(opaque);
    if (session->aborting_)
        return 1;
    const std::int64_t now = steadyNow();
    const std::int64_t drainDeadline = session->drainDeadline_;
    if (drainDeadline != 0 && now > drainDeadline)
        return 1;
    const std::int64_t connectDeadline = session->connectDeadline_;
    if (connectDeadline != 0 && now > connectDeadline)
        return 1;
    const std::int64_t writeStartedAt = session->writeStartedAt_;
    return writeStartedAt != 0 && now - writeStartedAt > std::chrono::nanoseconds(writeStallLimit).count()
        ? 1
        : 0;
}

void RtmpSession::send()
{
    // The encoders open on this thread and their threads inherit it: a stream behind real time on a
    // busy machine would drop the pictures the program made in time.
    platform::raiseRealTimeThreadPriority();
    sessionLog().info(
        "Publishing to {}", platform::logPublic(IngestURL::redacted(configuration_.rtmpURL).toStdString()));
    auto muxer = std::make_unique<Muxer>();
    connectDeadline_ = steadyNow() + std::chrono::nanoseconds(connectTimeout).count();
    std::expected<void, QString> opened
        = muxer->open(configuration_, AVIOInterruptCB {&RtmpSession::interrupted, this});
    // Cleared once the attempt is over, or the connect limit would later cut off a running stream.
    connectDeadline_ = 0;
    if (opened) {
        // A stop may have come just as the connection was made. Checking stopping_ under the lock
        // that stop() takes means either the stop sees publishing_ set, or the session is never
        // published.
        std::lock_guard lock(mutex_);
        if (stopping_)
            opened = std::unexpected(QStringLiteral("The stream was stopped"));
        else {
            // Set before publishing_ and under the same lock, so whoever sees publishing_ may use
            // muxer_.
            muxer_ = std::move(muxer);
            publishing_ = true;
        }
    }
    inputReady_.notify_all();
    // Told once, for success and failure alike, on this thread and with the lock released. After a
    // failure the encoder thread goes on waiting until stop().
    onPublished_(opened);
    if (!opened)
        return;
    while (std::optional<RtmpPacketQueue::Item> item = packets_.pop()) {
        // Set only around the write, so time spent waiting for a packet does not count as a stall.
        writeStartedAt_ = steadyNow();
        std::expected<void, QString> written = muxer_->write(std::move(*item));
        writeStartedAt_ = 0;
        if (written)
            ++packetsWritten_;
        if (!written) {
            // A write that breaks off after a stop was asked for is not reported as a lost
            // connection.
            if (!aborting_ && drainDeadline_ == 0)
                fail(written.error());
            // Nothing more goes out: the encoder's packets are refused, not counted as drops.
            packets_.close();
            return;
        }
    }
    // The stream's end, for a stop that let it send what it had; the connection goes either way.
    if (!aborting_)
        if (std::expected<void, QString> finished = muxer_->finish(); !finished)
            endFailure_ = finished.error();
}

// Waits for the next picture or sound block in the order they were appended, and returns nothing
// when the encoder should end. After a stop it goes on handing out what is queued until the queue
// is empty, the drain deadline has passed or the session is aborted.
std::optional<RtmpSession::Input> RtmpSession::nextInput()
{
    std::unique_lock lock(mutex_);
    inputReady_.wait(lock, [this] { return stopping_ || (publishing_ && !inputs_.empty()); });
    // A stop leaves the inputs already handed over to be sent, while the drain has time.
    if (stopping_ && (aborting_ || inputs_.empty() || steadyNow() > drainDeadline_))
        return std::nullopt;
    Input input = std::move(inputs_.front());
    inputs_.pop_front();
    // The counters must follow the queue exactly: appendAudio() takes the number of waiting sound
    // blocks as the queue's size less waitingPictures_.
    if (const auto* picture = std::get_if<Picture>(&input)) {
        --waitingPictures_;
        waitingPictureBytes_ -= picture->bytes;
    }
    return input;
}

void RtmpSession::dropOldestPicture()
{
    // Finds the first picture and steps over any sound before it, so sound keeps its place in the
    // queue. The caller holds the lock.
    const auto oldest = std::ranges::find_if(
        inputs_, [](const Input& input) { return std::holds_alternative<Picture>(input); });
    if (oldest == inputs_.end())
        return;
    --waitingPictures_;
    waitingPictureBytes_ -= std::get<Picture>(*oldest).bytes;
    ++droppedPictures_;
    inputs_.erase(oldest);
}

// Encodes inputs one by one on the encoder thread. Each picture also brings the sound track up to
// date with silence where no sound came. An error other than unreadable input fails the session
// and closes the packet queue, which wakes the sender.
void RtmpSession::encode()
{
    // As the encoders' own threads: the pictures are converted and handed to them here.
    platform::raiseRealTimeThreadPriority();
    std::int64_t lastPictureNanoseconds = INT64_MIN;
    platform::EncodedPackets encoded;
    while (std::optional<Input> input = nextInput()) {
        // The origin is set under this lock before the first input is queued, so it is there by
        // the time an input is taken.
        const std::int64_t origin = [this] {
            std::lock_guard lock(mutex_);
            return originNanoseconds_.value_or(0);
        }();
        encoded.clear();
        std::expected<void, platform::EncoderError> result;
        bool video = false;
        if (auto* picture = std::get_if<Picture>(&*input)) {
            // With an origin of 5.000 s, a picture at 5.033 s is encoded at 33 ms. A second one at
            // 33 ms or earlier is dropped and counted, so the encoder's times always rise.
            const std::int64_t at = picture->hostTimeNanoseconds - origin;
            if (at <= lastPictureNanoseconds) {
                ++droppedPictures_;
                continue;
            }
            lastPictureNanoseconds = at;
            video = true;
            result = muxer_->videoEncoder().encode(*picture->texture, at, encoded);
        } else {
            const auto& sound = std::get<audio::AudioSampleBuffer>(*input);
            const platform::MediaTime start = sound.presentationTime().convertScale(1'000'000'000);
            // A time that cannot be put into nanoseconds gives the block no place in the stream,
            // so it is skipped.
            if (!start.isNumeric())
                continue;
            const std::vector<float> samples = sound.interleavedFloats();
            const audio::AudioStreamDescription layout = sound.effectiveDescription();
            result = muxer_->audioEncoder().encode(
                samples, layout.sampleRate, layout.channelCount, start.value - origin, encoded);
        }
        if (!result && result.error() == platform::EncoderError::unusableInput) {
            // What the converter cannot read is let go, not the stream.
            if (video)
                ++droppedPictures_;
            continue;
        }
        if (!result) {
            fail(QStringLiteral("Encoding failed: ") + encoderText(result.error()));
            packets_.close();
            return;
        }
        queuePackets(encoded, video);
        if (!video)
            continue;
        // Where no sound comes (none chosen, no microphone, a source that stalled), silence keeps
        // the AAC track with the pictures: ingests expect one.
        encoded.clear();
        // The fill stays behind the picture, leaving room for real sound that arrives a little
        // late. Were the allowance 200 ms, a picture at 1000 ms would fill silence up to 800 ms.
        const std::int64_t soundDue = lastPictureNanoseconds - soundLagAllowanceNanoseconds;
        if (auto filled = muxer_->audioEncoder().encodeSilenceUntil(soundDue, encoded); !filled) {
            fail(QStringLiteral("Encoding failed: ") + encoderText(filled.error()));
            packets_.close();
            return;
        }
        queuePackets(encoded, false);
    }
    // The flush has to come before finish(), which refuses later packets. An abort skips it, as
    // nothing more would be sent.
    if (!aborting_)
        flushEncoders();
    packets_.finish();
}

void RtmpSession::flushEncoders()
{
    {
        std::lock_guard lock(mutex_);
        // Without a published connection there is no muxer_ and so no encoder to flush.
        if (!publishing_)
            return;
    }
    platform::EncodedPackets encoded;
    // Encoders may hold back input, such as sound too short for a whole AAC frame; finish() gives
    // out the rest. If it fails, that track simply ends earlier.
    if (muxer_->videoEncoder().finish(encoded))
        queuePackets(encoded, true);
    encoded.clear();
    if (muxer_->audioEncoder().finish(encoded))
        queuePackets(encoded, false);
}

void RtmpSession::queuePackets(platform::EncodedPackets& encoded, bool video)
{
    for (platform::EncodedPacket& packet : encoded) {
        // FFmpeg flags sound packets as key too, so the flag is taken from pictures only.
        const bool keyframe = video && (packet->flags & AV_PKT_FLAG_KEY);
        // The result is not needed: the queue counts its own drops. The packets are moved out, so
        // callers clear the list before using it again.
        packets_.push(RtmpPacketQueue::Item {std::move(packet), video, keyframe});
    }
}

void RtmpSession::appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds)
{
    if (!picture)
        return;
    std::unique_lock lock(mutex_);
    if (!publishing_ || stopping_)
        return;
    // Whichever comes first, picture or sound, sets the zero point for both tracks, which keeps
    // them in step.
    if (!originNanoseconds_)
        originNanoseconds_ = hostTimeNanoseconds;
    // Read before the picture is moved and kept beside it, so the same figure is subtracted later.
    // A picture larger than the byte limit still gets in once no other is waiting.
    const std::size_t bytes = picture->allocatedSize();
    // The encoder is behind: the oldest waiting pictures go.
    while (waitingPictures_ > 0
        && (waitingPictures_ >= maxWaitingPictures || waitingPictureBytes_ + bytes > maxWaitingPictureBytes))
        dropOldestPicture();
    inputs_.emplace_back(Picture {std::move(picture), hostTimeNanoseconds, bytes});
    ++waitingPictures_;
    waitingPictureBytes_ += bytes;
    lock.unlock();
    inputReady_.notify_one();
}

void RtmpSession::appendAudio(const audio::AudioSampleBuffer& buffer)
{
    const platform::MediaTime start = buffer.presentationTime().convertScale(1'000'000'000);
    if (!buffer.hasData() || !start.isNumeric())
        return;
    std::unique_lock lock(mutex_);
    if (!publishing_ || stopping_)
        return;
    if (!originNanoseconds_)
        originNanoseconds_ = start.value;
    // Ten inputs with four pictures among them make six waiting sound blocks. At the limit the
    // arriving block is let go, whereas for pictures the oldest goes.
    if (inputs_.size() - waitingPictures_ >= maxWaitingSoundBlocks)
        return;
    inputs_.emplace_back(buffer);
    lock.unlock();
    inputReady_.notify_one();
}

void RtmpSession::fail(QString reason)
{
    sessionLog().error("Stream broke: {}", platform::logPublic(reason.toStdString()));
    std::lock_guard lock(mutex_);
    // The first reason is kept, as later errors tend to follow from it. Once it is set, stop()
    // aborts instead of draining.
    if (!failure_)
        failure_ = std::move(reason);
}

std::optional<QString> RtmpSession::failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::int64_t RtmpSession::droppedVideoFrames() const
{
    // Adds the pictures let go before encoding to the video packets the queue dropped after it; a
    // picture is lost at one of the two places, so none counts twice.
    return droppedPictures_ + packets_.droppedVideoPackets();
}

} // namespace tessaroy::streaming
