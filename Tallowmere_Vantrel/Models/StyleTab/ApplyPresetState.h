#pragma once
// The apply-preset sheet: every preset as a card (the user's, newest first,
// then the starters), the one the user picked, the banner that says what
// applying does, "Keep each clip's own style", and the apply itself.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class EpisodeController;
class PresetStore;

class ApplyPresetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    // Whether the episode's style moved away from its preset; fixed when the sheet opens.
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY changed)
    // Each {id, name, summary, styleJson, meta, badge}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(QString pick READ pick WRITE setPick NOTIFY changed)
    Q_PROPERTY(bool keepOwn READ keepOwn WRITE setKeepOwn NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    // Where the cards' posters find their sample; without one they show the mock-up.
    Q_PROPERTY(QString episodesRoot READ episodesRoot NOTIFY controllerChanged)
    Q_PROPERTY(bool hasSample READ hasSample NOTIFY controllerChanged)

public:
    explicit ApplyPresetState(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    bool hasChanges() const { return hasChanges_; }
    void setHasChanges(bool changes);
    QVariantList cards() const;
    QString pick() const { return pick_; }
    // Picking a card clears the message.
    void setPick(const QString& id);
    bool keepOwn() const { return keepOwn_; }
    void setKeepOwn(bool keep);
    QString message() const { return message_; }
    bool showsBanner() const;
    QString bannerTitle() const;
    QString bannerText() const;
    QString episodesRoot() const;
    bool hasSample() const;

    // Each time the sheet opens: nothing picked, no message, own styles kept.
    Q_INVOKABLE void start();
    // Applies the picked preset; true when the sheet may close. Without a
    // usable pick it says "Pick a preset first." and changes nothing.
    Q_INVOKABLE bool apply();

signals:
    void controllerChanged();
    void changed();

private:
    PresetStore* store() const;

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection presetsChanged_;
    bool hasChanges_ = false;
    QString pick_;
    bool keepOwn_ = true;
    QString message_;
};

} // namespace vantrel
