#pragma once
// The clips tab's view state and everything it shows, worked out from the
// episode through its port: the face (processing or normal), the cards of
// both grids, the filter and sort, the request bar, the running agent, the
// processing steps, the paused banner and the keyboard. Nothing is stored:
// a tab shown anew starts from the initial values.

#include "Clips/AskRules.h"
#include "Clips/ClipCardRows.h"
#include "Clips/ClipGridRules.h"
#include "Clips/ClipsPort.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace vantrel {

class AgentRunner;

class ClipsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The episode's EpisodeController; the tab reads it through its adapter.
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY portChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY portChanged)

    // View state.
    Q_PROPERTY(QString sort READ sortName WRITE setSortName NOTIFY sortChanged)
    Q_PROPERTY(QString filter READ filterKey WRITE setFilterKey NOTIFY filterChanged)
    Q_PROPERTY(QString ask READ ask WRITE setAsk NOTIFY askChanged)
    Q_PROPERTY(QString askMode READ askModeName WRITE setAskModeName NOTIFY askModeChanged)
    Q_PROPERTY(bool showDetails READ showDetails WRITE setShowDetails NOTIFY showDetailsChanged)
    Q_PROPERTY(QString focusedClip READ focusedClip WRITE setFocusedClip NOTIFY focusChanged)
    Q_PROPERTY(QString previewing READ previewing WRITE setPreviewing NOTIFY focusChanged)
    Q_PROPERTY(QString confirmDelete READ confirmDelete NOTIFY confirmDeleteChanged)
    Q_PROPERTY(QString confirmDeleteMessage READ confirmDeleteMessage NOTIFY confirmDeleteChanged)
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridWidthChanged)
    Q_PROPERTY(int columnCount READ columnCount NOTIFY gridWidthChanged)

    // The episode.
    Q_PROPERTY(bool processing READ processing NOTIFY changed)
    Q_PROPERTY(bool planning READ planning NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool hasClips READ hasClips NOTIFY changed)
    Q_PROPERTY(QString agentName READ agentName NOTIFY changed)
    Q_PROPERTY(vantrel::ClipCardRows* cards READ cards CONSTANT)
    Q_PROPERTY(vantrel::ClipCardRows* processingCards READ processingCards CONSTANT)
    Q_PROPERTY(int skeletonCount READ skeletonCount NOTIFY changed)
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QString emptyFilterText READ emptyFilterText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList processingRows READ processingRows NOTIFY changed)

    // The request bar and the running agent.
    Q_PROPERTY(QVariantList askModes READ askModes CONSTANT)
    Q_PROPERTY(QStringList ideas READ ideas NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString storyText READ storyText NOTIFY changed)
    Q_PROPERTY(vantrel::AgentRunner* agent READ agent NOTIFY portChanged)
    Q_PROPERTY(bool agentRunning READ agentRunning NOTIFY changed)
    Q_PROPERTY(QString workingTitle READ workingTitle NOTIFY changed)
    Q_PROPERTY(QString workingLine READ workingLine NOTIFY changed)
    Q_PROPERTY(bool hasActivity READ hasActivity NOTIFY changed)

    // The paused banner.
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY changed)
    Q_PROPERTY(QString bannerAction READ bannerAction NOTIFY changed)

