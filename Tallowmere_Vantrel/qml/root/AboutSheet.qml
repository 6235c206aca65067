import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The About sheet: the product, its version, and the open-source parts,
// models and fonts it ships, each with its licence and address; the footer
// opens the folder of licence texts installed beside the programs.
Popup {
    id: root

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 560
    height: 600
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0

    // Each showing starts at the top of the list.
    onOpened: scroller.ScrollBar.vertical.position = 0

    AboutModel {
        id: about
        objectName: "aboutModel"
    }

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
        spacing: 0

        ScrollView {
            id: scroller
            objectName: "aboutScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            ColumnLayout {
                x: 22
                width: scroller.availableWidth - 44
                spacing: 16

                Item { Layout.preferredHeight: 6 }
                RowLayout {
                    spacing: 12
                    LogoMark {
                        size: 36
                        color: Theme.accent
                        implicitWidth: 36
                        implicitHeight: 36
                    }
                    ColumnLayout {
                        spacing: 2
                        Text {
                            objectName: "productName"
                            textFormat: Text.PlainText
                            text: "Tallowmere Vantrel"
                            font.family: Theme.interFamily
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "version"
                            textFormat: Text.PlainText
                            text: about.versionLine
                            font: Theme.fontSmall
                            color: Theme.textMuted
                        }
                    }
                }
                Text {
                    Layout.topMargin: 8
                    textFormat: Text.PlainText
                    text: "Open source parts and models"
                    font.family: Theme.interFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                }
                SettingsGroup {
                    objectName: "notices"
                    Repeater {
                        model: about.notices
                        delegate: Item {
                            required property var modelData
                            objectName: "notice"
                            width: parent ? parent.width : 0
                            implicitHeight: noticeColumn.implicitHeight + 24
                            ColumnLayout {
                                id: noticeColumn
                                x: 16
                                y: 12
                                width: parent.width - 32
                                spacing: 2
                                RowLayout {
                                    spacing: 8
                                    Text {
                                        objectName: "noticeName"
                                        textFormat: Text.PlainText
                                        text: modelData.id
                                        font.family: Theme.interFamily
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Theme.textPrimary
                                    }
                                    StatusChip {
                                        objectName: "noticeLicence"
                                        text: modelData.licence
                                        tone: Tone.Neutral
                                        plain: true
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: modelData.what
                                    font: Theme.fontSmall
                                    color: Theme.textMuted
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    objectName: "noticeLink"
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: modelData.url
                                    font.family: Theme.monoFamily
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: Theme.accentText
                                    elide: Text.ElideRight
                                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                                    TapHandler { onTapped: Qt.openUrlExternally(modelData.url) }
                                }
                            }
                        }
                    }
                }
                Item { Layout.preferredHeight: 6 }
            }
        }

        Rectangle {
            objectName: "aboutFooter"
            Layout.fillWidth: true
            implicitHeight: footerRow.implicitHeight + 28
            color: Theme.bgPanel
            radius: 12
            // Square top corners under the list; the rounded ones stay at the bottom.
            Rectangle {
                width: parent.width
                height: 12
                color: parent.color
            }
            Divider1 {
                width: parent.width
            }
            RowLayout {
                id: footerRow
                x: 22
                y: 14
                width: parent.width - 44
                VLButton {
                    objectName: "showLicences"
                    visible: about.hasLicences
                    kind: "ghost"
                    size: "md"
                    text: "Show licence texts"
                    onClicked: about.openLicences()
                }
                Item { Layout.fillWidth: true }
                VLButton {
                    objectName: "closeAbout"
                    kind: "primary"
                    size: "md"
                    text: "Done"
                    onClicked: root.close()
                }
            }
        }
    }
}
