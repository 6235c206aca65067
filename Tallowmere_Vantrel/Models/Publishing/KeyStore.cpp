/*
 * Provides the keyring error's sentences, a key store held in memory, and the cleaning of pasted
 * keys. KeychainError builds its what() text from sentence at construction, so message() returns
 * the same sentence. MemoryKeyStore keeps its keys in a map behind one mutex, so one store can be
 * used from several threads.
 */
#include "Publishing/KeyStore.h"

namespace vantrel {

// sentence is static, so it can build the base class's text in the initialiser list.
KeychainError::KeychainError(Reason reason, int status)
    : std::runtime_error(sentence(reason, status).toStdString()), reason_(reason), status_(status) {}

QString KeychainError::sentence(Reason reason, int status) {
    switch (reason) {
    case Reason::noService:
        return QStringLiteral("Your keyring didn't save the key: no keyring service is running on this computer. "
                              "Start GNOME Keyring or KWallet (signing in to the desktop usually does), then try again.");
    case Reason::dismissed:
        return QStringLiteral("Your keyring didn't save the key: it is locked and its unlock prompt was closed. "
                              "Unlock your keyring (GNOME Keyring or KWallet), then try again.");
    case Reason::denied:
        return QStringLiteral("Your keyring didn't save the key: it refused access to Vantrel. Unlock your keyring "
                              "(GNOME Keyring or KWallet) and allow Vantrel, then try again.");
    case Reason::timedOut:
        return QStringLiteral("Your keyring didn't answer in time, so the key wasn't saved. It may be waiting to be "
                              "unlocked: unlock your keyring (GNOME Keyring or KWallet), then try again.");
    case Reason::other: break;
    }
    // Only other, or a value outside the enumerators, reaches this text. It is the one sentence
    // that shows the status; for example, status 5 gives "(error 5)".
    return QStringLiteral("Your keyring didn't save the key (error %1). Make sure GNOME Keyring or KWallet is "
                          "running and unlocked, then try again.")
        .arg(status);
}

std::optional<QString> MemoryKeyStore::read(const QString& account) const {
    std::lock_guard lock(mutex_);
    // A stored empty key is returned as "", not as none.
    if (const auto found = keys_.find(account); found != keys_.end()) return found->second;
    return std::nullopt;
}

void MemoryKeyStore::save(const QString& value, const QString& account) {
    std::lock_guard lock(mutex_);
    // An existing key for the account is overwritten; this store never throws.
    keys_[account] = value;
}

void MemoryKeyStore::remove(const QString& account) {
    std::lock_guard lock(mutex_);
    // Erasing an absent account does nothing.
    keys_.erase(account);
}

std::optional<QString> cleanedKey(const QString& typed) {
    // Trimming removes white space, line breaks included, only at the ends; control characters
    // inside the key reject it. For example, " abc\n" gives "abc", "ab\ncd" gives none, inner
    // spaces are kept, and all-blank input gives "".
    const QString key = typed.trimmed();
    for (const QChar c : key)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return std::nullopt;
    return key;
}

} // namespace vantrel
