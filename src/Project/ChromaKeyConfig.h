// Stored chroma-key settings of one source. A plain value kept in the document's effects on the
// main thread; the live keyer does not read it.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct ChromaKeyConfig {
    ChromaKeyConfig() = default;
    ChromaKeyConfig(QString name, QUuid sourceId)
        : name(std::move(name))
        , sourceId(sourceId)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    QUuid sourceId;
    QString keyColor = QStringLiteral("#00FF00"); // kept as read: any text is accepted
    double tolerance = 0.3;
    double featherAmount = 0.1;
    double spillSuppression = 0.2;
    bool isEnabled = true;

    bool operator==(const ChromaKeyConfig&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &ChromaKeyConfig::m_id), jsonField("name", &ChromaKeyConfig::name),
            jsonField("sourceId", &ChromaKeyConfig::sourceId),
            jsonField("keyColor", &ChromaKeyConfig::keyColor),
            jsonField("tolerance", &ChromaKeyConfig::tolerance),
            jsonField("featherAmount", &ChromaKeyConfig::featherAmount),
            jsonField("spillSuppression", &ChromaKeyConfig::spillSuppression),
            jsonField("isEnabled", &ChromaKeyConfig::isEnabled)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
