#pragma once
// The set-up views' arithmetic and texts for QML: the range slider's drags,
// the filmstrip's shades and the layout tiles. One instance for the engine.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class SetupKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SetupKit(QObject* parent = nullptr);

    Q_INVOKABLE double sliderValue(double x, double width, double lo, double hi) const;
    Q_INVOKABLE double dragLower(double value, double lo, double hi, double upper, double span) const;
    Q_INVOKABLE double dragUpper(double value, double lo, double hi, double lower, double span) const;
    Q_INVOKABLE double leftShade(double width, double from, double to, double duration) const;
    Q_INVOKABLE double rightShade(double width, double from, double to, double duration) const;
    // { value, title, description, symbol } per mode ("auto", "fill", ...); unknown modes are left out.
    Q_INVOKABLE QVariantList layoutTiles(const QStringList& modes) const;
};

} // namespace vantrel
