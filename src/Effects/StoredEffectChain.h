// The form in which a project keeps an effect chain: its name, switch and opacity and, in order, each
// effect's kind, switch and parameter values. Unlike the clipboard form it carries the values, and a
// kind this build does not know is kept as what it is: an effect of that name that passes frames on
// unchanged and writes its stored values back, so opening and saving loses nothing. Main thread (it
// makes and reads chains).
#pragma once

#include "Effects/EffectChain.h"

#include "Platform/Json/JsonDecodeError.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::effects {

nlohmann::json storedChainToJson(const EffectChain& chain);
// A new chain; the names of the kinds kept without being known go to `unknownKinds`.
std::expected<SharedEffectChain, platform::JsonDecodeError> storedChainFromJson(
    const nlohmann::json& document, QStringList& unknownKinds);

} // namespace tessaroy::effects
