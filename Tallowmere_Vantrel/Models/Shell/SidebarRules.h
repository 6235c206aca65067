#pragma once
// What the sidebar shows, worked out from the app model's values: which row
// is highlighted, the episode count, the recent episodes with their live
// status, and the agent chip's words and colour.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "App/SidebarItem.h"
#include "Library/EpisodeStatus.h"
#include "Library/EpisodeSummary.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace vantrel {
class EpisodeController;
}

namespace vantrel::SidebarRules {

// The recent list shows at most this many episodes, in the library's order.
inline constexpr std::size_t recentLimit = 12;

// A navigation row is highlighted when the selection is its item; no
// selection counts as the library.
bool isSelected(const SidebarItem& row, const std::optional<SidebarItem>& selection);

// The count beside "Episodes"; none without episodes.
std::optional<QString> episodesMeta(std::size_t count);

struct AgentChipLook {
    QString name;
    QString letter;
    QString stateText;
    QString stateColor; // "#RRGGBB"
    bool operator==(const AgentChipLook&) const = default;
};
// No answer yet for the agent reads as still checking.
AgentChipLook agentChip(AgentKind agent, const std::map<AgentKind, AgentSignIn>& states);

struct RecentRow {
    QString url;
    QString title; // the open episode's own title when it has one
    QString help;  // the library title
    EpisodeStatus status = EpisodeStatus::Idle;
    bool selected = false;
    bool operator==(const RecentRow&) const = default;

    Tone tone() const { return statusTone(status); }
    QString statusLabel() const { return label(status); }
    QString accessibleName() const { return help + QStringLiteral(", ") + statusLabel(); }
};
// An open episode shows its controller's status and title, so the row
// follows the work without waiting for the next library scan.
std::vector<RecentRow> recentRows(const std::vector<EpisodeSummary>& episodes,
                                  const QHash<QString, EpisodeController*>& controllers,
                                  const std::optional<SidebarItem>& selection);

} // namespace vantrel::SidebarRules
