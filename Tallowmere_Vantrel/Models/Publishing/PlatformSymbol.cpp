/*
 * Maps each platform to its symbol name with one switch.
 */
#include "Publishing/PlatformSymbol.h"

namespace vantrel {

QString symbolName(Platform platform) {
    switch (platform) {
    case Platform::youtube: return QStringLiteral("play.rectangle");
    case Platform::tiktok: return QStringLiteral("music.note");
    case Platform::instagram: return QStringLiteral("camera");
    case Platform::linkedin: return QStringLiteral("briefcase");
    case Platform::x: return QStringLiteral("xmark");
    case Platform::threads: return QStringLiteral("at");
    case Platform::facebook: return QStringLiteral("f.square");
    }
    // A value outside the enumerators gets an empty name.
    return {};
}

} // namespace vantrel
