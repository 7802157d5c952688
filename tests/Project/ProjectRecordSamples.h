// Records with every field set away from its default, shared by the record tests.
#pragma once

#include "Project/ProjectEffects.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"
#include "Project/ProjectMixer.h"
#include "Project/ProjectRouting.h"
#include "Project/ProjectTimeline.h"

namespace tessaroy::project {

ProjectManifest sampleManifest();
ProjectTimeline sampleTimeline();
ProjectRouting sampleRouting();
ProjectMixer sampleMixer();
ProjectEffects sampleEffects();
ProjectMediaReference sampleMediaReference();

} // namespace tessaroy::project
