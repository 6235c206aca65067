import QtQuick
import QtQuick.Controls
import Vantrel

// The week row's service menu: its label names the default service and
// whether its accounts loaded; the list switches the default among the
// services with a key and leads to Integrations.
AbstractButton {
    id: root
    objectName: "publisherMenu"
    property ScheduleTabModel model: null

    implicitWidth: 190
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: root.model ? root.model.publisherName : ""
    onClicked: menu.opened ? menu.close() : menu.open()

    background: Rectangle {
        radius: 6
        color: Theme.bgControl
        border.width: 1
        border.color: Theme.lineHover
    }
    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "paperplane"
                size: 12
                width: 12
                height: 12
                color: Theme.textSecondary
            }
            Text {
                objectName: "publisherName"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.publisherName : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textPrimary
            }
            StatusDot {
                objectName: "publisherStatus"
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool failing: root.model !== null && root.model.accountError !== ""
                tone: failing ? Tone.Error : Tone.Ready
                label: failing ? "Needs attention" : "Connected"
            }
        }
        KitIcon {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.up.chevron.down"
            size: 10
            width: 10
            height: 10
            color: Theme.textMuted
        }
    }

    Popup {
        id: menu
        objectName: "publisherMenuList"
        y: root.height + 4
        width: 220
        padding: 4
        background: Rectangle {
            radius: 8
            color: Theme.bgRaised
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: Column {
            spacing: 0
            Repeater {
                model: root.model ? root.model.publisherMenuItems : []
                MenuRow {
                    required property var modelData
                    objectName: "publisher_" + modelData.kind
                    text: modelData.name
                    onClicked: {
                        menu.close()
                        root.model.choosePublisher(modelData.kind)
                    }
                }
            }
            Divider1 {
                width: parent.width
                color: Theme.lineStrong
            }
            MenuRow {
                objectName: "managePublishers"
                text: "Manage publishers\u2026"
                onClicked: {
                    menu.close()
                    root.model.openIntegrations()
                }
            }
        }
    }

    component MenuRow: AbstractButton {
        id: row
        width: 212
        implicitHeight: 28
        hoverEnabled: true
        background: Rectangle {
            radius: 5
            color: row.hovered ? Theme.bgHover : "transparent"
        }
        contentItem: Text {
            leftPadding: 8
            verticalAlignment: Text.AlignVCenter
            text: row.text
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textPrimary
        }
    }
}
