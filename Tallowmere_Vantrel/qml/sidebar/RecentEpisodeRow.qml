import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// One recent episode: its title and status dot; a click opens the episode.
AbstractButton {
    id: root

    property SidebarModel sidebar: null
    property string episodeUrl: ""
    property string shownTitle: ""
    property string helpText: ""
    property int statusTone: Tone.Neutral
    property string statusText: ""
    property bool isSelected: false
    property string accessibleText: ""

    readonly property bool lit: isSelected || hovered

    implicitHeight: 30
    height: 30
    hoverEnabled: true
    focusPolicy: Qt.NoFocus // the sidebar is one Tab stop; its arrows point at the rows
    padding: 0
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: accessibleText
    Accessible.selected: isSelected

    onClicked: if (sidebar) sidebar.openEpisode(episodeUrl)

    contentItem: RowLayout {
        spacing: 10
        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: root.shownTitle
            textFormat: Text.PlainText
            font: Theme.fontSmallMedium
            color: root.lit ? Theme.textPrimary : Theme.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
        StatusDot {
            objectName: "dot"
            tone: root.statusTone
            label: root.statusText
        }
    }

    background: Rectangle {
        objectName: "background"
        radius: 8
        color: root.lit ? Theme.bgControl : "transparent"
    }

    PlainToolTip {
        objectName: "help"
        text: root.helpText
        shown: root.hovered
    }
}
