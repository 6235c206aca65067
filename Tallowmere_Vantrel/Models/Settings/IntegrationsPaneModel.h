#pragma once
// The integrations screen's state and actions: one block per publishing
// service (key, accounts, status, buttons, the open key form, the removal
// question) and the stock-video key. Keys are read from and written to the
// key store only; the screen keeps no copy beyond the masked text it shows.

#include "Settings/IntegrationsModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace vantrel {

class IntegrationsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QVariantList services READ services NOTIFY servicesChanged)
    Q_PROPERTY(QString editing READ editing NOTIFY servicesChanged)
    Q_PROPERTY(QString keyText READ keyText WRITE setKeyText NOTIFY keyTextChanged)
    Q_PROPERTY(QString postizBase READ postizBase WRITE setPostizBase NOTIFY postizBaseChanged)
    Q_PROPERTY(QString postizPlaceholder READ postizPlaceholder CONSTANT)
    Q_PROPERTY(QString confirmRemove READ confirmRemove NOTIFY confirmRemoveChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmRemoveChanged)
    Q_PROPERTY(QString stockDetail READ stockDetail NOTIFY appModelChanged)
    Q_PROPERTY(QString stockKeyShown READ stockKeyShown NOTIFY stockChanged)
    Q_PROPERTY(bool addingStockKey READ addingStockKey NOTIFY stockChanged)
    Q_PROPERTY(QString stockText READ stockText WRITE setStockText NOTIFY stockTextChanged)
    Q_PROPERTY(QString stockMessage READ stockMessage NOTIFY stockChanged)
    Q_PROPERTY(QString stockLinkTitle READ stockLinkTitle CONSTANT)
    Q_PROPERTY(QString stockLinkAddress READ stockLinkAddress CONSTANT)

public:
    explicit IntegrationsPaneModel(QObject* parent = nullptr);

    // The key store and the way clients are made, before the app model is set; the application's otherwise.
    void setServices(std::shared_ptr<KeyStore> keys, IntegrationsModel::PublisherMaker maker);

    QObject* appModel() const;
    void setAppModel(QObject* model);
    IntegrationsModel* integrations() const { return integrations_; }

    QVariantList services() const;
    QString editing() const;
    QString keyText() const { return keyText_; }
    void setKeyText(const QString& text);
    QString postizBase() const { return postizBase_; }
    void setPostizBase(const QString& text);
    static QString postizPlaceholder();
    QString confirmRemove() const;
    QString confirmTitle() const;
    QString stockDetail() const;
    QString stockKeyShown() const;
    bool addingStockKey() const { return addingStock_; }
    QString stockText() const { return stockText_; }
    void setStockText(const QString& text);
    QString stockMessage() const { return stockMessage_.value_or(QString()); }
    static QString stockLinkTitle();
    static QString stockLinkAddress();

    // The store read again, then Publora, Upload-Post and Postiz asked one after the other.
    Q_INVOKABLE void refreshAll();
    void refreshAll(std::function<void()> done);
    // "Add key" and "Replace key": this service's form opens empty, any other closes.
    Q_INVOKABLE void openForm(const QString& service);
    Q_INVOKABLE void closeForm();
    // "Connect" or Return in the key field, with the typed key and address.
    Q_INVOKABLE void connectService(const QString& service);
    Q_INVOKABLE void check(const QString& service);
    Q_INVOKABLE void makeDefault(const QString& service);
    Q_INVOKABLE void askRemove(const QString& service);
    Q_INVOKABLE void removeConfirmed();
    Q_INVOKABLE void keepKey();

    Q_INVOKABLE void addStockKey();
    Q_INVOKABLE void cancelStockKey();
    Q_INVOKABLE void saveStockKey();
    Q_INVOKABLE void removeStockKey();

signals:
    void appModelChanged();
    void servicesChanged();
    void keyTextChanged();
    void postizBaseChanged();
    void confirmRemoveChanged();
    void stockChanged();
    void stockTextChanged();
    // A connect ended; `stored` tells whether the key was kept.
    void connectFinished(const QString& service, bool stored);

private:
    void build();
    void readKeys();
    std::optional<QString> shownKeyFor(PublisherKind kind) const;

    QPointer<AppModel> app_;
    std::shared_ptr<SessionKeyStore> keys_;
    IntegrationsModel::PublisherMaker maker_;
    IntegrationsModel* integrations_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    std::map<PublisherKind, QString> storedKeys_; // masked
    std::optional<PublisherKind> editing_;
    std::optional<PublisherKind> confirmRemove_;
    QString keyText_;
    QString postizBase_;
    std::optional<QString> stockKey_; // masked
    bool addingStock_ = false;
    QString stockText_;
    std::optional<QString> stockMessage_;
};

} // namespace vantrel
