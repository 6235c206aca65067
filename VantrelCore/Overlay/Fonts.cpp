#include "Overlay/Fonts.h"
#include "Overlay/FontContext.h"

#include "VantrelCore.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <hb-ot.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace vantrel {

namespace {

// ---- the process-wide font set ----------------------------------------------
// Pango draws with fontconfig's current configuration; a change of it bumps a
// generation so every thread remakes its font map on its next text.

std::atomic<unsigned>& generation() {
    // Starts at 1, so it differs from a new ThreadContext's `seen` of 0.
    static std::atomic<unsigned> value{1};
    return value;
}

void addFolder(FcConfig* config, const fs::path& folder) {
    // An empty path adds nothing. A null config means fontconfig's current configuration.
    if (!folder.empty()) FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

void install(FcConfig* config) {
    FcConfigSetCurrent(config);  // takes its own reference
    // Drops the caller's reference, leaving fontconfig holding the configuration.
    FcConfigDestroy(config);
    // Bumped only after the new configuration is current, so a thread that rebuilds on the new
    // value reads the new set.
    generation().fetch_add(1);
}

// The shipped fonts join fontconfig's current configuration once, before
// anything reads it.
void addShippedFontsOnce() {
    static std::once_flag once;
    // call_once makes concurrent first callers wait until the shipped folder has been added
    // exactly once.
    std::call_once(once, [] {
        FcInit();
        addFolder(nullptr, Fonts::bundledFontsFolder());
    });
}

// A new reference to the current configuration, with the shipped fonts in.
FcConfig* currentConfig() {
    addShippedFontsOnce();
    // The caller owns this reference and must release it with FcConfigDestroy, as listFaces does.
    return FcConfigReference(nullptr);
}

// Per-thread Pango state. `seen` is the generation the map and context were built for.
struct ThreadContext {
    unsigned seen = 0;
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    void reset() {
        if (context) g_object_unref(context);
        if (map) g_object_unref(map);
        context = nullptr;
        map = nullptr;
    }
    ~ThreadContext() { reset(); }

    void refresh() {
        const unsigned now = generation().load();
        // Cheap path for every text call: nothing is rebuilt while the generation is unchanged.
        if (context && seen == now) return;
        reset();
        seen = now;
        addShippedFontsOnce();
        // A fresh map and context replace the ones built for the older generation.
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        // Metric hinting off, no hint style and unrounded glyph positions keep measured widths
        // proportional to the size instead of snapping to whole pixels.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
};

ThreadContext& threadContext() {
    // Each thread builds its own context on first use; the destructor releases it when the thread
    // ends.
    thread_local ThreadContext context;
    // Every access checks the generation, so a font-set change is picked up on the thread's next
    // text.
    context.refresh();
    return context;
}

// ---- looking faces up ---------------------------------------------------------

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Compares with ICU case folding, so names outside ASCII also match regardless of case.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    const auto ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

std::vector<std::string> strings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    // Reads value indices 0, 1, 2, … until fontconfig reports no match, collecting every value of
    // the property.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

std::string first(FcPattern* pattern, const char* object) {
    auto values = strings(pattern, object);
    // An empty string when the face lacks the property.
    return values.empty() ? std::string{} : values.front();
}

bool anyEqual(FcPattern* pattern, const char* object, std::string_view name) {
    for (const auto& value : strings(pattern, object))
        if (sameIgnoringCase(value, name)) return true;
    return false;
}

// Every face of the current configuration, in a stable order (by file, then index).
std::vector<PatternPtr> listFaces() {
    FcConfig* config = currentConfig();
    PatternPtr all(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_STYLE, FC_WEIGHT,
                                            FC_SLANT, FC_WIDTH, FC_FILE, FC_INDEX, nullptr);
    // The list is filtered by an empty pattern, so every face of the configuration is returned;
    // the configuration reference is released just after.
    std::unique_ptr<FcFontSet, FontSetDeleter> list(FcFontList(config, all.get(), objects));
    FcObjectSetDestroy(objects);
    FcConfigDestroy(config);
    std::vector<PatternPtr> faces;
    if (!list) return faces;
    for (int i = 0; i < list->nfont; ++i) {
        // The font set releases its own references when `list` is destroyed, so each kept pattern
        // first gets its own reference for the PatternPtr.
        FcPatternReference(list->fonts[i]);
        faces.emplace_back(list->fonts[i]);
    }
    // Sorting by file path, then face index, makes each "first match" below independent of
    // fontconfig's listing order.
    auto key = [](const PatternPtr& p) {
        int index = 0;
        FcPatternGetInteger(p.get(), FC_INDEX, 0, &index);
        return std::pair{first(p.get(), FC_FILE), index};
    };
    std::sort(faces.begin(), faces.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return faces;
}

// What Pango needs to find the same face again through fontconfig.
PangoFontDescription* describe(FcPattern* face) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, first(face, FC_FAMILY).c_str());
    // Defaults are kept when the face lacks a property.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    FcPatternGetInteger(face, FC_WIDTH, 0, &width);
    // FcWeightToOpenType converts fontconfig's weight scale to the OpenType numbers that
    // PangoWeight uses.
    pango_font_description_set_weight(description, static_cast<PangoWeight>(FcWeightToOpenType(weight)));
    pango_font_description_set_style(description, slant == FC_SLANT_ITALIC    ? PANGO_STYLE_ITALIC
                                                  : slant == FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE
                                                                              : PANGO_STYLE_NORMAL);
    constexpr std::pair<int, PangoStretch> stretches[] = {
        {FC_WIDTH_ULTRACONDENSED, PANGO_STRETCH_ULTRA_CONDENSED}, {FC_WIDTH_EXTRACONDENSED, PANGO_STRETCH_EXTRA_CONDENSED},
        {FC_WIDTH_CONDENSED, PANGO_STRETCH_CONDENSED},            {FC_WIDTH_SEMICONDENSED, PANGO_STRETCH_SEMI_CONDENSED},
        {FC_WIDTH_NORMAL, PANGO_STRETCH_NORMAL},                  {FC_WIDTH_SEMIEXPANDED, PANGO_STRETCH_SEMI_EXPANDED},
        {FC_WIDTH_EXPANDED, PANGO_STRETCH_EXPANDED},              {FC_WIDTH_EXTRAEXPANDED, PANGO_STRETCH_EXTRA_EXPANDED},
        {FC_WIDTH_ULTRAEXPANDED, PANGO_STRETCH_ULTRA_EXPANDED}};
    PangoStretch stretch = PANGO_STRETCH_NORMAL;
    // Picks the Pango stretch whose fontconfig width is nearest the face's. The strict < keeps the
    // earlier entry on a tie.
    int nearest = 1000;
    for (const auto& [fcWidth, pangoStretch] : stretches)
        if (std::abs(fcWidth - width) < nearest) {
            nearest = std::abs(fcWidth - width);
            stretch = pangoStretch;
        }
    pango_font_description_set_stretch(description, stretch);
    return description;
}

Font fontFor(FcPattern* face, double size) {
    Font font;
    font.fullName = first(face, FC_FULLNAME);
    font.postScriptName = first(face, FC_POSTSCRIPT_NAME);
    font.family = first(face, FC_FAMILY);
    font.size = size;
    PangoFontDescription* description = describe(face);
    // Size is absolute, in Pango units, and clamped to 0.01 px so a zero or negative size still
    // gives a positive one.
    pango_font_description_set_absolute_size(description, std::max(size, 0.01) * PANGO_SCALE);
    // The shared_ptr frees the description with Pango's function; copies of a Font share it.
    font.description.reset(description, pango_font_description_free);
    return font;
}

// The face of the family that fontconfig would choose for plain text (regular
// weight when there is one), as the family's first listed face.
std::optional<Font> familyFont(const std::vector<PatternPtr>& faces, std::string_view name, double size) {
    std::vector<FcPattern*> members;
    for (const auto& face : faces)
        if (anyEqual(face.get(), FC_FAMILY, name)) members.push_back(face.get());
    if (members.empty()) return std::nullopt;
    // Distance from plain text: weight and width distance from regular and normal, plus 1000 for
    // any non-roman slant. Example: a bold upright face scores 120 against a regular italic's
    // 1000.
    auto distance = [](FcPattern* p) {
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        FcPatternGetInteger(p, FC_WIDTH, 0, &width);
        return std::abs(weight - FC_WEIGHT_REGULAR) + 1000 * (slant != FC_SLANT_ROMAN) +
               std::abs(width - FC_WIDTH_NORMAL);
    };
    // min_element returns the first of equal distances, so the file-order sort breaks ties.
    FcPattern* best = *std::min_element(members.begin(), members.end(),
                                        [&](FcPattern* a, FcPattern* b) { return distance(a) < distance(b); });
    return fontFor(best, size);
}

std::optional<Font> lookUp(const std::vector<PatternPtr>& faces, std::string_view name, double size) {
    if (name.empty()) return std::nullopt;
    // All faces are tried by full name before any by PostScript name, and only then by family.
    for (const auto& face : faces)
        if (anyEqual(face.get(), FC_FULLNAME, name)) return fontFor(face.get(), size);
    for (const auto& face : faces)
        if (anyEqual(face.get(), FC_POSTSCRIPT_NAME, name)) return fontFor(face.get(), size);
    return familyFont(faces, name, size);
}

// Faces that styles name but this system does not have, and the shipped face
// that plays the same part.
constexpr std::pair<std::string_view, std::string_view> standIns[] = {
    {"Avenir Next Heavy", "Inter Extra Bold"},
    {"AvenirNext-Heavy", "Inter Extra Bold"},
    {"Avenir Next", "Inter Bold"},
    {"Apple Color Emoji", "Noto Color Emoji"},
    {"AppleColorEmoji", "Noto Color Emoji"},
    {"Menlo", "DejaVu Sans Mono"},
    {"Menlo-Regular", "DejaVu Sans Mono"},
};

constexpr std::string_view boldInterfaceFace = "Inter Bold";

} // namespace

namespace {
// Copies the description, so the cached Font stays at its original size.
Font resized(Font font, double size) {
    PangoFontDescription* description = pango_font_description_copy(font.description.get());
    pango_font_description_set_absolute_size(description, std::max(size, 0.01) * PANGO_SCALE);
    font.description.reset(description, pango_font_description_free);
    font.size = size;
    return font;
}

Font resolveUncached(std::string_view name, double size);
} // namespace

// Listing every face is slow on a full system, and overlays ask for the same
// few names again and again: keep what each name resolved to per font set.
Font resolveFont(std::string_view name, double size) {
    // The mutex guards only the map. Resolution runs unlocked, so two threads may resolve one name
    // at once; emplace then keeps the first entry.
    static std::mutex mutex;
    static std::map<std::pair<unsigned, std::string>, Font> resolved;
    // The generation in the key keeps answers from an older font set from being reused.
    const std::pair<unsigned, std::string> key{generation().load(), std::string(name)};
    {
        std::lock_guard lock(mutex);
        if (auto found = resolved.find(key); found != resolved.end()) return resized(found->second, size);
    }
    Font font = resolveUncached(name, size);
    std::lock_guard lock(mutex);
    // Clearing past 256 entries bounds memory; entries from old generations go too.
    if (resolved.size() > 256) resolved.clear();
    resolved.emplace(key, font);
    return font;
}

namespace {
Font resolveUncached(std::string_view name, double size) {
    // Each uncached call lists the whole font set.
    const auto faces = listFaces();
    if (auto font = lookUp(faces, name, size)) return *font;
    for (const auto& [known, standIn] : standIns)
        if (sameIgnoringCase(known, name))
            if (auto font = lookUp(faces, standIn, size)) return *font;
    if (auto font = lookUp(faces, boldInterfaceFace, size)) return *font;

    // Nothing shipped either: whatever fontconfig gives for bold sans.
    Font font;
    font.family = "Sans";
    font.fullName = "Sans Bold";
    font.size = size;
    // Reached only when even the bold interface face is missing. The description is left to
    // whatever fontconfig gives for a bold sans.
    PangoFontDescription* description = pango_font_description_from_string("Sans Bold");
    pango_font_description_set_absolute_size(description, std::max(size, 0.01) * PANGO_SCALE);
    font.description.reset(description, pango_font_description_free);
    return font;
}
} // namespace

FontMetrics fontMetrics(const Font& font) {
    PangoContext* context = FontContext::current();
    // Loaded through the calling thread's map. When no font loads, all three metrics stay zero.
    PangoFont* loaded = pango_font_map_load_font(FontContext::fontMap(), context, font.description.get());
    FontMetrics result;
    if (!loaded) return result;
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
    result.ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
    result.descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
    pango_font_metrics_unref(metrics);

    // Cap height relative to the ascender, both in the shaping font's own scale.
    result.capHeight = result.ascent * 0.7;
    if (hb_font_t* hb = pango_font_get_hb_font(loaded)) {
        hb_position_t cap = 0, ascender = 0;
        if (hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) &&
            hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender) && cap > 0 &&
            ascender > 0)
            result.capHeight = result.ascent * cap / double(ascender);
    }
    g_object_unref(loaded);
    return result;
}

