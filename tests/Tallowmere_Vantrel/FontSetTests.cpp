// The interface reads fontconfig's font set from its own thread while the core
// draws captions on others. fontconfig allows many readers of one set but no
// change while another thread reads (a change there crashed the interface in
// its font fallback search), so the set is complete before Qt starts.

#include "Overlay/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <thread>

namespace {

struct FontSetState {
    FcConfig* config = nullptr;
    int applicationFonts = 0;
};

FontSetState currentFontSet() {
    FcConfig* config = FcConfigGetCurrent();
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    return {config, fonts ? fonts->nfont : 0};
}

} // namespace

TEST(FontSet, CaptionTextDrawnOnAnotherThreadLeavesTheSetTheInterfaceReads) {
    // The interface has read the set (its font database is filled).
    EXPECT_FALSE(QFontInfo(QFont(QStringLiteral("Inter"))).family().isEmpty());
    const FontSetState before = currentFontSet();
    EXPECT_GT(before.applicationFonts, 0) << "the shipped fonts are in the set from the start";

    std::thread drawing([] {
        const vantrel::Font font = vantrel::resolveFont("Inter", 48);
        EXPECT_GT(vantrel::fontMetrics(font).ascent, 0);
    });
    drawing.join();

    const FontSetState after = currentFontSet();
    EXPECT_EQ(after.config, before.config);
    EXPECT_EQ(after.applicationFonts, before.applicationFonts);
}
