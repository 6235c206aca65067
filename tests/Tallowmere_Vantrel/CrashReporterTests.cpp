/*
 * Exercises the crash pipeline from a real crash to a posted report. CrashCapture::prepare and arm
 * leave a crash-*.diag file when a forked child dies on SIGSEGV. CrashReport turns either a JSON
 * call-stack tree or that captured text into a report object with title, signature, exception,
 * version and frames. CrashReporter reads pending diagnostics, checks the enabled callback and
 * posts the bodies to the URL in VANTREL_API_URL. A loopback RecordingServer keeps each request it
 * receives so the tests can read the line, headers and body back.
 */
#include "Shell/CrashCapture.h"
#include "Shell/CrashReport.h"
#include "Shell/CrashReporter.h"

#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// The subFrames key is added only when there are children, so a leaf frame carries just its binary
// name and offset.
QJsonObject stackFrame(const QString& binary, qint64 offset, QJsonArray below = {}) {
    QJsonObject object{{"binaryName", binary}, {"offsetIntoBinaryTextSegment", offset}};
    if (!below.isEmpty()) object.insert("subFrames", below);
    return object;
}

// Produces the compact JSON bytes that CrashReport::make takes as its call-stack tree.
QByteArray tree(QJsonArray stacks) {
    return QJsonDocument(QJsonObject{{"callStacks", stacks}}).toJson(QJsonDocument::Compact);
}

// The report is built from the stack whose threadAttributed is true; the other stacks are ignored.
QJsonObject stack(bool attributed, QJsonArray roots) {
    return {{"threadAttributed", attributed}, {"callStackRootFrames", roots}};
}

// The fields feed app_version, os_version and chip, and frames in the binary named by the last
// field are shown as "Vantrel".
const CrashEnvironment facts{"0.2.2", "Debian GNU/Linux 12", "Test CPU", "tallowmere-vantrel"};

// A loopback HTTP server that records each request's first line, headers and body.
class RecordingServer : public QObject {
public:
    // The line holds no CRLF, the headers are the lines after it, and the body is exactly
    // Content-Length bytes.
    struct Request {
        QByteArray line;
        QByteArray headers;
        QByteArray body;
    };
    QTcpServer server;
    std::vector<Request> requests;

    RecordingServer() {
        // Port 0 is implied, so any free port is taken; environment() reads it back.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // A request may arrive over several readyRead calls, so each socket gets its own
                // buffer, kept alive by the lambda that captures it.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // Nothing is parsed until the blank line that ends the headers has arrived.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray& header : head.split('\n'))
                        if (header.toLower().startsWith("content-length:")) length = header.mid(15).trimmed().toLongLong();
                    // The body is still incomplete, so wait for more data. Example: with headers
                    // ending at 100 and a length of 7, 111 bytes are needed.
                    if (buffer->size() < end + 4 + length) return;
                    const qsizetype lineEnd = head.indexOf("\r\n");
                    requests.push_back({head.left(lineEnd), head.mid(lineEnd + 2), buffer->mid(end + 4, length)});
                    buffer->clear();
                    // Closing after the reply means each connection carries exactly one request.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert("VANTREL_API_URL", QString("http://127.0.0.1:%1").arg(server.serverPort()));
        return env;
    }
};

