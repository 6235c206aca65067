import QtQuick
import Vantrel

// A caption template to pick: its sample over the dark frame and its name.
Rectangle {
    id: root
    property string template: "bold"
    property bool selected: false
    property string highlight: "#FFFFFF"
    signal pick()

    readonly property bool hovering: hover.hovered
    implicitWidth: 140
    implicitHeight: 6 + 54 + 6 + nameText.implicitHeight + 6
    radius: 8
    color: Theme.bgSurface
    Accessible.role: Accessible.Button
    Accessible.name: nameText.text
    Accessible.selected: selected

    Rectangle {
        objectName: "sampleArea"
        x: 6
        y: 6
        width: root.width - 12
        height: 54
        radius: 5
        color: Theme.bgWindow
        clip: true
        CaptionSample {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            template: root.template
            highlight: root.highlight
        }
    }
    Text {
        id: nameText
        objectName: "templateName"
        y: 6 + 54 + 6
        anchors.horizontalCenter: parent.horizontalCenter
        text: StyleRules.capitalised(root.template)
        textFormat: Text.PlainText
        font: Theme.fontSmallMedium
        color: root.selected ? Theme.textPrimary : Theme.textSecondary
    }
    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? Theme.accent : root.hovering ? Theme.lineHover : Theme.lineStrong
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.pick() }
}
