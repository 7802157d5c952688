// Displays we lack, for the display manager's tests: a list the test edits (or makes unreadable), and
// surfaces that keep what they were shown.
#pragma once

#include "Output/DisplayProvider.h"

#include <mutex>
#include <vector>

namespace tessaroy::output::test {

// present() and pictures() take the same lock, so one thread may show pictures while another reads
// them.
class FakeSurface final : public OutputSurface {
public:
    explicit FakeSurface(QSize size)
        : size_(size)
    {
        ++openCount;
    }
    ~FakeSurface() override { --openCount; }
    // Shared by the surfaces of the whole test program: it counts those alive now, not those ever
    // opened.
    static inline int openCount = 0;
    QSize pixelSize() const override { return size_; }
    void present(QImage picture) override
    {
        std::lock_guard lock(mutex_);
        pictures_.push_back(std::move(picture));
    }
    // Hands out a copy of the list, which stays usable after the surface has shown more or is
    // gone.
    std::vector<QImage> pictures() const
    {
        std::lock_guard lock(mutex_);
        return pictures_;
    }

private:
    const QSize size_;
    mutable std::mutex mutex_;
    std::vector<QImage> pictures_;
};

class FakeDisplayProvider final : public DisplayProvider {
public:
    // An unreadable list gives nullopt, which is not the same as an empty list: that one means the
    // query worked and found no display.
    std::optional<std::vector<SystemDisplay>> activeDisplays() const override
    {
        if (unreadable)
            return std::nullopt;
        return displays;
    }
    std::expected<std::unique_ptr<OutputSurface>, ExternalDisplayError> openSurface(
        const DisplayInfo& display) override
    {
        if (!screenless.empty() && screenless.front() == display.id)
            return std::unexpected(ExternalDisplayError::noMatchingScreen(display.name));
        auto surface = std::make_unique<FakeSurface>(surfaceSize);
        // Not owned: the caller gets the surface, so this pointer is good only until the caller
        // drops it. Another opening replaces it.
        lastSurface = surface.get();
        return surface;
    }

    static SystemDisplay display(std::uint32_t id, bool isMain, QRectF bounds = QRectF(0, 0, 192, 108))
    {
        return SystemDisplay {id, bounds, isMain, true, 60, {}};
    }

    std::vector<SystemDisplay> displays {display(1, true)};
    bool unreadable = false;
    std::vector<std::uint32_t> screenless;
    QSize surfaceSize {192, 108};
    FakeSurface* lastSurface = nullptr;
};

} // namespace tessaroy::output::test
