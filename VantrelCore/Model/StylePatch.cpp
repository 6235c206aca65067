/*
 * Applies, counts and derives a clip's changes to the episode style. The plain fields come from
 * the header's X-macro list, expanded once per operation, so adding a field there updates all five
 * functions together. Three fields are handled by hand: captionY and hookY can only set a y, and
 * introOutroEnabled can only clear the bumpers.
 */
#include "Model/StylePatch.h"

namespace vantrel {

// Counts every present optional, including introOutroEnabled set to true, which changes nothing. A
// patch holding only that true value is therefore not empty.
int StylePatch::changeCount() const {
    int count = 0;
#define VANTREL_COUNT(name, type, member) count += name.has_value();
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_COUNT)
#undef VANTREL_COUNT
    count += captionY.has_value() + hookY.has_value() + introOutroEnabled.has_value();
    return count;
}

Style StylePatch::applied(const Style& style) const {
    Style result = style;
#define VANTREL_APPLY(name, type, member) \
    if (name) result.member = *name;
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_APPLY)
#undef VANTREL_APPLY
    if (captionY) result.captions.y = *captionY;
    if (hookY) result.hook.y = *hookY;
    // Comparing the optional with false holds only when it is present and false. Absent or true
    // leaves both bumpers untouched.
    if (introOutroEnabled == false) result.introOutro = IntroOutro{};
    return result;
}

// A plain field is copied whenever the two sides differ. A y that target drops is not recorded,
// because a patch cannot remove one. Bumpers that change but stay non-empty are not recorded
// either: base intro "a" against target intro "b" gives no introOutro change. Applying the result
// to base reproduces target apart from those cases.
StylePatch StylePatch::difference(const Style& base, const Style& target) {
    StylePatch patch;
#define VANTREL_DIFFER(name, type, member) \
    if (!(base.member == target.member)) patch.name = target.member;
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_DIFFER)
#undef VANTREL_DIFFER
    if (target.captions.y && target.captions.y != base.captions.y) patch.captionY = target.captions.y;
    if (target.hook.y && target.hook.y != base.hook.y) patch.hookY = target.hook.y;
    if (!base.introOutro.isEmpty() && target.introOutro.isEmpty()) patch.introOutroEnabled = false;
    return patch;
}

void StylePatch::encode(JsonWriter& out) const {
#define VANTREL_ENCODE(name, type, member) out.field(#name, name);
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_ENCODE)
#undef VANTREL_ENCODE
    out.field("captionY", captionY);
    out.field("hookY", hookY);
    out.field("introOutroEnabled", introOutroEnabled);
}

// Every key is optional, and a missing key leaves that setting unchanged.
StylePatch StylePatch::decode(const JsonReader& in) {
    StylePatch patch;
#define VANTREL_DECODE(name, type, member) patch.name = in.optionalField<type>(#name);
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_DECODE)
#undef VANTREL_DECODE
    patch.captionY = in.optionalField<double>("captionY");
    patch.hookY = in.optionalField<double>("hookY");
    patch.introOutroEnabled = in.optionalField<bool>("introOutroEnabled");
    return patch;
}

} // namespace vantrel