// Crashes a child process with the capture armed; returns the diagnostic it left.
QByteArray crashAChild(const QString& folder) {
    // prepare runs in the parent before the fork, and arm runs only in the child, which then
    // raises SIGSEGV.
    CrashCapture::prepare(folder);
    const pid_t child = ::fork();
    // _exit is used so the child never runs the test process's exit handlers if the signal somehow
    // returns.
    if (child == 0) {
        CrashCapture::arm();
        ::raise(SIGSEGV);
        ::_exit(3); // not reached
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has to die from the signal itself rather than exit normally.
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    }
    QDir dir(folder);
    // The capture should leave exactly one diagnostic file.
    const QStringList files = dir.entryList({"crash-*.diag"}, QDir::Files);
    EXPECT_EQ(files.size(), 1);
    if (files.isEmpty()) return {};
    QFile file(dir.filePath(files.front()));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(CrashReport, TitleSignatureAndFramesComeFromTheAttributedThread) {
    // Thread 0 is a bystander; thread 1 crashed in a system library called from our code.
    const QByteArray calls = tree({
        stack(false, {stackFrame("tallowmere-vantrel", 1)}),
        stack(true, {stackFrame("libc.so.6", 100, {QJsonObject{{"subFrames", QJsonArray{stackFrame("tallowmere-vantrel", 200)}}},
                                             stackFrame("libQt6Core.so.6", 300)})}),
    });
    // The fields are exception type, signal, build and call tree. The title is the first frame in
    // our binary, and the signature joins the first three frames with " < ".
    const auto report = CrashReport::make({std::nullopt, 11, "", calls}, facts);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["title"].toString(), "Vantrel + 200");
    // Frames are read depth-first: libc, then the Vantrel frame nested under it, then the Qt
    // sibling. The wrapper object without a binaryName adds no frame, which is why there are
    // three.
    EXPECT_EQ((*report)["signature"].toString(), "libc.so.6 + 100 < Vantrel + 200 < libQt6Core.so.6 + 300");
    EXPECT_EQ((*report)["exception"].toString(), "signal 11");
    EXPECT_EQ((*report)["app_version"].toString(), "0.2.2");
    EXPECT_EQ((*report)["chip"].toString(), "Test CPU");
    EXPECT_EQ((*report)["os_version"].toString(), "Debian GNU/Linux 12");
    EXPECT_EQ((*report)["frames"].toArray().size(), 3);
}

TEST(CrashReport, LongStacksExceptionsAndVersions) {
    QJsonArray roots;
    // With 55 frames the report keeps 40, and the signature still uses only the first three.
    for (int i = 0; i < 55; ++i) roots.append(stackFrame("libx.so", i));
    const QByteArray calls = tree({stack(false, roots)});

    const auto report = CrashReport::make({1, 6, "17", calls}, facts);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["frames"].toArray().size(), 40);
    EXPECT_EQ((*report)["signature"].toString(), "libx.so + 0 < libx.so + 1 < libx.so + 2");
    EXPECT_EQ((*report)["title"].toString(), "libx.so + 0"); // none of ours: the first frame
    EXPECT_EQ((*report)["exception"].toString(), "type 1, signal 6");
    EXPECT_EQ((*report)["app_version"].toString(), "0.2.2 (17)");
    // With neither an exception type nor a signal, the exception text is empty.
    EXPECT_EQ((*CrashReport::make({std::nullopt, std::nullopt, "", calls}, facts))["exception"].toString(), "");

    // No frames, bad JSON or no call stacks: no report.
    EXPECT_FALSE(CrashReport::make({std::nullopt, 11, "", tree({stack(true, {})})}, facts));
    EXPECT_FALSE(CrashReport::make({std::nullopt, 11, "", "{not json"}, facts));
    EXPECT_FALSE(CrashReport::make({std::nullopt, 11, "", "{\"other\": 1}"}, facts));
}

TEST(CrashReport, CapturedAddressesResolveAgainstTheMemoryMap) {
    // The captured text is a header line, the signal, frame addresses, then the memory map.
    // 0x401234 falls in the executable's range starting at 0x400000, giving 0x1234 = 4660.
    // 0x7f0000002010 falls in the executable libc range and resolves to 0x2010 = 8208. 0x9 matches
    // no range and is dropped.
    const QByteArray captured = "vantrel-crash 1\n"
                                "signal 11\n"
                                "frame 0x401234\n"
                                "frame 0x7f0000002010\n"
                                "frame 0x9\n"
                                "maps\n"
                                "00400000-00500000 r-xp 00000000 08:01 1 /opt/vantrel/bin/tallowmere-vantrel\n"
                                "7f0000000000-7f0000001000 r--p 00000000 08:01 2 /usr/lib/libc.so.6\n"
                                "7f0000001000-7f0000003000 r-xp 00001000 08:01 2 /usr/lib/libc.so.6\n"
                                "7ffc00000000-7ffc00001000 rw-p 00000000 00:00 0 [stack]\n";
    const auto diagnostic = CrashReport::fromCapturedFile(captured);
    ASSERT_TRUE(diagnostic);
    EXPECT_EQ(diagnostic->signal, 11);
    EXPECT_EQ(CrashReport::frames(diagnostic->callStackTree, "tallowmere-vantrel"),
              (QStringList{"Vantrel + 4660", "libc.so.6 + 8208"}));
    EXPECT_FALSE(CrashReport::fromCapturedFile("something else"));
}

