#pragma once
// The episode's writing tab: the page shown, the draft of copy.json that the
// pages edit (every edit written at once, see CopyDraft), the writer and
// rewrite runs, "Undo rewrite", the copy buttons with their "Copied" mark, and
// what each page shows of the draft. The pages bind to these properties and
// send the user's edits through the setters.

#include "Model/Platform.h"
#include "Writing/CopyDraft.h"
#include "Writing/WritingRules.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantrel {

class EpisodeController;

class WritingTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)
    // The tab's own state.
    Q_PROPERTY(QString item READ item WRITE setItem NOTIFY stateChanged)
    Q_PROPERTY(bool hasCopy READ hasCopy NOTIFY episodeChanged)
    Q_PROPERTY(QString ask READ ask WRITE setAsk NOTIFY stateChanged)
    Q_PROPERTY(QString copied READ copied NOTIFY stateChanged)
    Q_PROPERTY(QString writeMessage READ writeMessage NOTIFY stateChanged)
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY stateChanged)
    // copy.json as it is on disk doesn't decode: which file, where it breaks.
    Q_PROPERTY(QString copyProblem READ copyProblem NOTIFY episodeChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY stateChanged)
    Q_PROPERTY(QVariantList navRows READ navRows NOTIFY draftChanged)
    // The agent.
    Q_PROPERTY(QString agentName READ agentName NOTIFY episodeChanged)
    Q_PROPERTY(bool working READ working NOTIFY episodeChanged)
    Q_PROPERTY(bool writerWriting READ writerWriting NOTIFY episodeChanged)
    // The posts page.
    Q_PROPERTY(bool hasClips READ hasClips NOTIFY episodeChanged)
    Q_PROPERTY(int clipIndex READ clipIndex NOTIFY stateChanged)
    Q_PROPERTY(QString clipId READ clipId NOTIFY stateChanged)
    Q_PROPERTY(QString clipHeading READ clipHeading NOTIFY stateChanged)
    Q_PROPERTY(QString clipDetails READ clipDetails NOTIFY stateChanged)
    Q_PROPERTY(QString platform READ platformKey WRITE setPlatformKey NOTIFY stateChanged)
    Q_PROPERTY(QVariantList platformOptions READ platformOptions CONSTANT)
    Q_PROPERTY(QVariantMap platformIcons READ platformIcons CONSTANT)
    Q_PROPERTY(bool hasPost READ hasPost NOTIFY draftChanged)
    Q_PROPERTY(QString emptyPostText READ emptyPostText NOTIFY draftChanged)
    Q_PROPERTY(QVariantMap post READ post NOTIFY draftChanged)
    // The episode pages.
    Q_PROPERTY(QStringList titles READ titles NOTIFY draftChanged)
    Q_PROPERTY(QString description READ description NOTIFY draftChanged)
    Q_PROPERTY(QString descriptionNote READ descriptionNote NOTIFY draftChanged)
    Q_PROPERTY(QString showNotes READ showNotes NOTIFY draftChanged)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY draftChanged)
    Q_PROPERTY(QString chaptersIssue READ chaptersIssue NOTIFY draftChanged)
    Q_PROPERTY(QString newsletterSubject READ newsletterSubject NOTIFY draftChanged)
    Q_PROPERTY(QString newsletter READ newsletter NOTIFY draftChanged)
    Q_PROPERTY(QString newsletterNote READ newsletterNote NOTIFY draftChanged)
    Q_PROPERTY(QStringList thread READ thread NOTIFY draftChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY draftChanged)

