/*
 * Gives every notification built from its parts a fresh random id, so two with equal texts still
 * differ.
 */
#include "Views/Shell/ToastNotification.h"

namespace tessaroy::views {

ToastNotification::ToastNotification(
    ToastType type, QString title, std::optional<QString> message, double durationSeconds)
    : id(QUuid::createUuid())
    , type(type)
    , title(std::move(title))
    , message(std::move(message))
    , durationSeconds(durationSeconds)
{
}

} // namespace tessaroy::views