namespace FontContext {
// Each call runs the generation check in threadContext.
PangoContext* current() { return threadContext().context; }
PangoFontMap* fontMap() { return threadContext().map; }
} // namespace FontContext

namespace Fonts {

std::vector<std::string> installedFamilies() {
    std::set<std::string> families;
    for (const auto& face : listFaces()) {
        const std::string family = first(face.get(), FC_FAMILY);
        // Empty names and names starting with '.' are skipped; the set removes duplicates and
        // sorts by code points.
        if (!family.empty() && family.front() != '.') families.insert(family);
    }
    return {families.begin(), families.end()};
}

void prepare() { addShippedFontsOnce(); }

fs::path bundledFontsFolder() {
    // An empty path when the resource lookup gives none, which addFolder then skips.
    auto folder = VantrelCore::resource("Fonts");
    return folder ? *folder : fs::path{};
}

void useOnlyFontsIn(const fs::path& folder) {
    // Running the one-time setup first means it cannot later add the shipped folder into the
    // configuration installed here.
    addShippedFontsOnce();
    // A new empty configuration, so only this folder's fonts are available.
    FcConfig* config = FcConfigCreate();
    addFolder(config, folder);
    install(config);
}

void useSystemFonts() {
    addShippedFontsOnce();
    // Builds a configuration from the system's font settings; being new, it needs the shipped
    // folder added again.
    FcConfig* config = FcInitLoadConfigAndFonts();
    addFolder(config, bundledFontsFolder());
    install(config);
}

} // namespace Fonts

} // namespace vantrel
