/*
 * Pure functions that turn app-model values into what the sidebar shows; they hold no state, and
 * SidebarModel calls them again whenever its inputs change.
 */
#include "Shell/SidebarRules.h"

#include "Pipeline/EpisodeController.h"

namespace vantrel::SidebarRules {

bool isSelected(const SidebarItem& row, const std::optional<SidebarItem>& selection) {
    // No selection is compared as the library item, so the library row is highlighted by default.
    return row == selection.value_or(SidebarItem::library());
}

std::optional<QString> episodesMeta(std::size_t count) {
    // Zero episodes gives no text; 3 gives "3".
    if (count < 1) return std::nullopt;
    return QString::number(count);
}

AgentChipLook agentChip(AgentKind agent, const std::map<AgentKind, AgentSignIn>& states) {
    AgentChipLook look;
    look.name = displayName(agent);
    look.letter = look.name.left(1);
    const auto found = states.find(agent);
    // An agent with no entry in the map has not answered yet and shows "Checking".
    if (found == states.end()) {
        look.stateText = QStringLiteral("Checking");
        look.stateColor = QStringLiteral("#8A8A94");
        return look;
    }
    switch (found->second.state) {
    case AgentSignIn::State::notInstalled:
        look.stateText = QStringLiteral("Not installed");
        look.stateColor = QStringLiteral("#F5B544");
        break;
    case AgentSignIn::State::signedOut:
        look.stateText = QStringLiteral("Signed out");
        look.stateColor = QStringLiteral("#F5B544");
        break;
    case AgentSignIn::State::signedIn:
        look.stateText = QStringLiteral("Connected");
        look.stateColor = QStringLiteral("#2DD4BF");
        break;
    }
    return look;
}

std::vector<RecentRow> recentRows(const std::vector<EpisodeSummary>& episodes,
                                  const QHash<QString, EpisodeController*>& controllers,
                                  const std::optional<SidebarItem>& selection) {
    std::vector<RecentRow> rows;
    for (const EpisodeSummary& episode : episodes) {
        // Stops at twelve rows, so only the first recentLimit episodes in the given order appear.
        if (rows.size() == recentLimit) break;
        RecentRow row;
        row.url = episode.url;
        row.help = episode.title;
        // A controller looked up by the episode's url supplies the live title and status; help
        // keeps the library title either way.
        if (const EpisodeController* live = controllers.value(episode.url)) {
            row.title = live->title();
            row.status = live->status();
        } else {
            row.title = episode.title;
            row.status = episode.status;
        }
        // Only an episode selection with the same url marks a row; a navigation selection marks
        // none.
        row.selected = selection && *selection == SidebarItem::episode(episode.url);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vantrel::SidebarRules
