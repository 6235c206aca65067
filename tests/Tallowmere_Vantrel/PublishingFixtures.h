#pragma once
// What the publishing tests share: a loopback server standing in for the
// service, an environment that sends to it through the real transport and
// records retry waits instead of sleeping, and a small clip file.

#include "LoopbackHttpServer.h"
#include "Net/AddressRules.h"
#include "Publishing/ServiceHttp.h"
#include "TestSupport.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::test {

class ServiceStub : public ::testing::Test {
protected:
    ServiceStub() {
        net::setLoopbackOnly(true);
        writeFile(folder / "clip-7.mp4", clipBytes);
        QDir().mkpath(scratch());
    }

    QString scratch() const { return QString::fromStdString((folder / "scratch").string()); }
    QString clip() const { return QString::fromStdString((folder / "clip-7.mp4").string()); }
    QUrl base(const std::string& path) const { return QUrl(QString::fromStdString(server.url(path))); }
    QStringList scratchFiles() const { return QDir(scratch()).entryList(QDir::Files); }

    HttpEnvironment environment() {
        auto log = waits;
        return {net::standardTransport(),
                [log](std::chrono::milliseconds wait, std::stop_token) { log->push_back(wait); }, scratch()};
    }

    static QDateTime at() { return QDateTime(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC); }

    static constexpr char clipLiteral[] = "\0\0\0\x18" "ftypmp42 fake clip bytes\r\n--not-a-boundary";
    const std::string clipBytes = std::string(clipLiteral, sizeof clipLiteral - 1);
    TemporaryFolder folder;
    LoopbackHttpServer server;
    std::shared_ptr<std::vector<std::chrono::milliseconds>> waits = std::make_shared<std::vector<std::chrono::milliseconds>>();
};

inline Json bodyJson(const LoopbackHttpServer::Request& request) { return Json::parse(request.body); }

// The boundary a recorded multipart request declared.
inline std::string boundaryOf(const LoopbackHttpServer::Request& request) {
    const std::string type = request.header("content-type");
    const std::string marker = "boundary=";
    const auto at = type.find(marker);
    return at == std::string::npos ? std::string() : type.substr(at + marker.size());
}

} // namespace vantrel::test
