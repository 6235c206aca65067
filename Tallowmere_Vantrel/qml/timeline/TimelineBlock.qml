import QtQuick
import Vantrel

// One rounded block on a track: fill and border by kind, an icon and a label
// when the block is wide enough for them. Clicks go out through `clicked`.
Item {
    id: root
    property string text: ""
    property string icon: ""
    property int kind: 0 // neutral, layout, caption, text, broll
    property bool selected: false
    property bool showsContent: true
    property string help: ""
    signal clicked(real x)

    readonly property var look: [
        { fill: "#24242B", line: "#34343D", ink: selected ? "#F4F4F5" : "#B6B6BF" },
        { fill: "#1B1B21", line: "#34343D", ink: selected ? "#F4F4F5" : "#B6B6BF" },
        { fill: "#1B1B21", line: "#23232A", ink: selected ? "#F4F4F5" : "#B6B6BF" },
        { fill: "#2B150D", line: "#5C2A18", ink: "#FF8F6B" },
        { fill: "#121D31", line: "#24406B", ink: "#7CB2FF" }
    ][Math.max(0, Math.min(kind, 4))]

    height: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.help !== "" ? root.help : root.text
    // From the keys the block acts as a click at its middle.
    Keys.onReturnPressed: root.clicked(root.width / 2)
    Keys.onEnterPressed: root.clicked(root.width / 2)

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.look.fill
        border.width: root.selected ? 1.5 : 1
        border.color: root.selected ? "#FF6A3D" : root.look.line
    }
    Row {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6
        opacity: root.showsContent ? 1 : 0
        visible: root.showsContent
        KitIcon {
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.icon
            size: 10
            width: 10
            height: 10
            color: root.look.ink
        }
        Text {
            objectName: "blockText"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - (root.icon !== "" ? 16 : 0)
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.fontCaption
            color: root.look.ink
        }
    }
    HoverHandler { id: hover }
    Loader {
        active: root.help !== "" && hover.hovered
        sourceComponent: TimelineHelp { text: root.help }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: (mouse) => root.clicked(mouse.x)
    }
    FocusOutline { shown: root.activeFocus; cornerRadius: 4 }
}
