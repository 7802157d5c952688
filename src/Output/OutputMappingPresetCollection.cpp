#include "Output/OutputMappingPresetCollection.h"

#include "Platform/Json/JsonRecordCodec.h"

// The collection's JSON codec, compiled here once for every file that reads or writes presets.
template struct tessaroy::platform::JsonRecordCodec<tessaroy::output::OutputMappingPresetCollection>;
