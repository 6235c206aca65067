import QtQuick
import Vantrel

// "Start −1 s +1 s": moves one clip edge by a second either way.
Rectangle {
    id: root
    property string title: ""
    property string earlierHelp: ""
    property string laterHelp: ""
    signal earlier()
    signal later()

    implicitWidth: row.implicitWidth
    implicitHeight: 24
    radius: 6
    color: "#1B1B21"
    border.width: 1
    border.color: "#23232A"

    Row {
        id: row
        height: parent.height
        Text {
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            rightPadding: 8
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fontCaption
            color: "#8A8A94"
        }
        NudgeButton {
            objectName: "nudgeEarlier" + root.title
            label: "\u22121 s"
            help: root.earlierHelp
            onPressed: root.earlier()
        }
        Rectangle { width: 1; height: 14; color: "#23232A"; anchors.verticalCenter: parent.verticalCenter }
        NudgeButton {
            objectName: "nudgeLater" + root.title
            label: "+1 s"
            help: root.laterHelp
            onPressed: root.later()
        }
    }

    component NudgeButton: Item {
        id: button
        property string label: ""
        property string help: ""
        signal pressed()
        width: text.implicitWidth + 14
        height: 24
        Accessible.role: Accessible.Button
        Accessible.name: help
        Text {
            id: text
            anchors.centerIn: parent
            text: button.label
            textFormat: Text.PlainText
            font: Theme.fontMonoSmall
            color: "#B6B6BF"
        }
        HoverHandler { id: hover }
        Loader { active: hover.hovered; sourceComponent: TimelineHelp { text: button.help } }
        MouseArea { anchors.fill: parent; onClicked: button.pressed() }
    }
}