public:
    explicit ClipsTabModel(QObject* parent = nullptr);
    ~ClipsTabModel() override;

    QObject* controllerObject() const { return controller_; }
    void setControllerObject(QObject* controller);
    // Reads `port` (not owned) instead of a controller's adapter.
    void setPort(ClipsPort* port);
    ClipsPort* port() const { return port_; }
    bool ready() const { return port_ != nullptr; }
    // The clock the banner's "from now" is told against; tests fix it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    ClipGrid::Sort sort() const { return sort_; }
    QString sortName() const { return ClipGrid::sortName(sort_); }
    void setSortName(const QString& name);
    const std::optional<LayoutMode>& filter() const { return filter_; }
    QString filterKey() const { return filter_ ? ClipGrid::layoutKey(*filter_) : QString(); }
    void setFilterKey(const QString& key);
    QString ask() const { return ask_; }
    void setAsk(const QString& ask);
    AskRules::Mode askMode() const { return askMode_; }
    QString askModeName() const { return AskRules::modeName(askMode_); }
    void setAskModeName(const QString& name);
    bool showDetails() const { return showDetails_; }
    void setShowDetails(bool on);
    QString focusedClip() const { return focused_.value_or(QString()); }
    void setFocusedClip(const QString& id);
    QString previewing() const { return previewing_.value_or(QString()); }
    void setPreviewing(const QString& id);
    QString confirmDelete() const { return confirmDelete_.value_or(QString()); }
    QString confirmDeleteMessage() const;
    double gridWidth() const { return gridWidth_; }
    void setGridWidth(double width);
    int columnCount() const { return ClipGrid::columnCount(gridWidth_); }

    bool processing() const;
    bool planning() const;
    bool paused() const;
    QString problem() const;
    bool hasClips() const;
    QString agentName() const;
    ClipCardRows* cards() const { return cards_; }
    ClipCardRows* processingCards() const { return processingCards_; }
    int skeletonCount() const;
    QVariantList filterOptions() const;
    QVariantList sortOptions() const;
    QString emptyFilterText() const;
    QString emptyText() const;
    QVariantList processingRows() const { return processingRows_; }
    QVariantList askModes() const;
    QStringList ideas() const;
    QString placeholder() const;
    QString storyText() const;
    AgentRunner* agent() const;
    bool agentRunning() const;
    QString workingTitle() const;
    QString workingLine() const;
    bool hasActivity() const;
    QString bannerTitle() const;
    QString bannerMessage() const;
    QString bannerAction() const;

    // The ids of the shown grid's clips, in order (for tests and keys).
    std::vector<QString> gridIds() const;
    // A clip's held poster picture; null when none.
    Q_INVOKABLE QImage posterImage(const QString& clipID) const { return posterImages_.value(clipID); }

    // The request bar's send: a blank request sends nothing.
    Q_INVOKABLE void sendRequest();
    Q_INVOKABLE void chooseIdea(const QString& idea) { setAsk(idea); }
    // Each time the request bar is shown.
    Q_INVOKABLE void applyAskEnvironment();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void planClips();
    Q_INVOKABLE void dismissProblem();
    Q_INVOKABLE void bannerPressed();
    Q_INVOKABLE void toggleDetails() { setShowDetails(!showDetails_); }
    // A click on a card: it takes the focus and opens.
    Q_INVOKABLE void pressCard(const QString& clipID);
    Q_INVOKABLE void askToDelete(const QString& clipID);
    Q_INVOKABLE void deleteConfirmed();
    Q_INVOKABLE void deleteCancelled();
    // A key on the grid; true when handled. `typing`: a text field has the focus.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, bool typing);
    // Whether the item is a text field or text area (keys then pass on).
    Q_INVOKABLE bool isTextItem(QObject* item) const;

signals:
    void portChanged();
    void changed();
    void sortChanged();
    void filterChanged();
    void askChanged();
    void askModeChanged();
    void showDetailsChanged();
    void focusChanged();
    void confirmDeleteChanged();
    void gridWidthChanged();
    // The host shows that clip in the editor.
    void openRequested(const QString& clipID);

private:
    void refresh();
    void refreshCards();
    void watchRunner();
    QVariantMap cardRow(const Clip& clip, int number);
    std::optional<QString> lastActivity() const;
    QVariantList workOutProcessingRows() const;

    QPointer<QObject> controller_;
    QPointer<ClipsPort> port_;
    QPointer<AgentRunner> watchedRunner_;
    QList<QMetaObject::Connection> portConnections_;
    QList<QMetaObject::Connection> runnerConnections_;
    std::function<QDateTime()> clock_;
    QTimer clockTick_;

    ClipGrid::Sort sort_ = ClipGrid::Sort::added;
    std::optional<LayoutMode> filter_;
    QString ask_;
    AskRules::Mode askMode_ = AskRules::Mode::moments;
    bool showDetails_ = false;
    std::optional<QString> focused_;
    std::optional<QString> previewing_;
    std::optional<QString> confirmDelete_;
    double gridWidth_ = 1000;

    ClipCardRows* cards_;
    ClipCardRows* processingCards_;
    std::vector<Clip> ordered_;
    std::vector<Clip> visible_;
    std::vector<LayoutMode> shownLayouts_;
    std::map<std::string, std::optional<PosterCache::Poster>> posters_;
    QHash<QString, QImage> posterImages_;
    QHash<QString, int> posterRevisions_;
    int posterCount_ = 0;
    QVariantList processingRows_;
};

} // namespace vantrel
