#include "StyleForm/FontChoices.h"

#include "StyleForm/PickerRules.h"

#include <QFontDatabase>

namespace vantrel {

namespace {
QStringList privateFamilies(const QStringList& all) {
    QStringList hidden;
    for (const QString& family : all)
        if (QFontDatabase::isPrivateFamily(family)) hidden << family;
    return hidden;
}
} // namespace

FontChoices::FontChoices(QObject* parent) : QObject(parent) {}

QStringList FontChoices::families() const {
    const QStringList all = QFontDatabase::families();
    return visibleFontFamilies(all, privateFamilies(all));
}

QStringList FontChoices::members(const QString& family) const {
    QStringList names;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QString name = fontMemberName(family, style);
        if (!names.contains(name)) names << name;
    }
    return names;
}

QString FontChoices::familyOf(const QString& name) const {
    // A member's name begins with its family's; a name no font has still
    // shows the longest family it begins with (hidden ones included).
    return guessFontFamily(name, QFontDatabase::families());
}

QString FontChoices::pickFamily(const QString& family) const { return pickedFontName(family, members(family)); }

QString FontChoices::memberLabel(const QString& member, const QString& family) const {
    return vantrel::memberLabel(member, family);
}

} // namespace vantrel
