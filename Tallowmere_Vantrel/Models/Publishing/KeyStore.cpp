#include "Publishing/KeyStore.h"

namespace vantrel {

KeychainError::KeychainError(int status)
    : std::runtime_error(QStringLiteral("The Keychain didn't save the key (error %1).").arg(status).toStdString()),
      status_(status) {}

std::optional<QString> MemoryKeyStore::read(const QString& account) const {
    std::lock_guard lock(mutex_);
    if (const auto found = keys_.find(account); found != keys_.end()) return found->second;
    return std::nullopt;
}

void MemoryKeyStore::save(const QString& value, const QString& account) {
    std::lock_guard lock(mutex_);
    keys_[account] = value;
}

void MemoryKeyStore::remove(const QString& account) {
    std::lock_guard lock(mutex_);
    keys_.erase(account);
}

std::optional<QString> cleanedKey(const QString& typed) {
    const QString key = typed.trimmed();
    for (const QChar c : key)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return std::nullopt;
    return key;
}

} // namespace vantrel
