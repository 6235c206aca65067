#include "Net/HttpClient.h"
#include "Net/Multipart.h"
#include "Net/QtNetworkTransport.h"
#include "Net/UrlPath.h"
#include "PublishingFixtures.h"
#include "ScopedLoopbackOnly.h"
#include "Publishing/PublishingModel.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace vantrel;
using namespace vantrel::test;
using namespace std::chrono_literals;

namespace {

using HttpLayer = ServiceStub;

// Builds a client with a fixed key header and key, so tests can check that each request carries
// "x-key: secret-key". The service name given here is the one the failure sentences quote.
ServiceHttp serviceAt(const QUrl& base, const HttpEnvironment& environment) {
    return ServiceHttp(base, "x-key", "secret-key", "Publora", environment);
}

// True only when the permissions are exactly owner read and owner write; any group, other or
// execute bit makes it false.
bool ownerOnly(const QString& path) {
    const auto permissions = std::filesystem::status(path.toStdString()).permissions();
    return permissions == (std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace

// Retry-After counts only as a plain number of seconds, with fractions allowed: "2.5" gives 2500
// ms and "120" is capped at 30000 ms. Zero and negative values give no wait. An absent, empty,
// padded, suffixed or date value falls back to 3000 ms.
TEST(HttpRules, RetryWaitsFollowAPlainNumberOfSecondsCappedAt30) {
    const std::vector<std::pair<std::optional<QByteArray>, std::chrono::milliseconds>> cases{
        {std::nullopt, 3000ms},
        {"120", 30000ms},
        {"2.5", 2500ms},
        {"0", 0ms},
        {"-1", 0ms},
        {" 5", 3000ms},
        {"5s", 3000ms},
        {"Wed, 21 Oct 2015 07:28:00 GMT", 3000ms},
        {"", 3000ms},
    };
    for (const auto& [header, wait] : cases)
        EXPECT_EQ(net::retryWait(header), wait) << (header ? header->toStdString() : "absent");
}

// The sentence depends on the status: 429 means a limit, 403 a plan restriction, 401 a rejected
// key, and anything else a generic failure. The service's own text comes from error.message, from
// message or from a string error, and only when it is a string. So a numeric message or an array
// body falls back to the plain status form.
TEST(HttpRules, FailureSentencesByStatusAndTheServicesOwnText) {
    const std::vector<std::tuple<int, Json, QString>> cases{
        {429, {{"error", {{"message", "Daily cap."}}}}, "Postiz says you've reached a limit. Daily cap."},
        {429, Json::object(), "Postiz says you've reached a limit. Try again later or check your plan."},
        {403, {{"message", "Not on free."}}, "Postiz said: Not on free."},
        {403, {{"message", 12}}, "Postiz doesn't allow this on your plan."},
        {401, {{"message", "bad key"}}, "Postiz rejected this key. Create a new API key in Postiz and paste it here."},
        {500, Json::object(), "Postiz couldn't do that (error 500)."},
        {400, {{"error", "Missing date."}}, "Postiz couldn't do that: Missing date."},
        {503, {{"message", "Down."}}, "Postiz couldn't do that: Down."},
        {404, Json::array({{{"message", "x"}}}), "Postiz couldn't do that (error 404)."},
    };
    for (const auto& [status, body, sentence] : cases)
        EXPECT_EQ(ServiceHttp::failureMessage("Postiz", status, body), sentence) << status;
}

// Only a JSON object or array survives decoding. Empty text, markup, a bare number, and a string
// holding an invalid UTF-8 byte all become an empty object.
TEST(HttpRules, BodiesThatAreNotAnObjectOrArrayReadAsAnEmptyObject) {
    EXPECT_EQ(ServiceHttp::decodeBody(""), Json::object());
    EXPECT_EQ(ServiceHttp::decodeBody("<html>"), Json::object());
    EXPECT_EQ(ServiceHttp::decodeBody("42"), Json::object());
    EXPECT_EQ(ServiceHttp::decodeBody("{\"a\":\"\xff\"}"), Json::object());
    EXPECT_EQ(ServiceHttp::decodeBody("[1]"), Json::array({1}));
}

// 10:00 in Paris on 14 March is winter time, one hour ahead of UTC, so the stamp reads 09:00 with
// three millisecond digits and a Z.
TEST(HttpRules, TimestampsAreUtcWithMilliseconds) {
    const QDateTime local(QDate(2025, 3, 14), QTime(10, 0), QTimeZone("Europe/Paris"));
    EXPECT_EQ(ServiceHttp::timestamp(local), "2025-03-14T09:00:00.000Z");
}

// Each piece is encoded as a single segment: slash, question mark and hash become %2F, %3F and
// %23. An already-encoded "%2E%2E" is encoded again, so it cannot act as "..". Empty, "." and ".."
// pieces give no URL at all. A trailing slash on the base adds no double slash, and in query
// values + is sent as %2B so it is not read as a space.
TEST(HttpRules, PathPiecesStayOneSegmentAndQueryValuesKeepTheirPlus) {
    const QUrl base("https://api.example.org/api/v1");
    EXPECT_EQ(net::appendPath(base, {"get-post", "a/b?c#d"})->toString(QUrl::FullyEncoded),
              "https://api.example.org/api/v1/get-post/a%2Fb%3Fc%23d");
    EXPECT_EQ(net::appendPath(base, {"get-post", "%2E%2E"})->toString(QUrl::FullyEncoded),
              "https://api.example.org/api/v1/get-post/%252E%252E");
    EXPECT_EQ(net::appendPath(QUrl("https://h.example/base/"), {"x"})->toString(), "https://h.example/base/x");
    for (const QString bad : {"", ".", ".."}) EXPECT_FALSE(net::appendPath(base, {"get-post", bad})) << bad.toStdString();
    EXPECT_EQ(net::appendPath(base, {"s"}, {{"query", "C++ tutorial"}, {"n", "a&b=c"}})->query(QUrl::FullyEncoded),
              "query=C%2B%2B%20tutorial&n=a%26b%3Dc");
}

// Counting goes by user-visible characters, so a cut never splits a character that is made of
// several code points. Shorter or empty input comes back unchanged.
TEST(HttpRules, CharactersAreCountedAsTheUserSeesThem) {
    EXPECT_EQ(firstCharacters("abcdef", 3), "abc");
    EXPECT_EQ(firstCharacters("ab", 3), "ab");
    EXPECT_EQ(firstCharacters("", 3), "");
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    EXPECT_EQ(firstCharacters(family + family + "x", 2), family + family);
    EXPECT_EQ(firstCharacters(QString::fromUtf8("e\xCC\x81" "e\xCC\x81"), 1), QString::fromUtf8("e\xCC\x81"));
}

// The body file is named upload-*.multipart, is readable only by its owner, and lives only as long
// as the TemporaryBody. A part name holding a quote and CR LF is percent-escaped so it cannot
// break the part header. The 4 MiB file is copied byte for byte as the third part.
TEST_F(HttpLayer, AMultipartBodyIsOwnerOnlyEscapesItsNamesAndCopiesTheFileWhole) {
    const std::string big(4 * 1024 * 1024, 'v');
    writeFile(folder / "exactly-4MiB.mp4", big);
    net::Multipart multipart;
    multipart.boundary = "vantrel-B";
    multipart.parts = {{"user", "alice"}, {"na\"me\r\n", "line one\nline two"}};
    multipart.file = net::Multipart::FilePart{"video", QString::fromStdString((folder / "exactly-4MiB.mp4").string()),
                                              "video/mp4"};
    QString path;
    {
        const net::TemporaryBody body = multipart.writeBody(scratch());
        path = body.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("upload-"));
        EXPECT_TRUE(path.endsWith(".multipart"));
        EXPECT_TRUE(ownerOnly(path));
        const std::string bytes = readFile(path.toStdString());
        EXPECT_TRUE(bytes.starts_with(
            "--vantrel-B\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nalice\r\n--vantrel-B\r\n"));
        EXPECT_NE(bytes.find("name=\"na%22me%0D%0A\"\r\n\r\nline one\nline two\r\n"), std::string::npos);
        EXPECT_TRUE(bytes.ends_with("\r\n--vantrel-B--\r\n"));
        const auto parts = parseMultipart(bytes, "vantrel-B");
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[2].name, "video");
        EXPECT_EQ(parts[2].filename, "exactly-4MiB.mp4");
        EXPECT_EQ(parts[2].contentType, "video/mp4");
        EXPECT_TRUE(parts[2].data == big);
    }
    // Leaving the block destroys the body, which deletes its file.
    EXPECT_FALSE(QFile::exists(path));

    multipart.file->path = QString::fromStdString((folder / "missing.mp4").string());
    // A missing source file throws, and no partial body is left in the scratch folder.
    EXPECT_THROW(multipart.writeBody(scratch()), std::runtime_error);
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// Three 503 replies, each with Retry-After 0, use up all three attempts, so two 0 ms waits fall
// between them. Every attempt resends the same idempotency key, service key, content type and JSON
// body. After the last attempt the status sentence is thrown.
TEST_F(HttpLayer, Three503sAreTriedThreeTimesWithOneRequestAndEndInTheSentence) {
    for (int i = 0; i < 3; ++i)
        server.queue("POST", "/api/create", {503, "", {{"Retry-After", "0"}}, {}});
    const auto http = serviceAt(base("/api"), environment());
    auto request = http.request("POST", {"create"}, {}, Json{{"content", "hi"}});
    request.setHeader("Idempotency-Key", "KEY-1");
    try {
        http.send(request);
        FAIL() << "a third 503 must fail";
    } catch (const PublisherError& error) {
        EXPECT_EQ(error.message(), "Publora couldn't do that (error 503).");
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& sent : requests) {
        EXPECT_EQ(sent.header("idempotency-key"), "KEY-1");
        EXPECT_EQ(sent.header("x-key"), "secret-key");
        EXPECT_EQ(sent.header("content-type"), "application/json");
        EXPECT_EQ(sent.body, R"({"content":"hi"})");
    }
    EXPECT_EQ(*waits, (std::vector<std::chrono::milliseconds>{0ms, 0ms}));

    server.clear();
    // A 503 that asks for 120 seconds is followed by a 200 with an empty body. The wait is capped
    // at 30 seconds, and the empty body reads as an empty object.
    server.queue("GET", "/api/x", {503, "", {{"Retry-After", "120"}}, {}});
    server.queueJson("GET", "/api/x", 200, "");
    EXPECT_EQ(http.send(http.request("GET", {"x"})), Json::object());
    EXPECT_EQ(waits->back(), 30000ms);
}

// A request carrying the service key stops at a 302 and reports it as a failure, so the key is
// never sent on to the Location. The server sees only the first route.
TEST_F(HttpLayer, KeyedRequestsNeverFollowARedirect) {
    server.queue("GET", "/api/moved", {302, "", {{"Location", server.url("/elsewhere")}}, {}});
    const auto http = serviceAt(base("/api"), environment());
    try {
        http.send(http.request("GET", {"moved"}));
        FAIL() << "a redirect is a failure";
    } catch (const PublisherError& error) {
        EXPECT_EQ(error.message(), "Publora couldn't do that (error 302).");
    }
    EXPECT_EQ(server.routes(), (std::vector<std::string>{"GET /api/moved"}));

    // A request without a key may follow it, to an allowed address only.
    server.clear();
    server.queue("GET", "/file", {302, "", {{"Location", server.url("/real")}}, {}});
    server.queue("GET", "/real", {200, "payload", {}, {}});
    net::HttpRequest plain;
    plain.url = base("/file");
    // A request with no key opts in to redirects. It follows one to the loopback server but throws
    // when pointed at a non-loopback http address.
    plain.followRedirects = true;
    EXPECT_EQ(net::standardTransport()->perform(plain, {}).body, "payload");
    server.queue("GET", "/file", {302, "", {{"Location", "http://192.0.2.1/x"}}, {}});
    EXPECT_THROW(net::standardTransport()->perform(plain, {}), net::NetworkError);
}

TEST_F(HttpLayer, OnlyHttpsOrThisMachineIsEverAskedAndHeadersCantBeSplit) {
    {
        // Inside this scope, plain http to another host and file, ftp or relative addresses are
        // all refused before anything is sent.
        const test::ScopedLoopbackOnly applicationRules(false);
        for (const char* address : {"http://api.example.org/x", "file:///etc/passwd", "ftp://127.0.0.1/x", "/relative"}) {
            net::HttpRequest request;
            request.url = QUrl(address);
            try {
                net::standardTransport()->perform(request, {});
                ADD_FAILURE() << address;
            } catch (const net::NetworkError& error) {
                EXPECT_EQ(error.kind(), net::NetworkError::Kind::refused) << address;
            }
        }
    }
    net::HttpRequest request;
    request.url = QUrl("https://api.example.org/x");
    EXPECT_THROW(net::standardTransport()->perform(request, {}), net::NetworkError);

    request.url = base("/x");
    // A secret header holding CR LF is rejected, and the error text must not contain its value.
    // The empty request list below shows nothing reached the server.
    request.setSecretHeader("Authorization", "key\r\nX-Injected: 1");
    try {
        net::standardTransport()->perform(request, {});
        ADD_FAILURE();
    } catch (const net::NetworkError& error) {
        EXPECT_EQ(std::string(error.what()).find("key"), std::string::npos);
    }
    EXPECT_TRUE(server.requests().empty());
}

// The server holds each reply for 5 seconds. A 300 ms idle timeout ends the first call as
// timedOut. With a 60 second timeout, a stop after 200 ms ends the second as cancelled.
TEST_F(HttpLayer, AnIdleServerTimesOutAndAStopEndsTheCall) {
    server.queue("GET", "/slow", {200, "{}", {}, 5000ms});
    net::HttpRequest request;
    request.url = base("/slow");
    request.idleTimeout = 300ms;
    try {
        net::standardTransport()->perform(request, {});
        FAIL() << "an idle reply must time out";
    } catch (const net::NetworkError& error) {
        EXPECT_EQ(error.kind(), net::NetworkError::Kind::timedOut);
    }

    server.queue("GET", "/slow", {200, "{}", {}, 5000ms});
    request.idleTimeout = 60s;
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    try {
        net::standardTransport()->perform(request, stop.get_token());
        ADD_FAILURE() << "a stopped call must end";
    } catch (const net::NetworkError& error) {
        EXPECT_EQ(error.kind(), net::NetworkError::Kind::cancelled);
    }
    stopper.join();

    // A stop during a retry wait ends the call too.
    server.queue("GET", "/busy", {503, "", {{"Retry-After", "20"}}, {}});
    // With the standard sleeper the client really waits. A stop 300 ms into the 20 second
    // Retry-After wait must still end the send with a network error.
    net::HttpClient client(net::standardTransport(), net::standardSleeper());
    request.url = base("/busy");
    std::stop_source waitStop;
    std::thread waitStopper([&] {
        std::this_thread::sleep_for(300ms);
        waitStop.request_stop();
    });
    EXPECT_THROW(client.send(request, 2, waitStop.get_token()), net::NetworkError);
    waitStopper.join();
}

// A client may open a connection ahead and send nothing on it yet (QtNetwork
// does, for a second picture): the stand-in service answers others meanwhile.
TEST_F(HttpLayer, AConnectionLeftIdleHoldsUpNoOtherRequest) {
    const int idle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(idle, 0);
    // The raw socket is closed when the test ends, even if an ASSERT returns early.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&idle, [](const int* fd) { ::close(*fd); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(server.port()));
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::this_thread::sleep_for(50ms); // the service takes the idle connection first

    server.queueJson("GET", "/quick", 200, "{}");
    net::HttpRequest request;
    request.url = base("/quick");
    request.idleTimeout = 5s;
    // The quick request must still get its 200 while the idle connection stays open.
    EXPECT_EQ(net::standardTransport()->perform(request, {}).status, 200);
}

// An upload streams the clip with a content-length equal to its size. A download written to a file
// leaves it readable only by its owner. An answer of 5000 bytes against a 1000-byte limit throws
// and leaves no file behind.
TEST_F(HttpLayer, FilesAreStreamedOutAndAnswersCanGoToAFile) {
    const auto http = serviceAt(base("/api"), environment());
    server.queueJson("POST", "/api/upload", 201, R"({"id":"m1"})");
    auto request = http.request("POST", {"upload"});
    request.setHeader("Content-Type", "video/mp4");
    EXPECT_EQ(http.upload(request, clip()), (Json{{"id", "m1"}}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, clipBytes);
    EXPECT_EQ(server.requests()[0].header("content-length"), std::to_string(clipBytes.size()));

    server.queue("GET", "/release.tar", {200, "release bytes", {}, {}});
    net::HttpRequest download;
    download.url = base("/release.tar");
    download.responseFile = QString::fromStdString((folder / "release.tar").string());
    const auto response = net::standardTransport()->perform(download, {});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(readFile(folder / "release.tar"), "release bytes");
    EXPECT_TRUE(ownerOnly(download.responseFile));

    server.queue("GET", "/big", {200, std::string(5000, 'x'), {}, {}});
    download.url = base("/big");
    download.responseFile = QString::fromStdString((folder / "big.bin").string());
    download.maxResponseBytes = 1000;
    EXPECT_THROW(net::standardTransport()->perform(download, {}), net::NetworkError);
    EXPECT_FALSE(QFile::exists(download.responseFile));
}

// A line that drops after the request went out: the service may have made the
// thing already, so a request that makes something is never sent a second
// time by the transport, whether its body is bytes or a file. The caller hears
// of the lost answer.
TEST_F(HttpLayer, ARequestThatMakesSomethingGoesOutOnceWhenTheLineDrops) {
    const QString bodyFile = scratch() + "/body.bin";
    writeFile(std::filesystem::path(bodyFile.toStdString()), "file body");
    struct Case {
        QByteArray method;
        bool fromFile;
    };
    for (const Case& each : {Case{"POST", false}, Case{"POST", true}, Case{"PATCH", false}}) {
        const std::string label = each.method.toStdString() + (each.fromFile ? " from a file" : " from bytes");
        server.clear();
        // The first reply drops the connection. The queued 200 would answer only a resend, and the
        // single recorded request shows none happened.
        server.queue(each.method.toStdString(), "/make", LoopbackHttpServer::Reply::dropped());
        // What a resend would get.
        server.queueJson(each.method.toStdString(), "/make", 200, R"({"id":"second"})");
        net::HttpRequest request;
        request.method = each.method;
        request.url = base("/make");
        request.setHeader("Content-Type", "application/json");
        if (each.fromFile)
            request.bodyFile = bodyFile;
        else
            request.body = R"({"make":"one"})";
        try {
            const auto response = net::standardTransport()->perform(request, {});
            ADD_FAILURE() << label << ": answered " << response.status;
        } catch (const net::NetworkError& error) {
            EXPECT_EQ(error.kind(), net::NetworkError::Kind::failed) << label;
            // The service may have made it: the caller must not simply send it again.
            EXPECT_TRUE(error.outcomeUnknown()) << label;
            // The error text must not reveal the loopback address.
            EXPECT_EQ(QString::fromUtf8(error.what()).contains("127.0.0.1"), false) << label;
        }
        EXPECT_EQ(server.requests().size(), 1u) << label;
    }

    // A request that makes nothing, or one that never reached anyone, has a known outcome.
    server.clear();
    // Two drops are queued, so the GET fails however many attempts the transport makes, yet its
    // outcome stays known.
    server.queue("GET", "/make", LoopbackHttpServer::Reply::dropped());
    server.queue("GET", "/make", LoopbackHttpServer::Reply::dropped());
    net::HttpRequest read;
    read.url = base("/make");
    net::HttpRequest nowhere;
    nowhere.method = "POST";
    // The test expects nothing to listen on this port, so the POST never reaches anyone and its
    // outcome is known.
    nowhere.url = QUrl("http://127.0.0.1:9/make");
    for (const auto* request : {&read, &nowhere}) {
        try {
            net::standardTransport()->perform(*request, {});
            ADD_FAILURE() << request->method.toStdString() << " answered";
        } catch (const net::NetworkError& error) {
            EXPECT_FALSE(error.outcomeUnknown()) << request->method.toStdString();
        }
    }
}

// A stop ends a request the service holds open at once; one that makes
// something then has an unknown outcome, as it may have arrived.
TEST_F(HttpLayer, AStopEndsAHeldRequestAtOnceAndItsOutcomeIsUnknown) {
    auto held = LoopbackHttpServer::Reply::with(200, "{}");
    // The gate keeps the server from answering until it is set. Open sets it in its destructor, so
    // the server is released at test end whatever happens.
    held.gate = std::make_shared<std::atomic<bool>>(false);
    struct Open {
        std::shared_ptr<std::atomic<bool>> gate;
        ~Open() { *gate = true; }
    } open{held.gate};
    server.queue("POST", "/make", held);
    net::HttpRequest request;
    request.method = "POST";
    request.url = base("/make");
    request.body = "{}";
    std::stop_source stop;
    std::thread stopper([&] {
        // The stopper polls every 10 ms, up to 500 times (5 seconds), until the server has the
        // request. This makes the stop land while the reply is held.
        for (int tries = 0; tries < 500 && server.requests().empty(); ++tries) std::this_thread::sleep_for(10ms);
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    try {
        net::standardTransport()->perform(request, stop.get_token());
        ADD_FAILURE() << "a stopped call must end";
    } catch (const net::NetworkError& error) {
        EXPECT_EQ(error.kind(), net::NetworkError::Kind::cancelled);
        EXPECT_TRUE(error.outcomeUnknown());
    }
    stopper.join();
    // Finishing within 3 seconds shows the stop cut the held call short rather than waiting it
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

// Body files a crash or a kill left behind (each a whole copy of a clip) go at
// the next start; a body of a run still sending and other files stay.
TEST_F(HttpLayer, StaleBodyFilesAreClearedAndNothingElse) {
    // Files are either backdated two hours or left current. With a cutoff one hour back, only the
    // old upload-*.multipart goes. The new body and the old notes.txt stay, and the return value
    // counts the one file removed.
    const QDateTime now = QDateTime::currentDateTime();
    const std::vector<std::tuple<QString, int, bool>> files{
        {"upload-OLD.multipart", -7200, false}, {"upload-NEW.multipart", 0, true}, {"notes.txt", -7200, true}};
    for (const auto& [name, age, stays] : files) {
        writeFile(std::filesystem::path((scratch() + "/" + name).toStdString()), "bytes");
        QFile file(scratch() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(age), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(net::clearStaleBodies(scratch(), now.addSecs(-3600)), 1);
    for (const auto& [name, age, stays] : files) EXPECT_EQ(QFileInfo::exists(scratch() + "/" + name), stays) << name.toStdString();
}
