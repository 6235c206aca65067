#pragma once
// The style controls' rules as the QML views call them.

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class StyleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StyleRules(QObject* parent = nullptr);

    Q_INVOKABLE QColor contrastColor(const QColor& color) const;
    Q_INVOKABLE bool sameColour(const QString& a, const QString& b) const;
    Q_INVOKABLE bool isCustomColour(const QStringList& presets, const QString& hex) const;
    // The last path component of a file path; "None" without one.
    Q_INVOKABLE QString fileName(const QString& path) const;
    // "Bold", "Clean": a stored word with its first letter upper-cased.
    Q_INVOKABLE QString capitalised(const QString& word) const;
};

} // namespace vantrel
