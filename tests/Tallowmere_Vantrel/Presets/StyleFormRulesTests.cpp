// The style form's small rules: summaries and notes, the pickers' word,
// colour and font rules, and the form model's writes.

#include "../EpisodeFixtures.h"

#include "Model/Preset.h"
#include "StyleForm/FontChoices.h"
#include "StyleForm/PickerRules.h"
#include "StyleForm/StyleFormModel.h"
#include "StyleForm/StyleFormTexts.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;

// Each row builds a default Style with only the four caption fields set. The summary joins
// template, size and position with a middle dot, and a disabled caption reads "Off" whatever the
// rest holds.
TEST(StyleFormTexts, CaptionsSummary) {
    const struct {
        CaptionStyle::Template kind;
        CaptionStyle::Size size;
        CaptionStyle::Position position;
        bool enabled;
        const char* summary;
    } cases[] = {
        {CaptionStyle::Template::karaoke, CaptionStyle::Size::xl, CaptionStyle::Position::middle, true,
         "Karaoke \u00B7 XL \u00B7 middle"},
        {CaptionStyle::Template::clean, CaptionStyle::Size::s, CaptionStyle::Position::lower, true,
         "Clean \u00B7 S \u00B7 lower"},
        {CaptionStyle::Template::bold, CaptionStyle::Size::l, CaptionStyle::Position::upper, false, "Off"},
    };
    for (const auto& c : cases) {
        Style style;
        style.captions.templateKind = c.kind;
        style.captions.size = c.size;
        style.captions.position = c.position;
        style.captions.enabled = c.enabled;
        EXPECT_EQ(captionsSummary(style), c.summary);
    }
}

TEST(StyleFormTexts, ControlRulesAndNotes) {
    EXPECT_TRUE(uppercaseForTemplate(CaptionStyle::Template::bold));
    EXPECT_TRUE(uppercaseForTemplate(CaptionStyle::Template::karaoke));
    EXPECT_FALSE(uppercaseForTemplate(CaptionStyle::Template::clean));
    EXPECT_FALSE(uppercaseForTemplate(CaptionStyle::Template::minimal));
    // Pairs of stored and shown counts. Values from 2 to 5 show as they are, larger values show 5
    // and smaller ones show 2, so 7 shows 5 and -3 shows 2.
    const std::pair<int, int> words[] = {{1, 2}, {2, 2}, {4, 4}, {5, 5}, {7, 5}, {-3, 2}};
    for (auto [stored, shown] : words) EXPECT_EQ(wordsPerLineShown(stored), shown) << stored;
    EXPECT_EQ(accentSwatchName(CaptionStyle::Template::clean), "Box");
    EXPECT_EQ(accentSwatchName(CaptionStyle::Template::bold), "Outline");
    // As doubles, 0.29 times 100 lands just under 29 and 0.57 times 100 just under 57. The
    // expected 28% and 56% are what truncating, rather than rounding, gives.
    EXPECT_EQ(logoSizeNote(0.29), "28% wide");
    EXPECT_EQ(logoOpacityNote(0.57), "56%");
    EXPECT_EQ(logoSizeNote(0.5), "50% wide"); // outside the slider: shown as it is
    // Durations keep exactly one decimal place, whether under or over ten seconds.
    EXPECT_EQ(hookDurationNote(3), "3.0 s");
    EXPECT_EQ(hookDurationNote(12), "12.0 s");
    std::set<std::string> hints;
    for (LayoutMode mode : {LayoutMode::autoLayout, LayoutMode::fill, LayoutMode::split, LayoutMode::screenshare,
                            LayoutMode::three, LayoutMode::four, LayoutMode::gameplay})
        hints.insert(layoutHint(mode));
    // Seven modes give seven distinct hints, so no two layouts share a text.
    EXPECT_EQ(hints.size(), 7u);
    EXPECT_EQ(layoutHint(LayoutMode::gameplay), "The game on top and the facecam below.");
}