TEST(CrashReporter, ACrashIsWrittenAndSentExactlyOnce) {
    test::TemporaryFolder folder;
    const QString crashes = QString::fromStdString((folder / "Crashes").string());
    const QByteArray captured = crashAChild(crashes);
    // The child wrote the same header that fromCapturedFile parses.
    EXPECT_TRUE(captured.startsWith("vantrel-crash 1\nsignal 11\nframe "));
    EXPECT_TRUE(captured.contains("\nmaps\n"));

    RecordingServer server;
    bool enabled = true;
    // The callback is asked whether reports are enabled, and the delivered signal carries the
    // number of reports sent.
    CrashReporter reporter([&] { return enabled; }, crashes, server.environment());
    QSignalSpy delivered(&reporter, &CrashReporter::delivered);
    reporter.deliverPending();
    // Delivery is asynchronous, so the test waits for the signal.
    ASSERT_TRUE(delivered.wait(10000));
    EXPECT_EQ(delivered.at(0).at(0).toInt(), 1);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].line, "POST /v1/crashes HTTP/1.1");
    EXPECT_TRUE(server.requests[0].headers.toLower().contains("content-type: application/json"));
    const QJsonObject body = QJsonDocument::fromJson(server.requests[0].body).object();
    for (const char* key : {"app_version", "os_version", "chip", "title", "exception", "signature", "frames"})
        EXPECT_TRUE(body.contains(key)) << key;
    EXPECT_EQ(body["exception"].toString(), "signal 11");
    EXPECT_FALSE(body["frames"].toArray().isEmpty());

    // The diagnostic is gone: the next launch sends nothing.
    EXPECT_TRUE(QDir(crashes).entryList({"crash-*.diag"}, QDir::Files).isEmpty());
    // The file was removed after sending, so a second pass finds nothing to post.
    reporter.deliverPending();
    QTest::qWait(100);
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST(CrashReporter, NothingIsSentWhileReportsAreOffAndTheCrashIsDropped) {
    test::TemporaryFolder folder;
    const QString crashes = QString::fromStdString((folder / "Crashes").string());
    crashAChild(crashes);

    RecordingServer server;
    CrashReporter reporter([] { return false; }, crashes, server.environment());
    QSignalSpy delivered(&reporter, &CrashReporter::delivered);
    // With reports off, delivered fires at once with 0, and the diagnostic is still deleted.
    reporter.deliverPending();
    ASSERT_EQ(delivered.count(), 1);
    EXPECT_EQ(delivered.at(0).at(0).toInt(), 0);
    QTest::qWait(100);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(QDir(crashes).entryList({"crash-*.diag"}, QDir::Files).isEmpty());
}

TEST(CrashReporter, TwoReportsGoOutInOrderOneAtATime) {
    RecordingServer server;
    // No crash folder is given; send posts the given bodies directly, one after another in list
    // order, and delivered fires once after both.
    CrashReporter reporter([] { return true; }, {}, server.environment());
    QSignalSpy delivered(&reporter, &CrashReporter::delivered);
    reporter.send({"{\"n\":1}", "{\"n\":2}"});
    ASSERT_TRUE(delivered.wait(10000));
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].body, "{\"n\":1}");
    EXPECT_EQ(server.requests[1].body, "{\"n\":2}");
}

TEST(CrashReporter, PlainHttpGoesOnlyToThisMachine) {
    QProcessEnvironment elsewhere;
    elsewhere.insert("VANTREL_API_URL", "http://example.com");
    // A plain-http URL that is not loopback is refused: delivered reports 0 at once and nothing is
    // posted.
    CrashReporter reporter([] { return true; }, {}, elsewhere);
    QSignalSpy delivered(&reporter, &CrashReporter::delivered);
    reporter.send({"{}"});
    ASSERT_EQ(delivered.count(), 1);
    EXPECT_EQ(delivered.at(0).at(0).toInt(), 0);
}
