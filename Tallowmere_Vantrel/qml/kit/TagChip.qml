import QtQuick
import Vantrel

// A tag pill; with a `remove` function it shows a small cross that calls it.
Rectangle {
    id: root
    property string text: ""
    property var remove: null

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    width: implicitWidth
    height: implicitHeight
    radius: 13
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineStrong

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.fontSmallMedium
            color: Theme.textSecondary
        }
        Item {
            id: removeButton
            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: typeof root.remove === "function"
            width: 9
            height: 9
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Remove ") + root.text
            Accessible.onPressAction: root.remove()
            activeFocusOnTab: visible
            Keys.onSpacePressed: root.remove()
            Keys.onReturnPressed: root.remove()
            Keys.onEnterPressed: root.remove()
            FocusOutline {
                shown: removeButton.activeFocus
                cornerRadius: 4
            }
            KitIcon {
                anchors.fill: parent
                symbol: "xmark"
                size: 9
                color: Theme.textMuted
            }
            TapHandler { onTapped: root.remove() }
        }
    }
}
