// The link importer driving a stand-in downloader from a pasted link to a
// handed-over movie file, its failures, and cancelling in each busy phase.

#include "QtPath.h"
#include "LinkImport/LinkImporter.h"
#include "LoopbackHttpServer.h"
#include "Net/AddressRules.h"
#include "TestSupport.h"

#include "Media/MediaProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vantrel;
using Phase = LinkImporter::Phase;

namespace {

const QString importerYtdlpName = LinkTools::ytdlpAssetName();

// The message a lookup of a video that needs signing in must produce.
const QString signedInCookies = QStringLiteral(
    "This video needs you to be signed in, so it can't be fetched from a link. Download it from the site, then drop "
    "the file here.");

using test::qpath;

// Gives each test a temporary data folder with both tools installed and a fresh update stamp. It
// also sets the environment for the downloader script and an importer configured with a fixed
// clock, a settable free space, a finish hook that records each handover, and a log of phase
// names.
class LinkImporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::setLoopbackOnly(true);
        support = qpath(folder / "data");
        tools = support + "/Tools";
        QDir().mkpath(tools);
        // The downloader script and the Deno script are made executable so the importer treats the
        // tools as installed and needs no fetch.
        QFile::copy(qpath(test::sourceFile("fixtures/standin-ytdlp")), tools + "/" + importerYtdlpName);
        QFile::setPermissions(tools + "/" + importerYtdlpName, QFile::permissions(tools + "/" + importerYtdlpName) | QFile::ExeOwner);
        test::writeFile(folder / "data" / "Tools" / "deno", "#!/bin/sh\necho 'deno 2.1.4 (x)'\n");
        QFile::setPermissions(tools + "/deno", QFile::permissions(tools + "/deno") | QFile::ExeOwner);
        settingsFile = qpath(folder / "settings.ini");
        // The update stamp uses the same fixed instant the clocks return, so no daily update is
        // due during a test.
        QSettings(settingsFile, QSettings::IniFormat).setValue("tools.updatedAt", now.toString(Qt::ISODateWithMs));

        qputenv("STANDIN_VIDEO", qpath(test::media("no-audio.mp4")).toUtf8());
        qputenv("STANDIN_AUDIO", qpath(test::media("audio-only.m4a")).toUtf8());
        // The downloader script appends one line per run to this log, which downloaderRuns reads
        // back.
        qputenv("STANDIN_LOG", qpath(folder / "standin.log").toUtf8());
        // Clears modes a previous test may have left set.
        qunsetenv("STANDIN_MODE");
        qunsetenv("STANDIN_TITLE");

        config = linkImporterConfig(support, settingsFile);
        // Any tools fetch goes to the loopback server.
        config.tools.releaseBase = QUrl(QString::fromStdString(server.url()));
        // Both clocks return the member, so a test can move time by changing it.
        config.tools.now = [this] { return now; };
        config.now = [this] { return now; };
        // Reads the member on each call, so a test can lower it before downloading.
        config.freeSpace = [this] { return freeSpace; };
        importer.configure(config);
        // Records the video path and title of each handover, and keeps a copy of the video, since
        // the importer's work folder goes once the import ends. done() receives finishError: empty
        // means success, and any other text fails the import.
        importer.setFinish([this](const QString& video, const QString& title, LinkImporter::FinishDone done) {
            handed.push_back({video, title});
            const QString kept = qpath(folder / "kept.mp4");
            // QFile::copy does not overwrite an existing file, so the previous copy is removed
            // first.
            QFile::remove(kept);
            QFile::copy(video, kept);
            done(finishError);
        });
        // Keeps every phase change in order, so a test can check the whole path.
        QObject::connect(&importer, &LinkImporter::phaseChanged, [this] { phases << importer.phaseName(); });
    }
    void TearDown() override {
        for (const char* name : {"STANDIN_VIDEO", "STANDIN_AUDIO", "STANDIN_LOG", "STANDIN_MODE"}) qunsetenv(name);
    }

    // Polls the importer's phase for up to 20 s by default.
    bool waitFor(Phase phase, int ms = 20000) {
        return QTest::qWaitFor([&] { return importer.phase() == phase; }, ms);
    }
    void lookUp(const QString& link) {
        importer.setLink(link);
        importer.lookUp();
    }
    // Returns one entry per downloader run, or an empty list when the log was never written. Empty
    // lines, such as after the last newline, are skipped.
    QStringList downloaderRuns() const {
        QStringList runs;
        QFile log(qpath(folder / "standin.log"));
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (!line.isEmpty()) runs << QString::fromUtf8(line);
        return runs;
    }

    // Members are destroyed in reverse order, so the importer goes first, before the server, the
    // hooks' data and the folder it uses.
    test::TemporaryFolder folder;
    test::LoopbackHttpServer server;
    LinkImporterConfig config;
    QString support, tools, settingsFile;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    // 2^40 bytes, about 1.1 TB, so the space check passes unless a test lowers it.
    std::optional<int64_t> freeSpace = int64_t(1) << 40;
    QString finishError;
    std::vector<std::pair<QString, QString>> handed;
    QStringList phases;
    LinkImporter importer;
};

} // namespace

