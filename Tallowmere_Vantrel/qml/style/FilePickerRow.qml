import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantrel

// A brand file: its name, a button that chooses one (copied into the Brand
// folder by the owner's `copy`, which returns "" or the error to show), and a
// cross that removes it. The row's message stays until a later choice works.
ColumnLayout {
    id: root
    property string path: ""
    property bool video: false
    property string prompt: ""
    // function(fileUrl) -> "" on success, else the message.
    property var copy: null
    // The dialog's filters: what the owner's importer reads.
    property var nameFilters: []
    signal removed()

    property string message: ""

    spacing: 6
    Layout.fillWidth: true

    // A chosen file from the dialog, or from a test.
    function chosen(fileUrl) {
        if (!copy) return
        const failure = copy(fileUrl)
        if (failure === "") message = ""
        else message = failure
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "fileName"
            Layout.fillWidth: true
            text: StyleRules.fileName(root.path)
            textFormat: Text.PlainText
            font: Theme.mono(12)
            color: root.path !== "" ? Theme.textPrimary : Theme.textMuted
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        VLButton {
            objectName: "chooseButton"
            text: root.path !== "" ? "Replace" : "Choose a file"
            kind: "secondary"
            size: "sm"
            onClicked: dialog.open()
        }
        VLButton {
            objectName: "removeButton"
            visible: root.path !== ""
            symbol: "xmark"
            iconOnly: true
            kind: "ghost"
            size: "sm"
            Accessible.name: "Remove"
            onClicked: root.removed()
        }
    }
    HelpText {
        objectName: "message"
        visible: root.message !== ""
        text: root.message
        kind: "error"
        Layout.fillWidth: true
    }
    PanelHint {
        objectName: "prompt"
        visible: root.message === ""
        text: root.prompt
    }

    FileDialog {
        id: dialog
        title: root.video ? "Choose a video" : "Choose an image"
        acceptLabel: "Choose"
        fileMode: FileDialog.OpenFile
        nameFilters: root.nameFilters
        onAccepted: root.chosen(selectedFile.toString())
    }
}
