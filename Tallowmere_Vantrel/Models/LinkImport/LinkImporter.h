#pragma once
// The link import's observable state as the app shell uses it: the link field,
// the phase, the focus request, the last finished download that was not
// opened, and the hook that turns a merged download into an episode.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vantrel {

class LinkImporter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(int focusRequest READ focusRequest NOTIFY focusRequestChanged)
    Q_PROPERTY(QString finishedTitle READ finishedTitle NOTIFY finishedChanged)
    Q_PROPERTY(QString finishedUrl READ finishedUrl NOTIFY finishedChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    enum class Phase { idle, lookingUp, gettingTools, ready, downloading, merging, failed };
    struct Finished {
        QString title;
        QString url; // the new episode's folder
        bool operator==(const Finished&) const = default;
    };
    using FinishHook = std::function<void(const QString& video, const QString& title)>;

    explicit LinkImporter(QObject* parent = nullptr);

    // Whether links can be imported at all. Until the downloader is built in
    // nothing offers it: no menu command, no chip, dropped web links refused.
    bool available() const { return available_; }
    void setAvailable(bool available);

    QString link() const { return link_; }
    void setLink(const QString& link);
    Phase phase() const { return phase_; }
    QString phaseName() const;
    void setPhase(Phase phase);
    int focusRequest() const { return focusRequest_; }
    void requestFocus();
    const std::optional<Finished>& finished() const { return finished_; }
    QString finishedTitle() const { return finished_ ? finished_->title : QString(); }
    QString finishedUrl() const { return finished_ ? finished_->url : QString(); }
    void setFinished(std::optional<Finished> finished);
    const FinishHook& finish() const { return finish_; }
    void setFinish(FinishHook hook);

    // A web link from typed or pasted text, or none: no blanks, "https://" put
    // in front when no scheme is given, http(s) only, a host with a dot.
    static std::optional<QUrl> linkURL(const QString& text);

signals:
    void linkChanged();
    void phaseChanged();
    void focusRequestChanged();
    void finishedChanged();
    void availableChanged();

private:
    bool available_ = false;
    QString link_;
    Phase phase_ = Phase::idle;
    int focusRequest_ = 0;
    std::optional<Finished> finished_;
    FinishHook finish_;
};

} // namespace vantrel