TEST(PickerRules, WordListAddsTrimmedLowerCaseWordsOnce) {
    const QStringList start{"um"};
    // Typed text is trimmed of spaces and tabs and lowercased before it is added. A word already
    // present is not added again, and blank input leaves the list as it was.
    const struct {
        const char* typed;
        QStringList result;
    } cases[] = {
        {"  Darn\t", {"um", "darn"}},
        {"UM", {"um"}},
        {"   ", {"um"}},
        {"", {"um"}},
        {"sort of", {"um", "sort of"}},
        {"line\n", {"um", "line\n"}}, // line breaks are not trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(addedWord(start, QString::fromUtf8(c.typed)), c.result) << c.typed;
    // Every copy of the word is removed. Removing a word that is not present returns the list
    // unchanged.
    EXPECT_EQ(removedWord({"a", "b", "a", "c"}, "a"), (QStringList{"b", "c"}));
    EXPECT_EQ(removedWord({"a"}, "z"), QStringList{"a"});
}

TEST(PickerRules, ColourDotsCompareInAnyLetterCase) {
    const QStringList presets{"#FF6A3D", "#FFFFFF"};
    // Matching against the preset dots ignores letter case. Anything not in the list, even text
    // that is not a colour, counts as custom.
    EXPECT_FALSE(isCustomColour(presets, "#ff6a3d"));
    EXPECT_TRUE(isCustomColour(presets, "#123456"));
    EXPECT_TRUE(isCustomColour(presets, "not a colour"));
    EXPECT_FALSE(isCustomColour({"not a colour"}, "NOT A COLOUR"));
    // Light colours get black text and dark ones get white. An invalid QColor is treated as white
    // and so gets black.
    EXPECT_EQ(contrastColor(QColor("#FFFFFF")), QColor(Qt::black));
    EXPECT_EQ(contrastColor(QColor("#FFD23F")), QColor(Qt::black));
    EXPECT_EQ(contrastColor(QColor("#FF6A3D")), QColor(Qt::white));
    EXPECT_EQ(contrastColor(QColor("#111111")), QColor(Qt::white));
    EXPECT_EQ(contrastColor(QColor()), QColor(Qt::black)); // unreadable counts as white
}

TEST(PickerRules, FontFamiliesAndMembers) {
    // Families starting with a dot, and those on the second list, are dropped, and the remaining
    // order is kept.
    EXPECT_EQ(visibleFontFamilies({".Hidden", "Alpha", "Secret", "Beta"}, {"Secret"}), (QStringList{"Alpha", "Beta"}));
    // A Regular style adds nothing to the family name. Any other style is appended after a space.
    EXPECT_EQ(fontMemberName("Avenir Next", "Heavy"), "Avenir Next Heavy");
    EXPECT_EQ(fontMemberName("DejaVu Sans", "Regular"), "DejaVu Sans");
    // Heavy wins over Bold when both exist, and a Bold Italic member beats the plain family. With
    // no match the first member is picked, and an empty list gives the family name itself.
    const struct {
        QStringList members;
        const char* picked;
    } picks[] = {
        {{"Fam Light", "Fam Heavy", "Fam Bold"}, "Fam Heavy"},
        {{"Fam", "Fam Bold Italic"}, "Fam Bold Italic"},
        {{"Fam Light", "Fam"}, "Fam Light"},
        {{"Fam bold"}, "Fam bold"}, // letter case as written: no match, so the first member
        {{}, "Fam"},
    };
    for (const auto& c : picks) EXPECT_EQ(pickedFontName("Fam", c.members), c.picked);
    const QStringList families{"Avenir", "Avenir Next", "Avenir Next Condensed", "Helvetica"};
    // The longest family that starts the name wins, so "Avenir Next" beats "Avenir". A name with
    // no matching family comes back unchanged, and duplicate families do no harm.
    EXPECT_EQ(guessFontFamily("Avenir Next Heavy", families), "Avenir Next");
    EXPECT_EQ(guessFontFamily("Avenir Next Condensed Bold", families), "Avenir Next Condensed");
    EXPECT_EQ(guessFontFamily("Futura Bold", families), "Futura Bold");
    EXPECT_EQ(guessFontFamily("Ab", {"A", "Ab", "Ab"}), "Ab");
    // The family and its space are stripped. When nothing would remain, the full name is returned.
    EXPECT_EQ(memberLabel("Avenir Next Heavy", "Avenir Next"), "Heavy");
    EXPECT_EQ(memberLabel("Avenir Next", "Avenir Next"), "Avenir Next");
}

// Runs against the fonts installed on the machine, so at least one family must exist.
TEST(PickerRules, InstalledFontsHideDotFamiliesAndPickAMember) {
    FontChoices fonts;
    const QStringList families = fonts.families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) EXPECT_FALSE(family.startsWith('.')) << family.toStdString();
    const QString family = families.first();
    const QString picked = fonts.pickFamily(family);
    // The pick is one of the family's members, or the family itself, and familyOf maps it back.
    EXPECT_TRUE(fonts.members(family).contains(picked) || picked == family);
    EXPECT_EQ(fonts.familyOf(picked), family);
    // An unknown style suffix still resolves to its family by prefix.
    EXPECT_EQ(fonts.familyOf(family + " Missing Style"), family);
}

