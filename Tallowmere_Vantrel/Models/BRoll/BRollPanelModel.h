#pragma once
// The B-roll panel's view-model: the clip's pieces read afresh from the
// session, the own-footage videos and the stock search's results, and the
// panel's actions. Every clip change goes through the session; searches and
// downloads run off the interface thread and come back to it.

#include "BRoll/StockService.h"
#include "Editor/ClipSession.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class EpisodeController;

class BRollPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipSession* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY sessionChanged)

    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    Q_PROPERTY(QString selectedMode READ selectedMode NOTIFY changed)
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)

    Q_PROPERTY(QString folderNote READ folderNote NOTIFY ownChanged)
    Q_PROPERTY(QVariantList own READ own NOTIFY ownChanged)

    Q_PROPERTY(bool hasKey READ hasKey NOTIFY stockChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stockChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY stockChanged)
    Q_PROPERTY(QString keyHint READ keyHint CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit BRollPanelModel(QObject* parent = nullptr);

    ClipSession* session() const { return session_; }
    void setSession(ClipSession* session);
    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);

    // How "Open folder" shows the folder (the desktop's file manager by default).
    void setFolderOpener(std::function<void(const QString&)> open);

    QVariantList items() const;
    QString selectedId() const;
    QString selectedMode() const;
    QVariantList modes() const;
    QString folderNote() const;
    QVariantList own() const;
    bool hasKey() const { return hasKey_; }
    bool searching() const { return searching_; }
    QVariantList results() const;
    QString keyHint() const;
    QString message() const { return message_.value_or(QString()); }
    const std::vector<BRollLibrary::StockVideo>& stockResults() const { return results_; }

    // Selects the piece; answers the output time to seek to, or -1 to stay.
    Q_INVOKABLE double select(const QString& id);
    Q_INVOKABLE void setMode(const QString& raw);
    Q_INVOKABLE void startHere();
    Q_INVOKABLE void endHere();
    Q_INVOKABLE void remove();
    // A video file (a path or a file URL) copied into the episode and added at the playhead.
    Q_INVOKABLE void addFile(const QVariant& file);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openFolder();
    Q_INVOKABLE void search(const QString& query);
    // True when the key was long enough to be handed to the key store (the
    // field then empties, whether or not the store kept it).
    Q_INVOKABLE bool saveKey(const QString& typed);
    Q_INVOKABLE void download(int index);

signals:
    void sessionChanged();
    void changed();
    void ownChanged();
    void stockChanged();
    void messageChanged();

private:
    bool ready() const { return session_ && session_->hasClip(); }
    std::optional<BRoll> selectedItem() const;
    // The own-footage folder, made when missing.
    QString ownFolder() const;
    BRollLibrary::StockAccess stockAccess() const;
    std::filesystem::path episodeFolder() const;
    void setMessage(std::optional<QString> message);
    void setSearching(bool searching);
    void reconnect();
    void readStartState();
    // Whether a stock key is stored, asked of the keyring away from the interface thread.
    void readKey();
    void setHasKey(bool hasKey);

    QPointer<ClipSession> session_;
    QPointer<EpisodeController> controller_;
    std::function<void(const QString&)> openFolder_;
    std::vector<QMetaObject::Connection> connections_;
    QMetaObject::Connection keyWatch_;

    std::vector<QString> own_;
    bool hasKey_ = false;
    bool searching_ = false;
    std::vector<BRollLibrary::StockVideo> results_;
    std::optional<QString> message_;
};

} // namespace vantrel