TEST_F(LinkImporterTest, FromALinkToAHandedOverMovie) {
    // The link is trimmed and given an https scheme before the lookup starts.
    lookUp("  example.com/watch/ok ");
    EXPECT_EQ(importer.link(), "https://example.com/watch/ok");
    ASSERT_TRUE(waitFor(Phase::ready)) << importer.failureMessage().toStdString();
    // The first size row is chosen after a lookup.
    EXPECT_EQ(importer.choiceIndex(), 0);
    ASSERT_EQ(importer.choiceRows().size(), 2);
    EXPECT_EQ(importer.choiceRows()[0].toMap()["id"].toString(), "137,140");
    EXPECT_EQ(importer.videoSubtitle(), "YouTube \u00B7 Chan \u00B7 0:02");
    // The lookup saves the site's info into the work folder, and the download run loads it from
    // there.
    EXPECT_TRUE(QFile::exists(importer.workDir() + "/info.json"));
    const QString workDir = importer.workDir();

    importer.download();
    ASSERT_TRUE(waitFor(Phase::idle)) << importer.failureMessage().toStdString();
    EXPECT_EQ(phases, (QStringList{"lookingUp", "ready", "downloading", "merging", "idle"}));
    ASSERT_EQ(handed.size(), 1u);
    // "A/B: Talk" becomes "A-B- Talk.mp4", with the slash and the colon each turned into '-'.
    EXPECT_EQ(QFileInfo(handed[0].first).fileName(), "A-B- Talk.mp4");
    EXPECT_EQ(handed[0].second, "A/B: Talk");
    // Probes the kept copy, since the work folder is gone after the handover. hasAudio shows the
    // merge joined the sound to the video that had none.
    const MediaInfo merged = MediaProbe::probe(folder / "kept.mp4");
    EXPECT_TRUE(merged.hasAudio);
    EXPECT_GT(merged.width, 0);
    EXPECT_FALSE(QFileInfo::exists(workDir));
    // A successful import clears the link and the choice.
    EXPECT_EQ(importer.link(), "");
    EXPECT_EQ(importer.choiceIndex(), -1);
    // Both streams' bytes were counted from the progress lines.
    EXPECT_EQ(importer.tally().received.size(), 2u);

    const QStringList runs = downloaderRuns();
    // Two runs: a -J lookup with "--" ahead of the link, so the link cannot be read as an option,
    // then a download that loads the saved info instead of looking the video up again.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[0].endsWith("\"-J\", \"--\", \"https://example.com/watch/ok\"]"));
    EXPECT_TRUE(runs[1].contains("\"--load-info-json\""));
}

TEST_F(LinkImporterTest, FailuresReachTheUser) {
    // The last field says whether the failure comes only after a download is started from the
    // ready phase.
    struct Case {
        QString link;
        QString mode;
        QString message;
        QString detail;
        bool download = false;
    };
    const QString notALink =
        "That doesn't look like a link. Copy the address of the video's page and paste it here.";
    // The first four links fail the link check: another scheme, a local host, a space, and
    // credentials. The site-side failures carry the downloader's own line as the detail.
    const std::vector<Case> cases{
        {"ftp://example.com/a", "", notALink, ""},
        {"http://localhost/video", "", notALink, ""},
        {"https://a.b/c d", "", notALink, ""},
        {"https://user:pw@example.com/ok", "", notALink, ""},
        {"https://example.com/private", "", signedInCookies,
         "[site] abc: Private video. Sign in if you've been granted access"},
        {"https://example.com/playlist", "", "That's a link to a playlist. Paste the link to one video.", ""},
        {"https://example.com/ok", "fail-both",
         "Couldn't reach the site. Check your connection and the link, then try again.",
         "unable to download video data: timed out", true},
        {"https://example.com/ok", "no-audio-part", "Couldn't download the sound. Check your connection and try again.",
         "", true},
    };
    // Every case reuses the same importer, so a lookUp after a failure must start afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + " " + c.mode.toStdString());
        // An empty mode sets the variable to an empty value rather than unsetting it.
        qputenv("STANDIN_MODE", c.mode.toUtf8());
        lookUp(c.link);
        if (c.download) {
            ASSERT_TRUE(waitFor(Phase::ready));
            importer.download();
        }
        ASSERT_TRUE(waitFor(Phase::failed));
        EXPECT_EQ(importer.failureMessage(), c.message);
        EXPECT_EQ(importer.failureDetail(), c.detail);
        // A failure leaves no work folder behind.
        EXPECT_EQ(importer.workDir(), "");
    }
    // No case left anything in the Downloads folder.
    EXPECT_TRUE(QDir(support + "/Downloads").isEmpty());
}

