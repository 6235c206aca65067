#pragma once
// The character counter's figures as the QML views ask for them: counts of
// user-perceived characters (a flag or an emoji with its skin tone is one),
// the grouped "used / allowed" label, its tone and its spoken text.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class CopyCounts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CopyCounts(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE int characters(const QString& text) const;
    Q_INVOKABLE QString label(int count, int limit) const;
    // "normal", "warning" or "over".
    Q_INVOKABLE QString tone(int count, int limit) const;
    Q_INVOKABLE QString accessibleText(int count, int limit) const;
};

} // namespace vantrel
