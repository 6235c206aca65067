#pragma once
// A small HTTP server on 127.0.0.1 for tests of code that talks to web
// services: answers are scripted per route and every request is recorded. It
// runs on a thread of its own, so blocking clients can be tested from the test
// thread, and it binds the loopback address only. Each connection is served on
// a thread of its own, so one a client leaves idle holds up no other.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        // Waits this long before answering (an idle time-out's silence).
        std::chrono::milliseconds delay{0};
        // Closes the connection once the request is read, without any answer
        // (a line that drops while the service works).
        bool drop = false;
        // When set, answers only once it holds true (a service busy until the
        // test lets it finish), unless the client gives up first.
        std::shared_ptr<std::atomic<bool>> gate{};
        // When set, the body goes out this many bytes at a time with a short
        // pause between (a download that arrives in pieces on any machine).
        std::size_t piece = 0;

        static Reply with(int status, std::string body) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
        static Reply dropped() {
            Reply reply;
            reply.drop = true;
            return reply;
        }
    };

    struct Request {
        std::string method;
        std::string target; // path and query as sent, still percent-encoded
        std::string path;   // the target without its query
        std::string query;
        std::map<std::string, std::string> headers; // names lower-cased
        std::string body;

        bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
        std::string header(const std::string& lowerName) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path given ("/api/v1").
    std::string url(const std::string& path = {}) const;

    // Answers the next request to this method and path (no query) with the
    // reply; replies queued on one route go out in order. A request nothing
    // was queued for gets 404 {"message":"nothing scripted"}.
    void queue(const std::string& method, const std::string& path, Reply reply);
    void queueJson(const std::string& method, const std::string& path, int status, const std::string& json);

    std::vector<Request> requests() const;
    // The routes of the requests so far: "POST /api/v1/create-post".
    std::vector<std::string> routes() const;
    void clear();

private:
    void serve();
    void handle(int connection);

    int listener_ = -1;
    int port_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> script_;
    std::vector<Request> requests_;
    std::thread thread_;
    std::vector<std::thread> connections_; // touched by the serving thread only, until it ends
};

// One part of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::string filename; // empty for a text field
    bool hasFilename = false;
    std::string contentType;
    std::string disposition;
    std::string data;
};

// The parts of a body with this boundary, in order; throws std::runtime_error
// when the body doesn't keep to the format (lines end in CR LF, a closing line).
std::vector<FormPart> parseMultipart(const std::string& body, const std::string& boundary);

} // namespace vantrel::test
