import QtQuick
import Vantrel

// A round mark for a step: todo, active, done, fail or paused.
Item {
    id: root
    property string stepState: "todo"
    property int number: -1

    readonly property var looks: ({
        todo: ["transparent", Theme.lineHover],
        active: ["transparent", Theme.accent],
        done: [Theme.okSoft, Theme.ok],
        fail: [Theme.dangerSoft, Theme.danger],
        paused: [Theme.warnSoft, Theme.warn]
    })
    readonly property var look: looks[root.stepState] || looks.todo

    implicitWidth: 24
    implicitHeight: 24
    width: 24
    height: 24
    Accessible.ignored: true

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: 12
        color: root.look[0]
        border.width: 1.5
        border.color: root.look[1]
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.stepState === "todo" && root.number >= 0
        text: root.number
        font: Theme.fontCaption
        color: Theme.textMuted
    }
    Spinner {
        anchors.centerIn: parent
        visible: root.stepState === "active"
        size: 12
        line: 1.5
        color: Theme.accent
        track: Theme.bgHover
    }
    KitIcon {
        anchors.centerIn: parent
        visible: root.stepState === "done" || root.stepState === "paused"
        symbol: root.stepState === "done" ? "checkmark" : "pause.fill"
        size: root.stepState === "done" ? 10 : 9
        width: size
        height: size
        color: root.look[1]
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.stepState === "fail"
        text: "!"
        font: Theme.inter(12, Font.Bold)
        color: Theme.danger
    }
}
