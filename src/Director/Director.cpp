/*
 * Runs a timed cycle that scores the cameras and cuts to another one when the rules allow. The
 * loop sleeps, then a cycle refreshes the track states, scores, reports the scores to the delegate
 * and picks a target and a reason. Automatic and forced switches both end in executeDecision,
 * which alone writes the history and the counters. The phase, the program source and the last
 * switch time are shared by the loop and the public calls, which can run while a cycle waits on
 * the delegate.
 */
#include "Director/Director.h"

#include "Platform/Runtime/Sleep.h"

#include <limits>

namespace tessaroy::director {

using Phase = DirectorState::Phase;
using Reason = DirectorDecision::Reason;
using platform::logPublic;

DirectorDelegate::~DirectorDelegate() = default;

// Settings with invalid switch intervals are replaced by the defaults, not refused as in
// configure. The scorer is built from settings_, so settings_ must stay declared before scorer_ in
// the class.
Director::Director(SubjectRegistry& registry, AudioAnalyzer& audioAnalyzer, AIEngineerSettings settings,
    platform::Scheduler& timers, const platform::WallClock& clock)
    : registry_(registry)
    , audioAnalyzer_(audioAnalyzer)
    , timers_(timers)
    , clock_(clock)
    , log_("com.tessaroy", "Director")
    , signpost_("com.tessaroy", "Director")
    , settings_(settings.hasValidSwitchIntervals() ? settings : AIEngineerSettings {})
    , scorer_(settings_.scoreWeights, settings_)
{
}

Director::~Director()
{
    cancelLoop();
}

bool Director::configure(AIEngineerSettings settings)
{
    if (!settings.hasValidSwitchIntervals()) {
        log_.error("Refused settings: the maximum switch interval must be above the minimum");
        return false;
    }
    settings_ = std::move(settings);
    // Built anew from the accepted settings, so the scores and the switch checks of the next cycle
    // follow the same record.
    scorer_ = ShotScorer(settings_.scoreWeights, settings_);
    return true;
}

void Director::registerCamera(CameraConfig config)
{
    log_.info("Registered camera: {} (PTZ: {})", logPublic(config.name), config.isPTZ ? 1 : 0);
    trackStates_.insert(config.sourceID, TrackState {});
    cameraConfigs_.insert(config.sourceID, std::move(config));
}

void Director::unregisterCamera(const QString& sourceID)
{
    // The program source is left alone even when it names this camera; only setCurrentProgram and
    // an executed decision change it.
    cameraConfigs_.remove(sourceID);
    trackStates_.remove(sourceID);
}

void Director::setCurrentProgram(std::optional<QString> sourceID)
{
    // Clearing the program keeps the last switch time, so the held time goes on counting from the
    // earlier switch.
    if (sourceID)
        lastSwitchTime_ = clock_.now();
    currentProgramSource_ = std::move(sourceID);
}

// updateFromRegistry writes only the detecting and tracking modes, so a lost mode handed in here
// stays until a refresh finds subjects for the source or clears lapsed ones.
void Director::updateTrackState(TrackState state, const QString& sourceID)
{
    trackStates_.insert(sourceID, std::move(state));
}

void Director::start()
{
    if (isEnabled_)
        return;
    isEnabled_ = true;
    state_ = Phase::analyzing;
    // Used for the held time only while no switch has been recorded.
    startTime_ = clock_.now();
    signpost_.event("DirectorStart");
    startLoop();
}

void Director::stop()
{
    isEnabled_ = false;
    state_ = Phase::idle;
    cancelLoop();
    signpost_.event("DirectorStop");
}

// Leaves the director enabled, which is what lets resume restart the loop; start would return at
// once.
void Director::pause()
{
    state_ = Phase::idle;
    cancelLoop();
}

void Director::resume()
{
    if (!isEnabled_)
        return;
    state_ = Phase::analyzing;
    startLoop();
}

void Director::startLoop()
{
    cancelLoop();
    // Each loop gets its own source, because a cancelled one cannot be used again.
    loop_ = std::make_unique<platform::CancellationSource>();
    // Runs until cancelled; the task is not awaited.
    decisionLoop(loop_->token());
}

void Director::cancelLoop()
{
    if (loop_) {
        loop_->cancel();
        loop_.reset();
    }
}

// The token is taken by value, so it lives in the coroutine's frame and stays valid after
// cancelLoop releases the source.
QCoro::Task<> Director::decisionLoop(platform::CancellationToken token)
{
    while (!token.isCancelled()) {
        // A cancelled sleep returns before `this` is touched again.
        const bool elapsed = co_await platform::sleepFor(timers_, cycleInterval, token);
        if (!elapsed || !isEnabled_)
            co_return;
        // A forced switch still waiting for its answer keeps the phase at executing; this round is
        // then skipped and the loop sleeps again.
        if (state_ == Phase::analyzing)
            co_await evaluateAndDecide();
    }
}

QCoro::Task<> Director::evaluateAndDecide()
{
    state_ = Phase::deciding;
    // With a feature switched off, its findings play no part in the scores or the reasons.
    if (settings_.subjectTrackingEnabled)
        updateFromRegistry();
    // One copy serves both the scores and the reasons, so blocks that arrive during the waits
    // below cannot make them disagree.
    const QHash<QString, AudioState> audioStates
        = settings_.audioAnalysisEnabled ? audioAnalyzer_.allStates() : QHash<QString, AudioState> {};
    const double sinceSwitch = timeSinceLastSwitch();
    const QList<ShotScore> scores
        = scorer_.scoreAll(trackStates_, audioStates, currentProgramSource_, sinceSwitch, cameraConfigs_, clock_);
    // The locked pointer keeps the delegate alive across the wait. Scores are reported even when
    // the list is empty.
    if (const auto delegate = delegate_.lock()) {
        const ShotWeights weights = scorer_.weights();
        co_await delegate->didUpdateScores(scores, weights);
    }

    // Every way out of the cycle leaves the director analysing.
    const auto finish = [this] { state_ = Phase::analyzing; };
    if (scores.isEmpty()) {
        finish();
        co_return;
    }
    const auto decisionFor = [&](const ShotScore& target, Reason reason) {
        DirectorDecision decision {target.sourceID, reason, clock_.now(), currentProgramSource_,
            target.totalScore(scorer_.weights()), {}};
        for (const ShotScore& score : scores)
            decision.scores.insert(score.sourceID, score);
        return decision;
    };
    // A shot held past the maximum interval gives way to the best other camera, however close the
    // scores: otherwise a program that stays best, or cameras that never pass the threshold, would
    // be held for ever.
    if (heldSeconds() > settings_.maxSwitchInterval) {
        // Takes the first entry that fits, relying on the list being ordered best first. With the
        // program A at 0.9, a disabled B at 0.8 and an enabled C at 0.5, C is chosen. If none
        // fits, the ordinary rule below decides.
        const auto other = std::ranges::find_if(scores, [this](const ShotScore& score) {
            const auto config = cameraConfigs_.constFind(score.sourceID);
            return score.sourceID != currentProgramSource_ && config != cameraConfigs_.cend()
                && config->isEnabled;
        });
        if (other != scores.end()) {
            // The audio switch delay is not asked here. A refused cut leaves the last switch time
            // as it was, so the next cycle tries again.
            co_await executeDecision(decisionFor(*other, determineReason(*other, audioStates, sinceSwitch)));
            finish();
            co_return;
        }
    }
    const ShotScore best = scores.first();
    // Stays empty when there is no program or when its source was not scored.
    std::optional<ShotScore> current;
    for (const ShotScore& score : scores) {
        if (score.sourceID == currentProgramSource_) {
            current = score;
            break;
        }
    }
    const Reason reason = determineReason(best, audioStates, sinceSwitch);
    // With a delay of 2 s, a cut to a speaking source 1.5 s after the last switch waits for a
    // later cycle. Before any switch the elapsed time is infinite, so nothing is held.
    const bool holdsAudioSwitch = reason == Reason::audioSwitch && sinceSwitch < settings_.audioSwitchDelay;
    if (!scorer_.shouldSwitch(current, best, sinceSwitch) || best.sourceID == currentProgramSource_
        || holdsAudioSwitch) {
        finish();
        co_return;
    }
    co_await executeDecision(decisionFor(best, reason));
    finish();
}

void Director::updateFromRegistry()
{
    const SubjectRegistrySnapshot snapshot = registry_.snapshot();
    const QDateTime now = clock_.now();
    // A source whose subjects all lapsed is no longer listed: it goes back to looking for them.
    for (auto entry = trackStates_.begin(); entry != trackStates_.end(); ++entry) {
        // A state that is already empty is skipped, which keeps its mode and its last processed
        // time.
        if (!snapshot.subjectsBySource.contains(entry.key()) && !entry->allSubjects.isEmpty()) {
            entry->allSubjects.clear();
            entry->primarySubject.reset();
            entry->mode = TrackState::Mode::detecting;
            entry->lastProcessedTime = now;
        }
    }
    for (auto entry = snapshot.subjectsBySource.cbegin(); entry != snapshot.subjectsBySource.cend(); ++entry) {
        // Only the registered cameras are candidates: a clip's subjects are seen but never cut to.
        if (!cameraConfigs_.contains(entry.key()))
            continue;
        TrackState& state = trackStates_[entry.key()];
        state.allSubjects = entry.value();
        // The subject marked primary wins; without one the first in the list stands in, and an
        // empty list gives none.
        const auto primary = std::ranges::find_if(state.allSubjects, &Subject::isPrimary);
        state.primarySubject = primary != state.allSubjects.end() ? std::optional(*primary)
            : state.allSubjects.isEmpty()                          ? std::nullopt
                                                                   : std::optional(state.allSubjects.first());
        state.mode = state.allSubjects.isEmpty() ? TrackState::Mode::detecting : TrackState::Mode::tracking;
        state.lastProcessedTime = now;
    }
}

// The checks run in order of precedence: sound on the target, then a lost subject on the program,
// then variety or composition. With audio analysis off the hash is empty, so the first never
// applies.
Reason Director::determineReason(
    const ShotScore& best, const QHash<QString, AudioState>& audioStates, double timeSinceSwitch) const
{
    const auto audio = audioStates.constFind(best.sourceID);
    if (audio != audioStates.cend() && audio->isAudioActive())
        return Reason::audioSwitch;
    if (currentProgramSource_) {
        const auto track = trackStates_.constFind(*currentProgramSource_);
        if (track != trackStates_.cend() && track->mode == TrackState::Mode::lost)
            return Reason::subjectLost;
    }
    // Also true before any switch, when the time is infinite: a first cut is then for variety even
    // at a composition score of 0.9.
    if (timeSinceSwitch > settings_.maxSwitchInterval)
        return Reason::varietySwitch;
    if (best.compositionScore > 0.8f)
        return Reason::compositionSwitch;
    return Reason::varietySwitch;
}

// The decision is taken by value because the coroutine still needs it after waiting. Without a
// delegate there is no one to refuse, and the decision counts as taken.
QCoro::Task<> Director::executeDecision(DirectorDecision decision)
{
    state_ = Phase::executing;
    log_.info("Director decision: {}", logPublic(decision.description()));
    // A decision the switcher refused (a source it cannot put on program) is neither program nor
    // history, or the director would wait on a cut that never happened.
    if (const auto delegate = delegate_.lock(); delegate && !co_await delegate->didDecideSwitch(decision)) {
        log_.info("Switch to {} refused", logPublic(decision.toSourceID));
        state_ = Phase::analyzing;
        co_return;
    }
    ++totalDecisions_;
    if (decision.reason != Reason::manualOverride)
        ++autoSwitchCount_;
    currentProgramSource_ = decision.toSourceID;
    // This is when the decision was made, not when it was answered, so the wait for the delegate
    // counts as time held.
    lastSwitchTime_ = decision.timestamp;
    // Moves the decision away, so every read of it must come before this line.
    recentDecisions_.append(std::move(decision));
    if (recentDecisions_.size() > maxHistorySize)
        recentDecisions_.removeFirst();
    state_ = Phase::analyzing;
}

QCoro::Task<> Director::forceSwitch(QString sourceID)
{
    // Carries a fixed score of 1 and no camera scores, since nothing was compared. Once taken, it
    // restarts the switch timing like any other cut.
    DirectorDecision decision {std::move(sourceID), Reason::manualOverride, clock_.now(), currentProgramSource_, 1.0f, {}};
    co_await executeDecision(std::move(decision));
}

double Director::heldSeconds() const
{
    // With neither a switch nor a start the result is 0, so the maximum interval cannot force a
    // cut.
    const std::optional<QDateTime>& since = lastSwitchTime_ ? lastSwitchTime_ : startTime_;
    return since ? double(since->msecsTo(clock_.now())) / 1000.0 : 0.0;
}

double Director::timeSinceLastSwitch() const
{
    // Infinity lets the first cut pass any minimum time since the last one, whereas heldSeconds
    // counts from the start instead.
    if (!lastSwitchTime_)
        return std::numeric_limits<double>::infinity();
    return double(lastSwitchTime_->msecsTo(clock_.now())) / 1000.0;
}

DirectorState Director::currentState() const
{
    // The hashes are handed out as copies, so a caller can walk them across its own waits while
    // cameras come and go here.
    return {isEnabled_, state_, currentProgramSource_, lastSwitchTime_, trackStates_, cameraConfigs_};
}

DirectorMetrics Director::metrics() const
{
    // Stays empty before the first switch, so the infinity used inside the cycle does not reach
    // the metrics.
    std::optional<double> sinceSwitch;
    if (lastSwitchTime_)
        sinceSwitch = timeSinceLastSwitch();
    return {isEnabled_, totalDecisions_, autoSwitchCount_, cameraConfigs_.size(), currentProgramSource_, sinceSwitch};
}

} // namespace tessaroy::director
