#pragma once
// What the colour picker edits: a hue/saturation/brightness triple, the text
// of its hex field and the bound "#RRGGBB" value it commits to. The view only
// draws this state and forwards pointer and key input to it.

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QSettings;

namespace vantrel {

class ColorPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hex READ hex WRITE setHex NOTIFY hexChanged)
    Q_PROPERTY(double hue READ hue NOTIFY colorChanged)
    Q_PROPERTY(double sat READ sat NOTIFY colorChanged)
    Q_PROPERTY(double bri READ bri NOTIFY colorChanged)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY colorChanged)
    Q_PROPERTY(QColor hueColor READ hueColor NOTIFY colorChanged)
    Q_PROPERTY(QString field READ field NOTIFY fieldChanged)
    Q_PROPERTY(bool invalid READ invalid NOTIFY invalidChanged)
    Q_PROPERTY(QStringList palette READ palette CONSTANT)
    Q_PROPERTY(QStringList recent READ recent NOTIFY recentChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    static constexpr int commitDelayMs = 250;

    explicit ColorPickerState(QObject* parent = nullptr);

    // Tests keep the recent list out of the user's settings.
    void setSettings(QSettings* settings);

    QString hex() const { return hex_; }
    void setHex(const QString& hex);
    double hue() const { return hue_; }
    double sat() const { return sat_; }
    double bri() const { return bri_; }
    QColor currentColor() const;
    QColor hueColor() const;
    QString currentHex() const;
    QString field() const { return field_; }
    bool invalid() const { return invalid_; }
    QStringList palette() const;
    QStringList recent() const;
    bool pending() const { return timer_.isActive(); }

    // Shows a colour: hue kept for greys, field shows the text upper-cased.
    Q_INVOKABLE void load(const QString& text);
    // Writes the current colour to the bound value now.
    Q_INVOKABLE void commit();
    // Shows the current colour in the field and commits it after a pause.
    Q_INVOKABLE void scheduleCommit();
    // Return in the field: commits a readable text, else marks it invalid.
    Q_INVOKABLE void commitField();
    // The field's text changed (typed or set by the picker).
    Q_INVOKABLE void editField(const QString& text);
    // Pointer in the square / the hue strip, in their own coordinates.
    Q_INVOKABLE void dragSquare(double x, double y, double width, double height);
    Q_INVOKABLE void dragHue(double x, double width);
    Q_INVOKABLE void endDrag();
    // Assistive adjustments of brightness and hue.
    Q_INVOKABLE void adjustBrightness(double delta);
    Q_INVOKABLE void adjustHue(double delta);
    // A palette or recent swatch was clicked.
    Q_INVOKABLE void pick(const QString& swatch);
    // The picker goes away: the bound colour joins the recent list.
    Q_INVOKABLE void remember();

signals:
    void hexChanged();
    // Emitted only when the picker itself changed the bound value.
    void hexEdited(const QString& hex);
    void colorChanged();
    void fieldChanged();
    void invalidChanged();
    void recentChanged();
    void pendingChanged();

private:
    void writeHex(const QString& hex);
    void setField(const QString& text);
    void fieldTextChanged();
    void setInvalid(bool invalid);
    void setHsb(double hue, double sat, double bri);

    QString hex_ = QStringLiteral("#FFFFFF");
    double hue_ = 0, sat_ = 1, bri_ = 1;
    QString field_;
    bool invalid_ = false;
    QTimer timer_;
    QSettings* settings_ = nullptr;
};

} // namespace vantrel
