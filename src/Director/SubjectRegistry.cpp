/*
 * Keeps one lasting record per subject across frames by matching new detections to the subjects
 * already held. Each detection goes through `registerClaiming`, which refreshes the record that
 * `findCorrelated` picks or appends a new one. The records, the index of ids by source and the
 * primary id describe the same subjects, so code that moves or removes a record must keep all
 * three in step. Listing the active subjects first drops the expired ones, so even a read can
 * change the registry. Nothing here takes a lock.
 */
#include "Director/SubjectRegistry.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::director {

namespace {

double registryDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

float primaryChoiceScore(const Subject& subject)
{
    float score = 0;
    // Size counts in full from a tenth of the frame. A centred subject with area 0.05 and
    // confidence 0.8 scores 0.15 + 0.3 + 0.32 = 0.77.
    score += std::min(float(subject.area()) * 10, 1.0f) * 0.3f;
    const auto offCentre = float(registryDistance(subject.center(), {0.5, 0.5}));
    score += (1 - std::min(offCentre * 2, 1.0f)) * 0.3f;
    score += subject.confidence * 0.4f;
    return score;
}

} // namespace

std::optional<Subject> SubjectRegistrySnapshot::primarySubject() const
{
    // An unset primary id equals no subject's id, so the search then ends with none.
    for (const Subject& subject : subjects) {
        if (subject.id == primarySubjectID)
            return subject;
    }
    return std::nullopt;
}

SubjectRegistry::SubjectRegistry(const platform::WallClock& clock)
    : clock_(clock)
{
}

void SubjectRegistry::registerBatch(const QList<Subject>& detections)
{
    // Shared by the whole batch, so two detections of one frame cannot both take the same record
    // by nearness.
    QSet<QUuid> claimed;
    for (const Subject& detection : detections)
        registerClaiming(detection, claimed);
}

void SubjectRegistry::registerSubject(const Subject& detection)
{
    QSet<QUuid> claimed;
    registerClaiming(detection, claimed);
}

void SubjectRegistry::registerClaiming(const Subject& detection, QSet<QUuid>& claimed)
{
    // Points into `subjects_`, so it must not be used after an append or a removal.
    Subject* match = findCorrelated(detection, claimed);
    if (!match) {
        subjects_.append(detection);
        subjectsBySource_[detection.sourceID].insert(detection.id);
        // A newcomer is claimed too, or the next detection close to it in this batch could
        // overwrite it.
        claimed.insert(detection.id);
        ++metrics_.total;
        return;
    }
    claimed.insert(match->id);
    // A tracked object seen on another source moves there when that sighting is the surer one.
    if (match->sourceID != detection.sourceID && detection.confidence > match->confidence) {
        // The index is moved before `sourceID` is overwritten, because the old source is the key
        // to remove from.
        subjectsBySource_[match->sourceID].remove(match->id);
        subjectsBySource_[detection.sourceID].insert(match->id);
        match->sourceID = detection.sourceID;
    }
    // The record keeps its own id and primary flag, so whoever holds that id goes on following the
    // same subject; the detection's id is dropped.
    match->boundingBox = detection.boundingBox;
    match->confidence = detection.confidence;
    match->lastSeen = detection.lastSeen;
    match->frameNumber = detection.frameNumber;
    match->frameHostTime = detection.frameHostTime;
    match->velocity = detection.velocity;
    ++metrics_.correlations;
}

