// The episode screen with long texts from its files, the agent and the
// exporter, in the main window at its smallest: whatever a text holds, the
// header's buttons stay inside the window, and the export's own words match
// the files it wrote.

#include "JourneyWindow.h"
#include "../OneClipEpisode.h"

#include "Episode/ExportRun.h"
#include "Episode/ExportSheetModel.h"
#include "Model/CopyFile.h"
#include "Pipeline/EpisodeController.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using namespace vantrel::test;
namespace fs = std::filesystem;

namespace {

const QSize smallest{1100, 700};

// One word that no line can break, and a run of ordinary words; each longer than the window is wide.
const QString longWord = QString("Unbreakable").repeated(20);
const QString longWords = QString("and then the long story goes on ").repeated(7).trimmed();

// "talk-final-v2" over a real video with one clip, its transcript and its written copy.
fs::path writeTalk(FreshHome& home, const std::string& title = "talk-final-v2") {
    const fs::path path = home.episodes() / "Talk";
    writeOneClipEpisode(path, {.source = frameIndexVideo,
                               .steps = {{"transcribe", "done"}, {"plan", "done"}},
                               .transcript = transcriptSpreadOver(12, 4),
                               .clipStart = 0.5,
                               .clipEnd = 3.5,
                               .hook = "Hook",
                               .analysed = true});
    auto record = nlohmann::json::parse(readFile(path / "project.json"));
    record["title"] = title;
    writeJson(path / "project.json", record);
    CopyFile copy;
    copy.episode.titles = {"How we ship on Fridays"};
    VantrelJSON::write(copy, path / "copy.json");
    return path;
}

struct EpisodeJourney {
    fs::path path; // set while the journey's home is prepared
    JourneyWindow journey;
    QStringList revealed; // what the file manager was asked to show
    QString sheetResult;  // the sheet's outcome of the last export

    explicit EpisodeJourney(const std::function<void(const fs::path&)>& change = {})
        : journey({.size = smallest, .prepare = [this, change](FreshHome& home) {
                       path = writeTalk(home);
                       if (change) change(path);
                   }, .wire = {}}) {
        if (!journey.window) return;
        journey.model->setSelection(SidebarItem::episode(qpath(path)));
        ExportRun::of(controller())->setReveal([this](const QString& folder) { revealed << folder; });
        (void)journey.waitShown("exportButton");
    }
    EpisodeController* controller() const { return journey.model->controller(qpath(path)); }
    QString text(const QString& name) const {
        QQuickItem* item = journey.shown(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    // The header's buttons and the sidebar's agent chip each show whole.
    void expectHeaderInside() const {
        for (const char* name : {"exportButton", "scheduleButton", "statusChip", "episodeMenu", "agentChip", "tabBar"}) {
            QQuickItem* item = journey.shown(name);
            ASSERT_NE(item, nullptr) << name << " is not on screen";
            EXPECT_TRUE(journey.inside(item))
                << name << " reaches " << item->mapToScene({item->width(), 0}).x() << " of " << journey.window->width();
        }
    }

    // Export through the sheet into `destination`, with the clips and
    // captions unticked (nothing to render), and close the sheet.
    void exportTo(const fs::path& destination) {
        journey.click(journey.waitShown("exportButton"));
        ASSERT_NE(journey.waitShown("exportNow"), nullptr);
        for (const char* option : {"option_clips", "option_captions"}) journey.click(journey.shown(option));
        QQuickItem* loader = journey.shown("exportSheetLoader");
        ASSERT_NE(loader, nullptr);
        QObject* popup = loader->property("item").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        auto* sheet = qobject_cast<ExportSheetModel*>(popup->property("model").value<QObject*>());
        ASSERT_NE(sheet, nullptr);
        ASSERT_FALSE(sheet->options().clips || sheet->options().captions);
        fs::create_directories(destination);
        sheet->setFolder(qpath(destination)); // what the folder chooser hands over
        hands::settle(100);
        // However long the folder's name, the sheet keeps its buttons in the window.
        for (const char* name : {"changeFolder", "cancelExport", "exportNow"}) {
            QQuickItem* button = journey.shown(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(journey.inside(button)) << name;
        }
        journey.click(journey.shown("exportNow"));
        ASSERT_NE(journey.waitShown("doneExport", 30000), nullptr);
        sheetResult = text("exportResult");
        journey.click(journey.shown("doneExport"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return journey.shown("doneExport") == nullptr; }, 3000));
    }
};

// The visible item of that name, on screen or scrolled away.
QQuickItem* visibleItem(const JourneyWindow& journey, const QString& name) {
    return test::firstShownItem(journey.window->contentItem(), name);
}

// Every regular file under `folder`.
std::size_t filesUnder(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file();
    return count;
}

} // namespace

TEST(EpisodeHeaderTexts, LongTextsFromFilesAndTheAgentNeverPushTheHeaderOutOfTheWindow) {
    enum class Place { title, suggestion, documentProblem, agentProblem };
    struct Case {
        const char* name;
        Place place;
    };
    const Case places[] = {
        {"the episode title", Place::title},
        {"the agent's suggested title", Place::suggestion},
        {"project.json's problem", Place::documentProblem},
        {"the agent's problem", Place::agentProblem},
    };
    for (const QString& text : {longWord, longWords}) {
        for (const Case& place : places) {
            SCOPED_TRACE(std::string(place.name) + (text == longWord ? ", one long word" : ", many words"));
            EpisodeJourney s([&](const fs::path& path) {
                auto record = nlohmann::json::parse(readFile(path / "project.json"));
                if (place.place == Place::title) record["title"] = text.toStdString();
                if (place.place == Place::documentProblem) record["source"]["file"] = "../" + text.toStdString();
                writeJson(path / "project.json", record);
                if (place.place == Place::suggestion) {
                    CopyFile copy;
                    copy.episode.titles = {text.toStdString()};
                    VantrelJSON::write(copy, path / "copy.json");
                }
            });
            ASSERT_NE(s.journey.window, nullptr);
            if (place.place == Place::agentProblem) s.controller()->setProblem(text); // as a failed run leaves it
            // The text is on screen where it belongs.
            const auto showsText = [&] {
                switch (place.place) {
                case Place::title: return s.text("episodeTitle") == text && s.text("path") == text;
                case Place::suggestion: return s.text("suggestionText").contains(text);
                case Place::documentProblem: return s.text("projectProblem").contains(text);
                case Place::agentProblem: return s.journey.shown("problemBanner") != nullptr;
                }
                return false;
            };
            ASSERT_TRUE(QTest::qWaitFor(showsText, 5000));
            hands::settle(100);
            s.expectHeaderInside();
            if (place.place != Place::documentProblem) { // without project.json read there is no timeline
                QQuickItem* timeline = s.journey.waitShown("episodeTimeline", 5000);
                ASSERT_NE(timeline, nullptr);
                EXPECT_TRUE(s.journey.inside(timeline));
            }
        }
    }
}

// The status line after an export names the export folder and the number of
// files in it, wraps whatever folder the user chose, and the Writing tab's
// thumbnail keeps its Save button on screen.
TEST(EpisodeHeaderTexts, TheExportLineNamesTheExportFolderAndWrapsLongFolderNames) {
    for (const QString& text : {longWord, longWords}) {
        SCOPED_TRACE(text == longWord ? "one long word" : "many words");
        EpisodeJourney s;
        ASSERT_NE(s.journey.window, nullptr);
        const fs::path destination = s.journey.home.home / text.toStdString();
        s.exportTo(destination);
        if (HasFatalFailure()) return;

        // Copy, the two timelines and the thumbnail-less rest: all inside the export folder, spread over it and Copy/.
        const fs::path exported = destination / "talk-final-v2";
        const std::size_t files = filesUnder(exported);
        ASSERT_GT(files, 1u);
        EXPECT_TRUE(fs::is_directory(exported / "Copy"));
        const QString folder = "~" + qpath(exported).mid(QDir::homePath().size());
        EXPECT_EQ(s.sheetResult, QString("Exported %1 files.").arg(files));
        EXPECT_EQ(s.revealed, QStringList{qpath(exported)});
        const QString said = QString("Exported %1 files to %2.").arg(files).arg(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.text("exportLine") == said; }, 5000)) << s.text("exportLine").toStdString();
        hands::settle(100);
        s.expectHeaderInside();

