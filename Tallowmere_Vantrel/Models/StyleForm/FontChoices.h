#pragma once
// The desktop's installed fonts for the font picker, through Qt's font
// database (fontconfig): the visible families in the database's order, each
// family's members by display name, and the family a stored name belongs to.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class FontChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList families READ families CONSTANT)

public:
    explicit FontChoices(QObject* parent = nullptr);

    QStringList families() const;
    Q_INVOKABLE QStringList members(const QString& family) const;
    // The family a stored name belongs to: the longest family it begins with, else the name.
    Q_INVOKABLE QString familyOf(const QString& name) const;
    // The name a family pick stores.
    Q_INVOKABLE QString pickFamily(const QString& family) const;
    Q_INVOKABLE QString memberLabel(const QString& member, const QString& family) const;
};

} // namespace vantrel