public:
    using Clipboard = std::function<void(const QString& text)>;
    // Runs `fire` after the wait unless `owner` is gone; tests fire by hand.
    using After = std::function<void(int ms, QObject* owner, std::function<void()> fire)>;

    explicit WritingTabModel(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setController(QObject* controller);
    EpisodeController* controller() const;

    // Tests swap the outside effects.
    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }
    void setAfter(After after) { after_ = std::move(after); }

    const CopyFile& draft() const { return draft_.draft(); }
    bool loaded() const { return draft_.loaded(); }

    QString item() const { return WritingRules::itemKey(item_); }
    void setItem(const QString& key);
    WritingRules::Item currentItem() const { return item_; }
    bool hasCopy() const;
    QString ask() const { return ask_; }
    void setAsk(const QString& ask);
    QString copied() const { return copied_; }
    QString writeMessage() const { return writeMessage_; }
    QString saveProblem() const { return saveProblem_; }
    QString copyProblem() const;
    bool canUndo() const;
    QVariantList navRows() const;

    QString agentName() const;
    bool working() const;
    bool writerWriting() const;

    bool hasClips() const;
    int clipIndex() const { return clipIndex_; }
    QString clipId() const;
    QString clipHeading() const;
    QString clipDetails() const;
    QString platformKey() const;
    void setPlatformKey(const QString& key);
    Platform platform() const { return platform_; }
    QVariantList platformOptions() const;
    QVariantMap platformIcons() const;
    bool hasPost() const;
    QString emptyPostText() const;
    // { title, hasTitle, titleCount, captionLabel, caption, captionCount,
    //   captionLimit, hashtags, hashtagCount, maxHashtags, hashtagLine, linkNote }
    QVariantMap post() const;

    QStringList titles() const;
    QString description() const;
    QString descriptionNote() const;
    QString showNotes() const;
    QVariantList chapters() const;
    QString chaptersIssue() const;
    QString newsletterSubject() const;
    QString newsletter() const;
    QString newsletterNote() const;
    QStringList thread() const;
    QStringList suggestions() const;

    // The tab came on screen (screenshot mode may open the thumbnail page).
    Q_INVOKABLE void shown();

    Q_INVOKABLE void previousClip();
    Q_INVOKABLE void nextClip();

    // Edits of the shown post.
    Q_INVOKABLE void setPostTitle(const QString& title);
    Q_INVOKABLE void setPostCaption(const QString& caption);
    Q_INVOKABLE void commitHashtag(const QString& typed);
    Q_INVOKABLE void removeHashtag(const QString& tag);
    // Edits of the episode's texts.
    Q_INVOKABLE void setTitle(int index, const QString& title);
    Q_INVOKABLE void setDescription(const QString& text);
    Q_INVOKABLE void setShowNotes(const QString& text);
    Q_INVOKABLE void setChapterTitle(int index, const QString& title);
    Q_INVOKABLE void setNewsletterSubject(const QString& text);
    Q_INVOKABLE void setNewsletter(const QString& text);
    Q_INVOKABLE void setThreadPost(int index, const QString& text);

    // The copy buttons: the page's whole text, or one episode title.
    Q_INVOKABLE void copyAll();
    Q_INVOKABLE void copyTitle(int index);
    void copyToClipboard(const QString& text, const QString& key);
    // The text "Copy all" copies on the page shown.
    QString pageCopyText() const;

    // The writer and rewrite runs.
    Q_INVOKABLE void startWriter();
    Q_INVOKABLE void sendRewrite();
    Q_INVOKABLE void undoRewrite();
    Q_INVOKABLE void stopAgent();

signals:
    void controllerChanged();
    void stateChanged();
    void draftChanged();
    void episodeChanged();

private:
    void controllerChangedSomething();
    void edit(const std::function<void(CopyFile&)>& change);
    CopyDraft::Outcome applyDraft(CopyFile edited);
    // The copy the episode read, unless the file no longer decodes: then what
    // is on disk is not that copy, and an edit equal to it must still be written.
    std::optional<CopyFile> storedCopy() const;
    PlatformPost* shownPost(CopyFile& copy) const;
    std::optional<Clip> shownClip() const;

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    QMetaObject::Connection runningConnection_;
    CopyDraft draft_{CopyDraft::File{}};
    std::optional<CopyFile> lastSeen_;
    bool lastRunning_ = false;
    WritingRules::Item item_ = WritingRules::Item::posts;
    QString ask_;
    std::optional<CopyFile> beforeRewrite_;
    QString copied_;
    int clipIndex_ = 0;
    Platform platform_ = Platform::youtube;
    QString writeMessage_;
    QString saveProblem_;
    Clipboard clipboard_;
    After after_;
};

} // namespace vantrel
