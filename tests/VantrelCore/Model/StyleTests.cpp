/*
 * Checks how Style, StylePatch and Preset read and write JSON, and how patches are computed and
 * applied. Style decoding rejects wrong types, wrong enumeration spellings and missing keys, and
 * gives the path of the bad value. It also accepts camelCase keys. StylePatch covers only some
 * settings: difference(base, target) records the covered settings that differ, and applied(base)
 * writes them onto a style. Applying a difference can clear bumpers but never adds them. The
 * preset checks fix the three starters, their order, and the keys of their JSON form.
 */
#include "Model/Preset.h"
#include "Model/StylePatch.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// The bold starter's style in JSON form. Every decodeChanged edit starts from it.
Json boldStyleJson() { return VantrelJSON::toJson(Preset::bold().style); }

// Decodes a style after `change` edits its JSON form.
template <class Change>
Style decodeChanged(Change change) {
    // A fresh JSON value on each call, so one case's edit never reaches the next.
    Json json = boldStyleJson();
    change(json);
    return VantrelJSON::fromJson<Style>(json);
}
} // namespace

TEST(Style, OptionalValuesAndEmptyBumpers) {
    const std::string text = VantrelJSON::encode(Preset::bold().style);
    // Bold has no bumpers, yet intro_outro is written as an empty object. Unset y values and
    // bumper paths are left out.
    EXPECT_NE(text.find("\"intro_outro\": {}"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"y\""), std::string::npos);
    EXPECT_EQ(text.find("\"path\""), std::string::npos);

    // A null y reads as unset, the same as a missing one.
    const Style nullY = decodeChanged([](Json& j) { j["captions"]["y"] = nullptr; });
    EXPECT_FALSE(nullY.captions.y);
    // Setting only intro leaves outro unset.
    const Style withY = decodeChanged([](Json& j) { j["hook"]["y"] = 0.2; j["intro_outro"]["intro"] = "a.mp4"; });
    EXPECT_EQ(withY.hook.y, 0.2);
    EXPECT_EQ(withY.introOutro.intro, "a.mp4");
    EXPECT_FALSE(withY.introOutro.outro);
}

TEST(Style, StrictReading) {
    struct Case {
        const char* what;
        void (*change)(Json&);
        const char* path;
    } cases[] = {
        {"missing words per line", [](Json& j) { j["captions"].erase("max_words_per_line"); },
         "$.captions.max_words_per_line"},
        {"unknown layout", [](Json& j) { j["layout"] = "zoom"; }, "$.layout"},
        {"label as layout", [](Json& j) { j["layout"] = "Screen"; }, "$.layout"},
        {"case name as logo position", [](Json& j) { j["logo"]["position"] = "topLeft"; }, "$.logo.position"},
        {"null bumpers", [](Json& j) { j["intro_outro"] = nullptr; }, "$.intro_outro"},
        {"number as colour", [](Json& j) { j["hook"]["text_color"] = 1; }, "$.hook.text_color"},
        {"fractional words per line", [](Json& j) { j["captions"]["max_words_per_line"] = 2.5; },
         "$.captions.max_words_per_line"},
        {"colour list with a number", [](Json& j) { j["captions"]["speaker_colors"][2] = 3; },
         "$.captions.speaker_colors[2]"},
    };
    // Each edit must throw DocumentError with the path of the changed value, and a decode that
    // succeeds counts as a failure. The display label Screen and the case name topLeft are refused
    // where raw values are required, and 2.5 is refused where a whole number is expected.
    for (const auto& c : cases) {
        try {
            decodeChanged(c.change);
            ADD_FAILURE() << c.what;
        } catch (const DocumentError& error) {
            EXPECT_EQ(error.path(), c.path) << c.what;
        }
    }
}

TEST(Style, ReadsCamelCaseKeysAndRawEnumerationValues) {
    // text_color is renamed to textColor, so the camelCase spelling is read too. screenshare and
    // top_left are raw enumeration values, and decoding accepts them.
    const Style style = decodeChanged([](Json& j) {
        j["captions"]["textColor"] = j["captions"]["text_color"];
        j["captions"].erase("text_color");
        j["logo"]["position"] = "top_left";
        j["layout"] = "screenshare";
    });
    EXPECT_EQ(style.captions.textColor, "#FFFFFF");
    EXPECT_EQ(style.logo.position, LogoStyle::Position::topLeft);
    EXPECT_EQ(style.layout, LayoutMode::screenshare);
    // label gives the display text, which decoding refuses. EnumText lists the raw values in a
    // fixed order.
    EXPECT_EQ(label(LayoutMode::screenshare), "Screen");
    std::vector<std::string_view> all;
    for (const auto& [mode, text] : EnumText<LayoutMode>::cases) all.push_back(text);
    EXPECT_EQ(all, (std::vector<std::string_view>{"auto", "fill", "split", "screenshare", "three", "four", "gameplay"}));
}

