#include "Control/OSC/OSCListener.h"

namespace tessaroy::control {

OSCListener::OSCListener(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings)
    : receiver_(new OSCReceiver(std::move(inbox), std::move(settings)))
{
    thread_.setObjectName(QStringLiteral("OSC receiver"));
    receiver_->moveToThread(&thread_);
    connect(receiver_, &OSCReceiver::messagesPending, this, &OSCListener::messagesPending, Qt::QueuedConnection);
    connect(receiver_, &OSCReceiver::failed, this, &OSCListener::failed, Qt::QueuedConnection);
    thread_.start();
}

OSCListener::~OSCListener()
{
    // The socket closes on its own thread before that thread ends.
    QMetaObject::invokeMethod(receiver_, [receiver = receiver_] { delete receiver; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

std::expected<quint16, QString> OSCListener::listen()
{
    std::expected<quint16, QString> bound;
    QMetaObject::invokeMethod(receiver_, [this, &bound] { bound = receiver_->bind(); }, Qt::BlockingQueuedConnection);
    return bound;
}

} // namespace tessaroy::control
