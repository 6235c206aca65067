#pragma once
// A publisher that lists the accounts it is given, or fails with the
// message it is given, after an optional pause; it counts the listings.

#include "Publishing/PublishingModel.h"

#include <QThread>

#include <atomic>

namespace vantrel::test {

class FakePublisher : public Publisher {
public:
    explicit FakePublisher(PublisherKind kind) : kind_(kind) {}
    PublisherKind kind() const override { return kind_; }
    std::vector<PublisherAccount> accounts(std::stop_token) const override {
        ++calls;
        if (delayMs) QThread::msleep(delayMs);
        if (failure) throw PublisherError(*failure);
        return list;
    }
    PublishResult publish(const PublishRequest&, std::stop_token) const override { return {}; }
    PublishStatus status(const QString&, std::stop_token) const override { return PublishStatus::waiting(); }

    PublisherKind kind_;
    std::vector<PublisherAccount> list;
    std::optional<QString> failure;
    int delayMs = 0;
    mutable std::atomic<int> calls{0};
};

} // namespace vantrel::test
