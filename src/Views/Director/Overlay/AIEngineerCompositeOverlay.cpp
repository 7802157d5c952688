/*
 * Composes up to four smaller overlays over one source's picture, each built afresh from the
 * director's state at every paint and drawn only if its switch is on. The parts are painted in a
 * fixed order, boxes first, so the audio, PTZ and score parts lie on top of any box they meet.
 */
#include "Views/Director/Overlay/AIEngineerCompositeOverlay.h"

#include "Views/Director/DirectorTotals.h"
#include "Views/Director/Overlay/AIEngineerOverlay.h"
#include "Views/Director/Overlay/AudioLevelOverlay.h"
#include "Views/Director/Overlay/PTZStatusOverlay.h"
#include "Views/Director/Overlay/ShotScoreOverlay.h"
#include "Views/Director/SourceAudio.h"

#include <algorithm>

namespace tessaroy::views {

// The state is kept by reference and must outlive this object; the source id is an own copy.
AIEngineerCompositeOverlay::AIEngineerCompositeOverlay(const director::AIEngineerState& state,
    QString sourceID, bool showSubjects, bool showAudio, bool showPTZ, bool showScore,
    std::optional<std::uint64_t> shownFrameHostTime)
    : state_(state)
    , sourceID_(std::move(sourceID))
    , showSubjects_(showSubjects)
    , showAudio_(showAudio)
    , showPTZ_(showPTZ)
    , showScore_(showScore)
    , shownFrameHostTime_(shownFrameHostTime)
{
}

// A source with no camera configuration, such as a clip, counts as not PTZ.
bool AIEngineerCompositeOverlay::isPTZCamera() const
{
    return std::ranges::any_of(state_.cameraConfigs.get(), [this](const director::CameraConfig& config) {
        return config.sourceID == sourceID_ && config.isPTZ;
    });
}

void AIEngineerCompositeOverlay::paint(QPainter& painter, QSizeF size) const
{
    if (showSubjects_) {
        QList<director::Subject> subjects;
        for (const director::Subject& subject : state_.subjects.get()) {
            if (subject.sourceID == sourceID_)
                subjects.append(subject);
        }
        // Boxes, labels and confidence are all switched on here; boxes too old for the picture
        // shown are dropped inside the overlay.
        AIEngineerOverlay(std::move(subjects), state_.primarySubjectID, true, true, true, shownFrameHostTime_)
            .paint(painter, size);
    }
    if (showAudio_) {
        const AudioLevelOverlay audio(heardAudio(state_, sourceID_));
        // Flush with the left and bottom edges, without cornerInset; the meter brings its own
        // padding.
        audio.paint(painter, {0, size.height() - audio.size().height()});
    }
    if (showPTZ_ && isPTZCamera()) {
        // A missing position is passed on as none, so it stays distinct from a real position of
        // zero. Following and link state fall back to false and notAsked.
        const auto position = state_.ptzPositions->constFind(sourceID_);
        const PTZStatusOverlay status(
            position == state_.ptzPositions->cend() ? std::nullopt : std::optional(*position),
            state_.ptzFollowing->value(sourceID_, false),
            state_.ptzLinks->value(sourceID_, director::PTZLink::notAsked));
        status.paint(painter, {size.width() - cornerInset - status.size().width(), cornerInset});
    }
    if (showScore_) {
        const auto& scores = state_.shotScores.get();
        // If the list holds several scores for this source, the first one is shown.
        const auto first = std::ranges::find_if(
            scores, [this](const director::ShotScore& score) { return score.sourceID == sourceID_; });
        if (first != scores.cend()) {
            // The card gets the weights that totalScore() uses, and is told whether this source
            // has any audio.
            const ShotScoreOverlay card(
                *first, weightsInForce(state_), heardAudio(state_, sourceID_).has_value());
            const QSizeF extent = card.size();
            // The card's own size sets its top left corner: a 200 by 100 card on a 1920 by 1080
            // area starts at 1712, 972.
            card.paint(painter,
                {size.width() - cornerInset - extent.width(), size.height() - cornerInset - extent.height()});
        }
    }
}

} // namespace tessaroy::views
