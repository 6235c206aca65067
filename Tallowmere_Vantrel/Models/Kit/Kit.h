#pragma once
// The kit's rules that QML views call: colour text, time labels, slider
// values, icon names, fonts. One instance for the QML engine.

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString interFamily READ interFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    Q_PROPERTY(QStringList tokenNames READ tokenNames CONSTANT)

public:
    explicit Kit(QObject* parent = nullptr);

    QString interFamily() const;
    QString monoFamily() const;
    QStringList tokenNames() const;

    Q_INVOKABLE QColor token(const QString& name) const;
    Q_INVOKABLE QColor colorFromHex(const QString& text) const;
    Q_INVOKABLE QString hexString(const QColor& color) const;
    // "" when the text does not normalise.
    Q_INVOKABLE QString normalizedHex(const QString& text) const;
    Q_INVOKABLE QString durationLabel(double seconds) const;
    Q_INVOKABLE QString dayMonthLabel(const QDateTime& date) const;
    // "42 percent": the share times 100, truncated toward zero, not clamped.
    Q_INVOKABLE QString percentLabel(double value) const;
    // Slider values; a step of 0 or less (or NaN) means no step.
    Q_INVOKABLE double sliderValueAt(double x, double width, double lower, double upper, double step) const;
    Q_INVOKABLE double sliderFraction(double value, double lower, double upper) const;
    Q_INVOKABLE double sliderAdjusted(double value, int direction, double lower, double upper, double step) const;
    Q_INVOKABLE QString sliderValueText(double value) const;
    Q_INVOKABLE QString iconName(const QString& symbol) const;
};

} // namespace vantrel
