import QtQuick
import Vantrel

// The field in which the user writes a request to the agent: the agent's tag
// beside it and a send button, or Stop / a spinner while the agent works.
// Return sends (not while working); Ctrl+Return presses the send button.
// `text` is the owner's: what the user types comes out through `edited` and
// the owner writes it back. Tab leaves the field rather than typing a tab.
Item {
    id: root
    property string text: ""
    property string placeholder: ""
    property string agentName: ""
    property bool working: false
    property bool compact: false
    property bool tall: false
    property var stop: null
    readonly property bool focused: field.activeFocus
    signal send()
    signal edited(string text)

    readonly property bool showsSendButton: !working && !compact
    readonly property real lineHeight: Math.ceil(fieldMetrics.height)
    readonly property int minLines: tall ? 2 : 1
    readonly property int maxLines: tall ? 6 : 4
    readonly property real fieldHeight: compact ? lineHeight
        : Math.min(Math.max(field.contentHeight, minLines * lineHeight), maxLines * lineHeight)

    function submit() {
        if (!working) send()
    }

    implicitWidth: 420
    implicitHeight: tall ? 10 + fieldHeight + 8 + 28 + 8 : Math.max(40, fieldHeight + 12)

    TextMetrics { id: fieldMetrics; font: Theme.fontBody; text: "Ag" }

    property color borderColor: focused ? Theme.accent : Theme.lineHover
    property color haloColor: focused ? Theme.accentSoft : "transparent"
    Behavior on borderColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    Behavior on haloColor { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }

    Rectangle {
        objectName: "halo"
        anchors.fill: parent
        anchors.margins: -3
        radius: 15
        color: root.haloColor
    }
    Rectangle {
        objectName: "box"
        anchors.fill: parent
        radius: 12
        color: Theme.bgControl
        border.width: 1
        border.color: root.borderColor
    }

    KitIcon {
        id: sparkle
        visible: !root.tall
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        symbol: "sparkles"
        size: 14
        width: 14
        height: 14
        color: Theme.accentText
    }

    Flickable {
        id: scroller
        x: root.tall ? 12 : sparkle.x + 14 + 8
        y: root.tall ? 10 : (root.height - height) / 2
        width: root.tall ? root.width - 12 - 8 : trailingRow.x - 8 - x
        height: root.fieldHeight
        contentWidth: field.width
        contentHeight: field.contentHeight
        clip: true
        interactive: false

        TextEdit {
            id: field
            objectName: "field"
            width: root.compact ? Math.max(scroller.width, contentWidth) : scroller.width
            text: root.text
            onTextChanged: if (root.text !== text) root.edited(text)
            activeFocusOnTab: true
            Keys.onTabPressed: (event) => {
                const next = field.nextItemInFocusChain(true)
                if (next) next.forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onBacktabPressed: (event) => {
                const previous = field.nextItemInFocusChain(false)
                if (previous) previous.forceActiveFocus(Qt.BacktabFocusReason)
            }
            font: Theme.fontBody
            color: Theme.textPrimary
            selectionColor: Theme.accentLine
            wrapMode: root.compact ? TextEdit.NoWrap : TextEdit.Wrap
            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            onCursorRectangleChanged: {
                if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                    scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                else if (cursorRectangle.y < scroller.contentY)
                    scroller.contentY = cursorRectangle.y
                if (cursorRectangle.x > scroller.contentX + scroller.width)
                    scroller.contentX = cursorRectangle.x - scroller.width
                else if (cursorRectangle.x < scroller.contentX)
                    scroller.contentX = cursorRectangle.x
            }
            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) return
                if (event.modifiers & Qt.ControlModifier) {
                    if (root.showsSendButton) root.send()
                    event.accepted = true
                } else if (!(event.modifiers & Qt.ShiftModifier)) {
                    root.submit()
                    event.accepted = true
                } else if (root.compact) {
                    event.accepted = true // one line: Shift-Return makes no hidden line break
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                visible: field.text === ""
                text: root.placeholder
                font: field.font
                color: Theme.textMuted
                elide: Text.ElideRight
                verticalAlignment: Text.AlignTop
            }
        }
    }

    Row {
        id: trailingRow
        spacing: 8
        x: root.width - (root.tall ? 8 : 6) - width
        y: root.tall ? root.height - 8 - height : (root.height - height) / 2
        AgentTag {
            anchors.verticalCenter: parent.verticalCenter
            name: root.agentName
        }
        VLButton {
            objectName: "stopButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.working && typeof root.stop === "function"
            kind: "secondary"
            size: "sm"
            text: qsTr("Stop")
            onClicked: root.stop()
        }
        Spinner {
            objectName: "spinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.working && typeof root.stop !== "function"
            size: 14
            line: 2
            color: Theme.accent
            track: Theme.bgHover
        }
        VLButton {
            id: sendButton
            objectName: "sendButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showsSendButton
            kind: "primary"
            size: "sm"
            iconOnly: !root.tall
            symbol: "arrow.up"
            text: qsTr("Send")
            Accessible.name: qsTr("Send")
            onClicked: root.send()
        }
    }
}
