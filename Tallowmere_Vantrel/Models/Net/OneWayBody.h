#pragma once
// A request body that can be read through once and never rewound. QtNetwork
// sends a request again on its own when a connection drops before the answer;
// for a request that makes something at a service that would make it twice,
// and a body that can't be rewound stops that resend.

#include <QByteArray>
#include <QIODevice>

#include <memory>

namespace vantrel::net {

class OneWayBody : public QIODevice {
public:
    // The bytes, or the file already opened for reading (taken over).
    explicit OneWayBody(QByteArray bytes);
    explicit OneWayBody(std::unique_ptr<QIODevice> file);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
    std::unique_ptr<QIODevice> file_;
};

// True for methods QtNetwork must not send twice: all but GET, HEAD, PUT,
// DELETE and OPTIONS, which leave the same result however often they arrive.
bool mustGoOutOnce(const QByteArray& method);

} // namespace vantrel::net