TEST(StyleFormModel, WritesOneSettingAtATimeAndMarksAgainstTheBase) {
    StyleFormModel form;
    form.setStyle(Preset::bold().style);
    QSignalSpy styleChanges(&form, &StyleFormModel::styleChanged);

    // QML hands numbers over as doubles; a whole-number setting stays whole.
    EXPECT_TRUE(form.set("captions.max_words_per_line", QVariant(4.0)));
    // The 4.0 from QML is stored in the int field as 4.
    EXPECT_EQ(form.style().captions.maxWordsPerLine, 4);
    EXPECT_TRUE(form.set("hook.duration", QVariant(4.5)));
    EXPECT_EQ(form.style().hook.duration, 4.5);
    // A value that does not decode is refused and leaves both the style and the signal count
    // untouched.
    EXPECT_FALSE(form.set("captions.size", "huge"));
    EXPECT_EQ(form.style().captions.size, Preset::bold().style.captions.size);
    EXPECT_TRUE(form.set("hook.color_name", "")); // a required text may be empty
    EXPECT_EQ(form.style().hook.colorName, "");
    // Three accepted writes give three signals. The refused size write emits none.
    EXPECT_EQ(styleChanges.count(), 3);

    // Without a base every mark is false, matching sectionMarked with a null base.
    EXPECT_FALSE(form.hasBase());
    EXPECT_FALSE(form.marks().value("captions.colours").toBool());
    form.setBase(Preset::bold().style);
    form.set("captions.text_color", "#123456");
    form.set("captions.accent_color", "#654321");
    EXPECT_TRUE(form.marks().value("captions.colours").toBool());
    // reset takes a section id and restores that section's reset path, which for the colours is
    // the text colour alone.
    form.reset("captions.colours");
    EXPECT_EQ(form.style().captions.textColor, Preset::bold().style.captions.textColor);
    EXPECT_EQ(form.style().captions.accentColor, "#654321");
    EXPECT_FALSE(form.marks().value("captions.colours").toBool());

    // Picking a template writes capital letters too, also for the current template.
    form.set("captions.uppercase", false);
    form.pickTemplate("bold");
    EXPECT_TRUE(form.style().captions.uppercase);
    // Picking clean turns capitals off and renames the accent swatch to Box, as accentSwatchName
    // gives.
    form.pickTemplate("clean");
    EXPECT_EQ(form.style().captions.templateKind, CaptionStyle::Template::clean);
    EXPECT_FALSE(form.style().captions.uppercase);
    EXPECT_EQ(form.texts().value("accentName").toString(), "Box");

    form.addWord("cleanup.censor_words", "  Heck ");
    // After trimming and lowercasing, the second add is a duplicate, so one "heck" remains. A
    // non-empty list marks the bleeped section.
    form.addWord("cleanup.censor_words", "heck");
    EXPECT_EQ(form.style().cleanup.censorWords, (std::vector<std::string>{"heck"}));
    EXPECT_TRUE(form.marks().value("cleanup.bleeped").toBool());
    form.removeWord("cleanup.censor_words", "heck");
    EXPECT_TRUE(form.style().cleanup.censorWords.empty());

    // setToolText takes a tool's name. Trim has no group of its own, so it falls back to captions,
    // as formGroup does.
    form.setToolText("cleanup");
    EXPECT_EQ(form.group(), "cleanup");
    form.setToolText("trim");
    EXPECT_EQ(form.group(), "captions");
}