TEST(StylePatch, EmptyPatchAndSingleFields) {
    const StylePatch empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.changeCount(), 0);
    EXPECT_EQ(VantrelJSON::encode(empty), "{}");

    // Turning captions off changes captions.enabled and nothing else.
    StylePatch off;
    off.captionsEnabled = false;
    Style expected = Preset::clean().style;
    expected.captions.enabled = false;
    EXPECT_EQ(off.applied(Preset::clean().style), expected);

    StylePatch on;
    // Enabling bumpers on bold, which has none, leaves the style unchanged.
    on.introOutroEnabled = true;
    EXPECT_EQ(on.applied(Preset::bold().style), Preset::bold().style);

    // An unknown key such as other is ignored and adds nothing to changeCount. Enumeration values
    // are case-sensitive. Null for hook_y means no change, but a string is rejected.
    const auto size = VantrelJSON::decode<StylePatch>(R"({"caption_size": "xl", "other": 1})");
    EXPECT_EQ(size.captionSize, CaptionStyle::Size::xl);
    EXPECT_EQ(size.changeCount(), 1);
    EXPECT_THROW(VantrelJSON::decode<StylePatch>(R"({"caption_size": "XL"})"), DocumentError);
    EXPECT_THROW(VantrelJSON::decode<StylePatch>(R"({"hook_y": "top"})"), DocumentError);
    EXPECT_TRUE(VantrelJSON::decode<StylePatch>(R"({"hook_y": null})").isEmpty());
}

TEST(StylePatch, DifferenceCoversOnlyPatchSettings) {
    const Style base = Preset::bold().style;
    EXPECT_TRUE(StylePatch::difference(base, base).isEmpty());

    // Speaker colours, layout, logo scale and pause threshold lie outside what a patch covers.
    // Changing them gives an empty patch.
    Style uncovered = base;
    uncovered.captions.speakerColors = {"#000000"};
    uncovered.layout = LayoutMode::split;
    uncovered.logo.scale = 0.5;
    uncovered.cleanup.pauseThreshold = 1;
    EXPECT_TRUE(StylePatch::difference(base, uncovered).isEmpty());

    // The target has no captions y, and the patch leaves y alone rather than clearing it, so
    // applying it keeps 0.3.
    Style withY = base;
    withY.captions.y = 0.3;
    const StylePatch keepY = StylePatch::difference(withY, base);
    EXPECT_FALSE(keepY.captionY);
    EXPECT_EQ(keepY.applied(withY).captions.y, 0.3);

    Style longer = base;
    // A near-equal duration still counts as a change and is recorded exactly.
    longer.hook.duration = 3.0000001;
    EXPECT_EQ(StylePatch::difference(base, longer).hookDuration, 3.0000001);

    // Going from a style with an intro to one without sets introOutroEnabled to false, and
    // applying that clears the bumpers completely.
    Style bumpers = base;
    bumpers.introOutro.intro = "intro.mp4";
    const StylePatch noBumpers = StylePatch::difference(bumpers, base);
    EXPECT_EQ(noBumpers.introOutroEnabled, false);
    EXPECT_EQ(noBumpers.applied(bumpers).introOutro, IntroOutro{});
    EXPECT_FALSE(StylePatch::difference(base, bumpers).introOutroEnabled) << "a patch never adds bumpers";
}

TEST(StylePatch, ApplyingTheDifferenceGivesTheTarget) {
    Style base = Preset::bold().style;
    base.introOutro.outro = "outro.mp4";
    base.hook.y = 0.1;
    // Each starter gives two targets. The first is its style with a new hook y and no bumpers. The
    // second also keeps the base's bumpers and switches several other covered settings.
    std::vector<Style> targets;
    for (const Preset& preset : Preset::starters()) {
        Style t = preset.style;
        t.hook.y = 0.4;
        targets.push_back(t); // every covered setting of another preset, bumpers removed
        t.introOutro = base.introOutro;
        t.captions.y = 0.7;
        t.logo.enabled = true;
        t.logo.position = LogoStyle::Position::bottomLeft;
        t.cleanup.removePauses = true;
        t.captions.emoji = true;
        t.captions.colourBySpeaker = true;
        targets.push_back(t);
    }
    for (Style target : targets) {
        // Settings no patch reaches stay the base's.
        target.captions.speakerColors = base.captions.speakerColors;
        target.hook.colorName = base.hook.colorName;
        target.logo.scale = base.logo.scale;
        // Applying the difference must rebuild the target exactly, and the patch must survive
        // encoding and decoding unchanged.
        const StylePatch patch = StylePatch::difference(base, target);
        EXPECT_EQ(patch.applied(base), target);
        EXPECT_EQ(VantrelJSON::decode<StylePatch>(VantrelJSON::encode(patch)), patch);
    }
}

TEST(Preset, BuiltInsAndTheirJson) {
    // The starters come in the fixed order bold, clean, minimal, and each equals its own factory
    // result.
    const auto& starters = Preset::starters();
    ASSERT_EQ(starters.size(), 3u);
    EXPECT_EQ(starters[0], Preset::bold());
    EXPECT_EQ(starters[1], Preset::clean());
    EXPECT_EQ(starters[2], Preset::minimal());
    EXPECT_EQ(Preset::clean().style.captions.maxWordsPerLine, 6);
    EXPECT_EQ(Preset::minimal().style.hook.templateKind, HookStyle::Template::plain);

    // Top-level keys come out in sorted order with snake_case names.
    const Json json = VantrelJSON::toJson(Preset::bold());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"built_in", "episodes_started", "id", "name", "style", "summary"}));
    EXPECT_EQ(json["style"]["cleanup"]["filler_words"],
              Json({"um", "uh", "erm", "you know", "like", "i mean", "sort of"}));
    EXPECT_EQ(json["style"]["logo"]["position"], "top_right");
    for (const Preset& preset : starters)
        EXPECT_EQ(VantrelJSON::decode<Preset>(VantrelJSON::encode(preset)), preset);

    // episodes_started is required when reading, so dropping it throws.
    Json missing = json;
    missing.erase("episodes_started");
    EXPECT_THROW(VantrelJSON::fromJson<Preset>(missing), DocumentError);
}
