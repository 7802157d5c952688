// What is dragged when the operator drags an effect onto a bus: the effect's display name and, when it is
// dragged out of a chain, that chain's id and the effect's position there. One JSON object per item
// ("effectType" always; "sourceChainID" and "sourceIndex" only when present), under a type of our own,
// so that a drop of foreign data is not taken for an effect. Plain value type; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonEncodeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <tuple>

namespace tessaroy::effects {

struct EffectDragItem {
    static constexpr const char* transferMimeType = "application/x-tessaroy-effect";

    QString effectType;
    std::optional<QString> sourceChainID;
    std::optional<qint64> sourceIndex;

    EffectDragItem() = default;
    explicit EffectDragItem(QString effectType)
        : effectType(std::move(effectType))
    {
    }
    EffectDragItem(QString effectType, QString fromChainID, qint64 atIndex)
        : effectType(std::move(effectType))
        , sourceChainID(std::move(fromChainID))
        , sourceIndex(atIndex)
    {
    }

    static constexpr auto jsonFields()
    {
        return std::tuple {platform::jsonField("effectType", &EffectDragItem::effectType),
            platform::jsonField("sourceChainID", &EffectDragItem::sourceChainID),
            platform::jsonField("sourceIndex", &EffectDragItem::sourceIndex)};
    }

    std::expected<QByteArray, platform::JsonEncodeError> transferData() const
    {
        return platform::encodeAsJson(*this);
    }
    static std::expected<EffectDragItem, platform::JsonDecodeError> fromTransferData(QByteArrayView data)
    {
        return platform::decodeFromJson<EffectDragItem>(data);
    }
    // The first payload of a drop that decodes; none when none does.
    static std::optional<EffectDragItem> firstDecodable(const QList<QByteArray>& payloads);

    bool operator==(const EffectDragItem&) const = default;
};

} // namespace tessaroy::effects
