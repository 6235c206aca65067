import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The set-up sheet of a newly imported episode: on the left the source with
// its transcription status and the stretch of video to search, on the right
// the title, preset, clip lengths, layout and agent, and "Get clips".
ScrollView {
    id: root
    objectName: "importSetupView"

    property QtObject appModel: null
    property QtObject controller: null
    readonly property SetupSheet sheet: setupSheet

    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    contentWidth: availableWidth
    contentHeight: content.implicitHeight + 24 + 40

    SetupSheet {
        id: setupSheet
        appModel: root.appModel
        controller: root.controller
        onControllerChanged: load()
    }
    Component.onCompleted: setupSheet.load()

    Shortcut {
        sequence: "Ctrl+Return"
        onActivated: setupSheet.getClips()
    }

    // A card surface: #141418 with a 1-pt #23232A border, corner radius 12.
    component CardSurface: Rectangle {
        radius: 12
        color: Theme.bgSurface
        border.width: 1
        border.color: Theme.lineSubtle
    }

    RowLayout {
        id: content
        x: 32
        y: 24
        width: root.availableWidth - 64
        spacing: 28

        // --- Left: the source and the stretch to search -------------------------
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Item {
                id: sourceCard
                objectName: "sourceCard"
                Layout.fillWidth: true
                implicitHeight: videoArea.height + sourceRow.implicitHeight
                CardSurface { anchors.fill: parent }
                Item {
                    id: videoArea
                    x: 1
                    y: 1
                    width: parent.width - 2
                    height: Math.round(width * 9 / 16)
                    clip: true
                    Rectangle { anchors.fill: parent; color: Theme.bgRaised; radius: 11 }
                    VideoFrame {
                        objectName: "sourceStill"
                        anchors.fill: parent
                        at: setupSheet.sourceDuration * 0.1
                        url: setupSheet.sourceUrl
                    }
                    Rectangle {
                        objectName: "durationBadge"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 10
                        width: durationText.implicitWidth + 12
                        height: durationText.implicitHeight + 4
                        radius: 4
                        color: Qt.rgba(0x09 / 255, 0x09 / 255, 0x0B / 255, 0.78)
                        Text {
                            id: durationText
                            anchors.centerIn: parent
                            text: Kit.durationLabel(setupSheet.sourceDuration)
                            textFormat: Text.PlainText
                            font: Theme.fontMono
                            color: Theme.textPrimary
                        }
                    }
                }
                RowLayout {
                    id: sourceRow
                    y: videoArea.y + videoArea.height
                    x: 14
                    width: parent.width - 28
                    spacing: 12
                    Item { Layout.preferredHeight: 28 + 24; Layout.preferredWidth: 28
                        BadgeIcon { anchors.verticalCenter: parent.verticalCenter; symbol: "film"; size: 28 }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            objectName: "sourceName"
                            Layout.fillWidth: true
                            text: setupSheet.sourceName
                            textFormat: Text.PlainText
                            font: Theme.fontBodyMedium
                            color: Theme.textPrimary
                            elide: Text.ElideMiddle
                        }
                        Text {
                            objectName: "sourceDetails"
                            Layout.fillWidth: true
                            text: setupSheet.sourceDetails
                            textFormat: Text.PlainText
                            font: Theme.fontSmall
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }
                    }
                    StatusChip {
                        objectName: "transcribedChip"
                        visible: setupSheet.transcription === "transcribed"
                        text: "Transcribed"
                        tone: Tone.Ready
                    }
                    StatusChip {
                        objectName: "stoppedChip"
                        visible: setupSheet.transcription === "stopped"
                        text: "Stopped"
                        tone: Tone.Error
                    }
                    Row {
                        objectName: "transcribingStatus"
                        visible: setupSheet.transcription === "transcribing"
                        spacing: 6
                        Spinner {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 12
                            line: 2
                            color: Theme.accent
                            track: Theme.bgHover
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: setupSheet.transcribingText
                            textFormat: Text.PlainText
                            font: Theme.fontSmallMedium
                            color: Theme.accentText
                        }
                        HoverHandler { id: transcribingHover }
                        ToolTip.visible: transcribingHover.hovered
                        ToolTip.text: "Transcription runs on this computer while you set up"
                    }
                }
            }

            Card {
                objectName: "rangeCard"
                padding: 16
                fill: Theme.bgSurface
                stroke: Theme.lineSubtle
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: "Look for clips in"
                            font: Theme.inter(12, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "rangeText"
                            text: Kit.durationLabel(setupSheet.from) + " to " + Kit.durationLabel(setupSheet.to)
                            textFormat: Text.PlainText
                            font: Theme.fontMono
                            color: Theme.textMuted
                        }
                    }
                    Item {
                        id: strip
                        Layout.fillWidth: true
                        Layout.preferredHeight: 40
                        readonly property real whole: Math.max(setupSheet.sourceDuration, 1)
                        Item {
                            id: stripShape
                            anchors.fill: parent
                            clip: true
                            Filmstrip {
                                objectName: "filmstrip"
                                anchors.fill: parent
                                url: setupSheet.sourceUrl
                                duration: setupSheet.sourceDuration
                                count: 24
                                start: 0
                            }
                            Rectangle {
                                objectName: "leftShade"
                                width: SetupKit.leftShade(parent.width, setupSheet.from, setupSheet.to, setupSheet.sourceDuration)
                                height: parent.height
                                color: Qt.rgba(0x09 / 255, 0x09 / 255, 0x0B / 255, 0.72)
                            }
                            Rectangle {
                                objectName: "rightShade"
                                anchors.right: parent.right
                                width: SetupKit.rightShade(parent.width, setupSheet.from, setupSheet.to, setupSheet.sourceDuration)
                                height: parent.height
                                color: Qt.rgba(0x09 / 255, 0x09 / 255, 0x0B / 255, 0.72)
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.lineStrong
                        }
                    }
                    RangeSlider {
                        objectName: "rangeSlider"
                        Layout.fillWidth: true
                        lower: setupSheet.from
                        upper: setupSheet.to
                        lo: 0
                        hi: Math.max(setupSheet.sourceDuration, 1)
                        minimumSpan: 30
                        onLowerMoved: (value) => setupSheet.from = value
                        onUpperMoved: (value) => setupSheet.to = value
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Drag the ends to skip an intro or the ad read."
                        font: Theme.fontSmall
                        color: Theme.textMuted
                        wrapMode: Text.Wrap
                    }
                }
            }

            Banner {
                objectName: "problemBanner"
                visible: setupSheet.problem !== ""
                kind: "error"
                text: setupSheet.problem
                VLButton {
                    objectName: "tryAgain"
                    text: "Try again"
                    kind: "secondary"
                    size: "sm"
                    onClicked: setupSheet.tryAgain()
                }
            }
        }

        // --- Right: the choices -------------------------------------------------
        Item {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            implicitHeight: form.implicitHeight
            CardSurface { anchors.fill: parent }
            ColumnLayout {
                id: form
                width: parent.width
                spacing: 0

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 18
                    Layout.bottomMargin: 12
                    spacing: 4
                    Text {
                        text: "Set up this episode"
                        font.family: Theme.interFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.16
                        color: Theme.textPrimary
                    }
                    Text {
                        text: "You can change all of this later."
                        font: Theme.fontBody
                        color: Theme.textMuted
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.bottomMargin: 18
                    spacing: 18

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Title" }
                        VLTextField {
                            objectName: "titleField"
                            Layout.fillWidth: true
                            placeholder: "Episode title"
                            text: setupSheet.title
                            onTextEdited: setupSheet.title = text
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Preset" }
                        VLSelect {
                            objectName: "presetSelect"
                            Layout.fillWidth: true
                            options: setupSheet.presetChoices
                            selection: setupSheet.presetID
                            symbol: "paintpalette"
                            onSelected: (value) => setupSheet.presetID = value
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Clip length" }
                        FlowLayout {
                            objectName: "lengthChips"
                            Layout.fillWidth: true
                            spacing: 6
                            lineSpacing: 6
                            Repeater {
                                model: setupSheet.lengthLabels
                                ChipToggle {
                                    required property int index
                                    required property string modelData
                                    objectName: "lengthChip" + index
                                    text: modelData
                                    on: setupSheet.lengths.indexOf(index) >= 0
                                    onClicked: setupSheet.toggleLength(index)
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "Layout" }
                        Segmented {
                            objectName: "layoutSegments"
                            Layout.fillWidth: true
                            options: setupSheet.layoutOptions
                            selection: setupSheet.layout
                            block: true
                            large: false
                            onSelected: (value) => setupSheet.layout = value
                        }
                        HelpText {
                            Layout.fillWidth: true
                            kind: "normal"
                            text: setupSheet.layoutHelp
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        FieldLabel { text: "AI agent" }
                        AbstractButton {
                            id: agentMenu
                            objectName: "agentMenu"
                            Layout.fillWidth: true
                            implicitHeight: 32
                            hoverEnabled: true
                            Accessible.role: Accessible.ButtonMenu
                            Accessible.name: setupSheet.agentToolName
                            focusPolicy: Qt.TabFocus
                            // The row the keyboard points at while the menu is open.
                            property int pointedRow: -1
                            function openFromKeyboard() {
                                const items = setupSheet.agentItems
                                pointedRow = Math.max(0, items.findIndex(item => item.value === setupSheet.agent))
                                agentPopup.open()
                            }
                            function pick(value) {
                                setupSheet.chooseAgent(value)
                                agentPopup.close()
                            }
                            onClicked: {
                                pointedRow = -1
                                agentPopup.open()
                            }
                            Keys.onSpacePressed: openFromKeyboard()
                            Keys.onReturnPressed: openFromKeyboard()
                            Keys.onEnterPressed: openFromKeyboard()
                            Keys.onDownPressed: openFromKeyboard()
                            background: Rectangle {
                                radius: 8
                                color: Theme.bgControl
                                border.width: 1
                                border.color: Theme.lineHover
                                FocusOutline {
                                    shown: agentMenu.activeFocus
                                    cornerRadius: 8
                                }
                            }
                            contentItem: RowLayout {
                                spacing: 8
                                Item { Layout.preferredWidth: 0 }
                                AgentTag { name: setupSheet.agentToolName }
                                Text {
                                    text: setupSheet.agentPlanText
                                    textFormat: Text.PlainText
                                    font: Theme.fontBody
                                    color: Theme.textPrimary
                                }
                                Item { Layout.fillWidth: true; Layout.minimumWidth: 6 }
                                KitIcon {
                                    symbol: "chevron.up.chevron.down"
                                    size: 10
                                    width: 10
                                    height: 10
                                    color: Theme.textMuted
                                }
                                Item { Layout.preferredWidth: 1 }
                            }
                            Popup {
                                id: agentPopup
                                objectName: "agentPopup"
                                y: agentMenu.height + 4
                                width: agentMenu.width
                                padding: 4
                                focus: true
                                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                                onClosed: agentMenu.forceActiveFocus()
                                background: Rectangle {
                                    color: Theme.bgRaised
                                    radius: 8
                                    border.width: 1
                                    border.color: Theme.lineStrong
                                }
                                contentItem: Column {
                                    focus: true
                                    readonly property var items: setupSheet.agentItems
                                    function pickPointed() {
                                        if (agentMenu.pointedRow >= 0) agentMenu.pick(items[agentMenu.pointedRow].value)
                                    }
                                    Keys.onDownPressed: agentMenu.pointedRow = Math.min(items.length - 1, agentMenu.pointedRow + 1)
                                    Keys.onUpPressed: agentMenu.pointedRow = Math.max(0, agentMenu.pointedRow - 1)
                                    Keys.onReturnPressed: pickPointed()
                                    Keys.onEnterPressed: pickPointed()
                                    Keys.onSpacePressed: pickPointed()
                                    Repeater {
                                        model: setupSheet.agentItems
                                        MoreMenuRow {
                                            required property var modelData
                                            required property int index
                                            objectName: "agentItem_" + modelData.value
                                            width: agentPopup.availableWidth
                                            item: modelData
                                            pointed: agentMenu.pointedRow === index
                                            onPicked: agentMenu.pick(modelData.value)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Divider1 {
                    Layout.fillWidth: true
                    color: Theme.lineSubtle
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 8
                    Text {
                        objectName: "refusal"
                        Layout.fillWidth: true
                        visible: setupSheet.message !== ""
                        text: setupSheet.message
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.danger
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            KitIcon {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 2
                                symbol: "lock"
                                size: 11
                                width: 11
                                height: 11
                                color: Theme.textMuted
                            }
                            Text {
                                objectName: "privacyLine"
                                Layout.fillWidth: true
                                text: setupSheet.privacyLine
                                textFormat: Text.PlainText
                                font: Theme.fontSmall
                                color: Theme.textMuted
                                wrapMode: Text.Wrap
                            }
                        }
                        VLButton {
                            objectName: "getClips"
                            text: "Get clips"
                            symbol: "sparkles"
                            kind: "primary"
                            size: "lg"
                            onClicked: setupSheet.getClips()
                        }
                    }
                }
            }
        }
    }
}
