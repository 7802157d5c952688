// Lowers Qt's bound on one decoded picture's memory for a test's scope, so a picture of a few megabytes
// stands for one too large to be decoded whole, which the readers must decode small instead.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

namespace tessaroy::test {

class TightImageDecodeLimit {
public:
    static constexpr int megabytes = 1;

    TightImageDecodeLimit() { QImageReader::setAllocationLimit(megabytes); }
    ~TightImageDecodeLimit() { QImageReader::setAllocationLimit(previous_); }
    TightImageDecodeLimit(const TightImageDecodeLimit&) = delete;
    TightImageDecodeLimit& operator=(const TightImageDecodeLimit&) = delete;

    // A JPEG (whose decoder can scale) of one colour, well over the bound when decoded whole.
    static bool saveOverTheLimit(const QString& path, QColor colour)
    {
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(path, "JPEG");
    }

private:
    const int previous_ = QImageReader::allocationLimit();
};

} // namespace tessaroy::test
