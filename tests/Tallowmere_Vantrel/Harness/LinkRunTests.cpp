// The scripted link run against the stand-in downloader: the log it writes
// from the look-up to the report of the new episode, the size named on the
// command line, and a refused link that makes no episode.

#include "../EpisodeFixtures.h"

#include "Harness/LinkRun.h"
#include "LinkImport/LinkImporter.h"
#include "LoopbackHttpServer.h"
#include "Net/AddressRules.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;

namespace {

// Each test gets a data folder with a scripted yt-dlp and deno in Tools, a tools settings file and
// a fixed clock. The link importer is pointed at the loopback HTTP server.
class LinkRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Network rules are set to loopback only, matching the loopback release server configured
        // below.
        net::setLoopbackOnly(true);
        support = qpath(place.folder / "data");
        const QString tools = support + "/Tools";
        const QString ytdlp = tools + "/" + LinkTools::ytdlpAssetName();
        QDir().mkpath(tools);
        // The script is copied under the asset name the importer uses and is then made executable
        // by its owner.
        QFile::copy(qpath(test::sourceFile("fixtures/standin-ytdlp")), ytdlp);
        QFile::setPermissions(ytdlp, QFile::permissions(ytdlp) | QFile::ExeOwner);
        // The deno script only prints a version line.
        test::writeFile(place.folder / "data" / "Tools" / "deno", "#!/bin/sh\necho 'deno 2.1.4 (x)'\n");
        QFile::setPermissions(tools + "/deno", QFile::permissions(tools + "/deno") | QFile::ExeOwner);
        const QString settingsFile = qpath(place.folder / "tools.ini");
        // Records a tools update at the fixed clock's time. The first log line is then expected to
        // report the tools as installed before the run.
        QSettings(settingsFile, QSettings::IniFormat).setValue("tools.updatedAt", now.toString(Qt::ISODateWithMs));
        // The script reads its media paths from these variables. MODE and TITLE are unset so that
        // a test setting them cannot affect the next one.
        qputenv("STANDIN_VIDEO", qpath(test::media("no-audio.mp4")).toUtf8());
        qputenv("STANDIN_AUDIO", qpath(test::media("audio-only.m4a")).toUtf8());
        qunsetenv("STANDIN_MODE");
        qunsetenv("STANDIN_TITLE");

        model = place.makeModel();
        LinkImporterConfig config = linkImporterConfig(support, settingsFile);
        config.tools.releaseBase = QUrl(QString::fromStdString(server.url()));
        config.tools.now = [this] { return now; };
        config.now = [this] { return now; };
        // Free space is always reported as 2^40 bytes.
        config.freeSpace = [] { return std::optional<int64_t>(int64_t(1) << 40); };
        model->links()->configure(config);
    }
    void TearDown() override {
        for (const char* name : {"STANDIN_VIDEO", "STANDIN_AUDIO"}) qunsetenv(name);
    }

    // The log's texts without their times.
    QStringList run(const QString& link, std::optional<QString> extra = std::nullopt) {
        const QString output = qpath(place.folder / "out");
        LinkRun linkRun(*model, LinkRun::Options{link, output, std::move(extra), support, 60, 100});
        QSignalSpy finished(&linkRun, &LinkRun::finished);
        linkRun.start();
        // Waits up to 90 s for finished. A timeout fails the test but still goes on to read
        // whatever log exists.
        EXPECT_TRUE(finished.wait(90'000));
        QFile file(output + "/link.log");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList texts;
        // Drops the first word of each line, the time, and keeps the rest with its spaces.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            texts << line.section(' ', 1);
        return texts;
    }
    static bool has(const QStringList& texts, const QString& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& line) { return line.contains(text); });
    }

    ModelPlace place;
    test::LoopbackHttpServer server;
    QString support;
    // A fixed UTC time that both importer clocks and the tools setting return.
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    std::unique_ptr<AppModel> model;
};

TEST_F(LinkRunTest, FromTheLinkToAReportedEpisode) {
    const QStringList log = run("https://example.com/watch/ok");
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "Tools installed before: true");
    // The ready line's fields are joined by middle dots: title, site, length and then the sizes.
    EXPECT_TRUE(has(log, "s ready: A/B: Talk \u00B7 YouTube \u00B7 2.0 s \u00B7 ")) << log.join('\n').toStdString();
    // The stand-in's look-up and merge can pass between two polls; the phases
    // that were seen come in their order.
    const auto lineOf = [&](const QString& text) {
        return std::find_if(log.begin(), log.end(), [&](const QString& line) { return line.contains(text); }) -
               log.begin();
    };
    if (has(log, "s looking up")) {
        EXPECT_LT(lineOf("s looking up"), lineOf("s ready: "));
    }
    if (has(log, "s merging")) {
        // The merging phase comes after the ready line, while the look-up comes before it.
        EXPECT_GT(lineOf("s merging"), lineOf("s ready: "));
    }
    EXPECT_TRUE(has(log, "Picked "));
    EXPECT_TRUE(has(log, "Episode \"A/B: Talk\" at ")) << log.join('\n').toStdString();
    EXPECT_TRUE(has(log, "sound true, awaiting setup true"));
    EXPECT_TRUE(has(log, "downloads left behind: 0"));
    EXPECT_EQ(log.last(), "Finished");
    EXPECT_TRUE(model->setupComplete());
    EXPECT_EQ(model->episodes().size(), 1u);
}

TEST_F(LinkRunTest, TheExtraWordPicksTheSizeOfThatLabel) {
    // The second size the stand-in offers, by its label in the ready line.
    const QStringList first = run("https://example.com/watch/ok", QStringLiteral("no such size"));
    EXPECT_TRUE(has(first, "Picked ")) << first.join('\n').toStdString();
    const auto ready = std::find_if(first.begin(), first.end(), [](const QString& l) { return l.contains("ready: "); });
    ASSERT_NE(ready, first.end());
    // The second label is the first word after the first ", ". The first label is the first word
    // of the fourth " · " field.
    const QString secondLabel = ready->section(QStringLiteral(", "), 1, 1).section(' ', 0, 0);
    const QString firstLabel = ready->section(QStringLiteral(" \u00B7 "), 3, 3).section(' ', 0, 0);
    EXPECT_TRUE(has(first, "Picked " + firstLabel));
    ASSERT_FALSE(secondLabel.isEmpty());

    // Running again with the second label picks that size.
    const QStringList second = run("https://example.com/watch/ok", secondLabel);
    EXPECT_TRUE(has(second, "Picked " + secondLabel)) << second.join('\n').toStdString();
    EXPECT_EQ(second.last(), "Finished");
}

TEST_F(LinkRunTest, ARefusedLinkMakesNoEpisode) {
    const QStringList log = run("https://example.com/private");
    EXPECT_TRUE(has(log, "s failed: This video needs you to be signed in")) << log.join('\n').toStdString();
    // The downloader's own error line is copied into the log next to the friendly message.
    EXPECT_TRUE(has(log, "[[site] abc: Private video."));
    EXPECT_TRUE(has(log, "No episode was made"));
    EXPECT_FALSE(has(log, "Picked "));
    EXPECT_EQ(log.last(), "Finished");
}

} // namespace
