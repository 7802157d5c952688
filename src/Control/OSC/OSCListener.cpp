#include "Control/OSC/OSCListener.h"

namespace tessaroy::control {

OSCListener::OSCListener(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings)
    : receiver_(new OSCReceiver(std::move(inbox), std::move(settings)))
{
    thread_.setObjectName(QStringLiteral("OSC receiver"));
    connect(
        receiver_, &OSCReceiver::messagesPending, this, &OSCListener::messagesPending, Qt::QueuedConnection);
    connect(receiver_, &OSCReceiver::newConnection, this, &OSCListener::newConnection, Qt::QueuedConnection);
    connect(receiver_, &OSCReceiver::receiveFailed, this, &OSCListener::receiveFailed, Qt::QueuedConnection);
    connect(receiver_, &OSCReceiver::failed, this, &OSCListener::failed, Qt::QueuedConnection);
    // The socket closes on its own thread as that thread ends.
    connect(&thread_, &QThread::finished, receiver_, &QObject::deleteLater);
}

OSCListener::~OSCListener()
{
    if (thread_.isRunning()) {
        thread_.quit();
        thread_.wait();
    } else {
        delete receiver_;
    }
}

std::expected<OSCBinding, QString> OSCListener::listen()
{
    // Bound here, before the thread starts, so the failure is known at once; the bound sockets then
    // move to the thread that reads them.
    std::expected<OSCBinding, QString> bound = receiver_->bind();
    if (bound) {
        receiver_->moveToThread(&thread_);
        thread_.start();
    }
    return bound;
}

} // namespace tessaroy::control
