#pragma once
// What the main window's root view does with the app model: the import of a
// chosen or dropped video, the answers to its dialogs, the agents' sign-in
// refresh, the episode controller for the episode screen, and clearing the
// finished link import once its episode is opened. It keeps no state.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class AppModel;

class RootViewActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY deleteTitleChanged)
    Q_PROPERTY(QStringList videoNameFilters READ videoNameFilters CONSTANT)
    // Where the file chooser opens: the user's videos folder.
    Q_PROPERTY(QUrl videosFolder READ videosFolder CONSTANT)

public:
    explicit RootViewActions(QObject* parent = nullptr);

    QObject* appModel() const;
    void setAppModel(QObject* model);

    // "Delete “<title>”?", with "this episode" when the folder is not in the library.
    QString deleteTitle() const;
    static QStringList videoNameFilters();
    static QUrl videosFolder();

    // Starts a new episode from a local video file and selects it once made;
    // returns at once. A failure is shown as the episode problem.
    Q_INVOKABLE void importFile(const QUrl& file);
    // The delete confirmation's two answers; both close it.
    Q_INVOKABLE void moveToTrash();
    Q_INVOKABLE void keepEpisode();
    // Asks each agent tool whether it is installed and signed in.
    Q_INVOKABLE void refreshAgents();
    // The open episode's controller, made on first use; a shown episode is brought forward.
    Q_INVOKABLE QObject* controllerFor(const QString& folder);

signals:
    void appModelChanged();
    void deleteTitleChanged();
    // An import ended: the new episode's folder, or empty with the problem set.
    void importFinished(const QString& folder);

private:
    void selectionChanged();

    QPointer<AppModel> app_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace vantrel
