/*
 * Serves scripted HTTP replies on a loopback port for tests, and splits multipart/form-data bodies
 * the tests receive. The constructor binds a port the kernel picks and makes a pipe, then starts
 * serve on its own thread. serve accepts each connection and runs handle for it on a new thread.
 * handle reads one request, records it and, under mutex_, takes the next reply queued for its
 * method and path, then applies that reply's delay, gate, drop and piece settings before writing
 * it. A byte written to the pipe by the destructor wakes every poll so all threads can end.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vantrel::test {
namespace {

std::string lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, such as those in
    // UTF-8 text; such bytes pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string& text) {
    // Strips only spaces and tabs at both ends: " \tgzip " gives "gzip", and an empty or all-blank
    // text gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* reason(int status) {
    // The reason phrase for the status line; a status not listed here, such as 418, goes out as
    // "Status".
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Reads until the buffer holds `wanted` bytes, or the socket closes, or the
// server stops (`wake` turns readable).
bool readAtLeast(int socket, int wake, std::string& buffer, size_t wanted) {
    char chunk[65536];
    while (buffer.size() < wanted) {
        pollfd watched[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is retried rather than taken as
        // the end.
        if (::poll(watched, 2, -1) < 0) continue;
        // The wake pipe is checked before recv, so once the server stops the read gives up even
        // when data is waiting on the socket.
        if (watched[1].revents) return false;
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
        // Zero means the peer closed and a negative value is an error; either ends the read with
        // false, and the bytes that came before it stay in buffer.
        if (got <= 0) return false;
        buffer.append(chunk, size_t(got));
    }
    return true;
}

void sendAll(int socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so this loops. MSG_NOSIGNAL turns a closed peer
        // into an error instead of SIGPIPE, and any error just stops sending.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

} // namespace

std::string LoopbackHttpServer::Request::header(const std::string& lowerName) const {
    const auto found = headers.find(lowerName);
    // A header that is missing and a header that is empty both give an empty string; use hasHeader
    // to tell the two apart.
    return found == headers.end() ? std::string() : found->second;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("no socket");
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back the one it chose,
    // which url() uses.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the loopback server couldn't listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // The thread starts only after the listener and both pipe ends exist, because serve polls them
    // at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 1;
    // The byte is never read, so wakeRead_ stays readable and every poll on it, in serve and in
    // each connection, returns.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &stop, 1);
    // serve is joined first because it alone appends to connections_; after that the vector can be
    // walked without a race.
    thread_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::queue(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    // The key is the method, a space and the path, such as "GET /api/v1/me"; each key's replies
    // are used first in, first out.
    script_[method + " " + path].push_back(std::move(reply));
}

void LoopbackHttpServer::queueJson(const std::string& method, const std::string& path, int status,
                                   const std::string& json) {
    // In the aggregate's order these are status, body, headers, delay and drop; gate and piece
    // keep their defaults.
    queue(method, path, Reply{status, json, {{"Content-Type", "application/json"}}, {}, false});
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    // The list is returned as a copy taken under the lock, so a test can read it while connections
    // are still recording.
    return requests_;
}

std::vector<std::string> LoopbackHttpServer::routes() const {
    std::vector<std::string> routes;
    for (const auto& request : requests()) routes.push_back(request.method + " " + request.path);
    return routes;
}

void LoopbackHttpServer::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    // This also drops replies that were queued but not yet used, so requests after it get the 404
    // answer.
    script_.clear();
}

void LoopbackHttpServer::serve() {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) return;
        if (!(watched[0].revents & POLLIN)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Each connection on its own thread, as a real server: a client may open
        // a connection ahead and send nothing on it, and that must hold up no other.
        connections_.emplace_back([this, connection] {
            handle(connection);
            ::close(connection);
        });
    }
}

void LoopbackHttpServer::handle(int connection) {
    // One request per connection: every answer closes it.
    std::string buffer;
    size_t headerEnd;
    for (;;) {
        headerEnd = buffer.find("\r\n\r\n");
        if (headerEnd != std::string::npos) break;
        // Asking for one byte more than the buffer holds returns after a single recv. That recv
        // may also bring part or all of the body, which is why the body is later taken from this
        // same buffer.
        if (!readAtLeast(connection, wakeRead_, buffer, buffer.size() + 1)) return;
    }
    Request request;
    const std::string head = buffer.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // "GET /a?b=1 HTTP/1.1" gives method "GET", target "/a?b=1", path "/a" and query "b=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);
    // Each header line runs from just past one CR LF to the next one, and the last runs to the end
    // of head. Lines without a colon are skipped, and a repeated name keeps its last value.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const auto colon = line.find(':');
        if (colon != std::string::npos) request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
        lineEnd = next;
    }
    const size_t length = request.hasHeader("content-length") ? std::stoul(request.header("content-length")) : 0;
    // This waits for the head, the four-byte blank line and the body: a 100-byte head with
    // Content-Length 20 needs 124 bytes.
    if (!readAtLeast(connection, wakeRead_, buffer, headerEnd + 4 + length)) return;
    request.body = buffer.substr(headerEnd + 4, length);

    Reply reply{404, R"({"message":"nothing scripted"})", {{"Content-Type", "application/json"}}, {}, false};
    {
        std::lock_guard lock(mutex_);
        // The request is recorded before its reply is chosen, so it shows in requests() even when
        // the reply is dropped or the client gives up.
        requests_.push_back(request);
        auto& queued = script_[request.method + " " + request.path];
        if (!queued.empty()) {
            reply = std::move(queued.front());
            queued.pop_front();
        }
    }
    if (reply.delay.count() > 0) {
        // Silence, unless the client gives up (closes) or the server stops first.
        pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        ::poll(watched, 2, int(reply.delay.count()));
        // Any event ends the wait early, whether the client sends data, the client closes or the
        // server stops; the connection then closes with no answer.
        if (watched[0].revents || watched[1].revents) return;
    }
    // The gate is checked every 20 ms; any event on the connection or on the wake pipe ends the
    // wait without an answer.
    while (reply.gate && !*reply.gate) {
        pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(watched, 2, 20) > 0) return;
    }
    if (reply.drop) return;
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    // When piece is 0 the head and body go out together in a single sendAll.
    if (reply.piece == 0) {
        sendAll(connection, out + reply.body);
        return;
    }
    sendAll(connection, out);
    // A 10-byte body with piece 4 goes out as 4, 4 and 2 bytes, with a wait of up to 15 ms after
    // each piece, the last included.
    for (std::size_t at = 0; at < reply.body.size(); at += reply.piece) {
        sendAll(connection, reply.body.substr(at, reply.piece));
        pollfd watched[2] = {{connection, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(watched, 2, 15) > 0) return; // the client gave up, or the server stops
    }
}

std::vector<FormPart> parseMultipart(const std::string& body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    std::vector<FormPart> parts;
    // The body must open with "--" followed by the boundary and CR LF. Each part is headers up to
    // a blank line, then data up to CR LF and the delimiter, then either "--" plus CR LF that ends
    // the body exactly, or CR LF that starts the next part.
    if (body.compare(0, delimiter.size() + 2, delimiter + "\r\n") != 0) throw std::runtime_error("no opening boundary");
    size_t at = delimiter.size() + 2;
    for (;;) {
        const size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) throw std::runtime_error("a part without its headers' end");
        FormPart part;
        size_t line = at;
        while (line < headEnd) {
            const size_t end = body.find("\r\n", line);
            // The last header line's CR LF is found at headEnd itself; min keeps the line from
            // reaching past it.
            const std::string text = body.substr(line, std::min(end, headEnd) - line);
            const auto colon = text.find(':');
            const std::string name = lower(text.substr(0, colon));
            const std::string value = trim(text.substr(colon + 1));
            // Only content-type and content-disposition are kept; other part headers are read and
            // ignored.
            if (name == "content-type") part.contentType = value;
            if (name == "content-disposition") part.disposition = value;
            line = end + 2;
        }
        auto quoted = [&](const std::string& key) -> std::pair<bool, std::string> {
            // The leading "; " stops a search for name from matching the end of filename. For
            // form-data; name="f"; filename="" this gives name "f", hasFilename true and an empty
            // filename.
            const std::string marker = "; " + key + "=\"";
            const auto start = part.disposition.find(marker);
            if (start == std::string::npos) return {false, {}};
            const auto valueStart = start + marker.size();
            return {true, part.disposition.substr(valueStart, part.disposition.find('"', valueStart) - valueStart)};
        };
        part.name = quoted("name").second;
        std::tie(part.hasFilename, part.filename) = quoted("filename");
        const std::string next = "\r\n" + delimiter;
        const size_t dataEnd = body.find(next, headEnd + 4);
        if (dataEnd == std::string::npos) throw std::runtime_error("a part without a boundary after it");
        part.data = body.substr(headEnd + 4, dataEnd - headEnd - 4);
        parts.push_back(std::move(part));
        at = dataEnd + next.size();
        if (body.compare(at, 4, "--\r\n") == 0) {
            if (at + 4 != body.size()) throw std::runtime_error("bytes after the closing boundary");
            return parts;
        }
        if (body.compare(at, 2, "\r\n") != 0) throw std::runtime_error("a boundary line not ending in CR LF");
        at += 2;
    }
}

} // namespace vantrel::test
