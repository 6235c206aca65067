/*
 * Maps each publisher kind to its stored text and back through one four-entry table, so both
 * directions stay in step; a kind not in the table gives an empty string, and text that matches no
 * entry exactly gives none.
 */
#include "App/PublisherKind.h"

#include <array>
#include <utility>

namespace vantrel {
namespace {
constexpr std::array<std::pair<PublisherKind, const char*>, 4> names{{
    {PublisherKind::publora, "publora"},
    {PublisherKind::uploadpost, "uploadpost"},
    {PublisherKind::postiz, "postiz"},
    {PublisherKind::postbridge, "postbridge"},
}};
}

QString rawValue(PublisherKind kind) {
    for (const auto& [k, name] : names)
        if (k == kind) return QString::fromLatin1(name);
    return {};
}

std::optional<PublisherKind> publisherKindFromRaw(const QString& raw) {
    for (const auto& [k, name] : names)
        if (raw == QLatin1String(name)) return k;
    return std::nullopt;
}

} // namespace vantrel
