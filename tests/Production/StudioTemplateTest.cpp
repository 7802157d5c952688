// The studio templates' stages and the production's studio operations: presets loading templates
// by name, templates adding to the stage, the virtual camera choice and the stage's read-outs.
#include "ProductionTestRig.h"

#include "Production/StudioTemplateStage.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using production::StudioTemplate;

namespace {

// Turns the pieces into text in stage order, so one list comparison covers names, places and
// order. arg() drops trailing zeros: a height of 4.5 reads "4.5" and a zero reads "0".
QStringList templateObjectLines(const studio::VirtualStudioManager& stage)
{
    QStringList lines;
    for (const auto& object : stage.studioObjects.get()) {
        const osg::Vec3d p = object->position.get();
        lines << QStringLiteral("%1 @ %2,%3,%4").arg(object->name.get()).arg(p.x()).arg(p.y()).arg(p.z());
    }
    return lines;
}

QStringList templateCameraLines(const studio::VirtualStudioManager& stage)
{
    QStringList lines;
    // The first camera is skipped because a new stage already has one of its own before a template
    // adds any.
    for (const auto& camera : stage.virtualCameras.get() | std::views::drop(1)) {
        const osg::Vec3d p = camera->position.get();
        lines << QStringLiteral("%1 %2mm @ %3,%4,%5").arg(camera->name.get()).arg(camera->focalLength.get()).arg(p.x()).arg(p.y()).arg(p.z());
    }
    return lines;
}

} // namespace

// Each row lists what a template adds, in the order it adds it, since the lists are compared as a
// whole. The custom template adds nothing.
TEST(StudioTemplateTest, EachTemplateBuildsItsWallsPiecesAndCameras)
{
    struct Case {
        StudioTemplate studioTemplate;
        QStringList objects;
        QStringList cameras;
    };
    // The walls stand on the floor: a centre below half their height is raised to it.
    const Case cases[] {
        {StudioTemplate::news, {"Broadcast Main (16:9) @ 0,4.5,-5", "News Desk @ 0,0,-3"},
            {"Main Camera 50mm @ 0,2,5", "Wide Shot 24mm @ 3,2,2"}},
        {StudioTemplate::talkShow, {"Broadcast Main (16:9) @ 0,4.5,-6", "Guest Sofa @ -1.5,0,-3", "Anchor Chair @ 1.2,0,-3"},
            {"Main Camera 50mm @ 0,2,5", "Wide Shot 24mm @ 4,2,1"}},
        {StudioTemplate::podcast,
            {"Portable Panel @ 0,1.5,-3", "Coffee Table @ 0,0,-2", "Anchor Chair @ -0.8,0,-2.2", "Anchor Chair @ 0.8,0,-2.2"},
            {"Main Camera 50mm @ 0,1.8,3.5", "Wide Shot 24mm @ 2.5,1.8,1"}},
        {StudioTemplate::concert,
            {"Curved Backdrop @ 0,4,-10", "Side Panel @ -6,4,-9", "Side Panel @ 6,4,-9", "Performance Stage @ 0,0,-6"},
            {"Main Camera 50mm @ 0,3,12", "Wide Shot 24mm @ 2,2.5,4", "Close Up 85mm @ -6,2.5,2"}},
        {StudioTemplate::productDemo, {"Portable Panel @ 0,2,-4", "Standing Podium @ 0,0,-2.2"}, {"Main Camera 50mm @ 0,1.8,3"}},
        {StudioTemplate::gaming, {"Broadcast Main (16:9) @ 0,4.5,-5", "News Desk @ 0,0,-2.5", "Anchor Chair @ 0,0,-2.8"},
            {"Main Camera 50mm @ 0,1.6,3", "Wide Shot 24mm @ 3,1.6,0"}},
        {StudioTemplate::custom, {}, {}},
    };
    for (const auto& each : cases) {
        // A new stage for each row, because templates add to what is there and the previous row's
        // pieces would show up in this one.
        studio::VirtualStudioManager stage;
        const auto selected = stage.selectedCamera.get();
        production::buildTemplateStage(each.studioTemplate, stage);
        const QString name = production::studioTemplateDisplayName(each.studioTemplate);
        EXPECT_EQ(templateObjectLines(stage), each.objects) << name.toStdString();
        EXPECT_EQ(templateCameraLines(stage), each.cameras) << name.toStdString();
        // A template may bring up to three cameras, but the one selected beforehand stays
        // selected.
        EXPECT_EQ(stage.selectedCamera.get(), selected);
    }

    studio::VirtualStudioManager twice;
    production::buildTemplateStage(StudioTemplate::news, twice);
    production::buildTemplateStage(StudioTemplate::news, twice);
    // News brings two pieces and two cameras. Built twice that makes 4 pieces, and 1 + 2 + 2 = 5
    // cameras with the stage's own.
    EXPECT_EQ(twice.studioObjects->size(), 4u) << "a second set beside the first";
    EXPECT_EQ(twice.virtualCameras->size(), 5u);
}

