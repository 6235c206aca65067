import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantrel

// "Export this episode to a folder?": where to, what goes in (with counts and
// the size), and the run that renders what is missing, then writes the folder.
// The sheet stays open after a run and shows its outcome; after a good one it
// offers the written folder. Closing it lets a run go on: the run is the episode's.
Popup {
    id: root
    objectName: "exportSheet"

    property QtObject controller: null
    readonly property ExportSheetModel model: sheetModel

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 600
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0

    Overlay.modal: Rectangle {
        color: Theme.backdrop
    }
    background: Rectangle {
        color: Theme.bgSurface
        radius: 12
        border.width: 1
        border.color: Theme.lineStrong
    }

    ExportSheetModel {
        id: sheetModel
        controller: root.controller
    }

    FolderDialog {
        id: chooser
        objectName: "folderChooser"
        acceptLabel: "Export here"
        currentFolder: sheetModel.folderUrl
        onAccepted: sheetModel.setFolderUrl(selectedFolder)
    }

    contentItem: ColumnLayout {
        spacing: 0
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 22
            spacing: 16

            ColumnLayout {
                spacing: 4
                Text {
                    text: "Export this episode to a folder?"
                    font: Theme.fontHeading
                    color: Theme.textPrimary
                }
                Text {
                    text: "Everything for this episode, ready to upload by hand or open in your editor."
                    font: Theme.fontBody
                    color: Theme.textMuted
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                SettingsRow {
                    objectName: "folderRow"
                    title: "Folder"
                    detail: sheetModel.folderLabel
                    mono: true
                    trailing: VLButton {
                        objectName: "changeFolder"
                        size: "sm"
                        text: "Change"
                        onClicked: chooser.open()
                    }
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                Repeater {
                    model: sheetModel.rows
                    Item {
                        id: optionRow
                        required property var modelData
                        objectName: "option_" + modelData.option
                        width: parent ? parent.width : 0
                        implicitHeight: rowLayout.implicitHeight + 24
                        height: implicitHeight
                        RowLayout {
                            id: rowLayout
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            VLCheckbox {
                                objectName: "optionBox"
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 1
                                checked: optionRow.modelData.on
                                Accessible.name: optionRow.modelData.title
                                onToggled: on => sheetModel.setOption(optionRow.modelData.option, on)
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text {
                                    objectName: "optionTitle"
                                    text: optionRow.modelData.title
                                    font: Theme.fontBodyMedium
                                    color: Theme.textPrimary
                                }
                                Text {
                                    objectName: "optionDetail"
                                    Layout.fillWidth: true
                                    text: optionRow.modelData.detail
                                    font: Theme.fontSmall
                                    color: Theme.textMuted
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    objectName: "optionProblem"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 2
                                    visible: text !== ""
                                    text: optionRow.modelData.problem
                                    textFormat: Text.PlainText
                                    font: Theme.fontSmall
                                    color: Theme.danger
                                    wrapMode: Text.Wrap
                                }
                            }
                            Text {
                                objectName: "optionCount"
                                Layout.alignment: Qt.AlignTop
                                Layout.leftMargin: 12
                                text: optionRow.modelData.count
                                font: Theme.fontSmall
                                color: Theme.textMuted
                            }
                        }
                        TapHandler {
                            onTapped: sheetModel.setOption(optionRow.modelData.option, !optionRow.modelData.on)
                        }
                    }
                }
            }

            RowLayout {
                objectName: "renderLine"
                visible: sheetModel.exporting && sheetModel.renderStatus !== ""
                spacing: 8
                Spinner {
                    size: 12
                    line: 2
                    color: Theme.accent
                    track: Theme.bgHover
                }
                Text {
                    text: sheetModel.renderStatus
                    font: Theme.fontSmall
                    color: Theme.textSecondary
                }
            }

            HelpText {
                objectName: "exportResult"
                Layout.fillWidth: true
                visible: sheetModel.result !== ""
                text: sheetModel.result
                kind: sheetModel.resultGood ? "ok" : "error"
            }

            HelpText {
                objectName: "exportLeftOut"
                Layout.fillWidth: true
                visible: sheetModel.leftOut !== ""
                text: sheetModel.leftOut
                kind: "error"
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 28
            color: Theme.bgPanel
            radius: 12
            Rectangle { // squares the footer's top corners under the divider
                anchors.left: parent.left
                anchors.right: parent.right
                height: 12
                color: Theme.bgPanel
            }
            Divider1 {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
            }
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 22
                anchors.rightMargin: 22
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                Item { Layout.fillWidth: true }
                VLButton {
                    objectName: "cancelExport"
                    visible: !sheetModel.exported
                    kind: "ghost"
                    text: "Cancel"
                    onClicked: root.close()
                }
                VLButton {
                    objectName: "showExported"
                    visible: sheetModel.exported
                    kind: "ghost"
                    text: "Show in file manager"
                    symbol: "folder"
                    onClicked: sheetModel.showExported()
                }
                Spinner {
                    objectName: "exportSpinner"
                    visible: sheetModel.exporting
                    size: 12
                    line: 2
                    color: Theme.accent
                    track: Theme.bgHover
                }
                VLButton {
                    objectName: "exportNow"
                    visible: !sheetModel.exported
                    kind: "primary"
                    text: sheetModel.exporting ? "Exporting" : "Export"
                    onClicked: sheetModel.exportNow()
                }
                VLButton {
                    objectName: "doneExport"
                    visible: sheetModel.exported
                    kind: "primary"
                    text: "Done"
                    onClicked: root.close()
                }
            }
        }
    }
}
