/*
 * Serves a request body from memory or from a taken-over device, front to back, and tells
 * QtNetwork which methods need such a body. Each constructor opens the device read-only at once,
 * so it is ready to hand to a request. A memory body tracks its place in read_, and a file body
 * relies on the file's own position.
 */
#include "Net/OneWayBody.h"

#include <algorithm>
#include <cstring>

namespace vantrel::net {

OneWayBody::OneWayBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }

OneWayBody::OneWayBody(std::unique_ptr<QIODevice> file) : file_(std::move(file)) { open(QIODevice::ReadOnly); }

qint64 OneWayBody::bytesAvailable() const {
    // QIODevice's own buffer is added because bytes already pulled through readData may still wait
    // there unread.
    const qint64 own = file_ ? file_->bytesAvailable() : bytes_.size() - read_;
    return own + QIODevice::bytesAvailable();
}

bool OneWayBody::atEnd() const { return bytesAvailable() == 0; }

qint64 OneWayBody::readData(char* data, qint64 maxSize) {
    if (file_) {
        const qint64 got = file_->read(data, maxSize);
        // 0 from the file only means no bytes yet; -1 marks the end once the file itself reports
        // it.
        return got == 0 && file_->atEnd() ? -1 : got;
    }
    const qint64 count = std::min(maxSize, qint64(bytes_.size()) - read_);
    if (count <= 0) return -1;
    std::memcpy(data, bytes_.constData() + read_, size_t(count));
    read_ += count;
    return count;
}

// The method is upper-cased before the comparison, so "post" and "POST" both give true, and "get"
// gives false.
bool mustGoOutOnce(const QByteArray& method) {
    static const QByteArray repeatable[] = {"GET", "HEAD", "PUT", "DELETE", "OPTIONS"};
    return std::none_of(std::begin(repeatable), std::end(repeatable),
                        [&](const QByteArray& each) { return each == method.toUpper(); });
}

} // namespace vantrel::net
