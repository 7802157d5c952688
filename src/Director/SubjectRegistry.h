// The people, faces and tracked objects found on every source, each with an identity that lasts
// from frame to frame: a detection that continues a held subject (same tracking id, or the nearest
// close by on the same source with a similar size, a face only a face) updates it instead of adding one;
// within one frame each held subject continues one detection at most, so people side by side stay apart.
// Subjects lapse 2 s after they were last seen, the hold within which a detection must confirm
// them again; at most one is primary. Confined to the director's worker.
#pragma once

#include "Director/Model/Subject.h"
#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace tessaroy::director {

struct SubjectRegistrySnapshot {
    QList<Subject> subjects {};
    std::optional<QUuid> primarySubjectID {};
    // The same subjects by source, each group in the order of `subjects`; no empty groups.
    QHash<QString, QList<Subject>> subjectsBySource {};
    QDateTime timestamp {};

    std::optional<Subject> primarySubject() const;
    QList<Subject> subjectsFor(const QString& sourceID) const { return subjectsBySource.value(sourceID); }
};

struct SubjectRegistryMetrics {
    int total = 0;
    int correlations = 0;
    int attempts = 0;
};

class SubjectRegistry {
public:
    explicit SubjectRegistry(const platform::WallClock& clock);

    void registerBatch(const QList<Subject>& detections);
    void registerSubject(const Subject& detection);
    SubjectRegistrySnapshot snapshot();
    QList<Subject> activeSubjects();
    QList<Subject> subjectsFor(const QString& sourceID);
    // None, or an id not held, clears the primary subject.
    void setPrimarySubject(std::optional<QUuid> id);
    // The active subject best placed by size, centring and confidence, made primary.
    std::optional<Subject> autoSelectPrimary();
    std::optional<Subject> primarySubject();
    void remove(const QUuid& id);
    void clearSource(const QString& sourceID);
    void clearAll();
    // Held subjects, including lapsed ones not pruned yet.
    qsizetype count() const { return subjects_.size(); }
    SubjectRegistryMetrics metrics() const { return metrics_; }
    void configure(std::optional<double> timeoutSeconds, std::optional<double> correlationThreshold);

private:
    void registerClaiming(const Subject& detection, QSet<QUuid>& claimed);
    // The held subject the detection continues: the one of its tracking id, or the nearest close by
    // of those no other detection of the frame continued.
    Subject* findCorrelated(const Subject& detection, const QSet<QUuid>& claimed);
    Subject* held(const QUuid& id);
    void pruneExpired();

    const platform::WallClock& clock_;
    // In order of creation.
    QList<Subject> subjects_;
    QHash<QString, QSet<QUuid>> subjectsBySource_;
    std::optional<QUuid> primarySubjectID_;
    double subjectTimeout_ = 2.0;
    double correlationThreshold_ = 0.3;
    SubjectRegistryMetrics metrics_;
};

} // namespace tessaroy::director
