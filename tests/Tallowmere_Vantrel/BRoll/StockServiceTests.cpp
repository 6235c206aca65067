// The stock-video search and download against a server on this machine: the
// request as sent, the key's handling, and that no failed download ever
// leaves a file that could pass for footage.
#include "BRoll/OwnFootage.h"
#include "BRoll/StockService.h"
#include "LoopbackHttpServer.h"
#include "Net/AddressRules.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Test fixture that gives each test a loopback server, an in-memory key store, stock access aimed
// at the server's /v1 base, and a temporary episode folder. Members are initialised in declaration
// order, so `server` and `keys` must stay above `access`, which reads both.
struct Stock {
    LoopbackHttpServer server;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    BRollLibrary::StockAccess access{keys, QString::fromStdString(server.url("/v1")), net::standardTransport()};
    test::TemporaryFolder episode;

    // Turned on for every test, so the address rules reject anything that is not this machine. The
    // example.com base and the redirect case below depend on that.
    Stock() { net::setLoopbackOnly(true); }

    // Sets only the id and the file link. The link points at `path` on the loopback server, and
    // every other field keeps its default.
    BRollLibrary::StockVideo video(std::int64_t id, const std::string& path) const {
        BRollLibrary::StockVideo record;
        record.id = id;
        record.file = QUrl(QString::fromStdString(server.url(path)));
        return record;
    }
    // Assigns `headers` rather than adding to them, so the reply carries exactly one Content-Type,
    // whatever `Reply::with` had put there.
    static Reply file(int status, const std::string& body, const std::string& type) {
        Reply reply = Reply::with(status, body);
        reply.headers = {{"Content-Type", type}};
        return reply;
    }
    // Everything in the episode's broll folder, hidden files included.
    std::vector<std::string> brollFiles() const {
        std::vector<std::string> names;
        // Before any download the folder may not exist, and `directory_iterator` would throw on a
        // missing path, so an empty list is returned instead.
        if (!fs::exists(episode / "broll")) return names;
        for (const auto& entry : fs::directory_iterator(episode / "broll")) names.push_back(entry.path().filename().string());
        // Sorted so the comparison with an expected vector does not depend on the order the
        // directory is listed in.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The two queued replies are served in order, one for each search. Only the first carries a video,
// so the second search is expected to come back empty.
TEST(StockService, SearchSendsTheWordsAsTypedWithTheKeyAlone) {
    Stock stock;
    stock.keys->save("k3y-0123456789abcdefghij", "pexels");
    stock.server.queueJson("GET", "/v1/videos/search", 200,
                           R"({"videos":[{"id":9,"image":"https://i/9.jpg","url":"https://p/9",)"
                           R"("video_files":[{"file_type":"video/mp4","link":"https://v/9.mp4","height":720}]}]})");
    stock.server.queueJson("GET", "/v1/videos/search", 200, R"({"videos":[]})");

    // The leading and trailing spaces and the `+`, `&` and `é` are passed exactly as typed. `true`
    // asks for portrait clips.
    const auto found = BRollLibrary::searchStock(" C++ & café ", true, stock.access);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 9);
    EXPECT_TRUE(BRollLibrary::searchStock("city", false, stock.access).empty());

    const auto requests = stock.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The query is percent-encoded with the words untrimmed: space becomes %20, `+` becomes %2B,
    // `&` becomes %26, and `é` becomes its two UTF-8 bytes, %C3%A9. `per_page` is 18 in both
    // requests, and the flag picks portrait or landscape.
    EXPECT_EQ(requests[0].query, "query=%20C%2B%2B%20%26%20caf%C3%A9%20&per_page=18&orientation=portrait");
    EXPECT_EQ(requests[1].query, "query=city&per_page=18&orientation=landscape");
    // The header holds the stored key exactly, with nothing in front of it.
    EXPECT_EQ(requests[0].header("authorization"), "k3y-0123456789abcdefghij");
}

TEST(StockService, SearchFailuresComeBackAsTheirErrors) {
    Stock stock;
    // No key: nothing is sent.
    try {
        BRollLibrary::searchStock("city", false, stock.access);
        ADD_FAILURE() << "searched without a key";
    } catch (const BRollLibrary::StockError& error) {
        EXPECT_EQ(error.kind(), BRollLibrary::StockError::Kind::noKey);
    }
    // Checks that the missing key was caught before any connection was made.
    EXPECT_TRUE(stock.server.requests().empty());

    // A stored key that can't go into a header line is never sent either.
    stock.keys->save("abc\r\nX-Other: 1", "pexels");
    EXPECT_THROW(BRollLibrary::searchStock("city", false, stock.access), BRollLibrary::StockError);
    EXPECT_TRUE(stock.server.requests().empty());

    stock.keys->save("a-key-that-is-long-enough", "pexels");
    // Three replies are queued and used in turn. The 401 and 429 replies feed the loop below, and
    // the HTML page with status 200 feeds the parse-error check after it.
    stock.server.queueJson("GET", "/v1/videos/search", 401, R"({"error":"bad key"})");
    stock.server.queueJson("GET", "/v1/videos/search", 429, R"({})");
    stock.server.queue("GET", "/v1/videos/search", Reply::with(200, "<html>maintenance</html>"));
    const BRollLibrary::StockError::Kind kinds[] = {BRollLibrary::StockError::Kind::rejected,
                                                     BRollLibrary::StockError::Kind::failed};
    // 401 maps to `rejected` and 429 to `failed`; each one is consumed by one search.
    for (const auto kind : kinds) {
        try {
            BRollLibrary::searchStock("city", false, stock.access);
            ADD_FAILURE() << "no error";
        } catch (const BRollLibrary::StockError& error) {
            EXPECT_EQ(error.kind(), kind);
        }
    }
    // A status of 200 with a body that is not JSON is not turned into a `StockError`; the parser's
    // own exception reaches the caller.
    EXPECT_THROW(BRollLibrary::searchStock("city", false, stock.access), Json::parse_error);

    // The service's address must be one requests may go to.
    stock.access.base = "http://example.com/v1";
    EXPECT_THROW(BRollLibrary::searchStock("city", false, stock.access), net::NetworkError);
    // Still three requests, one for each queued reply. The example.com search was refused before
    // sending.
    EXPECT_EQ(stock.server.requests().size(), 3u);
}

// Expects the file to be saved at `broll/pexels-<id>.mp4` under the episode, with the path
// returned relative to the episode folder. A second call for the same id must reuse the file
// without a new request.
TEST(StockService, DownloadKeepsTheVideoUnderItsIdOnceAndPrivately) {
    Stock stock;
    stock.server.queue("GET", "/files/77.mp4", Stock::file(200, "mp4 bytes", "video/mp4"));

    EXPECT_EQ(BRollLibrary::download(stock.video(77, "/files/77.mp4"), stock.episode.path(), stock.access),
              "broll/pexels-77.mp4");
    EXPECT_EQ(test::readFile(stock.episode / "broll" / "pexels-77.mp4"), "mp4 bytes");
    // Masking with `perms::all` compares only the permission bits. The result must be owner read
    // and write, with nothing for group or others.
    EXPECT_EQ(fs::status(stock.episode / "broll" / "pexels-77.mp4").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The same video again: the file there serves, nothing is asked.
    EXPECT_EQ(BRollLibrary::download(stock.video(77, "/files/77.mp4"), stock.episode.path(), stock.access),
              "broll/pexels-77.mp4");
    EXPECT_EQ(stock.server.requests().size(), 1u);
    // No key goes to the file's host.
    EXPECT_FALSE(stock.server.requests()[0].hasHeader("authorization"));
    // Exactly one entry, so no partial or hidden temporary file is left beside the video.
    EXPECT_EQ(stock.brollFiles(), std::vector<std::string>{"pexels-77.mp4"});
}

TEST(StockService, FailedDownloadsLeaveNoFile) {
    Stock stock;
    // Three ways to fail: a 404 with an HTML page, a 200 whose Content-Type is `text/html`, and a
    // 302 pointing to another host.
    stock.server.queue("GET", "/gone.mp4", Stock::file(404, "<html>not found</html>", "text/html"));
    stock.server.queue("GET", "/page.mp4", Stock::file(200, "<html>sign in</html>", "text/html"));
    Reply away = Reply::with(302, "");
    away.headers = {{"Location", "https://example.com/elsewhere.mp4"}};
    stock.server.queue("GET", "/moved.mp4", away);

    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/gone.mp4", "HTTP 404"},
        {"/page.mp4", "something other than a video"},
        {"/moved.mp4", ""},
    };
    // Each case gets its own id, so a file left behind by one case cannot be mistaken for another
    // case's target.
    std::int64_t id = 1;
    for (const auto& c : cases) {
        try {
            BRollLibrary::download(stock.video(id++, c.path), stock.episode.path(), stock.access);
            ADD_FAILURE() << c.path << " was kept";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // A link to a file on this computer is never fetched.
    BRollLibrary::StockVideo local;
    local.id = 9;
    // A `file:` URL pointing at a real file inside the episode folder. Even so, the download must
    // fail with a `NetworkError`.
    local.file = QUrl::fromLocalFile(QString::fromStdString((stock.episode / "secret.mov").string()));
    test::writeFile(stock.episode / "secret.mov", "private");
    EXPECT_THROW(BRollLibrary::download(local, stock.episode.path(), stock.access), net::NetworkError);
    // After all four failures the broll folder is empty or missing, and `brollFiles` reports both
    // as an empty list.
    EXPECT_TRUE(stock.brollFiles().empty());
}

// When the target exists, the call returns false and leaves both files as they were. When the
// target is free, the file is moved, so the old name is gone.
TEST(StockService, RenameNeverReplacesAFileThatIsThere) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "new", "new");
    test::writeFile(folder / "there", "there");
    const auto q = [&](const char* name) { return QString::fromStdString((folder / name).string()); };
    EXPECT_FALSE(BRollLibrary::renameWithoutReplacing(q("new"), q("there")));
    EXPECT_EQ(test::readFile(folder / "there"), "there");
    EXPECT_TRUE(BRollLibrary::renameWithoutReplacing(q("new"), q("free")));
    EXPECT_EQ(test::readFile(folder / "free"), "new");
    EXPECT_FALSE(fs::exists(folder / "new"));
}

} // namespace
} // namespace vantrel
