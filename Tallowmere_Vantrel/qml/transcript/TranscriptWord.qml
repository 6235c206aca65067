import QtQuick
import QtQuick.Controls
import Vantrel

// One word: its marks (inside, skipped, current, selected, hit, unsure), the
// clip-edge markers beside it, clicks, the word menu and, while its spelling
// is being fixed, the inline field in its place.
Row {
    id: root
    property QtObject column: null
    property var menu: null
    property int row: -1
    property int item: -1
    property var word: ({})

    readonly property bool inside: word.inside === true
    readonly property bool removed: word.removed === true
    height: 22

    TrimEdge { visible: root.word.startsSpan === true }

    Item {
        id: box
        objectName: "transcriptWord"
        property string text: root.word.text || ""
        visible: root.word.spelling !== true
        width: label.implicitWidth + 4 + 2
        height: 22
        activeFocusOnTab: visible
        Accessible.role: Accessible.Button
        Accessible.name: box.text
        Keys.onReturnPressed: if (root.column) root.column.clickItem(root.row, root.item)
        Keys.onEnterPressed: if (root.column) root.column.clickItem(root.row, root.item)
        Keys.onMenuPressed: if (root.column && root.menu) root.menu.openFor(root.row, root.item)
        FocusOutline { shown: box.activeFocus; cornerRadius: 3 }

        Rectangle {
            x: 0
            width: parent.width - 2
            anchors.verticalCenter: parent.verticalCenter
            height: label.implicitHeight + 2
            radius: 3
            color: root.word.current ? Theme.accent
                 : root.inside && root.removed ? Theme.dangerSoft
                 : root.word.selected ? Qt.rgba(1, 0.416, 0.239, 0.18)
                 : root.word.hit ? Theme.infoSoft
                 : "transparent"
        }
        Text {
            id: label
            x: 2
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            textFormat: Text.PlainText
            font: Theme.fontBody
            color: root.word.current ? Theme.textOnAccent
                 : root.inside && !root.removed ? Theme.textPrimary
                 : Theme.textMuted
        }
        Rectangle {
            objectName: "wordStrike"
            visible: root.inside && root.removed
            x: label.x
            width: label.width
            y: label.y + label.height / 2
            height: 1
            color: Theme.danger
        }
        Row {
            objectName: "wordDots"
            visible: root.word.unsure === true
            x: label.x
            y: label.y + label.height - 1
            spacing: 2
            Repeater {
                model: Math.floor(label.width / 4)
                Rectangle { width: 2; height: 1; color: Theme.warn }
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            cursorShape: root.column && root.column.editMode ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: (mouse) => {
                if (!root.column) return
                if (mouse.button === Qt.RightButton) {
                    if (root.menu) root.menu.openFor(root.row, root.item)
                } else {
                    root.column.clickItem(root.row, root.item)
                }
            }
            ToolTip.visible: containsMouse && root.word.help !== ""
            ToolTip.text: root.word.help || ""
            ToolTip.delay: 600
        }
    }

    Loader {
        active: root.word.spelling === true
        visible: active
        sourceComponent: TranscriptSpellingField { column: root.column }
    }

    TrimEdge { visible: root.word.endsSpan === true }
}
