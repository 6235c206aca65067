import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A compact day-and-time field: shows `when` and opens a month grid with the
// hour and minute. It takes `when` in; each pick goes out through `picked`
// (month 1-12) and the owner hands the new value back.
Rectangle {
    id: root
    property date when: new Date()
    signal picked(int year, int month, int day, int hour, int minute)

    readonly property bool hasDate: !isNaN(when.getTime())
    implicitWidth: shown.implicitWidth + 20
    implicitHeight: 28
    radius: 6
    color: Theme.bgControl
    border.width: 1
    border.color: hover.hovered && enabled ? Theme.lineHover : Theme.lineStrong
    opacity: enabled ? 1 : 0.5
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: shown.text
    Keys.onSpacePressed: popup.open()
    Keys.onReturnPressed: popup.open()

    function pick(year, month, day, hour, minute) { root.picked(year, month, day, hour, minute) }

    Text {
        id: shown
        objectName: "slotTimeText"
        anchors.centerIn: parent
        text: root.hasDate ? root.when.toLocaleDateString(Qt.locale(), Locale.ShortFormat) + "  "
                             + root.when.toLocaleTimeString(Qt.locale(), "HH:mm") : ""
        textFormat: Text.PlainText
        font: Theme.fontBody
        color: Theme.textPrimary
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: popup.open() }
    FocusOutline { shown: root.activeFocus; cornerRadius: 6 }

    Popup {
        id: popup
        objectName: "slotTimePopup"
        y: root.height + 4
        padding: 10
        background: Rectangle { color: Theme.bgRaised; radius: 8; border.width: 1; border.color: Theme.lineStrong }
        property int shownYear: root.when.getFullYear()
        property int shownMonth: root.when.getMonth()
        onAboutToShow: { shownYear = root.when.getFullYear(); shownMonth = root.when.getMonth() }

        ColumnLayout {
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                VLButton {
                    kind: "ghost"; size: "sm"; iconOnly: true; symbol: "chevron.left"; text: "Previous month"
                    onClicked: {
                        if (popup.shownMonth === 0) { popup.shownMonth = 11; popup.shownYear -= 1 }
                        else popup.shownMonth -= 1
                    }
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: Qt.locale().standaloneMonthName(popup.shownMonth, Locale.LongFormat) + " " + popup.shownYear
                    textFormat: Text.PlainText
                    font: Theme.fontBodyMedium
                    color: Theme.textPrimary
                }
                VLButton {
                    kind: "ghost"; size: "sm"; iconOnly: true; symbol: "chevron.right"; text: "Next month"
                    onClicked: {
                        if (popup.shownMonth === 11) { popup.shownMonth = 0; popup.shownYear += 1 }
                        else popup.shownMonth += 1
                    }
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
                locale: Qt.locale()
                delegate: Text {
                    required property string shortName
                    text: shortName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.fontCaption
                    color: Theme.textMuted
                }
            }
            MonthGrid {
                id: grid
                Layout.fillWidth: true
                month: popup.shownMonth
                year: popup.shownYear
                locale: Qt.locale()
                delegate: Rectangle {
                    required property int day
                    required property int month
                    required property int year
                    readonly property bool chosen: year === root.when.getFullYear() && month === root.when.getMonth()
                                                   && day === root.when.getDate()
                    implicitWidth: 30
                    implicitHeight: 26
                    radius: 6
                    color: chosen ? Theme.accent : dayHover.hovered ? Theme.bgHover : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: parent.day
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: parent.chosen ? Theme.textOnAccent
                               : parent.month === grid.month ? Theme.textPrimary : Theme.textMuted
                    }
                    HoverHandler { id: dayHover }
                    TapHandler {
                        onTapped: root.pick(parent.year, parent.month + 1, parent.day,
                                            root.when.getHours(), root.when.getMinutes())
                    }
                }
            }
            RowLayout {
                spacing: 6
                Text { text: "Time"; textFormat: Text.PlainText; font: Theme.fontSmall; color: Theme.textMuted }
                SpinBox {
                    objectName: "hourBox"
                    from: 0; to: 23
                    value: root.when.getHours()
                    textFromValue: (v) => (v < 10 ? "0" : "") + v
                    onValueModified: root.pick(root.when.getFullYear(), root.when.getMonth() + 1, root.when.getDate(),
                                               value, root.when.getMinutes())
                }
                Text { text: ":"; textFormat: Text.PlainText; font: Theme.fontBody; color: Theme.textPrimary }
                SpinBox {
                    objectName: "minuteBox"
                    from: 0; to: 59
                    value: root.when.getMinutes()
                    textFromValue: (v) => (v < 10 ? "0" : "") + v
                    onValueModified: root.pick(root.when.getFullYear(), root.when.getMonth() + 1, root.when.getDate(),
                                               root.when.getHours(), value)
                }
            }
        }
    }
}
