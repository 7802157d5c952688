/*
 * Finds the first payload of a drop that decodes as an effect item and explicitly instantiates the
 * JSON codec for that type.
 */
#include "Effects/EffectDragItem.h"

#include "Platform/Json/JsonRecordCodec.h"

namespace tessaroy::effects {

std::optional<EffectDragItem> EffectDragItem::firstDecodable(const QList<QByteArray>& payloads)
{
    for (const QByteArray& payload : payloads) {
        if (auto item = fromTransferData(payload))
            return *item;
    }
    return std::nullopt;
}

} // namespace tessaroy::effects

template struct tessaroy::platform::JsonRecordCodec<tessaroy::effects::EffectDragItem>;
