/*
 * Pure rules over a schedule for sending. They decide which posts are sendable, which clips are
 * pending and which uploads are unknown. They also build request parts from posts, write results
 * and errors back into posts, and compose the progress and button texts. None of them keep state,
 * and those that change a schedule change only the value passed in.
 */
#include "Sending/SendRules.h"

#include <QCryptographicHash>

#include <algorithm>
#include <set>

namespace vantrel::SendRules {
namespace {

std::optional<std::string> utf8(const std::optional<QString>& text) {
    return text ? std::optional(text->toStdString()) : std::nullopt;
}

bool listed(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// For example, 1 gives "1 clip", while 0 or 2 give "0 clips" and "2 clips".
QString counted(int count, const char* word) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(word) + (count == 1 ? "" : "s");
}

} // namespace

// Only drafts and failed posts go out. Scheduled and uploading posts never do.
bool isSendable(const ScheduledPost& post) {
    return post.state == ScheduledPost::State::draft || post.state == ScheduledPost::State::failed;
}

// The set keeps each clip once, however many of its posts are sendable.
QStringList pendingClipIds(const ScheduleFile& schedule) {
    std::set<std::string> ids;
    for (const auto& post : schedule.posts)
        if (isSendable(post)) ids.insert(post.clipId);
    QStringList out;
    for (const auto& id : ids) out << QString::fromStdString(id);
    // Byte order of UTF-8 and code-unit order can differ; the list is in text order.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return out;
}

// Counts distinct account ids over every post of the listed clips, whatever the post's state.
int accountCount(const ScheduleFile& schedule, const QStringList& clipIds) {
    std::set<std::string> accounts;
    for (const auto& post : schedule.posts)
        if (clipIds.contains(QString::fromStdString(post.clipId))) accounts.insert(post.accountId);
    return int(accounts.size());
}

QString unknownUploadText(const QString& service) {
    return QStringLiteral("Upload state unknown: check %1 before sending again.").arg(service);
}

// An unrecognised provider falls back to "the service".
QString unknownUploadError(const std::string& provider) {
    const auto kind = publisherKindFromRaw(QString::fromStdString(provider));
    return unknownUploadText(kind ? displayName(*kind) : QStringLiteral("the service"));
}

// Uploading without a provider post id means the answer never arrived.
bool isUnknownUpload(const ScheduledPost& post) {
    return post.state == ScheduledPost::State::uploading && !post.providerPostId;
}

// Returns whether any error text changed, so callers save only then. Posts that already carry the
// right text are left alone.
bool markUnknownUploads(ScheduleFile& schedule) {
    bool changed = false;
    for (auto& post : schedule.posts) {
        if (!isUnknownUpload(post)) continue;
        const std::string error = unknownUploadError(post.provider).toStdString();
        if (post.error == error) continue;
        post.error = error;
        changed = true;
    }
    return changed;
}

// Ids come out in the schedule's order of posts.
std::vector<std::string> sendablePostIds(const ScheduleFile& schedule, const std::string& clipId) {
    std::vector<std::string> ids;
    for (const auto& post : schedule.posts)
        if (post.clipId == clipId && isSendable(post)) ids.push_back(post.id);
    return ids;
}

// Copies, in schedule order, of the posts whose id is listed.
std::vector<ScheduledPost> postsWithIds(const ScheduleFile& schedule, const std::vector<std::string>& ids) {
    std::vector<ScheduledPost> posts;
    for (const auto& post : schedule.posts)
        if (listed(ids, post.id)) posts.push_back(post);
    return posts;
}

// Sets the state and replaces the error for each listed post. An empty error clears it.
void markPosts(ScheduleFile& schedule, const std::vector<std::string>& ids, ScheduledPost::State state,
               const std::optional<QString>& error) {
    for (auto& post : schedule.posts) {
        if (!listed(ids, post.id)) continue;
        post.state = state;
        post.error = utf8(error);
    }
}

std::vector<PublisherAccount> healthy(std::vector<PublisherAccount> accounts) {
    std::erase_if(accounts, [](const PublisherAccount& account) { return !account.healthy; });
    return accounts;
}

// Keeps post order and gives each account once. For example, posts on accounts A, B, A with only A
// known give [A].
std::vector<PublisherAccount> requestAccounts(const std::vector<ScheduledPost>& posts,
                                              const std::vector<PublisherAccount>& accounts) {
    std::vector<PublisherAccount> chosen;
    for (const auto& post : posts) {
        const QString id = QString::fromStdString(post.accountId);
        const auto account =
            std::find_if(accounts.begin(), accounts.end(), [&](const PublisherAccount& a) { return a.id == id; });
        if (account == accounts.end()) continue;
        if (std::any_of(chosen.begin(), chosen.end(), [&](const PublisherAccount& a) { return a.id == id; })) continue;
        chosen.push_back(*account);
    }
    return chosen;
}

// One text per platform. A later post on the same platform overwrites an earlier one.
std::map<Platform, PostText> requestTexts(const std::vector<ScheduledPost>& posts) {
    std::map<Platform, PostText> texts;
    for (const auto& post : posts) {
        PostText text;
        if (post.title) text.title = QString::fromStdString(*post.title);
        text.caption = QString::fromStdString(post.caption);
        texts[post.platform] = text;
    }
    return texts;
}

// Each field is hashed with its length in front, so fields can't run together: "ab" then "c" adds
// "2:ab1:c", while "a" then "bc" adds "1:a2:bc".
QString retryKey(const std::vector<ScheduledPost>& posts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](const std::string& text) {
        hash.addData(QByteArray::number(qsizetype(text.size())) + ':');
        hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    };
    for (const auto& post : posts) {
        add(post.id);
        add(post.clipId);
        add(post.accountId);
        add(std::string(enumText(post.platform)));
        add(std::to_string(post.at.time_since_epoch().count()));
        add(post.title.value_or(std::string()));
        // Tells a missing title apart from an empty one, since both add an empty string above.
        add(post.title ? "1" : "0");
        add(post.caption);
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Strict: a post exactly minimumLead ahead is too soon.
bool isFarEnoughAhead(Date at, Date now) { return at > now + minimumLead; }

// A post whose account has a receipt becomes scheduled with the service's ids, and its error
// clears.
void recordResult(ScheduleFile& schedule, const std::vector<std::string>& ids, const PublishResult& result,
                  const QString& service) {
    const QString unscheduled = service + QStringLiteral(" didn't schedule this account.");
    for (auto& post : schedule.posts) {
        if (!listed(ids, post.id)) continue;
        const QString account = QString::fromStdString(post.accountId);
        const auto receipt = std::find_if(result.receipts.begin(), result.receipts.end(),
                                          [&](const PublishReceipt& r) { return r.accountID == account; });
        if (receipt != result.receipts.end()) {
            post.state = ScheduledPost::State::scheduled;
            post.providerPostId = receipt->postID.toStdString();
            post.mediaId = utf8(receipt->mediaID);
            post.error.reset();
            continue;
        }
        post.providerPostId.reset();
        post.mediaId.reset();
        if (result.outcomeUnknown) {
            // The service may have it: kept out of the next send, and saying so.
            post.state = ScheduledPost::State::uploading;
            post.error = unknownUploadText(service).toStdString();
            continue;
        }
        // A known failure takes the service's error, or else the "didn't schedule" line for an
        // account the answer left out.
        post.state = ScheduledPost::State::failed;
        post.error = (result.error ? *result.error : unscheduled).toStdString();
    }
}

QString serviceName(std::optional<PublisherKind> kind) {
    return kind ? displayName(*kind) : QStringLiteral("The publisher");
}

// The first failed or unknown post that carries a non-empty error, in schedule order.
std::optional<QString> firstProblem(const ScheduleFile& schedule) {
    for (const auto& post : schedule.posts) {
        const bool troubled = post.state == ScheduledPost::State::failed || isUnknownUpload(post);
        if (troubled && post.error && !post.error->empty()) return QString::fromStdString(*post.error);
    }
    return std::nullopt;
}

// While sending, the count stays at least the size of the send, so the button doesn't drop as
// clips go out.
int buttonCount(bool sending, int sendClips, int pending) { return sending ? std::max(sendClips, pending) : pending; }

QString statusLine(int clips, int accounts, const QString& zone) {
    return counted(clips, "clip") + QStringLiteral(" on ") + counted(accounts, "account") +
           QStringLiteral(" · times in ") + zone;
}

QString buttonText(int count) { return QStringLiteral("Schedule ") + counted(count, "clip"); }

// Capped at the total: 3 done of 3 reads "3 of 3", and 0 of 2 reads "1 of 2".
QString renderingProgress(int done, int total) {
    return QStringLiteral("Rendering clip %1 of %2…").arg(std::min(done + 1, total)).arg(total);
}

// The number is already one-based when the sender passes it in.
QString uploadingProgress(int number, int count) {
    return QStringLiteral("Uploading clip %1 of %2…").arg(number).arg(count);
}

} // namespace vantrel::SendRules
