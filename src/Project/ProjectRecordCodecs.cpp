// The JSON codecs of the project's records, compiled once here for every file that reads or writes them.
#include "Platform/Json/JsonRecordCodec.h"
#include "Project/AudioBus.h"
#include "Project/AudioBusConfig.h"
#include "Project/BusConfiguration.h"
#include "Project/ChromaKeyConfig.h"
#include "Project/CuePoint.h"
#include "Project/EffectParameterSet.h"
#include "Project/FilterConfig.h"
#include "Project/InputSource.h"
#include "Project/LayerTransform.h"
#include "Project/MeterConfig.h"
#include "Project/PiPConfig.h"
#include "Project/PreviewProgramMapping.h"
#include "Project/ProjectEffectParameter.h"
#include "Project/ProjectEffects.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"
#include "Project/ProjectMixer.h"
#include "Project/ProjectRouting.h"
#include "Project/ProjectTimeline.h"
#include "Project/RecentProject.h"
#include "Project/TimelineLayer.h"
#include "Project/TimelineSequence.h"
#include "Project/TimelineTransition.h"
#include "Project/VideoBus.h"

namespace tessaroy::platform {

// Each line is an explicit instantiation definition, which emits the codec's members for one
// record into this object file. It needs the record's complete type, hence one include per record
// above. A program may contain only one such definition per record, so no other source file may
// repeat a line. The block sits in the platform namespace because the template belongs there,
// while the records are named through project.
template struct JsonRecordCodec<project::AudioBus>;
template struct JsonRecordCodec<project::AudioBusConfig>;
template struct JsonRecordCodec<project::BusConfiguration>;
template struct JsonRecordCodec<project::ChromaKeyConfig>;
template struct JsonRecordCodec<project::CuePoint>;
template struct JsonRecordCodec<project::EffectParameterSet>;
template struct JsonRecordCodec<project::FilterConfig>;
template struct JsonRecordCodec<project::InputSource>;
template struct JsonRecordCodec<project::LayerTransform>;
template struct JsonRecordCodec<project::MeterConfig>;
template struct JsonRecordCodec<project::PiPConfig>;
template struct JsonRecordCodec<project::PreviewProgramMapping>;
template struct JsonRecordCodec<project::ProjectEffectParameter>;
template struct JsonRecordCodec<project::ProjectEffects>;
// The manifest's schema version and application version are private; the codec reaches them
// through the member pointers that jsonFields, itself a member, hands out.
template struct JsonRecordCodec<project::ProjectManifest>;
template struct JsonRecordCodec<project::ProjectMediaReference>;
// The mixer nests AudioBusConfig and MeterConfig, and the routing nests InputSource,
// PreviewProgramMapping and BusConfiguration; these have lines of their own above.
template struct JsonRecordCodec<project::ProjectMixer>;
template struct JsonRecordCodec<project::ProjectRouting>;
template struct JsonRecordCodec<project::ProjectTimeline>;
template struct JsonRecordCodec<project::RecentProject>;
template struct JsonRecordCodec<project::TimelineLayer>;
template struct JsonRecordCodec<project::TimelineSequence>;
template struct JsonRecordCodec<project::TimelineTransition>;
template struct JsonRecordCodec<project::VideoBus>;

} // namespace tessaroy::platform
