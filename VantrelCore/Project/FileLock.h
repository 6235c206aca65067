#pragma once
// An exclusive advisory lock between processes, held around the read-change-write
// of a document that other processes also change. The lock is taken on an empty
// file beside the document ("<document>.lock"); the document itself is never opened.

#include <filesystem>
#include <type_traits>

namespace vantrel::FileLock {

// The lock file of a document: its path with ".lock" appended.
std::filesystem::path lockFile(const std::filesystem::path& document);

namespace detail {
// Holds the lock for its lifetime. When the lock file cannot be opened it holds
// nothing and the caller runs unguarded, as the lock must never fail a call.
class Hold {
public:
    explicit Hold(const std::filesystem::path& document);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};
} // namespace detail

// Runs `body` while holding the lock of `document` and returns its result; a
// failure of the body passes through and the lock is released either way.
// Waits as long as another holder keeps the lock. Two calls exclude each other
// even within one process, so a body must not lock the same document again.
template <class Body>
auto with(const std::filesystem::path& document, Body&& body) -> std::invoke_result_t<Body&> {
    detail::Hold hold(document);
    return body();
}

} // namespace vantrel::FileLock
