#include "Platform/Capture/fake/FakeCameraJpegFrames.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <optional>

#include <jpeglib.h>

namespace tessaroy::platform {

namespace {

// Rows of blocks are 8 pixels tall in 4:2:2.
constexpr int32_t blockRowHeight = 8;
// A camera of a large size keeps only as many bar positions as this holds and encodes the rest whole.
constexpr std::size_t maximumStoredBytes = 8u << 20;

struct Destination {
    jpeg_destination_mgr manager {};
    std::vector<uint8_t>* out = nullptr;
};

void startOutput(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->out->resize(std::max<std::size_t>(destination->out->capacity(), 64 * 1024));
    info->dest->next_output_byte = destination->out->data();
    info->dest->free_in_buffer = destination->out->size();
}

boolean growOutput(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    const std::size_t used = destination->out->size();
    destination->out->resize(used * 2);
    info->dest->next_output_byte = destination->out->data() + used;
    info->dest->free_in_buffer = destination->out->size() - used;
    return TRUE;
}

void finishOutput(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->out->resize(destination->out->size() - info->dest->free_in_buffer);
}

struct Errors {
    jpeg_error_mgr manager {};
    std::jmp_buf failed {};
};

[[noreturn]] void failEncode(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Errors*>(info->err)->failed, 1);
}

void quiet(j_common_ptr) { }

// Baseline 4:2:2 at quality 90 with the fast DCT, a restart marker after every row of blocks.
// Holds no object with a destructor across the jump back from a failure.
bool encodeRows(std::vector<uint8_t>& out, const uint8_t* bgra, int32_t width, int32_t rows)
{
    jpeg_compress_struct info {};
    Errors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failEncode;
    errors.manager.output_message = quiet;
    if (setjmp(errors.failed)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    Destination destination;
    destination.manager.init_destination = startOutput;
    destination.manager.empty_output_buffer = growOutput;
    destination.manager.term_destination = finishOutput;
    destination.out = &out;
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(rows);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.dct_method = JDCT_IFAST;
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(bgra + std::size_t(info.next_scanline) * width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Where the entropy-coded data of a JPEG's only scan begins.
std::optional<std::size_t> scanStart(const std::vector<uint8_t>& jpeg)
{
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const uint8_t marker = jpeg[at + 1];
        const std::size_t length = (std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
        at += 2 + length;
        if (marker == 0xDA)
            return at <= jpeg.size() ? std::optional(at) : std::nullopt;
    }
    return std::nullopt;
}

// Where the `count`th restart marker after `from` stands (in coded data an 0xFF is followed by a
// stuffed zero, so only markers pair it with anything else).
std::optional<std::size_t> restartMarker(const std::vector<uint8_t>& jpeg, std::size_t from, int count)
{
    for (std::size_t at = from; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] >= 0xD0 && jpeg[at + 1] <= 0xD7 && --count == 0)
            return at;
    }
    return std::nullopt;
}

} // namespace

void FakeCameraJpegFrames::encode(std::vector<uint8_t>& out, const std::vector<uint8_t>& bgra, int32_t width,
    int32_t height, int32_t changingRows, uint64_t background)
{
    if (m_size != Size {width, height}) {
        m_size = {width, height};
        m_stored.clear();
        m_storedBytes = 0;
    }
    const int32_t blockRows = (changingRows + blockRowHeight - 1) / blockRowHeight;
    const int32_t topRows = blockRows * blockRowHeight;
    const auto stored = m_stored.find(background);
    if (stored != m_stored.end() && topRows < height && encodeRows(m_top, bgra.data(), width, topRows)) {
        const auto& whole = stored->second;
        const auto wholeScan = scanStart(whole);
        const auto topScan = scanStart(m_top);
        const auto rest = wholeScan ? restartMarker(whole, *wholeScan, blockRows) : std::nullopt;
        // The top's scan ends in its end-of-image marker, the whole picture's rows carry on from the
        // restart marker after them.
        if (topScan && rest && m_top.size() >= *topScan + 2) {
            out.assign(whole.begin(), whole.begin() + std::ptrdiff_t(*wholeScan));
            out.insert(out.end(), m_top.begin() + std::ptrdiff_t(*topScan), m_top.end() - 2);
            out.insert(out.end(), whole.begin() + std::ptrdiff_t(*rest), whole.end());
            return;
        }
    }
    if (!encodeRows(out, bgra.data(), width, height)) {
        out.clear();
        return;
    }
    if (stored == m_stored.end() && m_storedBytes + out.size() <= maximumStoredBytes) {
        m_storedBytes += out.size();
        m_stored.emplace(background, out);
    }
}

} // namespace tessaroy::platform
