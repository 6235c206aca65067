import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Framing one part of the clip by hand: a still of the source under a box
// that moves, zooms at the clip's shape (a part) or resizes by its edges and
// corners (a screen). Nothing is kept until "Done".
Rectangle {
    id: root
    objectName: "reframeStage"
    property EditorScreenModel screen: null
    property QtObject session: null
    readonly property bool screenFraming: session !== null && session.reframeScreen
    readonly property bool following: session !== null && session.following

    color: Theme.bgWindow

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 20
            color: Theme.bgPanel
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 8
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "reframeTitle"
                        textFormat: Text.PlainText
                        text: root.screen ? root.screen.reframeTitle : ""
                        font: Theme.inter(13, Font.Medium)
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "reframeSubtitle"
                        textFormat: Text.PlainText
                        width: parent.width
                        visible: text !== ""
                        wrapMode: Text.WordWrap
                        text: root.screen ? root.screen.reframeSubtitle : ""
                        font: Theme.fontSmall
                        color: Theme.textSecondary
                    }
                }
                VLButton {
                    objectName: "wholeFrameButton"
                    visible: root.screenFraming
                    kind: "ghost"
                    text: "Whole frame"
                    symbol: "rectangle.dashed"
                    ToolTip.visible: hovered
                    ToolTip.text: "Show all of the screen"
                    onClicked: root.screen.wholeFrame()
                }
                Spinner {
                    visible: !root.screenFraming && root.following
                    size: 14
                    line: 2
                    color: Theme.accent
                    track: Theme.bgHover
                }
                VLButton {
                    objectName: "followButton"
                    visible: !root.screenFraming
                    enabled: !root.following
                    kind: "secondary"
                    text: "Follow it"
                    symbol: "scope"
                    ToolTip.visible: hovered
                    ToolTip.text: "Put the box over someone or something moving, then follow it to the end of this part"
                    onClicked: root.session.startFollowing()
                }
                VLButton {
                    objectName: "cancelReframeButton"
                    kind: "ghost"
                    text: "Cancel"
                    onClicked: root.session.cancelReframing()
                }
                VLButton {
                    objectName: "doneReframeButton"
                    kind: "secondary"
                    text: "Done"
                    ToolTip.visible: hovered
                    ToolTip.text: root.following ? "Following, one moment" : "Use this framing"
                    onClicked: root.screen.doneReframing()
                }
            }
        }
        Divider1 { Layout.fillWidth: true }

        RowLayout {
            objectName: "reframeRow"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: area
                objectName: "reframeArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                readonly property rect still: {
                    if (root.screen) root.screen.sourceAspect
                    return root.screen ? root.screen.stillRect(width, height) : Qt.rect(0, 0, 1, 1)
                }
                readonly property rect box: {
                    if (root.session) root.session.reframeCrop
                    return root.screen ? root.screen.boxRect(still) : Qt.rect(0, 0, 0, 0)
                }

                ReframeCanvas {
                    id: canvas
                    anchors.fill: parent
                    still: root.session.reframeStill
                    stillRect: area.still
                    box: area.box
                }
                Spinner {
                    visible: !canvas.hasStill
                    x: area.width / 2 - 7
                    y: area.height / 2 - 7
                    size: 14
                    line: 2
                    color: Theme.accent
                    track: Theme.bgHover
                }
                Rectangle {
                    objectName: "reframeBox"
                    x: area.box.x
                    y: area.box.y
                    width: area.box.width
                    height: area.box.height
                    radius: 4
                    color: Qt.rgba(1, 1, 1, 0.001)
                    border.width: 2
                    border.color: Theme.accent
                    DragHandler {
                        target: null
                        dragThreshold: 10
                        onTranslationChanged: if (active) root.screen.moveBox(translation.x, translation.y, area.still)
                        onActiveChanged: if (!active) root.screen.endBoxDrag()
                    }
                }
                // The zoom grip of a part's box.
                Rectangle {
                    objectName: "zoomGrip"
                    visible: !root.screenFraming
                    x: area.box.x + area.box.width - 7
                    y: area.box.y + area.box.height - 7
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.textPrimary
                    border.width: 3
                    border.color: Theme.accent
                    HoverHandler { cursorShape: Qt.CrossCursor }
                    DragHandler {
                        target: null
                        dragThreshold: 10
                        onTranslationChanged: if (active) root.screen.zoomBox(translation.y, area.still)
                        onActiveChanged: if (!active) root.screen.endBoxDrag()
                    }
                }
                // The eight grips of a screen's box.
                Repeater {
                    model: root.screenFraming ? 8 : 0
                    delegate: Item {
                        id: grip
                        objectName: "resizeGrip"
                        required property int index
                        readonly property point at: {
                            area.box
                            return root.screen.gripPoint(index, area.box)
                        }
                        readonly property bool corner: root.screen.gripIsCorner(index)
                        readonly property bool sideways: root.screen.gripIsSideways(index)
                        x: at.x - 13
                        y: at.y - 13
                        width: 26
                        height: 26
                        Rectangle {
                            anchors.centerIn: parent
                            width: grip.corner ? 14 : grip.sideways ? 8 : 22
                            height: grip.corner ? 14 : grip.sideways ? 22 : 8
                            radius: Math.min(width, height) / 2
                            color: Theme.textPrimary
                            border.width: grip.corner ? 3 : 2
                            border.color: Theme.accent
                        }
                        HoverHandler {
                            cursorShape: grip.corner ? Qt.CrossCursor : grip.sideways ? Qt.SizeHorCursor : Qt.SizeVerCursor
                        }
                        DragHandler {
                            target: null
                            dragThreshold: 10
                            onTranslationChanged: if (active) root.screen.resizeBox(grip.index, translation.x, translation.y, area.still)
                            onActiveChanged: if (!active) root.screen.endBoxDrag()
                        }
                    }
                }
            }

            // How the framed screen shows in the clip.
            Column {
                objectName: "inTheClip"
                visible: root.screenFraming && canvas.hasStill
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 20
                Layout.rightMargin: 16
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: "In the clip"
                    font: Theme.fontCaption
                    color: Theme.textMuted
                }
                ClipFramePreview {
                    objectName: "clipFramePreview"
                    width: 132
                    height: 132 / aspect
                    still: root.session.reframeStill
                    panes: root.screen ? root.screen.framePanes : null
                    at: root.screen ? root.screen.frameAt : 0
                    aspect: root.screen ? root.screen.outputAspect : 9 / 16
                    Accessible.name: "How this part looks in the clip"
                }
            }
        }

        Text {
            objectName: "reframeNote"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: text !== ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.session ? root.session.reframeNote : ""
            font: Theme.fontSmall
            color: Theme.textSecondary
        }
    }
}
