#pragma once
// The episode screen's notice of an export the application didn't live to
// finish: shown while the episode's folder holds an export note that no run
// of this process owns; "Export again" runs the same export, "Dismiss" takes
// the note away.

#include "Episode/InterruptedExport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class EpisodeController;

class InterruptedExportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit InterruptedExportModel(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    bool shown() const;
    QString text() const;

    Q_INVOKABLE void runAgain();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    // Reads the folder's note once for every change, not once for each property.
    void reread();

    QPointer<EpisodeController> controller_;
    std::optional<InterruptedExport::Note> note_;
    QMetaObject::Connection runChanged_;
};

} // namespace vantrel
