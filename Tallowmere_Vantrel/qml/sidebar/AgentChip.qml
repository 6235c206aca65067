import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The agent tool and whether it is ready; a click opens the settings screen.
AbstractButton {
    id: root
    objectName: "agentChip"

    property SidebarModel sidebar: null

    Layout.fillWidth: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: false
    focusPolicy: Qt.NoFocus // the sidebar is one Tab stop; its arrows point at the rows
    padding: 0
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    Accessible.role: Accessible.Button
    Accessible.name: sidebar ? sidebar.agentName + ", " + sidebar.agentStateText : ""
    Accessible.description: "Opens Settings"

    onClicked: if (sidebar) sidebar.choose("settings")

    contentItem: RowLayout {
        spacing: 10
        BadgeIcon {
            objectName: "badge"
            letter: root.sidebar ? root.sidebar.agentLetter : ""
            size: 26
            ember: false
        }
        Column {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Text {
                objectName: "name"
                width: parent.width
                text: root.sidebar ? root.sidebar.agentName : ""
                font: Theme.fontSmallMedium
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Row {
                spacing: 5
                Rectangle {
                    objectName: "stateDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: root.sidebar ? root.sidebar.agentStateColor : Theme.textMuted
                }
                Text {
                    objectName: "state"
                    text: root.sidebar ? root.sidebar.agentStateText : ""
                    font: Theme.fontCaption
                    color: root.sidebar ? root.sidebar.agentStateColor : Theme.textMuted
                }
            }
        }
    }

    background: Rectangle {
        objectName: "background"
        radius: 8
        color: Theme.bgSurface
        border.width: 1
        border.color: Theme.lineSubtle
    }
}
