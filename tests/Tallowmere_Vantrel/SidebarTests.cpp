// The sidebar's rules and its live view of the app model: the highlighted
// row, the episode count, the recent episodes and the agent chip.

#include "EpisodeFixtures.h"

#include "Pipeline/EpisodeController.h"
#include "Shell/SidebarModel.h"
#include "Shell/SidebarRules.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;

TEST(SidebarRules, EpisodeStatusesMapToTheirDotTones) {
    const std::vector<std::pair<EpisodeStatus, Tone>> table{
        {EpisodeStatus::NotStarted, Tone::Neutral}, {EpisodeStatus::Transcribing, Tone::Working},
        {EpisodeStatus::Planning, Tone::Working},   {EpisodeStatus::Rendering, Tone::Working},
        {EpisodeStatus::Ready, Tone::Ready},        {EpisodeStatus::Scheduled, Tone::Scheduled},
        {EpisodeStatus::Posted, Tone::Scheduled},   {EpisodeStatus::Exported, Tone::Neutral},
        {EpisodeStatus::Paused, Tone::Limit},       {EpisodeStatus::Attention, Tone::Error},
        {EpisodeStatus::Idle, Tone::Neutral},
    };
    // Each status is named in a failing check, so the status that broke is easy to see.
    for (const auto& [status, tone] : table) EXPECT_EQ(statusTone(status), tone) << caseName(status).toStdString();
}

// A missing selection highlights the library row, and an episode's selection highlights none of
// the three fixed rows.
TEST(SidebarRules, OnlyTheRowOfTheSelectionIsHighlightedAndNoneMeansTheLibrary) {
    const auto library = SidebarItem::library();
    const SidebarItem presets{SidebarItem::Kind::presets, {}};
    const SidebarItem settings{SidebarItem::Kind::settings, {}};
    struct Case {
        const char* name;
        std::optional<SidebarItem> selection;
        bool library, presets, settings;
    };
    const std::vector<Case> cases{
        {"none", std::nullopt, true, false, false},
        {"library", library, true, false, false},
        {"presets", presets, false, true, false},
        {"settings", settings, false, false, true},
        {"an episode", SidebarItem::episode("/e/A"), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SidebarRules::isSelected(library, c.selection), c.library);
        EXPECT_EQ(SidebarRules::isSelected(presets, c.selection), c.presets);
        EXPECT_EQ(SidebarRules::isSelected(settings, c.selection), c.settings);
    }
    // An empty library gives no count at all rather than "0"; from one episode on, the count is
    // the plain number.
    EXPECT_EQ(SidebarRules::episodesMeta(0), std::nullopt);
    EXPECT_EQ(SidebarRules::episodesMeta(1), QString("1"));
    EXPECT_EQ(SidebarRules::episodesMeta(13), QString("13"));
}

