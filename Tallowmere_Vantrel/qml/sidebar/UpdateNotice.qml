import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Shown at the sidebar's foot once a check finds a newer version; a click
// opens the page where it can be had. Nothing is downloaded here.
AbstractButton {
    id: root
    objectName: "updateNotice"

    property SidebarModel sidebar: null
    readonly property string version: sidebar ? sidebar.updateVersion : ""

    visible: version !== ""
    enabled: sidebar !== null && sidebar.updatePage !== ""
    Layout.fillWidth: true
    implicitHeight: texts.implicitHeight + 16
    hoverEnabled: true
    focusPolicy: Qt.NoFocus // the sidebar is one Tab stop; its arrows point at the rows
    padding: 8
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: "Version " + version + " is available"

    onClicked: Qt.openUrlExternally(sidebar.updatePage)

    contentItem: Column {
        id: texts
        spacing: 2
        Text {
            width: parent.width
            text: "Version " + root.version + " is available"
            textFormat: Text.PlainText
            font: Theme.fontSmallMedium
            color: Theme.accentText
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: root.enabled
            text: "Open the download page"
            textFormat: Text.PlainText
            font: Theme.fontCaption
            color: root.hovered ? Theme.textPrimary : Theme.textMuted
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        radius: 8
        color: Theme.accentSoft
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? Theme.focusRing : Theme.accentLine
    }
}
