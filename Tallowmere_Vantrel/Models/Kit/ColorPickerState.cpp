/*
 * Holds the state behind a colour picker: the dragged hue, saturation and brightness (each 0 to
 * 1), the hex text field, and the committed hex. Drags change the HSB at once and schedule a
 * delayed commit on a single-shot timer. Keyboard steps, endDrag and swatch picks commit
 * immediately. A commit writes the current colour's hex through writeHex, which emits hexEdited,
 * then syncs the field to it. Typed text commits as soon as it holds six digits. Recent colours
 * live in the QSettings given by setSettings, through RecentColors.
 */
#include "ColorPickerState.h"

#include "HexColor.h"
#include "RecentColors.h"

#include <algorithm>

namespace vantrel {

ColorPickerState::ColorPickerState(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(commitDelayMs);
    // When the timer fires it is no longer active, so commit() skips its own pendingChanged; this
    // lambda emits it instead.
    connect(&timer_, &QTimer::timeout, this, [this] {
        commit();
        emit pendingChanged();
    });
}

void ColorPickerState::setSettings(QSettings* settings) {
    // recent() reads through settings_, so listeners must re-read it after the swap.
    settings_ = settings;
    emit recentChanged();
}

// Sets the hex without emitting hexEdited, unlike writeHex below, which emits hexEdited for
// changes made inside the picker.
void ColorPickerState::setHex(const QString& hex) {
    if (hex == hex_) return;
    hex_ = hex;
    emit hexChanged();
}

void ColorPickerState::writeHex(const QString& hex) {
    if (hex == hex_) return;
    hex_ = hex;
    emit hexChanged();
    emit hexEdited(hex_);
}

QColor ColorPickerState::currentColor() const { return QColor::fromHsvF(float(hue_), float(sat_), float(bri_)); }

QColor ColorPickerState::hueColor() const { return QColor::fromHsvF(float(hue_), 1.0f, 1.0f); }

QString ColorPickerState::currentHex() const { return hexString(currentColor()); }

QStringList ColorPickerState::palette() const { return RecentColors::palette(); }

QStringList ColorPickerState::recent() const { return RecentColors::load(settings_); }

void ColorPickerState::setField(const QString& text) {
    if (text == field_) return;
    field_ = text;
    emit fieldChanged();
    fieldTextChanged();
}

void ColorPickerState::fieldTextChanged() {
    // Only a full six-digit value commits as the text changes: committing the
    // three-digit shorthand at once would replace the field mid-word and make
    // six digits impossible to type. Return still expands the shorthand.
    QString digits = field_.trimmed();
    if (digits.startsWith(u'#')) digits.remove(0, 1);
    // normalizedHex is given the raw field, not the stripped digits. "#1a2b3c" commits here, but
    // "#abc" waits for commitField.
    if (digits.size() == 6 && normalizedHex(field_)) commitField();
}

void ColorPickerState::setInvalid(bool invalid) {
    if (invalid == invalid_) return;
    invalid_ = invalid;
    emit invalidChanged();
}

void ColorPickerState::setHsb(double hue, double sat, double bri) {
    if (hue == hue_ && sat == sat_ && bri == bri_) return;
    hue_ = hue;
    sat_ = sat;
    bri_ = bri;
    emit colorChanged();
}

void ColorPickerState::load(const QString& text) {
    const QColor colour = colorFromHex(text).toHsv();
    // Qt reports a negative hue for achromatic colours; std::max keeps the hue at 0 or above.
    const double saturation = colour.hsvSaturationF();
    // Greys have no hue of their own: keep the strip where it was.
    const double hue = saturation > 0.01 ? std::max(0.0, double(colour.hsvHueF())) : hue_;
    setHsb(hue, saturation, colour.valueF());
    setField(text.toUpper());
    setInvalid(false);
}

void ColorPickerState::commit() {
    // The timer's state is read before stop(), so pendingChanged fires only when a delayed commit
    // was really cancelled.
    const bool wasPending = timer_.isActive();
    timer_.stop();
    writeHex(currentHex());
    setField(hex_);
    setInvalid(false);
    if (wasPending) emit pendingChanged();
}

void ColorPickerState::scheduleCommit() {
    // The field follows the drag at once, while hex_ waits for the timer.
    setField(currentHex());
    timer_.start(); // restarting cancels the pending commit
    emit pendingChanged();
}

void ColorPickerState::commitField() {
    const auto value = normalizedHex(field_);
    if (!value) {
        setInvalid(true);
        return;
    }
    setInvalid(false);
    if (hex_.toUpper() != *value) {
        writeHex(*value);
        // The picker's own colour (during a drag) keeps its exact hue,
        // saturation and brightness: reloading it from eight-bit text would
        // make the handles jump.
        if (*value != currentHex()) load(*value);
    }
}

void ColorPickerState::editField(const QString& text) { setField(text); }

void ColorPickerState::dragSquare(double x, double y, double width, double height) {
    // For example, width 200 with x 50 gives saturation 0.25, and height 100 with y 25 gives
    // brightness 0.75. A zero size gives 0, and points outside the square clamp.
    const double s = width > 0 ? std::clamp(x / width, 0.0, 1.0) : 0.0;
    const double b = height > 0 ? std::clamp(1.0 - y / height, 0.0, 1.0) : 0.0;
    setHsb(hue_, s, b);
    scheduleCommit();
}

void ColorPickerState::dragHue(double x, double width) {
    // The hue stops at 0.999, so x at or past the right edge never reaches 1.0.
    const double h = width > 0 ? std::clamp(x / width, 0.0, 0.999) : 0.0;
    setHsb(h, sat_, bri_);
    scheduleCommit();
}

void ColorPickerState::endDrag() { commit(); }

void ColorPickerState::adjustBrightness(double delta) {
    // For example, a brightness of 0.95 plus 0.1 clamps to 1.0. The change commits at once, with
    // no timer.
    setHsb(hue_, sat_, std::clamp(bri_ + delta, 0.0, 1.0));
    commit();
}

void ColorPickerState::adjustHue(double delta) {
    setHsb(std::clamp(hue_ + delta, 0.0, 0.999), sat_, bri_);
    commit();
}

void ColorPickerState::pick(const QString& swatch) {
    // load sets the handles and field; writeHex then stores the swatch text as given and emits
    // hexEdited unless it equals hex_ exactly.
    load(swatch);
    writeHex(swatch);
}

void ColorPickerState::remember() {
    // The add uses the committed hex_, not the field or the dragged colour. recentChanged makes
    // listeners re-read the stored list.
    RecentColors::add(hex_, settings_);
    emit recentChanged();
}

} // namespace vantrel
