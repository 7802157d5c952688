// A V4L2 node that answers from a table instead of a driver: what the probe tests describe.
#pragma once

#include "Platform/Capture/v4l2/V4l2Control.h"

#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>
#include <string>
#include <vector>

namespace tessaroy::test {

// One row of the answer table. An ordinary entry is exactly one size; with `stepwise` set, width
// and height are the upper end of a range that starts at 16x16. Intervals are still looked up by
// exact size, so a stepwise entry answers an interval query only at its maximum.
struct CannedFrameSize {
    uint32_t width = 0;
    uint32_t height = 0;
    // Discrete intervals (numerator, denominator); empty with `continuousIntervals` set.
    std::vector<std::pair<uint32_t, uint32_t>> intervals;
    bool stepwise = false;
    bool continuousIntervals = false;
};

struct CannedFormat {
    uint32_t fourcc = 0;
    std::vector<CannedFrameSize> sizes;
};

// Returns errno values directly, 0 for success, instead of -1 with errno set. The fields are plain
// data that a test fills before the node is queried; the node has no lock of its own.
struct CannedV4l2Node final : platform::V4l2Control {
    std::string card;
    uint32_t capabilities = 0;
    uint32_t deviceCaps = 0;
    std::vector<CannedFormat> formats;

    int control(unsigned long request, void* argument) override
    {
        switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* caps = static_cast<v4l2_capability*>(argument);
            // Filled to the last byte, unterminated, as drivers may.
            std::memset(caps->card, 0, sizeof caps->card);
            // A name longer than the field is cut to its 32 bytes, which leaves no terminator; a
            // shorter one keeps the zeros written above behind it.
            std::memcpy(caps->card, card.data(), std::min(card.size(), sizeof caps->card));
            std::memcpy(caps->driver, "uvcvideo", 8);
            caps->capabilities = capabilities;
            caps->device_caps = deviceCaps;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* desc = static_cast<v4l2_fmtdesc*>(argument);
            // EINVAL past the end is how V4L2 enumeration stops: with two formats, indexes 0 and 1
            // answer and 2 ends the caller's loop.
            if (desc->index >= formats.size())
                return EINVAL;
            desc->pixelformat = formats[desc->index].fourcc;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* size = static_cast<v4l2_frmsizeenum*>(argument);
            const auto* format = find(size->pixel_format);
            if (!format || size->index >= format->sizes.size())
                return EINVAL;
            const auto& canned = format->sizes[size->index];
            if (canned.stepwise) {
                size->type = V4L2_FRMSIZE_TYPE_STEPWISE;
                // The order is minimum, maximum and step, for width and then for height. A
                // 1920x1080 entry offers widths from 16 to 1920 and heights from 16 to 1080, in
                // steps of 16.
                size->stepwise = {16, canned.width, 16, 16, canned.height, 16};
            } else {
                size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
                size->discrete = {canned.width, canned.height};
            }
            return 0;
        }
        case VIDIOC_ENUM_FRAMEINTERVALS: {
            auto* interval = static_cast<v4l2_frmivalenum*>(argument);
            const auto* format = find(interval->pixel_format);
            if (!format)
                return EINVAL;
            for (const auto& size : format->sizes) {
                if (size.width != interval->width || size.height != interval->height)
                    continue;
                if (size.continuousIntervals) {
                    // A continuous range is a single answer, so only index 0 has one.
                    if (interval->index > 0)
                        return EINVAL;
                    interval->type = V4L2_FRMIVAL_TYPE_CONTINUOUS;
                    // Shortest interval, longest, then step: 1/60 s to 1/5 s, which is 60 down to
                    // 5 fps.
                    interval->stepwise = {{1, 60}, {1, 5}, {1, 1}};
                    return 0;
                }
                if (interval->index >= size.intervals.size())
                    return EINVAL;
                interval->type = V4L2_FRMIVAL_TYPE_DISCRETE;
                interval->discrete
                    = {size.intervals[interval->index].first, size.intervals[interval->index].second};
                return 0;
            }
            return EINVAL;
        }
        default:
            return ENOTTY;
        }
    }

private:
    // The first entry with the code wins, so a second one with the same fourcc is listed but its
    // sizes are not reached. The pointer leads into `formats` and holds only while that vector is
    // unchanged.
    const CannedFormat* find(uint32_t fourcc) const
    {
        for (const auto& format : formats) {
            if (format.fourcc == fourcc)
                return &format;
        }
        return nullptr;
    }
};

} // namespace tessaroy::test