        s.journey.click(s.journey.shown("tab_2")); // Writing
        QQuickItem* thumbnail = s.journey.waitShown("nav_thumbnail");
        ASSERT_NE(thumbnail, nullptr);
        s.journey.click(thumbnail);
        // Below the fold at this height: it is scrolled to, but never needs a sideways scroll.
        QQuickItem* save = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (save = visibleItem(s.journey, "saveThumbnail")) != nullptr; }, 10000));
        const QRectF saveRect = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
        EXPECT_GE(saveRect.left(), 0);
        EXPECT_LE(saveRect.right(), s.journey.window->width() + 0.5);
        s.expectHeaderInside();
    }
}

// copy.json that no longer reads: the sheet says before the export that the
// Copy folder will be left out, the export leaves it out and says so, and the
// line goes once copy.json is mended.
TEST(EpisodeHeaderTexts, AnUnreadableCopyIsSaidBeforeTheExportAndTheLineGoesWhenItIsMended) {
    EpisodeJourney s;
    ASSERT_NE(s.journey.window, nullptr);
    EpisodeController* controller = s.controller();
    const std::string good = readFile(s.path / "copy.json");
    writeFile(s.path / "copy.json", R"({"version": 1, "episode": {"titles": 7}, "clips": []})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->copyProblemText().isEmpty(); }, 5000));

    s.journey.click(s.journey.waitShown("exportButton"));
    QQuickItem* copyRow = s.journey.waitShown("option_copy");
    ASSERT_NE(copyRow, nullptr);
    const auto inCopyRow = [&](const char* name) {
        for (QQuickItem* item : s.journey.shownAll(name))
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (at == copyRow) return item->property("text").toString();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(inCopyRow("optionCount"), "Can't be read");
    EXPECT_EQ(inCopyRow("optionProblem"), "The Copy folder will be left out: " + controller->copyProblemText());
    s.journey.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.journey.shown("cancelExport") == nullptr; }, 3000));

    const fs::path destination = s.journey.home.home / "Desktop";
    s.exportTo(destination);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(fs::exists(destination / "talk-final-v2" / "Copy"));
    const std::size_t files = filesUnder(destination / "talk-final-v2");
    const QString said = QString("Exported %1 files to ~/Desktop/talk-final-v2. Left out the Copy folder: ").arg(files);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.text("exportLine").startsWith(said); }, 5000))
        << s.text("exportLine").toStdString();

    // Mended: the line no longer describes the episode, so it goes.
    writeFile(s.path / "copy.json", good);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.journey.shown("exportLine") == nullptr; }, 5000))
        << s.text("exportLine").toStdString();
}
