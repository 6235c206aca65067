import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The episode's Schedule tab. Connected to a publishing service it shows the
// tray of clips not yet scheduled beside the week calendar; otherwise the
// agent's posting plan under a notice that asks for a service. While shown,
// its model loads the accounts and follows the scheduled posts.
Item {
    id: root
    objectName: "scheduleTab"

    property QtObject appModel: null
    property QtObject controller: null
    // The send bar under the calendar: the episode's own unless another is
    // given. Whichever of these properties it declares are set: model (this tab's ScheduleTabModel), clipIds (the
    // clips with unsent posts), accountCount (the accounts their posts go to)
    // and timeZone (the zone's identifier).
    property Component sendBar: Component {
        SendBar {
            objectName: "sendBar"
            pendingCount: tabModel.sendClipIds.length
            accountCount: tabModel.sendAccountCount
            zone: tabModel.timeZoneId
            sending: tabModel.sending
            sendProgress: tabModel.sendProgress
            accountError: tabModel.accountError
            sendError: tabModel.sendError
            buttonCount: tabModel.sendButtonCount
            onScheduleClicked: tabModel.scheduleTapped()
        }
    }
    // The slot editor a calendar event opens in a popover; it is given model
    // and clipId the same way. Set to null, a click only selects the clip
    // (the model's slotEditorRequested tells whoever listens).
    property Component slotEditor: Component {
        SlotEditor {
            id: slotEditorView
            objectName: "slotEditor"
            property string clipId: ""
            editor: SlotEditorModel {
                controller: root.controller
                clipId: slotEditorView.clipId
                accounts: tabModel.accounts
                platformTab: tabModel.platformTab
                onPlatformTabChosen: raw => tabModel.platformTab = raw
            }
        }
    }
    readonly property ScheduleTabModel model: tabModel

    ScheduleTabModel {
        id: tabModel
        appModel: root.appModel
        controller: root.controller
        shown: root.visible && root.controller !== null
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgWindow
    }

    ScrollView {
        id: scroller
        objectName: "scheduleScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            width: scroller.availableWidth
            implicitHeight: (tabModel.connected ? connectedRow.implicitHeight : planColumn.implicitHeight) + 20 + 40

            RowLayout {
                id: connectedRow
                objectName: "connectedLayout"
                visible: tabModel.connected
                x: 32
                y: 20
                width: parent.width - 64
                spacing: 24

                TrayColumn {
                    Layout.fillWidth: false
                    Layout.preferredWidth: 220
                    Layout.maximumWidth: 220
                    Layout.alignment: Qt.AlignTop
                    model: tabModel
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 12

                    // Publisher, accounts and the week.
                    RowLayout {
                        objectName: "weekRow"
                        Layout.fillWidth: true
                        spacing: 8

                        PublisherMenu { model: tabModel }

                        Flickable {
                            objectName: "accountChips"
                            Layout.fillWidth: true
                            Layout.minimumWidth: 8
                            implicitHeight: 28
                            contentWidth: chips.implicitWidth
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            flickableDirection: Flickable.HorizontalFlick
                            Row {
                                id: chips
                                spacing: 6
                                Repeater {
                                    model: tabModel.accounts
                                    ChipToggle {
                                        required property var modelData
                                        objectName: "chip_" + modelData.id
                                        text: modelData.name
                                        symbol: modelData.symbol
                                        on: modelData.on
                                        ToolTip.visible: hovered
                                        ToolTip.delay: 600
                                        ToolTip.text: modelData.tooltip
                                        onClicked: tabModel.toggleTarget(modelData.id)
                                    }
                                }
                            }
                        }

                        VLButton {
                            objectName: "previousWeek"
                            kind: "ghost"
                            size: "sm"
                            symbol: "chevron.left"
                            iconOnly: true
                            Accessible.name: "Previous week"
                            onClicked: tabModel.shiftWeek(-1)
                        }
                        Text {
                            objectName: "weekLabel"
                            text: tabModel.weekLabel
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: Theme.textPrimary
                            wrapMode: Text.NoWrap
                        }
                        VLButton {
                            objectName: "nextWeek"
                            kind: "ghost"
                            size: "sm"
                            symbol: "chevron.right"
                            iconOnly: true
                            Accessible.name: "Next week"
                            onClicked: tabModel.shiftWeek(1)
                        }
                    }

                    // The calendar.
                    Rectangle {
                        objectName: "calendarFrame"
                        Layout.fillWidth: true
                        implicitHeight: grid.implicitHeight
                        color: Theme.bgPanel
                        radius: 12
                        clip: true
                        WeekGrid {
                            id: grid
                            width: parent.width
                            model: tabModel
                            slotEditor: root.slotEditor
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.lineSubtle
                        }
                    }

                    // The send row.
                    RowLayout {
                        objectName: "sendRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 16
                        Loader {
                            id: sendBarSlot
                            objectName: "sendBarSlot"
                            Layout.fillWidth: true
                            active: root.sendBar !== null
                            sourceComponent: root.sendBar
                            onLoaded: {
                                if ("model" in item) item.model = tabModel
                                if ("clipIds" in item) item.clipIds = Qt.binding(() => tabModel.sendClipIds)
                                if ("accountCount" in item)
                                    item.accountCount = Qt.binding(() => tabModel.sendAccountCount)
                                if ("timeZone" in item) item.timeZone = Qt.binding(() => tabModel.timeZoneId)
                            }
                        }
                    }
                }
            }

            PlanColumn {
                id: planColumn
                objectName: "planLayout"
                visible: !tabModel.connected
                x: 32
                y: 20
                width: parent.width - 64
                model: tabModel
                controller: root.controller
            }
        }
    }

    // The toast: connected only, gone 3 s after each new text.
    Rectangle {
        id: toast
        objectName: "toast"
        visible: tabModel.connected && tabModel.message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        height: 32
        width: toastText.implicitWidth + 28
        radius: 16
        color: Theme.bgRaised
        Text {
            id: toastText
            objectName: "toastText"
            anchors.centerIn: parent
            text: tabModel.message
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textPrimary
            // A new text gets its own full 3 s.
            onTextChanged: if (toast.visible) toastTimer.restart()
        }
        Timer {
            id: toastTimer
            interval: 3000
            running: toast.visible
            onTriggered: tabModel.message = ""
        }
    }
}
