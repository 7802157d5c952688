// A video bus of the routing: active flag and member inputs. A plain value kept in the
// document's routing on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace tessaroy::project {

struct VideoBus {
    VideoBus() = default;
    explicit VideoBus(QString name)
        : name(std::move(name))
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    bool isActive = true;
    QList<QUuid> inputSourceIds;

    bool operator==(const VideoBus&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &VideoBus::m_id), jsonField("name", &VideoBus::name),
            jsonField("isActive", &VideoBus::isActive),
            jsonField("inputSourceIds", &VideoBus::inputSourceIds)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
