// The colour picker's state: loading, the hex field, drags with the delayed
// commit, swatches, and the recent colours kept in the settings.

#include "ColorPickerState.h"
#include "RecentColors.h"
#include "TestSupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A picker over its own settings file, bound to a caller's hex value.
struct Picker {
    vantrel::test::TemporaryFolder folder;
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat};
    ColorPickerState state;
    explicit Picker(const QString& hex) {
        state.setSettings(&settings);
        state.setHex(hex);
        state.load(hex);
    }
};

} // namespace

TEST(KitColorPicker, LoadsAColourAndKeepsTheHueOfGreys) {
    Picker p(QStringLiteral("#FF0000"));
    EXPECT_NEAR(p.state.hue(), 0.0, 1e-6);
    EXPECT_NEAR(p.state.sat(), 1.0, 1e-6);
    EXPECT_NEAR(p.state.bri(), 1.0, 1e-6);
    EXPECT_EQ(p.state.field(), "#FF0000");

    p.state.load(QStringLiteral("#3355ff"));
    const double blueHue = p.state.hue();
    EXPECT_NEAR(blueHue, 230.0 / 360, 0.001);
    EXPECT_EQ(p.state.field(), "#3355FF"); // shown upper-cased

    p.state.load(QStringLiteral("#808080")); // a grey: the strip stays put
    EXPECT_EQ(p.state.hue(), blueHue);
    EXPECT_NEAR(p.state.sat(), 0.0, 1e-6);

    p.state.load(QStringLiteral("not a colour")); // unreadable: white, text kept
    EXPECT_EQ(p.state.currentHex(), "#FFFFFF");
    EXPECT_EQ(p.state.field(), "NOT A COLOUR");
}

TEST(KitColorPicker, TheHexFieldCommitsFullValuesAndMarksBadOnesOnReturn) {
    Picker p(QStringLiteral("#FF6A3D"));
    QSignalSpy edited(&p.state, &ColorPickerState::hexEdited);

    // Typing a six-digit value one character at a time reaches the whole value.
    const QString typed = QStringLiteral("#1a2b3c");
    for (int n = 1; n <= typed.size(); ++n) p.state.editField(typed.left(n));
    EXPECT_EQ(p.state.hex(), "#1A2B3C");
    EXPECT_EQ(p.state.field(), "#1A2B3C");
    EXPECT_EQ(edited.count(), 1);

    // The three-digit shorthand waits for Return.
    p.state.editField(QStringLiteral("f60"));
    EXPECT_EQ(p.state.hex(), "#1A2B3C");
    p.state.commitField();
    EXPECT_EQ(p.state.hex(), "#FF6600");
    EXPECT_FALSE(p.state.invalid());

    // A trailing blank still commits.
    p.state.editField(QStringLiteral("#ff6a3d "));
    EXPECT_EQ(p.state.hex(), "#FF6A3D");

    // The same colour in lower case changes nothing; the field keeps the text.
    p.state.editField(QStringLiteral("#ff6a3d"));
    EXPECT_EQ(p.state.hex(), "#FF6A3D");
    EXPECT_EQ(p.state.field(), "#ff6a3d");

    // Unreadable text: invalid on Return, the bound value kept.
    p.state.editField(QStringLiteral("12345"));
    EXPECT_FALSE(p.state.invalid()); // only Return shows the error
    p.state.commitField();
    EXPECT_TRUE(p.state.invalid());
    EXPECT_EQ(p.state.hex(), "#FF6A3D");
    p.state.load(QStringLiteral("#00FF00")); // a load clears it
    EXPECT_FALSE(p.state.invalid());
}

TEST(KitColorPicker, DragsClampAndCommitAfterThePauseOrAtTheEnd) {
    Picker p(QStringLiteral("#FF0000"));
    p.state.dragHue(500, 200); // far past the right end
    EXPECT_DOUBLE_EQ(p.state.hue(), 0.999);
    p.state.dragHue(-5, 200);
    EXPECT_DOUBLE_EQ(p.state.hue(), 0.0);

    p.state.dragSquare(50, 400, 200, 140); // below the square
    EXPECT_DOUBLE_EQ(p.state.sat(), 0.25);
    EXPECT_DOUBLE_EQ(p.state.bri(), 0.0);
    EXPECT_EQ(p.state.hex(), "#000000"); // the field's change commits at once
    EXPECT_TRUE(p.state.pending());

    p.state.dragSquare(200, 0, 200, 140);
    p.state.endDrag();
    EXPECT_FALSE(p.state.pending());
    EXPECT_EQ(p.state.hex(), "#FF0000");

    // Without an end, the delayed commit comes after a quarter second.
    p.state.dragSquare(100, 70, 200, 140);
    EXPECT_TRUE(p.state.pending());
    QTRY_VERIFY_WITH_TIMEOUT(!p.state.pending(), 2000);
    EXPECT_EQ(p.state.hex(), p.state.currentHex());

    // Assistive steps clamp too.
    p.state.adjustBrightness(5);
    EXPECT_DOUBLE_EQ(p.state.bri(), 1.0);
    p.state.adjustHue(-1);
    EXPECT_DOUBLE_EQ(p.state.hue(), 0.0);
}

TEST(KitColorPicker, ASwatchSetsItsTextAsListed) {
    Picker p(QStringLiteral("#123456"));
    p.state.pick(QStringLiteral("#4DA3FF"));
    EXPECT_EQ(p.state.hex(), "#4DA3FF");
    EXPECT_EQ(p.state.field(), "#4DA3FF");
    EXPECT_EQ(p.state.currentHex(), "#4DA3FF");
}

TEST(KitColorPicker, RecentColoursAreNewestFirstWithoutPaletteOrDuplicates) {
    struct Case {
        const char* stored;
        const char* used;
        const char* after;
    };
    const Case cases[] = {
        {"", "#123456", "#123456"},
        {"#ABCDEF,#123456", "#123456", "#123456,#ABCDEF"},
        {"#ABCDEF", "#ffffff", "#ABCDEF"},        // palette colours are never added
        {"#ABCDEF", "#12345", "#ABCDEF"},         // not seven characters
        {"abc,,#12345,#ABCDEF", "#111111", "#111111,#ABCDEF"},
        {"#000001,#000002,#000003,#000004,#000005,#000006,#000007,#000008", "#000009",
         "#000009,#000001,#000002,#000003,#000004,#000005,#000006,#000007"},
        {"#abcdef", "#abcdef", "#ABCDEF,#abcdef"}, // stored case is kept as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentColors::remember(QString::fromLatin1(c.stored), QString::fromLatin1(c.used)),
                  QString::fromLatin1(c.after))
            << c.stored << " + " << c.used;

    EXPECT_EQ(RecentColors::parse(QStringLiteral("abc,,#12345,#ABCDEF")), QStringList{"#ABCDEF"});
    EXPECT_TRUE(RecentColors::parse(QString()).isEmpty());
    EXPECT_EQ(RecentColors::palette().size(), 16);
}

TEST(KitColorPicker, ClosingThePickerStoresTheColourInTheSettings) {
    Picker p(QStringLiteral("#123456"));
    QSignalSpy recent(&p.state, &ColorPickerState::recentChanged);
    p.settings.setValue(RecentColors::settingsKey, QStringLiteral("#ABCDEF"));
    p.state.remember();
    EXPECT_EQ(p.settings.value(RecentColors::settingsKey).toString(), "#123456,#ABCDEF");
    EXPECT_EQ(p.state.recent(), (QStringList{"#123456", "#ABCDEF"}));
    EXPECT_EQ(recent.count(), 1);
}