TEST_F(LinkImporterTest, SecondAttemptUsesTheLink) {
    // In this mode the first download run fails and the importer tries once more.
    qputenv("STANDIN_MODE", "fail-first");
    lookUp("https://example.com/ok");
    ASSERT_TRUE(waitFor(Phase::ready));
    importer.download();
    ASSERT_TRUE(waitFor(Phase::idle)) << importer.failureMessage().toStdString();
    const QStringList runs = downloaderRuns();
    // Three runs: the lookup, the failed download, and a second attempt that passes the link
    // itself rather than the saved info.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(runs[2].endsWith("\"--\", \"https://example.com/ok\"]"));
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(LinkImporterTest, SpaceNoticeAndAFailedEpisodeKeepTheDownload) {
    // With a 1 GB video reported and only 2 GB free, download() refuses to start and leaves the
    // phase at ready with a notice.
    qputenv("STANDIN_VIDEO_BYTES", "1000000000");
    freeSpace = 2'000'000'000;
    lookUp("https://example.com/ok");
    ASSERT_TRUE(waitFor(Phase::ready));
    importer.download();
    EXPECT_EQ(importer.phase(), Phase::ready);
    EXPECT_TRUE(importer.notice().startsWith("This size needs about 2.1 GB free while it downloads"));
    // Choosing another size clears the notice.
    importer.setChoiceIndex(1);
    EXPECT_EQ(importer.notice(), "");
    qunsetenv("STANDIN_VIDEO_BYTES");

    // The finish hook now reports an error, which the importer prefixes to form its failure
    // message.
    finishError = "the disk is full";
    importer.download();
    ASSERT_TRUE(waitFor(Phase::failed));
    EXPECT_EQ(importer.failureMessage(), "Couldn't make the episode: the disk is full");
    ASSERT_EQ(handed.size(), 1u);
    // The merged file stays after a failed handover; only reset removes it.
    EXPECT_TRUE(QFile::exists(handed[0].first)) << "the merged file stays for a retry";
    importer.reset();
    EXPECT_FALSE(QFile::exists(handed[0].first));
}

TEST_F(LinkImporterTest, CancelInEveryBusyPhaseEndsQuietly) {
    // Looking up.
    lookUp("https://example.com/slow");
    ASSERT_TRUE(waitFor(Phase::lookingUp));
    QTest::qWait(300);
    importer.reset();
    EXPECT_EQ(importer.phase(), Phase::idle);
    // Cancelling keeps the link the user typed, unlike a finished import.
    EXPECT_EQ(importer.link(), "https://example.com/slow");

    // Downloading: the downloader is stopped and the work folder goes.
    qputenv("STANDIN_MODE", "slow-download");
    lookUp("https://example.com/ok");
    ASSERT_TRUE(waitFor(Phase::ready));
    importer.download();
    // Waits until bytes are counted, so the cancel stops a download that is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return importer.done() > 0; }, 20000));
    const QString workDir = importer.workDir();
    importer.reset();
    EXPECT_EQ(importer.phase(), Phase::idle);
    EXPECT_FALSE(QFileInfo::exists(workDir));
    // The chosen size survives a cancelled download.
    EXPECT_EQ(importer.choiceIndex(), 0);

    // Getting the tools: the release server holds its answer back.
    QDir(tools).removeRecursively();
    server.queue("GET", "/yt-dlp/yt-dlp/releases/latest/download/" + importerYtdlpName.toStdString(),
                 {200, "x", {}, std::chrono::milliseconds(1500)});
    lookUp("https://example.com/ok");
    // gettingTools is entered with no progress before lookUp returns.
    EXPECT_EQ(importer.phase(), Phase::gettingTools);
    EXPECT_EQ(importer.progress(), 0.0);
    importer.reset();
    EXPECT_EQ(importer.phase(), Phase::idle);

    // Waits past the server's 1.5 s delay, so the held reply arrives after the reset and must be
    // ignored.
    QTest::qWait(2500);
    EXPECT_EQ(importer.phase(), Phase::idle) << "a cancelled task never writes the phase";
    EXPECT_FALSE(phases.contains("failed"));
    EXPECT_TRUE(handed.empty());
}

// A merge still running when the import is cancelled, whether it then
// succeeds or fails, touches neither the cancelled import nor the next one.
TEST_F(LinkImporterTest, CancelWhileMergingDropsTheMergesResult) {
    // Runs once with a merge that returns and once with a merge that throws after the cancel.
    for (const bool mergeSucceeds : {true, false}) {
        SCOPED_TRACE(mergeSucceeds ? "the merge succeeds after the cancel" : "the merge fails after the cancel");
        // Atomics, because the merge runs on another thread.
        std::atomic<bool> release{false};
        std::atomic<bool> returned{false};
        config.merge = [&](const std::filesystem::path&, const std::optional<std::filesystem::path>&,
                           std::optional<double>, const std::filesystem::path& target) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            returned = true;
            if (!mergeSucceeds) throw std::runtime_error("the parts are gone");
            return target;
        };
        // configure installs this iteration's merge, and the phase log is cleared so each run is
        // judged alone.
        importer.configure(config);
        phases.clear();

        lookUp("https://example.com/ok");
        ASSERT_TRUE(waitFor(Phase::ready));
        importer.download();
        ASSERT_TRUE(waitFor(Phase::merging));
        const QString workDir = importer.workDir();
        // The reset removes the work folder while the merge is still blocked.
        importer.reset();
        EXPECT_EQ(importer.phase(), Phase::idle);
        EXPECT_FALSE(QFileInfo::exists(workDir));

        // The next import has begun when the old merge ends.
        lookUp("https://example.com/ok");
        ASSERT_TRUE(waitFor(Phase::ready));
        release = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 20000));
        // Gives any queued result from the old merge time to arrive.
        QTest::qWait(200);
        EXPECT_EQ(importer.phase(), Phase::ready);
        EXPECT_FALSE(phases.contains("failed"));
        EXPECT_TRUE(handed.empty());
        EXPECT_TRUE(QFileInfo::exists(importer.workDir())) << "the new import's folder is left alone";
        // Ends this import before the next iteration installs a new merge.
        importer.cancel();
    }
}

