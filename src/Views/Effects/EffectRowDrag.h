// What a row of the effect chain panel carries when it is dragged: the chain's id and the dragged
// effect's id, under the panel's own MIME type. Because the drag itself says what moves, a drag that is
// cancelled or dropped elsewhere leaves nothing behind for a later drop. Plain value; main thread only.
#pragma once

#include <QMimeData>
#include <QUuid>

#include <memory>
#include <optional>

namespace tessaroy::views {

struct EffectRowDrag {
    static constexpr const char* mimeType = "application/x-tessaroy-effect-row";

    QUuid chainID;
    QUuid effectID;

    std::unique_ptr<QMimeData> mimeData() const
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(mimeType),
            (chainID.toString(QUuid::WithoutBraces) + QLatin1Char(' ')
                + effectID.toString(QUuid::WithoutBraces))
                .toUtf8());
        return data;
    }

    // None for any other payload.
    static std::optional<EffectRowDrag> from(const QMimeData* data)
    {
        if (!data || !data->hasFormat(QString::fromLatin1(mimeType)))
            return std::nullopt;
        const QList<QByteArray> ids = data->data(QString::fromLatin1(mimeType)).split(' ');
        if (ids.size() != 2)
            return std::nullopt;
        EffectRowDrag drag {
            QUuid::fromString(QString::fromUtf8(ids[0])), QUuid::fromString(QString::fromUtf8(ids[1]))};
        if (drag.chainID.isNull() || drag.effectID.isNull())
            return std::nullopt;
        return drag;
    }
};

} // namespace tessaroy::views
