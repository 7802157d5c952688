// Cuts a TCP byte stream from a camera into VISCA-over-IP packets by the header's length field,
// whatever pieces the stream delivers them in. Owned by one connection; one thread at a time.
#pragma once

#include "PTZ/ViscaIpPacket.h"

#include <QByteArray>
#include <QList>

#include <expected>

namespace tessaroy::ptz {

class ViscaStreamFramer {
public:
    enum class Fault { invalidLength };

    // Appends `bytes` and returns every packet now complete, in order; a header announcing an
    // empty or oversized payload means the stream can no longer be framed.
    std::expected<QList<ViscaIpPacket>, Fault> append(QByteArrayView bytes);
    // Bytes of an incomplete packet still waiting for the rest.
    qsizetype bufferedSize() const { return buffer_.size(); }
    void clear() { buffer_.clear(); }

private:
    QByteArray buffer_;
};

} // namespace tessaroy::ptz
