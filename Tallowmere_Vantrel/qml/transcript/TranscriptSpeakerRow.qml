import QtQuick
import QtQuick.Controls
import Vantrel

// A paragraph's speaker: the colour dot, the name (a button that opens the
// rename editor) and when the paragraph starts.
Row {
    id: root
    property QtObject column: null
    property int row: -1
    property string speaker: ""
    property string name: ""
    property color dotColor: Theme.accent
    property string startLabel: ""
    spacing: 8

    // Several rows of one speaker may be on screen; each shows the editor by its own name.
    readonly property bool editing: column !== null && column.renamingOpen && column.renaming === speaker
                                    && speaker !== ""
    onEditingChanged: editing ? editor.open() : editor.close()

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 2
        color: root.dotColor
    }
    AbstractButton {
        id: nameButton
        objectName: "speakerName"
        text: root.name
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: nameText.implicitWidth
        implicitHeight: nameText.implicitHeight
        hoverEnabled: true
        contentItem: Text {
            id: nameText
            text: root.name
            textFormat: Text.PlainText
            font: Theme.inter(12, Font.DemiBold)
            color: Theme.textPrimary
        }
        background: Item {
            FocusOutline {
                shown: nameButton.visualFocus
                cornerRadius: 4
            }
        }
        onClicked: if (root.column) root.column.beginRename(root.row)
        ToolTip.visible: hovered
        ToolTip.text: "Rename this speaker"
        ToolTip.delay: 600

        Popup {
            id: editor
            objectName: "renameEditor"
            y: nameButton.height + 4
            padding: 12
            onClosed: if (root.column && root.column.renamingOpen) root.column.cancelRename()
            background: Rectangle { color: Theme.bgSurface; radius: 8; border.color: Theme.lineSubtle }
            contentItem: Row {
                spacing: 8
                VLTextField {
                    id: field
                    objectName: "renameField"
                    width: 180
                    placeholder: "Name"
                    text: root.column ? root.column.newName : ""
                    input.onTextEdited: root.column.newName = field.text
                    input.Keys.onReturnPressed: root.column.commitRename()
                    Component.onCompleted: Qt.callLater(() => field.input.forceActiveFocus())
                }
                VLButton {
                    text: "Rename"
                    kind: "primary"
                    size: "md"
                    onClicked: root.column.commitRename()
                }
            }
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.startLabel
        textFormat: Text.PlainText
        font: Theme.fontMono
        color: Theme.textMuted
    }
}