TEST(StudioTemplateTest, RawValuesAreExactAndDisplayNamesTheTemplates)
{
    EXPECT_EQ(production::studioTemplateWithRawValue(QStringLiteral("custom")), StudioTemplate::custom);
    // The lookup minds the case: "Custom" is the display name, and only "custom" is the raw value.
    EXPECT_EQ(production::studioTemplateWithRawValue(QStringLiteral("Custom")), std::nullopt);
    EXPECT_EQ(production::studioTemplateWithRawValue(QStringLiteral("productDemo")), StudioTemplate::productDemo);
    QStringList names;
    // Each template must come back from its own raw value. The names are gathered in the order of
    // allStudioTemplates, so reordering that list fails the comparison below.
    for (const StudioTemplate each : production::allStudioTemplates) {
        EXPECT_EQ(production::studioTemplateWithRawValue(production::studioTemplateRawValue(each)), each);
        names << production::studioTemplateDisplayName(each);
    }
    EXPECT_EQ(names, (QStringList {"News Studio", "Talk Show", "Podcast Studio", "Concert", "Product Demo", "Gaming Setup", "Custom"}));
}

TEST(StudioTemplateTest, PresetsLoadTheTemplateTheirNameKeysAndTheStageReadsBack)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    studio::VirtualStudioManager& stage = manager->studioManager();
    const auto preset = [](const char* name) { return production::StudioConfiguration {QUuid::createUuid(), QString::fromUtf8(name), {}, {}}; };

    // None of these names picks a template, though two are display names of one and "news studio"
    // differs from another only in case. They fall back to custom, while the studio still takes
    // the preset's name.
    for (const char* name : {"Default Studio", "Podcast Studio", "Gaming Setup", "news studio"}) {
        // Raised on every pass, so that finding it lowered afterwards is the work of loadStudio().
        manager->hasUnsavedChanges = true;
        manager->loadStudio(preset(name));
        EXPECT_EQ(manager->currentTemplate.get(), StudioTemplate::custom) << name;
        EXPECT_EQ(manager->currentStudioName.get(), QString::fromUtf8(name));
        EXPECT_FALSE(manager->hasUnsavedChanges.get());
    }
    // The fallback to custom put nothing on the stage in any of the four loads.
    EXPECT_TRUE(stage.studioObjects->empty());
    EXPECT_TRUE(manager->availableLEDWalls().empty());
    // Kept to show that loading a preset which does key a template leaves currentStudio as it was.
    const auto before = manager->currentStudio.get();

    manager->loadStudio(preset("Podcast"));
    EXPECT_EQ(manager->currentTemplate.get(), StudioTemplate::podcast);
    EXPECT_EQ(manager->currentStudio.get(), before);
    manager->loadTemplate(StudioTemplate::news);
    EXPECT_EQ(manager->currentTemplate.get(), StudioTemplate::news);
    const auto walls = manager->availableLEDWalls();
    // The news template was added on top of the podcast one, giving six pieces, of which only the
    // two walls are listed: the podcast's panel first, then the news wall. Desk, table and chairs
    // are left out.
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->name.get(), "Portable Panel");
    EXPECT_EQ(walls[1]->name.get(), "Broadcast Main (16:9)");
    EXPECT_EQ(manager->availableVirtualCameras(), stage.virtualCameras.get());

    // The last camera is one the news template added; the first, used below, is the stage's own.
    const auto camera = manager->availableVirtualCameras().back();
    // Cleared so the two ways of choosing a camera can be told apart: setVirtualCameraActive()
    // leaves the flag down, switchToVirtualCamera() raises it.
    manager->hasUnsavedChanges = false;
    manager->setVirtualCameraActive(camera);
    EXPECT_EQ(stage.selectedCamera.get(), camera);
    EXPECT_TRUE(camera->isActive.get());
    EXPECT_FALSE(manager->hasUnsavedChanges.get());
    const auto first = manager->availableVirtualCameras().front();
    manager->switchToVirtualCamera(first);
    EXPECT_TRUE(first->isActive.get());
    // Only one of the two stays active: switching to the first camera also switches the other off.
    EXPECT_FALSE(camera->isActive.get());
    EXPECT_TRUE(manager->hasUnsavedChanges.get());

    manager->switchToVirtualMode();
    manager->switchToLiveMode();
    EXPECT_TRUE(manager->isVirtualStudioActive.get()) << "once virtual, it stays so";
    // A preview camera is set first so that there is something to clear: routing the program to
    // preview must leave none selected.
    manager->selectedPreviewCameraID = std::string("preview");
    manager->routeProgramToPreview();
    EXPECT_EQ(manager->selectedPreviewCameraID.get(), std::nullopt);
}
