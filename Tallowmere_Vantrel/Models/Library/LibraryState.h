#pragma once
// The library screen's own state and rules: the search text, the order, grid
// or list, the drag highlight, and from them the episodes to show with every
// text a card or a row draws. It reads the app model's library rows and open
// controllers, and acts only through the app model (opening, new episode
// from a video, delete confirmation, the file chooser) and the link importer.
// A new screen starts from the initial values; nothing is stored.

#include "App/AppModel.h"
#include "Library/EpisodeCardTexts.h"
#include "Library/EpisodeRows.h"
#include "Library/LibraryOrder.h"

#include <QJSValue>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel {

class EpisodeController;

class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModelObject NOTIFY appModelChanged)
    // The root view's import action, a function taking a file URL; without
    // one a dropped file goes straight to the app model's new episode.
    Q_PROPERTY(QJSValue importAction READ importAction WRITE setImportAction NOTIFY importActionChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString sort READ sortName WRITE setSortName NOTIFY sortChanged)
    Q_PROPERTY(bool asList READ asList WRITE setAsList NOTIFY asListChanged)
    Q_PROPERTY(bool dropping READ dropping WRITE setDropping NOTIFY droppingChanged)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(bool libraryEmpty READ libraryEmpty NOTIFY episodesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY episodesChanged)
    Q_PROPERTY(QVariantList visibleEpisodes READ visibleEpisodeRows NOTIFY visibleEpisodesChanged)
    // The same rows as a list model, for the grid and the list.
    Q_PROPERTY(EpisodeRows* episodeRows READ episodeRows CONSTANT)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY searchChanged)
    Q_PROPERTY(QString importKind READ importKind NOTIFY importKindChanged)
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY welcomeTextChanged)
    // Grows on every rescan so covers are worked out again.
    Q_PROPERTY(int coverRevision READ coverRevision NOTIFY coverRevisionChanged)

public:
    explicit LibraryState(QObject* parent = nullptr);

    AppModel* appModel() const { return model_; }
    QObject* appModelObject() const;
    void setAppModelObject(QObject* model);
    void setAppModel(AppModel* model);
    QJSValue importAction() const { return importAction_; }
    void setImportAction(const QJSValue& action);

    QString search() const { return search_; }
    void setSearch(const QString& search);
    LibrarySort sort() const { return sort_; }
    void setSort(LibrarySort sort);
    QString sortName() const { return caseName(sort_); }
    void setSortName(const QString& name);
    bool asList() const { return asList_; }
    void setAsList(bool asList);
    bool dropping() const { return dropping_; }
    void setDropping(bool dropping);

    QVariantList sortOptions() const;
    bool libraryEmpty() const;
    QString countText() const;
    const std::vector<EpisodeSummary>& visibleEpisodes() const { return visible_; }
    QVariantList visibleEpisodeRows() const { return rows_->rows(); }
    EpisodeRows* episodeRows() const { return rows_; }
    QString noMatchText() const { return vantrel::noMatchText(search_); }
    QString importKind() const;
    QString welcomeText() const;
    int coverRevision() const { return coverRevision_; }

    // The live values of an episode opened in this run, none otherwise.
    std::optional<LiveEpisode> live(const QString& folder) const;

    // Each time the screen is shown: the library is scanned again.
    Q_INVOKABLE void reload();
    // The episode's screen, through the sidebar selection.
    Q_INVOKABLE void open(const QString& folder);
    Q_INVOKABLE void newEpisodeFromSameVideo(const QString& folder);
    Q_INVOKABLE void showInFileManager(const QString& folder);
    // Only asks: the main window confirms before anything is deleted.
    Q_INVOKABLE void askToDelete(const QString& folder);
    Q_INVOKABLE void chooseFile();
    // The first dropped item: a file starts an episode, a web link is looked
    // up. False when there is nothing to take.
    Q_INVOKABLE bool drop(const QList<QUrl>& urls);
    // Whether a drag carrying these items is offered the drop at all.
    Q_INVOKABLE bool accepts(const QList<QUrl>& urls) const;
    Q_INVOKABLE void importFile(const QUrl& file);

    // How "Show in file manager" reaches the desktop; tests put a fake here.
    using Revealer = std::function<void(const QString& folder)>;
    void setRevealer(Revealer revealer) { revealer_ = std::move(revealer); }
    // The clock the relative dates are told against; tests fix it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

signals:
    void appModelChanged();
    void importActionChanged();
    void searchChanged();
    void sortChanged();
    void asListChanged();
    void droppingChanged();
    void episodesChanged();
    void visibleEpisodesChanged();
    void importKindChanged();
    void welcomeTextChanged();
    void coverRevisionChanged();

private slots:
    void refresh();

private:
    void watchControllers();

    QPointer<AppModel> model_;
    QJSValue importAction_;
    QString search_;
    LibrarySort sort_ = LibrarySort::newest;
    bool asList_ = false;
    bool dropping_ = false;
    int coverRevision_ = 0;
    std::vector<EpisodeSummary> visible_;
    EpisodeRows* rows_;
    QList<QMetaObject::Connection> modelConnections_;
    QList<QMetaObject::Connection> controllerConnections_;
    Revealer revealer_;
    std::function<QDateTime()> clock_;
};

} // namespace vantrel
