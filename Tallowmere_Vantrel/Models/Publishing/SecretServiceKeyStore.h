#pragma once
// The keys in the desktop's Secret Service (the login keyring), through
// QtKeychain with its plain-file fallback off: when no Secret Service answers,
// nothing is stored anywhere.

#include "Publishing/KeyStore.h"

#include <chrono>

namespace vantrel {

class SecretServiceKeyStore : public KeyStore {
public:
    // The service name the items are filed under.
    static QString serviceName();

    // Calls wait at most `patience` for the Secret Service (a keyring prompt
    // nobody answers must not hang the caller). Each call runs a local event
    // loop, so it is best made off the GUI thread.
    explicit SecretServiceKeyStore(std::chrono::milliseconds patience = std::chrono::seconds(20));

    std::optional<QString> read(const QString& account) const override;
    void save(const QString& value, const QString& account) override;
    void remove(const QString& account) override;

private:
    std::chrono::milliseconds patience_;
};

} // namespace vantrel
