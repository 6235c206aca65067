#pragma once
// The muted, looping live preview of a clip card: 0.35 s after it becomes
// active (so a pointer passing over the grid builds nothing) the clip's
// scene and composition are built off the interface thread; a player then
// loops the edited clip without sound and shows 0.15 s later. Turning it off
// at any point drops the build's result and tears the player down.

#include "Clips/ClipsTabModel.h"
#include "Playback/LivePlayer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace vantrel {



class ClipHoverPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipsTabModel* tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY clipIdChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(vantrel::LivePlayer* player READ player NOTIFY playerChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool building READ building NOTIFY buildingChanged)

public:
    static constexpr int waitMs = 350;
    static constexpr int showMs = 150;
    static constexpr double scale = 0.4;

    explicit ClipHoverPreview(QObject* parent = nullptr);
    ~ClipHoverPreview() override;

    ClipsTabModel* tab() const { return tab_; }
    void setTab(ClipsTabModel* tab);
    QString clipId() const { return clipId_; }
    void setClipId(const QString& id);
    bool active() const { return active_; }
    void setActive(bool active);
    LivePlayer* player() const { return player_; }
    bool ready() const { return ready_; }
    bool building() const { return building_; }

signals:
    void tabChanged();
    void clipIdChanged();
    void activeChanged();
    void playerChanged();
    void readyChanged();
    void buildingChanged();

private:
    void build();
    void tearDown();
    void setBuilding(bool building);

    QPointer<ClipsTabModel> tab_;
    QString clipId_;
    bool active_ = false;
    bool ready_ = false;
    bool building_ = false;
    // Grows with every start and stop; a build for an older one is dropped.
    quint64 generation_ = 0;
    QTimer wait_;
    QTimer show_;
    LivePlayer* player_ = nullptr;
};

} // namespace vantrel
