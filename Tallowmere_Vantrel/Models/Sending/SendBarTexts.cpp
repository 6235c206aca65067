/*
 * Passes the send bar's texts through to SendRules for the view, and reads the system time zone
 * identifier.
 */
#include "Sending/SendBarTexts.h"

#include "Sending/SendRules.h"

#include <QTimeZone>

namespace vantrel {

QString SendBarTexts::statusLine(int clips, int accounts, const QString& zone) const {
    return SendRules::statusLine(clips, accounts, zone);
}

QString SendBarTexts::buttonText(int count) const { return SendRules::buttonText(count); }

QString SendBarTexts::currentZone() const { return QString::fromUtf8(QTimeZone::systemTimeZoneId()); }

} // namespace vantrel
