#pragma once
// Where the services' API keys are kept: one item per account ("publora",
// "uploadpost", "postiz", "postbridge", "pexels"). Keys never go into files,
// settings or logs; your keyring (the desktop's Secret Service) holds them,
// and tests and screenshots use a store in memory.

#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace vantrel {

// A key your keyring (the desktop's Secret Service: GNOME Keyring or KWallet)
// didn't store, with a sentence saying what happened and what to do.
class KeychainError : public std::runtime_error {
public:
    enum class Reason {
        noService,     // no Secret Service answers on the session bus
        dismissed,     // locked, and its unlock prompt was dismissed
        denied,        // it refused this application
        timedOut,      // no answer in time, most likely waiting to be unlocked
        other,
    };
    // `status` is the keyring library's own code, shown only for `other`.
    explicit KeychainError(Reason reason, int status = 0);
    Reason reason() const { return reason_; }
    int status() const { return status_; }
    QString message() const { return QString::fromStdString(what()); }

    static QString sentence(Reason reason, int status);

private:
    Reason reason_;
    int status_;
};

class KeyStore {
public:
    virtual ~KeyStore() = default;
    // None when absent or unreadable; an empty stored key reads as "".
    virtual std::optional<QString> read(const QString& account) const = 0;
    // Replaces the account's key; throws KeychainError when it can't be stored.
    virtual void save(const QString& value, const QString& account) = 0;
    // Never fails; an absent item is no error.
    virtual void remove(const QString& account) = 0;
};

class MemoryKeyStore : public KeyStore {
public:
    std::optional<QString> read(const QString& account) const override;
    void save(const QString& value, const QString& account) override;
    void remove(const QString& account) override;

private:
    mutable std::mutex mutex_;
    std::map<QString, QString> keys_;
};

// A key as the user pasted it, made fit for a request header: white space
// (line breaks included) trimmed from both ends; none when what is left holds
// a control character.
std::optional<QString> cleanedKey(const QString& typed);

} // namespace vantrel