TEST(StyleFormModel, ChosenFilesAreCopiedAndAFailureKeepsThePath) {
    test::TemporaryFolder place;
    StyleFormModel form;
    form.setSupportFolder(qpath(place.path()));
    QImage logo(30, 30, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(qpath(place / "logo.png")));
    test::writeFile(place / "notes.txt", "words");

    // A file URL is accepted. Success returns an empty message and stores the path of a copy under
    // the support folder's Brand folder, not the chosen file's path.
    EXPECT_EQ(form.chooseFile("logo.path", QUrl::fromLocalFile(qpath(place / "logo.png")).toString(), false), "");
    ASSERT_TRUE(form.style().logo.path);
    const std::string copied = *form.style().logo.path;
    EXPECT_TRUE(QString::fromStdString(copied).startsWith(qpath(place / "Brand")));

    // A file that is not an image is refused with this message, and the earlier copy stays set.
    EXPECT_EQ(form.chooseFile("logo.path", qpath(place / "notes.txt"), false),
              "That file isn't an image Vantrel can read. Use a PNG, SVG or PDF.");
    EXPECT_EQ(*form.style().logo.path, copied);
    // A missing file also returns a message, and the intro stays unset.
    EXPECT_FALSE(form.chooseFile("intro_outro.intro", qpath(place / "missing.mp4"), true).isEmpty());
    EXPECT_FALSE(form.style().introOutro.intro);

    // An invalid QVariant acts as null and unsets the logo path.
    EXPECT_TRUE(form.set("logo.path", QVariant()));
    EXPECT_FALSE(form.style().logo.path);
}

// The logo row imports as the editor's brand panel does: a PDF's first page,
// an SVG drawn at full size (a sharp edge stays sharp), and a height cap.
TEST(StyleFormModel, ALogoIsImportedAsTheBrandPanelImportsIt) {
    test::TemporaryFolder place;
    StyleFormModel form;
    form.setSupportFolder(qpath(place.path()));
    {
        // A 200 by 100 point page filled blue, so the imported first page should be blue in its
        // middle.
        QPdfWriter pdf(qpath(place / "card.pdf"));
        pdf.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        pdf.setPageMargins({});
        QPainter painter(&pdf);
        painter.fillRect(QRect(0, 0, pdf.width(), pdf.height()), Qt::blue);
    }
    test::writeFile(place / "half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="25">)"
                                        R"(<rect width="25" height="25" fill="#00ff00"/></svg>)");
    // A 1 by 100000 SVG, the shape the final check expects the import to refuse.
    test::writeFile(place / "tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="100000"/>)");
    EXPECT_TRUE(form.imageFilters().join(' ').contains("*.pdf"));
    EXPECT_TRUE(form.imageFilters().join(' ').contains("*.heic"));

    EXPECT_EQ(form.chooseFile("logo.path", qpath(place / "card.pdf"), false), "");
    ASSERT_TRUE(form.style().logo.path);
    QImage card(QString::fromStdString(*form.style().logo.path));
    // Both 2:1 sources, this page and the SVG below, come in at 1024 by 512.
    EXPECT_EQ(card.size(), QSize(1024, 512));
    EXPECT_EQ(card.pixelColor(512, 256), QColor(Qt::blue));

    EXPECT_EQ(form.chooseFile("logo.path", qpath(place / "half.svg"), false), "");
    QImage half(QString::fromStdString(*form.style().logo.path));
    ASSERT_EQ(half.size(), QSize(1024, 512));
    // The green square fills the SVG's left half, which at 1024 wide covers x 0 to 511. So x 505
    // is green and x 518 is in the transparent half, a few pixels either side of the edge at 512.
    EXPECT_EQ(half.pixelColor(505, 256), QColor(0, 255, 0));
    EXPECT_EQ(half.pixelColor(518, 256).alpha(), 0);

    const std::string kept = *form.style().logo.path;
    // The refused import returns a message, and the earlier logo copy stays the stored path.
    EXPECT_FALSE(form.chooseFile("logo.path", qpath(place / "tall.svg"), false).isEmpty());
    EXPECT_EQ(*form.style().logo.path, kept);
}
