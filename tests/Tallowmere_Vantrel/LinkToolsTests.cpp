// Fetching, checking, unpacking, updating and removing the downloader tools
// against a release server on the loopback address.

#include "LinkImport/LinkTools.h"
#include "LoopbackHttpServer.h"
#include "Net/AddressRules.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace {

// The downloader and Deno asset names for this platform, as the release server must serve them.
const std::string ytdlpName = LinkTools::ytdlpAssetName().toStdString();
const std::string denoName = LinkTools::denoAssetName().toStdString();
// Both route prefixes follow the releases/latest/download layout the installer requests under the
// release base.
const std::string ytdlpRoute = "/yt-dlp/yt-dlp/releases/latest/download/";
const std::string denoRoute = "/denoland/deno/releases/latest/download/";

// One archive entry. A mode of 0755 makes it executable, and a set linkTarget makes it a symbolic
// link with no content.
struct ZipEntry {
    std::string name;
    std::string content;
    int mode = 0755;
    std::string linkTarget; // a symbolic link when set
};

ZipEntry fileEntry(std::string name, std::string content, int mode = 0755) {
    return {std::move(name), std::move(content), mode, {}};
}

ZipEntry linkEntry(std::string name, std::string target) { return {std::move(name), {}, 0777, std::move(target)}; }


// Builds a zip in memory with libarchive in a 1 MiB buffer. used receives the number of bytes
// written, and the result is cut to that length.
std::string zipOf(const std::vector<ZipEntry>& entries) {
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        if (e.linkTarget.empty()) {
            // A regular entry needs its size before the header is written; a link entry writes no
            // data.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, la_int64_t(e.content.size()));
        } else {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.linkTarget.c_str());
        }
        // The permission bits are stored in the archive, so a test can check the installer
        // restores the execute bit.
        archive_entry_set_perm(entry, e.mode);
        archive_write_header(writer, entry);
        if (e.linkTarget.empty()) archive_write_data(writer, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return std::string(buffer.data(), used);
}