// An agent absent from the map reads "Checking"; not installed and signed out share the same
// amber, and a connected agent is teal whether or not a plan is named.
TEST(SidebarRules, AgentChipReadsTheAgentsSignInState) {
    using Look = SidebarRules::AgentChipLook;
    struct Case {
        const char* name;
        AgentKind agent;
        std::map<AgentKind, AgentSignIn> states;
        Look expected;
    };
    const std::vector<Case> cases{
        {"no answer yet", AgentKind::claude, {{AgentKind::codex, AgentSignIn::signedIn()}},
         {"Claude Code", "C", "Checking", "#8A8A94"}},
        {"codex not installed", AgentKind::codex, {{AgentKind::codex, AgentSignIn::notInstalled()}},
         {"Codex", "C", "Not installed", "#F5B544"}},
        {"signed out", AgentKind::claude, {{AgentKind::claude, AgentSignIn::signedOut()}},
         {"Claude Code", "C", "Signed out", "#F5B544"}},
        {"signed in with a plan", AgentKind::claude, {{AgentKind::claude, AgentSignIn::signedIn("max")}},
         {"Claude Code", "C", "Connected", "#2DD4BF"}},
        {"signed in without one", AgentKind::codex, {{AgentKind::codex, AgentSignIn::signedIn()}},
         {"Codex", "C", "Connected", "#2DD4BF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SidebarRules::agentChip(c.agent, c.states), c.expected);
    }
}

namespace {

// A library of hand-made episodes, newest first by their update times.
struct SidebarPlace {
    ModelPlace place;
    std::unique_ptr<AppModel> model;
    SidebarModel sidebar;

    // Episode n is updated on day n of the same month, so the highest n is newest; the zero below
    // 10 keeps each timestamp well formed.
    explicit SidebarPlace(int episodes) {
        for (int n = 1; n <= episodes; ++n)
            test::writeEpisode(place.root(), "E" + std::to_string(n), "Episode " + std::to_string(n),
                               {{"transcribe", "done"}},
                               "2026-03-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "T10:00:00Z");
        // The model is made after the episodes are written, so its first scan finds them all.
        model = place.makeModel();
        sidebar.setAppModel(model.get());
    }
    QString folder(const std::string& name) const { return qpath(place.root() / name); }
    // One role's value for one row of the recent list, read through the list's model index.
    QVariant cell(int row, int role) const { return sidebar.recent()->data(sidebar.recent()->index(row), role); }
};

} // namespace

TEST(SidebarModel, RecentListShowsTheFirstTwelveInTheLibrarysOrderAndTheCountOfAll) {
    SidebarPlace thirteen(13);
    ASSERT_EQ(thirteen.model->episodes().size(), 13u);
    // Thirteen episodes, but the list stops at twelve; the count still shows all thirteen.
    ASSERT_EQ(thirteen.sidebar.recent()->count(), 12);
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(thirteen.cell(row, RecentEpisodesModel::UrlRole).toString(),
                  thirteen.model->episodes()[static_cast<std::size_t>(row)].url);
    // The newest update comes first, so row 0 is Episode 13.
    EXPECT_EQ(thirteen.cell(0, RecentEpisodesModel::TitleRole).toString(), "Episode 13");
    EXPECT_EQ(thirteen.sidebar.episodesMeta(), "13");

    SidebarPlace none(0);
    EXPECT_EQ(none.sidebar.recent()->count(), 0);
    EXPECT_EQ(none.sidebar.episodesMeta(), "");

    // A new episode on disk shows after the next scan.
    QSignalSpy counted(none.sidebar.recent(), &RecentEpisodesModel::countChanged);
    test::writeEpisode(none.place.root(), "New", "New one");
    none.model->reloadEpisodes();
    // A rescan that finds a new episode changes the count exactly once.
    EXPECT_EQ(counted.count(), 1);
    EXPECT_EQ(none.sidebar.episodesMeta(), "1");
    // The name read aloud joins the title and its status label.
    EXPECT_EQ(none.cell(0, RecentEpisodesModel::AccessibleNameRole).toString(), "New one, Idle");
}

TEST(SidebarModel, SelectionMovesTheHighlightWithoutRebuildingTheRows) {
    SidebarPlace library(3);
    // The spies show that moving the selection only changes cells, never rebuilding the list.
    QSignalSpy resets(library.sidebar.recent(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(library.sidebar.recent(), &QAbstractItemModel::dataChanged);
    EXPECT_EQ(library.sidebar.highlightedNav(), "library");

    library.sidebar.openEpisode(library.folder("E2"));
    EXPECT_EQ(*library.model->selection(), SidebarItem::episode(library.folder("E2")));
    EXPECT_EQ(library.sidebar.highlightedNav(), "");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(library.cell(row, RecentEpisodesModel::SelectedRole).toBool(),
                  library.cell(row, RecentEpisodesModel::UrlRole).toString() == library.folder("E2"));

    library.sidebar.choose("presets");
    EXPECT_EQ(library.sidebar.highlightedNav(), "presets");
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(library.cell(row, RecentEpisodesModel::SelectedRole).toBool());

    library.model->setSelection(std::nullopt);
    EXPECT_EQ(library.sidebar.highlightedNav(), "library");
    EXPECT_EQ(resets.count(), 0);
    // Choosing presets clears the episode row, and clearing the selection then touches no row at
    // all, so two changes in all.
    EXPECT_EQ(changes.count(), 2); // the row selected, then unselected
}

TEST(SidebarModel, AnOpenEpisodeShowsItsControllersLiveStatusAndTitle) {
    SidebarPlace library(2);
    const QString first = library.model->episodes().front().url;
    // E2 was updated last, so it leads the list.
    ASSERT_EQ(first, library.folder("E2"));
    EXPECT_EQ(Tone(library.cell(0, RecentEpisodesModel::ToneRole).toInt()), Tone::Neutral);

    // The agent starts planning: the controller sees it before any rescan.
    EpisodeController* open = library.model->controller(first);
    // The record on disk now holds a new title and a running plan, but only the controller rereads
    // it; the library keeps its older scan.
    test::writeEpisode(library.place.root(), "E2", "Renamed on disk", {{"transcribe", "done"}, {"plan", "running"}},
                       "2026-03-02T10:00:00Z");
    open->reload();
    EXPECT_EQ(EpisodeStatus(library.cell(0, RecentEpisodesModel::StatusRole).toInt()), EpisodeStatus::Planning);
    EXPECT_EQ(Tone(library.cell(0, RecentEpisodesModel::ToneRole).toInt()), Tone::Working);
    EXPECT_EQ(library.cell(0, RecentEpisodesModel::StatusLabelRole).toString(), "Finding clips");
    EXPECT_EQ(library.cell(0, RecentEpisodesModel::TitleRole).toString(), "Renamed on disk");
    EXPECT_EQ(library.cell(0, RecentEpisodesModel::HelpRole).toString(), "Episode 2");
    // The row takes its status and title from the live controller, while the help text and the
    // name read aloud keep the library's title.
    EXPECT_EQ(library.cell(0, RecentEpisodesModel::AccessibleNameRole).toString(), "Episode 2, Finding clips");

    // Opened while its project record can't be read: the folder's name, the library title as help.
    std::filesystem::remove(library.place.root() / "E1" / "project.json");
    // Opening a controller whose record can't be read shows the folder's name as the title.
    library.model->controller(library.folder("E1"));
    EXPECT_EQ(library.cell(1, RecentEpisodesModel::TitleRole).toString(), "E1");
    EXPECT_EQ(library.cell(1, RecentEpisodesModel::HelpRole).toString(), "Episode 1");

    // A forgotten controller hands the row back to the library's values.
    library.model->forget(first);
    library.model->reloadEpisodes();
    // After the controller is forgotten, the row goes back to the library's values, and the rescan
    // has by now read the renamed, planning record too.
    EXPECT_EQ(EpisodeStatus(library.cell(0, RecentEpisodesModel::StatusRole).toInt()), EpisodeStatus::Planning); // the rescan saw it too
    EXPECT_EQ(library.cell(0, RecentEpisodesModel::TitleRole).toString(), "Renamed on disk");
}

TEST(SidebarModel, AgentChipFollowsTheAgentAndTheRefresh) {
    SidebarPlace library(0);
    QSignalSpy changed(&library.sidebar, &SidebarModel::agentChanged);
    EXPECT_EQ(library.sidebar.agentName(), "Claude Code");
    // Before any refresh there is no answer, so the chip reads "Checking" for the default agent.
    EXPECT_EQ(library.sidebar.agentStateText(), "Checking");

    library.model->setAgent(AgentKind::codex);
    EXPECT_EQ(library.sidebar.agentName(), "Codex");
    EXPECT_EQ(library.sidebar.agentLetter(), "C");
    library.model->setSignInCheck([](AgentKind agent, std::function<void(AgentSignIn)> answer) {
        answer(agent == AgentKind::codex ? AgentSignIn::notInstalled() : AgentSignIn::signedIn());
    });
    // Refreshing without a callback still updates the chip; the check above answers during the
    // call.
    library.model->refreshAgents();
    EXPECT_EQ(library.sidebar.agentStateText(), "Not installed");
    EXPECT_EQ(library.sidebar.agentStateColor(), "#F5B544");
    EXPECT_EQ(changed.count(), 2); // the agent, then its answer; claude's answer changes nothing shown

    library.sidebar.choose("settings");
    // Choosing settings in the sidebar sets the app model's selection to match.
    EXPECT_EQ(library.model->selectionKind(), "settings");
}
