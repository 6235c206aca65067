import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The bar across the editor: back to the clips, the previous and next clip,
// the clip's title, its hook score, its render state, export and schedule.
Rectangle {
    id: root
    objectName: "editorToolbar"
    property EditorScreenModel screen: null
    property QtObject session: null
    signal close()
    signal exportAsked()
    signal scheduleAsked()

    implicitHeight: 52
    color: Theme.bgWindow

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        VLButton {
            objectName: "backButton"
            kind: "ghost"
            text: "Clips"
            symbol: "chevron.left"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Back to the clips · Ctrl+Esc"
            onClicked: root.close()
        }
        Rectangle {
            implicitWidth: 1
            implicitHeight: 20
            color: Theme.lineSubtle
        }
        Row {
            spacing: 0
            VLButton {
                objectName: "previousClip"
                kind: "ghost"
                size: "sm"
                iconOnly: true
                symbol: "chevron.up"
                Accessible.name: "Previous clip"
                enabled: root.screen !== null && root.screen.canPrevious
                onClicked: root.screen.openPrevious()
            }
            Text {
                objectName: "clipPosition"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                rightPadding: 4
                text: root.screen ? root.screen.positionText : ""
                font.family: Theme.monoFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.textSecondary
            }
            VLButton {
                objectName: "nextClip"
                kind: "ghost"
                size: "sm"
                iconOnly: true
                symbol: "chevron.down"
                Accessible.name: "Next clip"
                enabled: root.screen !== null && root.screen.canNext
                onClicked: root.screen.openNext()
            }
        }
        TextField {
            id: titleField
            objectName: "titleField"
            Layout.leftMargin: 8
            Layout.minimumWidth: 120
            Layout.maximumWidth: 360
            Layout.preferredWidth: 360
            placeholderText: "Clip title"
            placeholderTextColor: Theme.textMuted
            color: Theme.textPrimary
            font: Theme.inter(15, Font.DemiBold)
            background: null
            selectByMouse: true
            Connections {
                target: root.screen
                function onTitleLoaded() { titleField.text = root.screen.title }
            }
            Component.onCompleted: if (root.screen) text = root.screen.title
            onTextEdited: root.screen.typeTitle(text)
            onAccepted: root.screen.commitTitle(text)
            onActiveFocusChanged: if (!activeFocus && root.screen) root.screen.commitTitle(text)
        }
        HookScore {
            objectName: "hookScore"
            visible: root.screen !== null && root.screen.hookScore >= 0
            score: root.screen ? Math.max(root.screen.hookScore, 0) : 0
            overVideo: false
            HoverHandler { id: scoreHover }
            ToolTip.visible: scoreHover.hovered
            ToolTip.delay: 600
            ToolTip.text: root.screen ? root.screen.hookHelp : ""
        }
        // The room left in the row; the live-preview note stands at its end
        // when the whole of it fits, else nothing does.
        Item {
            id: room
            objectName: "toolbarRoom"
            Layout.fillWidth: true
            Layout.minimumWidth: 12
            implicitHeight: liveText.implicitHeight
            Text {
                id: liveText
                objectName: "liveText"
                textFormat: Text.PlainText
                readonly property bool liveOnly: root.screen !== null && root.screen.renderState === "liveOnly"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: liveOnly && room.width >= implicitWidth + 12
                text: "Preview is live · renders on export"
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }

        // The render state.
        Row {
            objectName: "renderingState"
            visible: root.screen !== null && root.screen.renderState === "rendering"
            spacing: 8
            rightPadding: 4
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 12
                line: 2
                color: Theme.accent
                track: Theme.bgHover
            }
            Text {
                objectName: "renderingText"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.screen ? root.screen.renderingText : ""
                font: Theme.fontSmallMedium
                color: Theme.accentText
            }
        }
        StatusChip {
            objectName: "renderedChip"
            visible: root.screen !== null && root.screen.renderState === "rendered"
            text: "Rendered"
            tone: Tone.Ready
        }
        VLButton {
            objectName: "showRenderButton"
            visible: root.screen !== null && root.screen.renderState === "rendered"
            kind: "ghost"
            text: "Show in file manager"
            symbol: "folder"
            onClicked: root.screen.showInFileManager()
        }
        VLButton {
            objectName: "renderNowButton"
            visible: liveText.liveOnly
            kind: "ghost"
            text: "Render now"
            symbol: "arrow.clockwise"
            onClicked: root.screen.renderNow()
        }
        VLButton {
            objectName: "exportButton"
            kind: "secondary"
            text: "Export"
            symbol: "square.and.arrow.up"
            onClicked: root.exportAsked()
        }
        VLButton {
            objectName: "scheduleButton"
            kind: "primary"
            text: "Schedule clip"
            symbol: "calendar.badge.clock"
            onClicked: root.scheduleAsked()
        }
    }
    Divider1 {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
