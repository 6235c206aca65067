import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Where a video link is pasted: the field, why the last try failed, what the
// import does, and the card while it runs.
ColumnLayout {
    id: root
    objectName: "linkImportPanel"
    required property LinkImporter importer
    readonly property string phase: importer.phase
    readonly property bool busy: phase === "gettingTools" || phase === "lookingUp" || phase === "downloading"
                                 || phase === "merging"

    Layout.fillWidth: true
    spacing: 10

    function takeFocus() {
        field.input.forceActiveFocus()
        importer.focusHandled = importer.focusRequest
    }
    Component.onCompleted: if (importer.focusRequest !== importer.focusHandled) takeFocus()
    Connections {
        target: root.importer
        function onFocusRequestChanged() { if (root.visible) root.takeFocus() }
    }
    onVisibleChanged: if (visible && importer.focusRequest !== importer.focusHandled) takeFocus()

    RowLayout {
        visible: !root.busy && root.phase !== "ready"
        Layout.fillWidth: true
        spacing: 8
        VLTextField {
            id: field
            objectName: "linkField"
            Layout.fillWidth: true
            invalid: root.phase === "failed"
            placeholder: "Paste a link to your video on YouTube, Vimeo or another site"
            text: root.importer.link
            onTextEdited: root.importer.link = input.text
            onAccepted: root.importer.lookUp()
        }
        AbstractButton {
            objectName: "clearLink"
            visible: root.importer.link !== ""
            implicitWidth: 20
            implicitHeight: 20
            Accessible.name: "Clear link"
            onClicked: root.importer.cancel()
            contentItem: KitIcon { symbol: "xmark.circle.fill"; size: 12; color: "#8A8A94" }
            background: Item {}
        }
        VLButton {
            objectName: "importLinkButton"
            text: "Import"
            kind: "secondary"
            size: "md"
            onClicked: {
                const trimmed = root.importer.link.replace(/^[ \t]+|[ \t]+$/g, "")
                if (trimmed === "") root.takeFocus()
                else root.importer.lookUp()
            }
        }
    }

    ColumnLayout {
        visible: root.phase === "failed"
        Layout.fillWidth: true
        spacing: 4
        Text {
            objectName: "failureMessage"
            Layout.fillWidth: true
            text: root.importer.failureMessage
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.danger
            wrapMode: Text.Wrap
        }
        TextEdit {
            objectName: "failureDetail"
            visible: root.importer.failureDetail !== ""
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            text: root.importer.failureDetail
            textFormat: TextEdit.PlainText
            font: Theme.fontMono
            color: Theme.textMuted
            wrapMode: TextEdit.Wrap
            clip: true
            Layout.maximumHeight: 3 * (font.pixelSize + 4)
        }
    }

    Text {
        objectName: "rightsLine"
        visible: root.phase === "idle"
        Layout.fillWidth: true
        text: root.importer.toolsInstalled
              ? "Only import videos you own or have the rights to use."
              : "Only import videos you own or have the rights to use. The first time, Vantrel downloads yt-dlp and Deno from GitHub, about 77 MB."
        textFormat: Text.PlainText
        font: Theme.fontSmall
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }

    LinkImportCard {
        visible: root.busy || root.phase === "ready"
        importer: root.importer
    }
}
