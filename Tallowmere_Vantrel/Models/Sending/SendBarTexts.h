#pragma once
// The send bar's words as its view asks for them, and the zone it names.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class SendBarTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SendBarTexts(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString statusLine(int clips, int accounts, const QString& zone) const;
    Q_INVOKABLE QString buttonText(int count) const;
    // The identifier of the system's time zone ("Europe/Berlin").
    Q_INVOKABLE QString currentZone() const;
};

} // namespace vantrel
