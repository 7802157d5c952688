// An in-memory studio preset of a production: its identity, name, description and the symbol shown
// beside it. Not saved anywhere. A plain value; main thread, like the manager that lists it.
#pragma once

#include <QString>
#include <QUuid>

namespace tessaroy::production {

struct StudioConfiguration {
    QUuid id;
    QString name;
    QString description;
    QString icon;

    friend bool operator==(const StudioConfiguration&, const StudioConfiguration&) = default;
};

} // namespace tessaroy::production
