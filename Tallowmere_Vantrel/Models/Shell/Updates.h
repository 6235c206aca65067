#pragma once
// Software updates on this system: the release feed is read and the user is
// told when a newer version exists and where to get it. Nothing is downloaded
// or run: installing stays with the user's package tools.

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vantrel {

class AppModel;

class Updates : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY checked)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY checked)
    Q_PROPERTY(QString downloadPage READ downloadPage NOTIFY checked)
    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)

public:
    struct Release {
        QString version;
        QUrl page;
        bool operator==(const Release&) const = default;
    };

    explicit Updates(QObject* parent = nullptr);
    ~Updates() override;

    // The feed address from VANTREL_API_URL: its value, unchanged, followed by
    // "/appcast.xml"; none when the variable is not set.
    static std::optional<QString> feedOverride(const QProcessEnvironment& environment);
    // The newest release a feed lists; none when it lists none.
    static std::optional<Release> newestRelease(const QByteArray& feed);
    // Numeric comparison of dotted versions ("1.10" is newer than "1.9").
    static bool isNewer(const QString& candidate, const QString& current);

    // Starts checking: at once, then once a day. Automated runs never call this.
    void start(AppModel* model, QString currentVersion);
    bool isStarted() const { return started_; }
    // A check right now (the "Check for updates" action).
    Q_INVOKABLE void checkNow();

    // Told of each newer version the first time a check finds it.
    void setNotice(std::function<void(const QString& version)> notice) { notice_ = std::move(notice); }

    bool updateAvailable() const { return available_.has_value(); }
    QString latestVersion() const { return available_ ? available_->version : QString(); }
    QString downloadPage() const { return available_ ? available_->page.toString() : QString(); }
    bool isChecking() const { return checking_; }

    // The feed actually read: the override when given, else the built-in service's feed.
    static std::optional<QUrl> feedURL(const QProcessEnvironment& environment);

signals:
    void checked();
    void checkingChanged();

private:
    QNetworkAccessManager* network();

    AppModel* model_ = nullptr;
    QString currentVersion_;
    bool started_ = false;
    bool checking_ = false;
    std::optional<Release> available_;
    QString announced_;
    std::function<void(const QString&)> notice_;
    QTimer daily_;
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace vantrel
