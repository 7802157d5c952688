// A mapping target that records each call, with a mapping, presets and a selection of its own that
// the calls change the way the manager would (without its clamping).
#pragma once

#include "Control/MappingTarget.h"

#include <QString>

#include <variant>
#include <vector>

namespace tessaroy::test {

// One call as tests compare it: the name of the method and its argument, or std::monostate if it
// takes none. Equality also compares which alternative the variant holds, so a double 1.0 and a
// float 1.0F differ.
struct MappingCall {
    QString operation;
    using Argument = std::variant<std::monostate, double, float, QPointF, QSizeF, QString, bool>;
    Argument argument;
    friend bool operator==(const MappingCall&, const MappingCall&) = default;
};

// The state is public so that a test can set it up directly, let a controller drive the target and
// then compare both the state and the calls.
class RecordingMappingTarget final : public control::MappingTarget {
public:
    output::OutputMapping mapping;
    QList<output::OutputMappingPreset> presetList;
    std::optional<output::OutputMappingPreset> selection;
    bool enabled = true;
    std::vector<MappingCall> calls;

    // Presets named "P0", "P1", ...
    void makePresets(int count)
    {
        // Replaces the earlier list, while selection and calls stay as they are. A count of 2
        // gives "P0" and "P1"; 0 leaves the list empty.
        presetList.clear();
        for (int index = 0; index < count; ++index)
            presetList.append(output::OutputMappingPreset(QStringLiteral("P%1").arg(index), {}, std::nullopt));
    }

    output::OutputMapping currentMapping() const override { return mapping; }
    QList<output::OutputMappingPreset> presets() const override { return presetList; }
    std::optional<output::OutputMappingPreset> selectedPreset() const override { return selection; }
    bool isEnabled() const override { return enabled; }

    void setPosition(QPointF position) override
    {
        mapping.position = position;
        record(QStringLiteral("setPosition"), position);
    }
    void setSize(QSizeF size) override
    {
        mapping.size = size;
        record(QStringLiteral("setSize"), size);
    }
    void setScale(double scale) override
    {
        mapping.scale = scale;
        record(QStringLiteral("setScale"), scale);
    }
    void setRotation(float degrees) override
    {
        mapping.rotation = degrees;
        record(QStringLiteral("setRotation"), degrees);
    }
    void setOpacity(float opacity) override
    {
        mapping.opacity = opacity;
        record(QStringLiteral("setOpacity"), opacity);
    }
    void applyPreset(const output::OutputMappingPreset& preset) override
    {
        // The selection keeps a copy of the whole preset, but the call records its name alone, so
        // tests compare a string. The values in mapping stay as they were.
        selection = preset;
        record(QStringLiteral("applyPreset"), preset.name);
    }
    // No geometry is worked out here: mapping keeps its values and the recorded call is the one
    // trace.
    void fitToScreen() override { record(QStringLiteral("fitToScreen"), std::monostate()); }
    void centerOutput() override { record(QStringLiteral("centerOutput"), std::monostate()); }
    void resetMapping() override
    {
        // Clears the selection; mapping keeps its values.
        selection.reset();
        record(QStringLiteral("resetMapping"), std::monostate());
    }
    void toggleMappingPanel() override { record(QStringLiteral("toggleMappingPanel"), std::monostate()); }
    void setEnabled(bool on) override
    {
        enabled = on;
        record(QStringLiteral("setEnabled"), on);
    }

private:
    // Appends at the end, so calls holds the calls in the order they were made. The argument keeps
    // its exact type: a float from setOpacity is stored as a float, a double from setScale as a
    // double.
    void record(QString operation, MappingCall::Argument argument)
    {
        calls.push_back({std::move(operation), std::move(argument)});
    }
};

} // namespace tessaroy::test