// Lowercase hex SHA-256, the form the sums files list.
std::string sha(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// The installer records the version printed by this script.
const std::string denoProgram = "#!/bin/sh\necho 'deno 2.1.4 (stable, release, x86_64-unknown-linux-gnu)'\n";

class LinkToolsTest : public ::testing::Test {
public:
    void SetUp() override {
        net::setLoopbackOnly(true);
        // The tools folder sits inside the temporary folder, and every download goes to the
        // loopback server.
        config.toolsFolder = QString::fromStdString((folder / "data" / "Tools").string());
        config.releaseBase = QUrl(QString::fromStdString(server.url()));
        config.settingsFile = QString::fromStdString((folder / "settings.ini").string());
        config.now = [this] { return now; };
        // Any single run of a tool is limited to 3 s, which ends a hanging self-update.
        config.runTimeout = std::chrono::milliseconds(3000);
        ytdlp = test::readFile(test::sourceFile("fixtures/standin-ytdlp"));
        // The downloader script writes its log here, and its self-update marker sits next to it
        // with ".update" appended.
        qputenv("STANDIN_LOG", QByteArray::fromStdString((folder / "standin.log").string()));
        qunsetenv("STANDIN_MODE");
    }
    void TearDown() override {
        qunsetenv("STANDIN_LOG");
        qunsetenv("STANDIN_MODE");
    }

    // Queues the downloader and its sums file; each queued reply answers one request.
    void serveYtdlp(const std::string& sums) {
        server.queue("GET", ytdlpRoute + ytdlpName, Reply::with(200, ytdlp));
        server.queue("GET", ytdlpRoute + "SHA2-256SUMS", Reply::with(200, sums));
    }
    void serveDeno(const std::string& zip, const std::string& sums) {
        server.queue("GET", denoRoute + denoName, Reply::with(200, zip));
        server.queue("GET", denoRoute + denoName + ".sha256sum", Reply::with(200, sums));
    }
    // The sums start with a line for another asset, so the installer must pick its line by name.
    std::string goodYtdlpSums() const { return sha("other") + "  yt-dlp.tar.gz\n" + sha(ytdlp) + "  " + ytdlpName + "\n"; }
    static std::string goodDenoZip() { return zipOf({fileEntry("deno", denoProgram)}); }

    // The failure message of an install, or "" when it succeeded.
    std::string install(std::vector<std::pair<int64_t, int64_t>>* reports = nullptr) {
        // A new LinkTools is made for each install. install throws on failure, and what() carries
        // the message the user sees.
        LinkTools tools(config);
        try {
            tools.install([&](int64_t done, int64_t total) {
                if (reports) reports->push_back({done, total});
            });
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    // Counts a tool as present only when its file is executable.
    bool present(const std::string& name) const {
        return QFileInfo(config.toolsFolder + "/" + QString::fromStdString(name)).isExecutable();
    }
    // Reads the settings file afresh, so the check sees what the installer wrote.
    QVariant stored(const char* key) const { return QSettings(config.settingsFile, QSettings::IniFormat).value(key); }
    // Any staging-* folder left means an install did not clean up.
    bool stagingLeft() const {
        return !QDir(config.toolsFolder).entryList({"staging-*"}, QDir::Dirs).isEmpty();
    }

    test::TemporaryFolder folder;
    LoopbackHttpServer server;
    LinkToolsConfig config;
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    std::string ytdlp;
};

} // namespace

TEST_F(LinkToolsTest, InstallsBothRecordsVersionsAndReportsOverBothSizes) {
    serveYtdlp(goodYtdlpSums());
    serveDeno(goodDenoZip(), sha(goodDenoZip()) + "  " + denoName + "\n");
    std::vector<std::pair<int64_t, int64_t>> reports;
    ASSERT_EQ(install(&reports), "");
    LinkTools tools(config);
    EXPECT_TRUE(tools.isInstalled());
    EXPECT_EQ(stored("tools.ytdlpVersion").toString(), "2025.01.01");
    EXPECT_EQ(stored("tools.denoVersion").toString(), "2.1.4");
    EXPECT_EQ(stored("tools.updatedAt").toString(), now.toString(Qt::ISODateWithMs));
    EXPECT_FALSE(stagingLeft());
    // The sizes of the two placed programs: the downloader file and the unpacked Deno program, not
    // its zip.
    EXPECT_EQ(tools.installedBytes(), int64_t(ytdlp.size() + denoProgram.size()));
    ASSERT_FALSE(reports.empty());
    // Before any size is announced, the first report is zero over both estimates.
    EXPECT_EQ(reports.front(), (std::pair<int64_t, int64_t>{0, LinkTools::ytdlpEstimate + LinkTools::denoEstimate}));
    // done never goes down, never passes total, and ends equal to total.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
    for (const auto& [done, total] : reports) EXPECT_LE(done, total);
    EXPECT_EQ(reports.back().first, reports.back().second);
}

// The bar moves while each file arrives, over the sizes the server announces.
TEST_F(LinkToolsTest, ProgressFollowsTheBytesAsTheyArrive) {
    // Appends about 3 MB as a shell comment, so the script still runs as before.
    ytdlp += "\n# " + std::string(3'000'000, 'x') + "\n"; // still the stand-in, now large enough to come in pieces
    const std::string zip = goodDenoZip();
    // It arrives in pieces however busy the machine is.
    auto pieces = Reply::with(200, ytdlp);
    // 128 KiB pieces split the roughly 3 MB body into at least 23 sends.
    pieces.piece = 128 * 1024;
    server.queue("GET", ytdlpRoute + ytdlpName, pieces);
    server.queue("GET", ytdlpRoute + "SHA2-256SUMS", Reply::with(200, goodYtdlpSums()));
    serveDeno(zip, sha(zip) + "  " + denoName + "\n");
    std::vector<std::pair<int64_t, int64_t>> reports;
    ASSERT_EQ(install(&reports), "");

    const auto ytdlpSize = int64_t(ytdlp.size());
    const auto both = ytdlpSize + int64_t(zip.size());
    const auto during = [&](int64_t low, int64_t high) {
        return std::count_if(reports.begin(), reports.end(),
                             [&](const auto& report) { return report.first > low && report.first < high; });
    };
    EXPECT_GT(during(0, ytdlpSize), 1) << "yt-dlp reported while it arrived";
    for (const auto& [done, total] : reports) {
        if (done > 0 && done < ytdlpSize) {
            // While the downloader arrives, total is its announced size plus Deno's estimate.
            EXPECT_EQ(total, ytdlpSize + LinkTools::denoEstimate);
        }
        if (done > ytdlpSize) {
            EXPECT_EQ(total, both) << "Deno's announced size replaces its estimate";
        }
        EXPECT_LE(done, total);
    }
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
    // The last report is the two real sizes over themselves.
    EXPECT_EQ(reports.back(), (std::pair<int64_t, int64_t>{both, both}));
}

TEST_F(LinkToolsTest, FailureModes) {
    struct Case {
        const char* label;
        std::function<void(LinkToolsTest&)> serve;
        std::string message;
        bool ytdlpPlaced;
    };
    const std::string checksumDeno = "The Deno download didn't match its published checksum, so it wasn't used. Try again.";
    const std::string checksumYtdlp =
        "The yt-dlp download didn't match its published checksum, so it wasn't used. Try again.";
    const std::string unpack = "Couldn't unpack Deno. Try again.";
    // Serves a good downloader and the given zip with a matching checksum, so only the unpacking
    // can fail.
    const auto denoWith = [](std::string zip) {
        return [zip](LinkToolsTest& t) {
            t.serveYtdlp(t.goodYtdlpSums());
            t.serveDeno(zip, sha(zip) + "  " + denoName + "\n");
        };
    };
    // The third field is the expected message. The fourth says whether the downloader stays
    // installed, which happens when the failure comes after it was placed.
    const std::vector<Case> cases{
        {"binary 404",
         [](LinkToolsTest& t) { t.server.queue("GET", ytdlpRoute + ytdlpName, Reply::with(404, "gone")); },
         "Couldn't download " + ytdlpName + ". Check your connection and try again.", false},
        {"sums 404",
         [](LinkToolsTest& t) {
             t.server.queue("GET", ytdlpRoute + ytdlpName, Reply::with(200, t.ytdlp));
             t.server.queue("GET", ytdlpRoute + "SHA2-256SUMS", Reply::with(404, ""));
         },
         "Couldn't download the yt-dlp checksum. Check your connection and try again.", false},
        {"name missing from the sums",
         [](LinkToolsTest& t) { t.serveYtdlp(sha(t.ytdlp) + "  " + ytdlpName + ".zip\n"); }, checksumYtdlp, false},
        {"first of two lines counts",
         [](LinkToolsTest& t) { t.serveYtdlp(sha("x") + "  " + ytdlpName + "\n" + sha(t.ytdlp) + "  " + ytdlpName + "\n"); },
         checksumYtdlp, false},
        {"deno digest differs after yt-dlp was placed",
         [](LinkToolsTest& t) {
             t.serveYtdlp(t.goodYtdlpSums());
             t.serveDeno(goodDenoZip(), sha("not it") + "  " + denoName + "\n");
         },
         checksumDeno, true},
        {"archive without deno", denoWith(zipOf({fileEntry("README", "hi")})), unpack, true},
        {"archive climbing out", denoWith(zipOf({fileEntry("../deno", denoProgram), fileEntry("deno", denoProgram)})), unpack, true},
        {"archive with an absolute entry", denoWith(zipOf({fileEntry("/tmp/vantrel-escape-deno", denoProgram)})), unpack, true},
        {"deno as a link out", denoWith(zipOf({linkEntry("deno", "/bin/sh")})), unpack, true},
        {"not an archive", denoWith("plain bytes"), unpack, true},
    };
    // Each case starts with no tools, and server.clear drops leftover replies and the route log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LinkTools(config).removeTools();
        server.clear();
        c.serve(*this);
        EXPECT_EQ(install(), c.message);
        EXPECT_EQ(present(ytdlpName), c.ytdlpPlaced);
        EXPECT_FALSE(present("deno"));
        // No failed install stamps an update time.
        EXPECT_FALSE(stored("tools.updatedAt").isValid());
        EXPECT_FALSE(stagingLeft());
    }
    // Confirms nothing from the hostile archive entries was written outside the tools folder.
    EXPECT_FALSE(QFile::exists("/tmp/vantrel-escape-deno"));
    EXPECT_FALSE(QFile::exists(config.toolsFolder + "/../deno"));
}

TEST_F(LinkToolsTest, SumsLineFormsThatMatch) {
    // A leading '*' or a trailing '*' on the name is accepted. The uppercase digest and the three
    // spaces must match as well.
    for (const std::string& line : {"*" + ytdlpName, ytdlpName + "*"}) {
        LinkTools(config).removeTools();
        server.clear();
        std::string digest = sha(ytdlp);
        std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
        serveYtdlp(digest + "   " + line + "\n");
        serveDeno(goodDenoZip(), sha(goodDenoZip()) + " *" + denoName + "\n");
        EXPECT_EQ(install(), "") << line;
    }
}

TEST_F(LinkToolsTest, OnlyTheMissingToolIsFetchedAndModeBitsAreRestored) {
    serveYtdlp(goodYtdlpSums());
    serveDeno(goodDenoZip(), sha(goodDenoZip()) + "  " + denoName + "\n");
    ASSERT_EQ(install(), "");
    // Taking away the execute bit makes Deno count as missing.
    QFile::setPermissions(config.toolsFolder + "/deno", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(LinkTools(config).isInstalled());
    server.clear();
    // The entry is stored without execute bits, yet the installed program must be executable.
    const std::string plain = zipOf({fileEntry("deno", denoProgram, 0644)});
    serveDeno(plain, sha(plain) + "  " + denoName + "\n");
    std::vector<std::pair<int64_t, int64_t>> reports;
    ASSERT_EQ(install(&reports), "");
    EXPECT_EQ(server.routes(), (std::vector<std::string>{"GET " + denoRoute + denoName,
                                                         "GET " + denoRoute + denoName + ".sha256sum"}));
    // Only Deno is fetched, so the total starts at its estimate alone.
    EXPECT_EQ(reports.front(), (std::pair<int64_t, int64_t>{0, LinkTools::denoEstimate}));
    EXPECT_TRUE(LinkTools(config).isInstalled());

    server.clear();
    // Three days later, with both tools present, install fetches nothing but still stamps the
    // update time.
    now = now.addDays(3);
    ASSERT_EQ(install(), "");
    EXPECT_TRUE(server.routes().empty());
    EXPECT_EQ(stored("tools.updatedAt").toString(), now.toString(Qt::ISODateWithMs));
}

TEST_F(LinkToolsTest, DailyUpdateRemoveAndArguments) {
    serveYtdlp(goodYtdlpSums());
    serveDeno(goodDenoZip(), sha(goodDenoZip()) + "  " + denoName + "\n");
    ASSERT_EQ(install(), "");
    const QString marker = qEnvironmentVariable("STANDIN_LOG") + ".update";
    LinkTools tools(config);

    // Exactly 86400 s is not due; one second more is.
    now = now.addSecs(86400);
    tools.updateIfDue();
    EXPECT_FALSE(QFile::exists(marker)) << "not due before a full day";
    now = now.addSecs(1);
    tools.updateIfDue();
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(stored("tools.updatedAt").toString(), now.toString(Qt::ISODateWithMs));

    // A self-update that hangs is killed at the time-out; the time is stored all the same.
    QFile::remove(marker);
    // This mode makes the self-update hang until the 3 s run limit ends it, so no marker is
    // written.
    qputenv("STANDIN_MODE", "hang-update");
    now = now.addDays(2);
    tools.updateIfDue();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(stored("tools.updatedAt").toString(), now.toString(Qt::ISODateWithMs));

    const QString toolsPath = config.toolsFolder;
    // Ignores any user config, clears the JavaScript runtimes and names only the installed Deno,
    // refuses playlists, and keeps the cache under the tools folder.
    EXPECT_EQ(tools.downloaderArguments(),
              (QStringList{"--ignore-config", "--no-js-runtimes", "--js-runtimes", "deno:" + toolsPath + "/deno",
                           "--no-playlist", "--cache-dir", toolsPath + "/cache"}));
    tools.removeTools();
    EXPECT_FALSE(tools.isInstalled());
    EXPECT_EQ(tools.installedVersions(), (std::pair<std::optional<QString>, std::optional<QString>>{}));
    EXPECT_FALSE(stored("tools.updatedAt").isValid());
    // Removing when nothing is installed must not throw.
    tools.removeTools(); // nothing installed: no error
}

TEST(LinkToolsReleaseBase, OnlyHttpsOrLoopback) {
    // https is accepted for any host, and http only for loopback names. Credentials, other schemes
    // and unparsable text are refused.
    const std::vector<std::pair<QString, bool>> cases{{"https://mirror.example.com", true},
                                                      {"http://127.0.0.1:8080", true},
                                                      {"http://localhost:1", true},
                                                      {"http://mirror.example.com", false},
                                                      {"https://user:pw@mirror.example.com", false},
                                                      {"ftp://127.0.0.1", false},
                                                      {"nonsense", false}};
    for (const auto& [text, accepted] : cases) EXPECT_EQ(acceptedReleaseBase(text).has_value(), accepted) << text.toStdString();
}

TEST(LinkToolsReleaseBase, TheEnvironmentCountsOnlyInAutomatedRuns) {
    struct Case {
        bool automated;
        std::optional<QString> value;
        std::optional<QUrl> base;
    };
    // The variable counts only in automated runs and must pass the same check as a release base;
    // an empty or unset value gives nothing.
    const std::vector<Case> cases{
        {true, "http://127.0.0.1:8080", QUrl("http://127.0.0.1:8080")},
        {true, "https://mirror.example.com", QUrl("https://mirror.example.com")},
        {false, "http://127.0.0.1:8080", std::nullopt},
        {false, "https://mirror.example.com", std::nullopt},
        {true, "http://mirror.example.com", std::nullopt},
        {true, "", std::nullopt},
        {true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A default-constructed QProcessEnvironment is empty, so only the inserted variable is
        // seen, whatever the real environment holds.
        QProcessEnvironment environment;
        if (c.value) environment.insert("VANTREL_RELEASES_BASE", *c.value);
        EXPECT_EQ(releaseBaseOverride(c.automated, environment), c.base)
            << c.automated << " " << c.value.value_or("(unset)").toStdString();
    }
}
