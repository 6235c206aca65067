import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// "Use another preset for this episode?": every preset as a card, a banner
// saying what applying does once one is picked, and the apply.
Popup {
    id: root
    objectName: "applyPresetSheet"

    property QtObject controller: null
    property bool hasChanges: false
    readonly property ApplyPresetState sheetModel: sheetState

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 760
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0

    onAboutToShow: sheetState.start()

    Overlay.modal: Rectangle {
        color: Theme.backdrop
    }
    background: Rectangle {
        color: Theme.bgSurface
        radius: 12
        border.width: 1
        border.color: Theme.lineStrong
    }

    ApplyPresetState {
        id: sheetState
        controller: root.controller
        hasChanges: root.hasChanges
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
                    text: "Use another preset for this episode?"
                    font: Theme.fontHeading
                    color: Theme.textPrimary
                }
                Text {
                    text: "The preset is copied into this episode. Editing the preset later won't change it."
                    font: Theme.fontBody
                    color: Theme.textMuted
                }
            }

            Flickable {
                id: gridScroll
                objectName: "presetGridScroll"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(420, grid.implicitHeight)
                contentHeight: grid.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: gridScroll.contentHeight > gridScroll.height }
                GridLayout {
                    id: grid
                    width: gridScroll.width
                    columns: 4
                    columnSpacing: 12
                    rowSpacing: 12
                    Repeater {
                        model: sheetState.cards
                        delegate: PresetCard {
                            required property var modelData
                            objectName: "applyCard_" + modelData.id
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.minimumWidth: 10
                            Layout.preferredWidth: 10
                            preset: modelData
                            selected: sheetState.pick === modelData.id
                            badge: modelData.badge
                            meta: modelData.meta
                            isDefault: false
                            hasSample: sheetState.hasSample
                            episodesRoot: sheetState.episodesRoot
                            onClicked: sheetState.pick = modelData.id
                        }
                    }
                }
            }

            Banner {
                objectName: "applyBanner"
                visible: sheetState.showsBanner
                kind: "info"
                title: sheetState.bannerTitle
                text: sheetState.bannerText
                VLCheckbox {
                    objectName: "keepOwnStyles"
                    text: "Keep each clip's own style"
                    checked: sheetState.keepOwn
                    onToggled: (on) => sheetState.keepOwn = on
                }
            }
            HelpText {
                objectName: "applyMessage"
                visible: sheetState.message !== ""
                text: sheetState.message
                kind: "error"
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 28
            color: Theme.bgPanel
            radius: 12
            Divider1 { anchors.top: parent.top; width: parent.width }
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 22
                anchors.rightMargin: 22
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                spacing: 8
                Item { Layout.fillWidth: true }
                VLButton {
                    objectName: "cancelApply"
                    text: "Cancel"
                    kind: "ghost"
                    size: "md"
                    onClicked: root.close()
                }
                VLButton {
                    objectName: "usePreset"
                    text: "Use preset"
                    kind: "primary"
                    size: "md"
                    onClicked: if (sheetState.apply()) root.close()
                }
            }
        }
    }
}