// The tools come from the release base given after start-up (automated runs).
TEST_F(LinkImporterTest, ToolsComeFromTheReleaseBaseSetLater) {
    // The configured base is a host this process may not reach; setReleaseBase then replaces it.
    config.tools.releaseBase = QUrl("https://github.com");
    importer.configure(config);
    importer.setReleaseBase(QUrl(QString::fromStdString(server.url())));
    QDir(tools).removeRecursively();
    lookUp("https://example.com/ok");
    // Nothing is queued for the request, so the fetch fails; what counts is that the single
    // request reached the loopback server.
    ASSERT_TRUE(waitFor(Phase::failed));
    EXPECT_EQ(server.routes(),
              (std::vector<std::string>{"GET /yt-dlp/yt-dlp/releases/latest/download/" + importerYtdlpName.toStdString()}));
}

TEST_F(LinkImporterTest, StartUpCleanUpAndNames) {
    // Folders under Downloads are judged by age. currentDateTimeUtc is static, so this is the real
    // current time, not the fixed clock, which matches the new folder's timestamp.
    QDir().mkpath(support + "/Downloads/OLD");
    LinkImporter::cleanDownloads(support, now.currentDateTimeUtc().addSecs(23 * 3600));
    // A folder 23 hours old is kept, and one 25 hours old is removed.
    EXPECT_TRUE(QFileInfo::exists(support + "/Downloads/OLD"));
    LinkImporter::cleanDownloads(support, now.currentDateTimeUtc().addSecs(25 * 3600));
    EXPECT_FALSE(QFileInfo::exists(support + "/Downloads/OLD"));

    // Slashes and colons become '-', a blank title becomes "Episode", 100 characters are cut to
    // 80, a tab is dropped, and "../.." ends as "-".
    const std::vector<std::pair<QString, QString>> names{{"A/B: C", "A-B- C.mp4"},
                                                         {"   ", "Episode.mp4"},
                                                         {QString(100, 'x'), QString(80, 'x') + ".mp4"},
                                                         {"Tab\there", "Tabhere.mp4"},
                                                         {"../..", "-.mp4"}};
    for (const auto& [title, name] : names) EXPECT_EQ(LinkImporter::mergedFileName(title), name) << title.toStdString();
}
