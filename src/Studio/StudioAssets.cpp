/*
 * Builds the five built-in catalogs and answers questions about their entries. Each catalog is a
 * function-local static vector handed out by const reference, so callers read one shared list. The
 * filtering functions walk a catalog and return copies, while the camera presets are built anew
 * for each call. Colours come from StudioColors, by asset type for walls, cameras and lights and
 * by category for set pieces and staging. Nothing here changes an entry after it is built.
 */
#include "Studio/StudioAssets.h"

#include "Studio/StudioColors.h"

#include <cmath>

namespace tessaroy::studio {

// The id is missing from the initializer list because its default member initializer draws a new
// UUID for each wall built from values. A copy keeps the id of its source, so a wall copied out of
// the catalog can still be matched to its entry. Sizes, resolution and brightness are stored as
// given, without a range check.
LEDWallAsset::LEDWallAsset(QString name, double width, double height, double resolutionWidth, double resolutionHeight,
    float pixelPitch, float brightness, QString description)
    : name(std::move(name))
    , width(width)
    , height(height)
    , resolutionWidth(resolutionWidth)
    , resolutionHeight(resolutionHeight)
    , pixelPitch(pixelPitch)
    , brightness(brightness)
    , description(std::move(description))
{
}

// The reference stays valid until the static is destroyed at program exit, so callers may keep
// pointers to entries.
const std::vector<LEDWallAsset>& LEDWallAsset::predefinedWalls()
{
    // Each wall has the same ratio in pixels as in metres, which keeps its pixels square: 3840 /
    // 640 and 12 / 2 are both 6, 5120 / 2048 and 20 / 8 are both 2.5. Change a size and its
    // resolution together. The description is left out and so stays empty.
    static const std::vector<LEDWallAsset> walls {
        {QStringLiteral("Broadcast Main (16:9)"), 16, 9, 3840, 2160, 1.5f, 6000},
        {QStringLiteral("Side Panel"), 6, 8, 1920, 2560, 2.0f, 5500},
        {QStringLiteral("Lower Thirds Strip"), 12, 2, 3840, 640, 1.2f, 7000},
        {QStringLiteral("Curved Backdrop"), 20, 8, 5120, 2048, 2.5f, 4500},
        {QStringLiteral("Portable Panel"), 2, 2, 1024, 1024, 2.0f, 4000},
    };
    return walls;
}

// Walls, cameras and lights have one fixed icon per type; set pieces and staging return their own
// thumbnailImage instead.
QString LEDWallAsset::icon() const { return QStringLiteral("tv"); }
osg::Vec4 LEDWallAsset::color() const { return StudioColors::blue; }

// The parameters put focalLength and fieldOfView before type, so the short form {name, 50, 60}
// means a 50 mm lens with a 60 degree view. The two numbers are independent inputs: neither is
// computed from the other, so a new entry must supply a matching pair.
CameraAsset::CameraAsset(QString name, double focalLength, float fieldOfView, QString type, QString description)
    : name(std::move(name))
    , type(std::move(type))
    , focalLength(focalLength)
    , fieldOfView(fieldOfView)
    , description(std::move(description))
{
}

const std::vector<CameraAsset>& CameraAsset::predefinedCameras()
{
    // No entry names a type, so all of them take the default "Broadcast" and previewImage() gives
    // "video.fill" for them.
    static const std::vector<CameraAsset> cameras {
        {QStringLiteral("Main Camera"), 50, 60},
        {QStringLiteral("Wide Shot"), 24, 84},
        {QStringLiteral("Close Up"), 85, 28},
        {QStringLiteral("Medium Shot"), 35, 63},
        {QStringLiteral("Overhead"), 28, 75},
    };
    return cameras;
}

// Matches the lowercased type against fixed keys without spaces, so "TalkShow" finds the talk show
// list but "Talk Show" falls through to the predefined cameras. The display names of
// StudioCategory, such as "News Studio", are not keys here either.
std::vector<CameraAsset> CameraAsset::forStudioType(const QString& studioType)
{
    const QString key = studioType.toLower();
    // These branches construct their cameras on each call, so two calls for the same type give
    // equal names and lenses but different ids. A caller that refers to a camera by id has to keep
    // the list it got.
    if (key == QLatin1String("news"))
        return {{QStringLiteral("Main News Camera"), 50, 60}, {QStringLiteral("Interview Camera"), 85, 28},
            {QStringLiteral("Wide Establishing"), 24, 84}};
    if (key == QLatin1String("talkshow"))
        return {{QStringLiteral("Host Camera"), 50, 60}, {QStringLiteral("Guest Camera"), 85, 28},
            {QStringLiteral("Wide Audience"), 28, 75}, {QStringLiteral("Profile Shot"), 100, 24}};
    if (key == QLatin1String("podcast"))
        return {{QStringLiteral("Wide Room Shot"), 28, 75}, {QStringLiteral("Host Close-up"), 85, 28},
            {QStringLiteral("Guest Close-up"), 85, 28}};
    if (key == QLatin1String("concert"))
        return {{QStringLiteral("Stage Wide"), 24, 84}, {QStringLiteral("Performer Close"), 100, 24},
            {QStringLiteral("Audience Reaction"), 50, 60}, {QStringLiteral("Side Stage"), 35, 63},
            {QStringLiteral("Overhead Rig"), 28, 75}};
    // Copies the shared catalog, ids included: unlike the lists above, repeated calls for an
    // unknown or empty type return cameras with the same ids.
    return predefinedCameras();
}

// Chooses the picture by camera type, ignoring case; an unknown or empty type gets the plain
// "video", which is also what icon() returns for every camera.
QString CameraAsset::previewImage() const
{
    const QString kind = type.toLower();
    if (kind == QLatin1String("broadcast"))
        return QStringLiteral("video.fill");
    if (kind == QLatin1String("cinema"))
        return QStringLiteral("video.3d");
    if (kind == QLatin1String("security"))
        return QStringLiteral("video.circle");
    if (kind == QLatin1String("ptz"))
        return QStringLiteral("video.badge.ellipsis");
    return QStringLiteral("video");
}

// Longer lenses get shorter distances, in three steps whose lower limits are inclusive: 0 to below
// 35 mm gives 15, 35 to below 85 gives 8, and 85 upward gives 4. So 28 mm yields 15, exactly 35
// yields 8 and exactly 85 yields 4.
float CameraAsset::recommendedDistance() const
{
    if (focalLength >= 0 && focalLength < 35)
        return 15;
    if (focalLength >= 35 && focalLength < 85)
        return 8;
    if (focalLength >= 85)
        return 4;
    // A NaN fails every comparison above, so it arrives here just as a negative length does and
    // gets the middle distance.
    return 8; // negative or not a number
}

QString CameraAsset::icon() const { return QStringLiteral("video"); }
osg::Vec4 CameraAsset::color() const { return StudioColors::orange; }

// The light type and beam angle are stored independently; the constructor does not check that a
// spot has an angle or that another type has none.
LightAsset::LightAsset(QString name, QString lightType, float intensity, std::optional<float> beamAngle, QString description)
    : name(std::move(name))
    , lightType(std::move(lightType))
    , intensity(intensity)
    , beamAngle(beamAngle)
    , description(std::move(description))
{
}

const std::vector<LightAsset>& LightAsset::predefinedLights()
{
    const QString directional = QStringLiteral("directional");
    const QString omni = QStringLiteral("omni");
    const QString spot = QStringLiteral("spot");
    // In this catalog only the "spot" entries carry a beam angle, 30 and 25 degrees. The
    // directional and omni ones hold nullopt, so code reading beamAngle must test it first.
    static const std::vector<LightAsset> lights {
        {QStringLiteral("Key Light (Warm)"), directional, 1500, std::nullopt},
        {QStringLiteral("Key Light (Cool)"), directional, 1500, std::nullopt},
        {QStringLiteral("Soft Fill Light"), omni, 800, std::nullopt},
        {QStringLiteral("Background Wash"), directional, 1200, std::nullopt},
        {QStringLiteral("Color Accent"), spot, 2000, 30.f},
        {QStringLiteral("Moving Head Light"), spot, 3000, 25.f},
        {QStringLiteral("Stage Wash"), directional, 2500, std::nullopt},
        {QStringLiteral("Ambient Room Light"), omni, 400, std::nullopt},
    };
    return lights;
}

QString LightAsset::icon() const { return QStringLiteral("lightbulb"); }
osg::Vec4 LightAsset::color() const { return StudioColors::yellow; }

// The thumbnail has no default because icon() returns it directly: an empty one would leave the
// piece with an empty icon name.
SetPieceAsset::SetPieceAsset(QString name, StudioCategory category, SetPieceSubcategory subcategory, osg::Vec3d size,
    QString description, QString thumbnailImage)
    : name(std::move(name))
    , category(category)
    , subcategory(subcategory)
    , size(size)
    , description(std::move(description))
    , thumbnailImage(std::move(thumbnailImage))
{
}

// StudioCatalogEntry stores an entry's name and not its id, so renaming a piece here cuts sets
// saved under the old name off from it. Names must also stay distinct within the catalog. They may
// repeat across catalogs: "Fog Machine" is both a set piece and a staging item, so a name alone
// does not tell which catalog is meant.
const std::vector<SetPieceAsset>& SetPieceAsset::predefinedPieces()
{
    using enum StudioCategory;
    using enum SetPieceSubcategory;
    // Shortens the table rows: it turns the literals into QStrings and passes an empty description
    // for every piece.
    auto piece = [](const char* name, StudioCategory category, SetPieceSubcategory subcategory, osg::Vec3d size,
                     const char* thumbnail) {
        return SetPieceAsset(QString::fromUtf8(name), category, subcategory, size, {}, QString::fromUtf8(thumbnail));
    };
    // The size reads width, height, depth, so the backdrop {16, 9, 0.2} is a thin upright wall,
    // while "Floor LED Strip" {20, 0.1, 1.0} lies flat. Rows are grouped by studio and
    // subcategory, and pieces() keeps this order in its results.
    static const std::vector<SetPieceAsset> pieces {
        piece("Wide Backdrop (16:9)", newsStudio, ledWalls, {16, 9, 0.2}, "tv"),
        piece("Corner Display", newsStudio, ledWalls, {4, 3, 0.2}, "display"),
        piece("Lower Thirds Wall", newsStudio, ledWalls, {12, 2, 0.2}, "rectangle"),
        piece("News Desk", newsStudio, furniture, {3, 1.2, 1.5}, "rectangle.fill"),
        piece("Anchor Chair", newsStudio, furniture, {0.8, 1.2, 0.8}, "chair.fill"),
        piece("Guest Chair", newsStudio, furniture, {0.7, 1.1, 0.7}, "chair"),
        piece("Standing Podium", newsStudio, furniture, {1.2, 1.3, 0.6}, "rectangle.portrait"),
        piece("Teleprompter", newsStudio, props, {0.5, 1.5, 0.3}, "tv.circle"),
        piece("Monitor Stand", newsStudio, props, {0.6, 1.4, 0.4}, "display"),
        piece("Coffee Table", newsStudio, props, {1.2, 0.5, 0.8}, "rectangle.roundedtop"),
        piece("Curved Backdrop", talkShow, ledWalls, {20, 8, 0.3}, "tv"),
        piece("Side Accent Wall", talkShow, ledWalls, {6, 8, 0.2}, "display"),
        piece("Audience Backdrop", talkShow, ledWalls, {15, 6, 0.2}, "rectangle"),
        piece("Host Desk", talkShow, furniture, {2.5, 1.1, 1.2}, "rectangle.fill"),
        piece("Guest Sofa", talkShow, furniture, {2.5, 0.9, 1.0}, "sofa"),
        piece("Bar Stools", talkShow, furniture, {0.5, 1.1, 0.5}, "chair.fill"),
        piece("Intimate Backdrop", podcast, ledWalls, {8, 6, 0.2}, "tv"),
        piece("Brand Wall", podcast, ledWalls, {4, 4, 0.2}, "square"),
        piece("Round Table", podcast, furniture, {1.5, 0.8, 1.5}, "circle.fill"),
        piece("Podcast Chair", podcast, furniture, {0.7, 1.0, 0.7}, "chair"),
        piece("Microphone Arm", podcast, props, {0.1, 1.0, 0.8}, "mic"),
        piece("Bookshelf", podcast, props, {2, 2, 0.4}, "books.vertical"),
        piece("Massive Backdrop", concert, ledWalls, {30, 15, 0.5}, "tv"),
        piece("Side Tower", concert, ledWalls, {4, 12, 0.3}, "rectangle.portrait"),
        piece("Floor LED Strip", concert, ledWalls, {20, 0.1, 1.0}, "minus.rectangle"),
        piece("Performance Stage", concert, furniture, {8, 0.5, 6}, "rectangle.fill"),
        piece("DJ Booth", concert, furniture, {2, 1.2, 1.5}, "rectangle.portrait.fill"),
        piece("Speaker Stack", concert, props, {1, 3, 1}, "speaker.3"),
        piece("Fog Machine", concert, props, {0.8, 0.4, 0.6}, "cloud"),
    };
    return pieces;
}

// Both the studio and the subcategory must match. The result can be empty: no piece uses the
// lighting subcategory, and the talk show has no props.
std::vector<SetPieceAsset> SetPieceAsset::pieces(StudioCategory category, SetPieceSubcategory subcategory)
{
    std::vector<SetPieceAsset> result;
    for (const auto& each : predefinedPieces()) {
        // The copy keeps the catalog entry's id, so repeated calls return the same ids for the
        // same pieces.
        if (each.category == category && each.subcategory == subcategory)
            result.push_back(each);
    }
    return result;
}

osg::Vec4 SetPieceAsset::color() const
{
    // Without a default label, compilers that check enum switches can report a newly added
    // subcategory that has no colour.
    switch (subcategory) {
    case SetPieceSubcategory::ledWalls: return StudioColors::blue;
    case SetPieceSubcategory::furniture: return StudioColors::brown;
    case SetPieceSubcategory::lighting: return StudioColors::yellow;
    case SetPieceSubcategory::props: return StudioColors::green;
    }
    // Reached only by a value outside the enumerators; it gets the colour of props.
    return StudioColors::green;
}

StagingAsset::StagingAsset(QString name, StagingCategory category, osg::Vec3d size, QString description, QString thumbnailImage)
    : name(std::move(name))
    , category(category)
    , size(size)
    , description(std::move(description))
    , thumbnailImage(std::move(thumbnailImage))
{
}

// As with set pieces, the name is what a StudioCatalogEntry refers to, so treat existing names as
// stored data.
const std::vector<StagingAsset>& StagingAsset::predefinedStaging()
{
    using enum StagingCategory;
    // The literals are decoded as UTF-8, which the degree sign in "Corner Truss (90°)" needs;
    // reading them as Latin-1 would garble it.
    auto item = [](const char* name, StagingCategory category, osg::Vec3d size, const char* description,
                    const char* thumbnail) {
        return StagingAsset(QString::fromUtf8(name), category, size, QString::fromUtf8(description), QString::fromUtf8(thumbnail));
    };
    // Names give feet where the trade does, but sizes are rounded metres at 0.3048 per foot: 12'
    // is 3.6576, entered as 3.66, and the 4'x8' deck becomes 2.44 wide by 1.22 deep. The order is
    // again width, height, depth, as the 6 metre tall support tower {0.5, 6, 0.5} shows.
    static const std::vector<StagingAsset> catalog {
        item("12' Straight Truss", trussing, {3.66, 0.3, 0.3}, "Standard 12-foot aluminum box truss section", "rectangle.grid.1x2"),
        item("6' Straight Truss", trussing, {1.83, 0.3, 0.3}, "6-foot aluminum box truss section", "rectangle.grid.1x2"),
        item("Corner Truss (90°)", trussing, {0.3, 0.3, 0.3}, "90-degree corner truss connector", "rectangle.topthird.inset"),
        item("T-Junction Truss", trussing, {0.3, 0.3, 0.3}, "T-junction truss connector", "rectangle.center.inset"),
        item("Lighting Truss (20')", trussing, {6.1, 0.4, 0.4}, "Heavy-duty lighting truss for overhead rigging", "rectangle.grid.2x2"),
        item("Ground Support Tower", trussing, {0.5, 6, 0.5}, "Telescopic ground support tower", "rectangle.portrait"),
        item("Truss Base Plate", trussing, {1.2, 0.1, 1.2}, "Heavy base plate for truss towers", "square"),
        item("Line Array Module", speakers, {0.6, 0.25, 0.45}, "Professional line array speaker module", "speaker.wave.2"),
        item("Subwoofer (18\")", speakers, {0.7, 0.7, 0.8}, "High-power 18-inch subwoofer", "speaker.3"),
        item("Monitor Wedge", speakers, {0.6, 0.3, 0.4}, "Stage monitor wedge speaker", "speaker.2"),
        item("Main Speaker Stack", speakers, {1.2, 2, 0.8}, "Complete main speaker stack system", "speaker.3.fill"),
        item("Side Fill Speaker", speakers, {0.8, 1.2, 0.6}, "Side fill speaker for stage coverage", "speaker.wave.3"),
        item("Delay Tower", speakers, {0.4, 4, 0.4}, "Delay speaker tower for large venues", "antenna.radiowaves.left.and.right"),
        item("Chain Hoist (1 Ton)", rigging, {0.3, 0.8, 0.3}, "1-ton capacity chain motor hoist", "link"),
        item("Rigging Point", rigging, {0.2, 0.2, 0.2}, "Certified rigging attachment point", "circle.fill"),
        item("Shackle (3/8\")", rigging, {0.1, 0.1, 0.05}, "3/8-inch rated shackle", "link.circle"),
        item("Span Set (6')", rigging, {1.83, 0.05, 0.05}, "6-foot span set rigging strap", "minus.rectangle"),
        item("Bridle Assembly", rigging, {1, 1, 0.1}, "Multi-point bridle rigging assembly", "triangle"),
        item("Stage Deck (4'x8')", staging, {2.44, 0.2, 1.22}, "Standard 4x8 foot stage deck platform", "rectangle.fill"),
        item("Stage Riser (2' High)", staging, {2.44, 0.61, 1.22}, "2-foot high stage riser with deck", "rectangle.stack"),
        item("Drum Riser", staging, {3, 0.4, 2.5}, "Specialized drum kit riser platform", "rectangle.stack.fill"),
        item("Catwalk Section", staging, {3, 0.1, 0.6}, "Catwalk section with safety rails", "rectangle.and.hand.point.up.left"),
        item("Stage Steps", staging, {1.2, 0.8, 0.6}, "Portable stage access steps", "stairs"),
        item("Orchestra Shell", staging, {4, 3, 0.3}, "Acoustic orchestra shell panel", "rectangle.portrait.and.arrow.forward"),
        item("Fog Machine", effects, {0.6, 0.3, 0.4}, "Professional fog machine", "cloud"),
        item("Haze Machine", effects, {0.5, 0.25, 0.35}, "Atmospheric haze generator", "cloud.fill"),
        item("Pyro Launcher", effects, {0.3, 0.8, 0.3}, "Pyrotechnic effect launcher", "flame"),
        item("Confetti Cannon", effects, {0.2, 0.6, 0.2}, "Confetti and streamer cannon", "star.circle"),
        item("Wind Machine", effects, {0.8, 0.8, 1.2}, "Industrial wind effect machine", "wind"),
        item("Bubble Machine", effects, {0.4, 0.3, 0.3}, "Professional bubble machine", "bubble.left.and.bubble.right"),
    };
    return catalog;
}

// Returns copies in catalog order with their catalog ids. Each of the five categories has entries,
// so only a value outside the enumerators gives an empty list.
std::vector<StagingAsset> StagingAsset::stagingAssets(StagingCategory category)
{
    std::vector<StagingAsset> result;
    for (const auto& each : predefinedStaging()) {
        if (each.category == category)
            result.push_back(each);
    }
    return result;
}

// Colours follow the category, so every item of one category looks alike; the fallback after the
// switch is the trussing gray.
osg::Vec4 StagingAsset::color() const
{
    switch (category) {
    case StagingCategory::trussing: return StudioColors::systemGray;
    case StagingCategory::speakers: return StudioColors::blue;
    case StagingCategory::rigging: return StudioColors::yellow;
    case StagingCategory::staging: return StudioColors::brown;
    case StagingCategory::effects: return StudioColors::purple;
    }
    return StudioColors::systemGray;
}

} // namespace tessaroy::studio
