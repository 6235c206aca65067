// Fonts, symbols and the logo mark.

#include "InterFont.h"
#include "LogoMark.h"
#include "SymbolIcons.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vantrel;

// The expected axis values are not in enum order: ultraLight maps to 200 but thin maps to 100.
// FontWeight(42) lies outside the named values and must fall back to the regular 400.
TEST(KitLook, WeightsMapToAxisValuesAndTheFontRegistersOnce) {
    struct Case {
        FontWeight weight;
        int axis;
    };
    const Case cases[] = {
        {FontWeight::ultraLight, 200}, {FontWeight::thin, 100},   {FontWeight::light, 300},
        {FontWeight::regular, 400},    {FontWeight::medium, 500}, {FontWeight::semibold, 600},
        {FontWeight::bold, 700},       {FontWeight::heavy, 800},  {FontWeight::black, 900},
        {FontWeight(42), 400},
    };
    // The weight is streamed as an int so a failing row names its enum value.
    for (const Case& c : cases) EXPECT_EQ(weightAxisValue(c.weight), c.axis) << int(c.weight);

    const QFont semibold = interFont(14, FontWeight::semibold);
    const QFont body = interFont(13, FontWeight::regular);
    registerInterFont();
    // Across two interFont calls and one registerInterFont, registration must have run exactly
    // once.
    EXPECT_EQ(interFontRegistrationRuns(), 1);
    EXPECT_EQ(semibold.pixelSize(), 14);
    EXPECT_EQ(semibold.weight(), QFont::DemiBold);
    // The family is only checked where the system Inter file exists, since elsewhere font matching
    // may pick another family.
    if (QFile::exists(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf"))) {
        EXPECT_EQ(interFamily(), "Inter");
        EXPECT_EQ(QFontInfo(body).family(), "Inter");
    }
}

TEST(KitLook, EverySymbolHasAShippedIconAndUnknownOnesStillDraw) {
    for (const QString& symbol : SymbolIcons::symbols()) {
        const QString name = SymbolIcons::iconName(symbol);
        EXPECT_FALSE(name.isEmpty()) << symbol.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Vantrel/assets/kit/icons/%1.png").arg(name)))
            << name.toStdString();
    }
    // Counts pixels with alpha above 200 and requires each of them to be within 2 of the requested
    // colour on every channel, so render must tint every strongly opaque pixel.
    auto inked = [](const QImage& image, QColor colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200) {
                    EXPECT_NEAR(c.red(), colour.red(), 2);
                    EXPECT_NEAR(c.green(), colour.green(), 2);
                    EXPECT_NEAR(c.blue(), colour.blue(), 2);
                    ++count;
                }
            }
        return count;
    };
    const QColor accent(0xFF, 0x6A, 0x3D);
    const QImage magnifier = SymbolIcons::render(QStringLiteral("magnifyingglass"), 24, accent);
    EXPECT_EQ(magnifier.size(), QSize(24, 24));
    EXPECT_GT(inked(magnifier, accent), 20);
    const QImage unknown = SymbolIcons::render(QStringLiteral("no.such.symbol"), 24, accent);
    EXPECT_GT(inked(unknown, accent), 10); // a dot, never an empty square
}

TEST(KitLook, TheMarkIsOnePictureAtEverySize) {
    const QColor accent(0xFF, 0x6A, 0x3D);
    // Points in grid units: the frame band, the emblem's stem, the gaps
    // erased beside the stem, and the inside of the frame.
    struct Point {
        double x, y;
        bool drawn;
    };
    const Point points[] = {
        {2.0, 16, true}, {30.0, 16, true}, {27, 24, true}, {19.5, 28, true},
        {21.9, 24, false}, {17.1, 24, false}, {8, 16, false}, {0.3, 16, false},
    };
    for (int side : {16 * 4, 128}) {
        const QImage mark = LogoMark::draw(side, accent);
        // Points are in a 32-unit grid. At side 64 a unit is 2 px, so (21.9, 24) samples pixel
        // (43, 48). At side 128 the same point is pixel (87, 96).
        const double unit = side / 32.0;
        for (const Point& p : points) {
            const QColor c = mark.pixelColor(int(p.x * unit), int(p.y * unit));
            // Alpha above 128 counts as drawn, so a partly covered edge pixel near a sample point
            // decides by its coverage.
            EXPECT_EQ(c.alpha() > 128, p.drawn) << side << " at " << p.x << "," << p.y;
        }
    }
    // The highlight, in the emblem's upper left, is white at 75 % over the
    // emblem's colour.
    const QImage big = LogoMark::draw(320, accent);
    int greenest = 0;
    for (int y = 25; y < 80; ++y)
        for (int x = 140; x < 195; ++x) greenest = std::max(greenest, big.pixelColor(x, y).green());
    // At side 320 a unit is 10 px, so the scanned box covers grid x 14 to 19.4 and y 2.5 to 7.9.
    // The brightest green there must be 0.75 × 255 + 0.25 × 106 = 217.75, within 4.
    EXPECT_NEAR(greenest, 0.75 * 255 + 0.25 * accent.green(), 4);
}