Subject* SubjectRegistry::findCorrelated(const Subject& detection, const QSet<QUuid>& claimed)
{
    ++metrics_.attempts;
    // A tracking id names its subject, whatever else the frame held.
    if (detection.trackingID) {
        for (Subject& subject : subjects_) {
            if (subject.trackingID == detection.trackingID)
                return &subject;
        }
    }
    // The nearest, not the first: of two people close by, each detection goes on with its own.
    Subject* nearest = nullptr;
    // The threshold is the first search radius, and each accepted candidate shrinks it. A distance
    // equal to the threshold is no match.
    double nearestDistance = correlationThreshold_;
    for (Subject& subject : subjects_) {
        const double distance = registryDistance(subject.center(), detection.center());
        // A face never goes on with a person, nor a person with a face: the box would be shown under
        // the other's name.
        if (subject.sourceID != detection.sourceID || subject.isFace() != detection.isFace()
            || claimed.contains(subject.id) || !(distance < nearestDistance))
            continue;
        // The sizes must be within a factor of two: a held area of 0.04 accepts 0.03 (ratio 0.75)
        // and refuses 0.09 (2.25). The floor avoids dividing by a zero area. A refused candidate
        // leaves the radius alone, so a farther one can still match.
        const auto ratio = float(detection.area() / std::max(subject.area(), 0.0001));
        if (ratio > 0.5f && ratio < 2.0f) {
            nearest = &subject;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Subject* SubjectRegistry::held(const QUuid& id)
{
    const auto found = std::ranges::find(subjects_, id, &Subject::id);
    return found == subjects_.end() ? nullptr : &*found;
}

void SubjectRegistry::pruneExpired()
{
    const QDateTime now = clock_.now();
    // Ids are gathered first because `remove` edits the list being walked.
    QList<QUuid> expired;
    for (const Subject& subject : std::as_const(subjects_)) {
        if (double(subject.lastSeen.msecsTo(now)) / 1000.0 > subjectTimeout_)
            expired.append(subject.id);
    }
    for (const QUuid& id : expired)
        remove(id);
}

QList<Subject> SubjectRegistry::activeSubjects()
{
    pruneExpired();
    QList<Subject> active;
    for (const Subject& subject : std::as_const(subjects_)) {
        // Pruning keeps a subject whose age equals the timeout, while `isValid` refuses it, so a
        // subject can be held and yet not active.
        if (subject.isValid(subjectTimeout_, clock_))
            active.append(subject);
    }
    return active;
}

QList<Subject> SubjectRegistry::subjectsFor(const QString& sourceID)
{
    // Copied before `activeSubjects` prunes the index; ids that expire meanwhile simply match
    // nothing.
    const QSet<QUuid> ids = subjectsBySource_.value(sourceID);
    QList<Subject> subjects = activeSubjects();
    subjects.removeIf([&](const Subject& subject) { return !ids.contains(subject.id); });
    return subjects;
}

SubjectRegistrySnapshot SubjectRegistry::snapshot()
{
    // Braced initialisers run left to right, so pruning has already cleared an expired primary id
    // when it is read here.
    SubjectRegistrySnapshot snapshot {activeSubjects(), primarySubjectID_, {}, clock_.now()};
    for (const Subject& subject : std::as_const(snapshot.subjects))
        snapshot.subjectsBySource[subject.sourceID].append(subject);
    return snapshot;
}

void SubjectRegistry::setPrimarySubject(std::optional<QUuid> id)
{
    // The old flag is cleared before the new one is set, so choosing the current primary again
    // leaves it flagged.
    if (primarySubjectID_) {
        if (Subject* current = held(*primarySubjectID_))
            current->isPrimary = false;
    }
    // An id that is not held clears the primary, just as passing none does.
    Subject* chosen = id ? held(*id) : nullptr;
    primarySubjectID_ = chosen ? id : std::nullopt;
    if (chosen)
        chosen->isPrimary = true;
}

std::optional<Subject> SubjectRegistry::autoSelectPrimary()
{
    const QList<Subject> active = activeSubjects();
    if (active.isEmpty()) {
        primarySubjectID_.reset();
        return std::nullopt;
    }
    const Subject* best = &active.first();
    float bestScore = primaryChoiceScore(*best);
    for (const Subject& subject : active) {
        const float score = primaryChoiceScore(subject);
        // Strictly greater, so on a tie the subject earlier in the list wins.
        if (score > bestScore) {
            best = &subject;
            bestScore = score;
        }
    }
    setPrimarySubject(best->id);
    // Read back from the registry because the copy in `active` predates the primary flag. The id
    // is still held, as nothing was removed since the list was made.
    return *held(best->id);
}

std::optional<Subject> SubjectRegistry::primarySubject()
{
    if (!primarySubjectID_)
        return std::nullopt;
    const Subject* subject = held(*primarySubjectID_);
    if (subject && subject->isValid(subjectTimeout_, clock_))
        return *subject;
    primarySubjectID_.reset();
    return std::nullopt;
}

void SubjectRegistry::remove(const QUuid& id)
{
    const Subject* subject = held(id);
    if (!subject)
        return;
    // The index goes first: once the record is erased, `subject` no longer points at it.
    subjectsBySource_[subject->sourceID].remove(id);
    subjects_.removeIf([&](const Subject& entry) { return entry.id == id; });
    if (primarySubjectID_ == id)
        primarySubjectID_.reset();
}

void SubjectRegistry::clearSource(const QString& sourceID)
{
    // The index, not each record's `sourceID`, decides what is cleared, which is why a move
    // between sources must update both.
    const QSet<QUuid> ids = subjectsBySource_.take(sourceID);
    if (primarySubjectID_ && ids.contains(*primarySubjectID_))
        primarySubjectID_.reset();
    subjects_.removeIf([&](const Subject& subject) { return ids.contains(subject.id); });
}

void SubjectRegistry::clearAll()
{
    // The counters and the configured limits are kept.
    subjects_.clear();
    subjectsBySource_.clear();
    primarySubjectID_.reset();
}

void SubjectRegistry::configure(
    std::optional<double> timeoutSeconds, std::optional<double> correlationThreshold)
{
    // None keeps the value in force. A new timeout also applies to subjects already held, from the
    // next expiry check on.
    subjectTimeout_ = timeoutSeconds.value_or(subjectTimeout_);
    correlationThreshold_ = correlationThreshold.value_or(correlationThreshold_);
}

} // namespace tessaroy::director
