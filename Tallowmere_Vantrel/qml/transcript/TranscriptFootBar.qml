import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The column's foot: the selection bar, the run editor for the selected
// words, or the offer to respell the same word elsewhere in the clip.
Rectangle {
    id: root
    property QtObject column: null
    readonly property string kind: column ? column.footBar : ""

    visible: kind !== ""
    color: Theme.bgSurface
    implicitHeight: visible ? content.implicitHeight + 16 : 0

    Divider1 { anchors.top: parent.top; width: parent.width }

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        implicitHeight: root.kind === "run" ? runEditor.implicitHeight : 28

        RowLayout {
            objectName: "selectionBar"
            visible: root.kind === "selection"
            anchors.fill: parent
            spacing: 8
            Text {
                objectName: "selectionCount"
                text: root.column ? root.column.selectionCount : ""
                textFormat: Text.PlainText
                font: Theme.fontMonoSmall
                color: Theme.textSecondary
                maximumLineCount: 1
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            VLButton {
                objectName: "selectionClear"
                text: "Clear"
                kind: "ghost"
                size: "sm"
                onClicked: root.column.clearSelection()
            }
            VLButton {
                objectName: "selectionSpelling"
                visible: root.column !== null && root.column.selectionSpelling
                symbol: "character.cursor.ibeam"
                kind: "secondary"
                size: "sm"
                iconOnly: true
                Accessible.name: "Fix the spelling"
                ToolTip.visible: hovered
                ToolTip.text: "Fix the spelling of these words in this clip"
                onClicked: root.column.beginRunSpellingSelection()
            }
            VLButton {
                objectName: "selectionAction"
                visible: text !== ""
                text: root.column ? root.column.selectionAction : ""
                kind: "secondary"
                size: "sm"
                onClicked: root.column.selectionBarAction()
            }
        }

        ColumnLayout {
            id: runEditor
            objectName: "runEditor"
            visible: root.kind === "run"
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            FocusRing {
                Layout.fillWidth: true
                small: true
                multiline: true
                radius: 8
                focused: runField.activeFocus
                implicitHeight: Math.min(runField.lineCount, 4) * 16 + 16
                TextEdit {
                    id: runField
                    objectName: "runField"
                    anchors.fill: parent
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: Theme.fontSmall
                    color: Theme.textPrimary
                    selectionColor: Theme.accentLine
                    text: root.column ? root.column.runDraft : ""
                    onTextChanged: if (root.column && root.column.runDraft !== text) root.column.runDraft = text
                    Keys.onReturnPressed: root.column.commitRunSpelling()
                    Keys.onEnterPressed: root.column.commitRunSpelling()
                    Keys.onEscapePressed: root.column.cancelRunSpelling()
                    Text {
                        visible: runField.text === ""
                        text: "What was said"
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.textMuted
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: "Fixes the spelling in this clip only"
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.minimumWidth: 4
                }
                VLButton { text: "Cancel"; kind: "ghost"; size: "sm"; onClicked: root.column.cancelRunSpelling() }
                VLButton { objectName: "runFix"; text: "Fix"; kind: "secondary"; size: "sm"; onClicked: root.column.commitRunSpelling() }
            }
            Connections {
                target: root.column
                function onRunFocusRequested() { runField.forceActiveFocus() }
            }
        }

        RowLayout {
            objectName: "offerBar"
            visible: root.kind === "offer"
            anchors.fill: parent
            spacing: 8
            Text {
                objectName: "offerText"
                text: root.column ? root.column.offerText : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textSecondary
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 4
            }
            VLButton {
                symbol: "xmark"
                kind: "ghost"
                size: "sm"
                iconOnly: true
                Accessible.name: "Leave them"
                ToolTip.visible: hovered
                ToolTip.text: "Leave them as they are"
                onClicked: root.column.dismissOffer()
            }
            VLButton {
                objectName: "offerFixAll"
                text: "Fix all"
                kind: "secondary"
                size: "sm"
                ToolTip.visible: hovered
                ToolTip.text: root.column ? root.column.offerHelp : ""
                onClicked: root.column.fixAll()
            }
        }
    }
}
