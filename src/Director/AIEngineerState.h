// Everything of the automatic director the interface shows, in one observable object: whether it
// runs, what it sees, how it scores, what it decided and where its PTZ cameras point. It holds no
// logic; the view model copies the engines' values in (the subjects after each analysis, the rest
// every 0.2 s while running, in its operations and in the director's callbacks) and the panels read it and edit `settings` in place.
// Every assignment is announced, also one of an equal value. Member of the view model; main
// thread only.
#pragma once

#include "Director/Model/AIEngineerSettings.h"
#include "Director/Model/AudioState.h"
#include "Director/Model/CameraConfig.h"
#include "Director/Model/DirectorDecision.h"
#include "Director/Model/PTZLink.h"
#include "Director/Model/PTZPosition.h"
#include "Director/Model/ShotScore.h"
#include "Director/Model/Subject.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tessaroy::director {

class AIEngineerState final : public platform::ObservableObject {
public:
    // Between the view model's start and stop.
    platform::Published<bool> isEnabled {this, false};
    // Analysis runs: set by start and resume, cleared by stop and pause.
    platform::Published<bool> isProcessing {this, false};
    platform::Published<std::optional<QString>> currentProgramSource {this, std::nullopt};
    platform::Published<std::optional<DirectorDecision>> lastDecision {this, std::nullopt};
    // The registry's active subjects, in its snapshot's order (the tracker already left out what it
    // found under its own threshold): what the boxes are drawn for, what the subject list shows,
    // "Tracked Subjects" counts and the panel's hold line reads, so none of them disagree.
    platform::Published<QList<Subject>> subjects {this, {}};
    platform::Published<std::optional<QUuid>> primarySubjectID {this, std::nullopt};
    // The latest evaluation's scores, one per scored source.
    platform::Published<QList<ShotScore>> shotScores {this, {}};
    platform::Published<QHash<QString, AudioState>> audioStates {this, {}};
    // In order of registration.
    platform::Published<QList<CameraConfig>> cameraConfigs {this, {}};
    platform::Published<AIEngineerSettings> settings {this, AIEngineerSettings {}};
    // Oldest first, at most the director's history size.
    platform::Published<QList<DirectorDecision>> recentDecisions {this, {}};
    // The last failure: a PTZ connection, or the analysis of a frame.
    platform::Published<std::optional<QString>> errorMessage {this, std::nullopt};
    // Analyses a second of each source, as measured; 0 until measured.
    platform::Published<double> fps {this, 0.0};
    platform::Published<std::int64_t> totalDecisions {this, 0};
    platform::Published<std::int64_t> autoSwitchCount {this, 0};
    // By source id; a missing entry reads as false, as disconnected, or as no position.
    // True while the camera answers its position inquiries, that is while its link is connected.
    platform::Published<QHash<QString, bool>> ptzConnected {this, {}};
    // What is known of each camera's link; while the director is off an open link is not asked.
    platform::Published<QHash<QString, PTZLink>> ptzLinks {this, {}};
    // Where each camera last said it points.
    platform::Published<QHash<QString, PTZPosition>> ptzPositions {this, {}};
    platform::Published<QHash<QString, bool>> ptzFollowing {this, {}};
};

} // namespace tessaroy::director
