/*
 * Pins the whole set of project templates to one table: their order, raw strings, texts,
 * resolution, frame rate and studio flag. A single loop walks the enum's cases and the table in
 * step, so a row's position is checked as well as its content. The same loop checks that the key
 * words, tried in table order, lead from a template's display name back to that template. A last
 * loop feeds in strings that must not be read as a template.
 */
#include "Project/ProjectTemplate.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

TEST(ProjectTemplate, NineTemplatesInOrderWithTheirFacts)
{
    struct Case {
        ProjectTemplate value;
        const char* rawValue;
        const char* displayName;
        const char* description;
        const char* icon;
        QSizeF resolution;
        double frameRate;
        bool studioMode;
        // Lower case, as titles are lowered before the search. Null for blank, which has no key
        // word.
        const char* titleKeyWord; // how the main window recognises the template in a title
    };
    // Rows are paired with the enum by index, so a new template needs its row at the same
    // position.
    const Case cases[] = {
        {ProjectTemplate::blank, "blank", "Blank Project", "Start with an empty project", "doc", {1920, 1080},
            30, true, nullptr},
        {ProjectTemplate::news, "news", "News Studio", "Professional news broadcasting setup", "tv",
            {1920, 1080}, 30, true, "news"},
        {ProjectTemplate::talkShow, "talkShow", "Talk Show", "Multi-camera talk show configuration",
            "person.2", {1920, 1080}, 30, true, "talk show"},
        {ProjectTemplate::podcast, "podcast", "Podcast", "Audio-focused podcast recording", "mic",
            {1280, 720}, 30, true, "podcast"},
        {ProjectTemplate::gaming, "gaming", "Gaming Stream", "Gaming stream with overlays", "gamecontroller",
            {1920, 1080}, 60, false, "gaming"},
        {ProjectTemplate::concert, "concert", "Concert/Performance", "Live performance with multiple angles",
            "music.note", {1920, 1080}, 60, true, "concert"},
        {ProjectTemplate::productDemo, "productDemo", "Product Demo", "Product demonstration setup",
            "cube.box", {1920, 1080}, 30, true, "product demo"},
        {ProjectTemplate::webinar, "webinar", "Webinar", "Webinar and presentation layout", "presentation",
            {1920, 1080}, 30, true, "webinar"},
        {ProjectTemplate::interview, "interview", "Interview Setup", "Two-person interview setup",
            "person.2.circle", {1920, 1080}, 30, true, "interview"},
    };
    const auto all = platform::allCases<ProjectTemplate>();
    // Has to stop the test on a mismatch: the loop runs to all.size() and would read past the end
    // of the table if the enum had more cases.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(all[index], c.value);
        EXPECT_EQ(platform::rawValue(c.value), c.rawValue);
        EXPECT_EQ(platform::fromRawValue<ProjectTemplate>(c.rawValue), c.value);
        EXPECT_EQ(displayName(c.value), QString::fromUtf8(c.displayName));
        EXPECT_EQ(description(c.value), QString::fromUtf8(c.description));
        EXPECT_EQ(icon(c.value), QString::fromUtf8(c.icon));
        EXPECT_EQ(resolution(c.value), c.resolution);
        EXPECT_EQ(frameRate(c.value), c.frameRate);
        EXPECT_EQ(studioModeDefault(c.value), c.studioMode);
        // No earlier template's key word may match, or the title would be taken for that one.
        const QString title = displayName(c.value).toLower();
        // Starts at 1 because row 0 has a null key word, which would become an empty string, and
        // every title contains that. For "concert/performance" at index 5 the words tried are
        // "news", "talk show", "podcast" and "gaming".
        for (std::size_t earlier = 1; earlier < index; ++earlier) {
            EXPECT_FALSE(title.contains(QString::fromUtf8(cases[earlier].titleKeyWord)));
        }
        if (c.titleKeyWord) {
            EXPECT_TRUE(title.contains(QString::fromUtf8(c.titleKeyWord)));
        }
    }
    // Raw strings match exactly, by case and spacing: "talkShow" is accepted, while "TalkShow" and
    // the display form "talk show" give nullopt.
    for (const char* text : {"talk show", "TalkShow", "", "Blank"})
        EXPECT_EQ(platform::fromRawValue<ProjectTemplate>(text), std::nullopt) << text;
}

} // namespace
} // namespace tessaroy::project
