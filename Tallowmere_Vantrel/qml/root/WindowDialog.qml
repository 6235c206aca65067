import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// A modal dialog over the whole window: a title, an optional message and a
// row of buttons, the last one trailing. Escape closes it like a cancel
// button. Texts are shown as they are, never read as markup.
Popup {
    id: root

    property string title: ""
    property string message: ""
    property alias buttons: buttonRow.data

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 22

    Overlay.modal: Rectangle {
        color: Theme.backdrop
    }

    background: Rectangle {
        color: Theme.bgSurface
        radius: 12
        border.width: 1
        border.color: Theme.lineStrong
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fontSubheading
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "dialogMessage"
            Layout.fillWidth: true
            visible: root.message !== ""
            text: root.message
            textFormat: Text.PlainText
            font: Theme.fontBody
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        RowLayout {
            id: buttonRow
            Layout.topMargin: 12
            Layout.alignment: Qt.AlignRight
            spacing: 8
        }
    }
}
