import QtQuick
import QtQuick.Layouts
import Vantrel

// The title the agent wrote for the episode, offered beside the details
// line while the episode still has a title made from its file name. A click
// uses it.
Rectangle {
    id: root
    objectName: "suggestedTitle"

    property string text: ""
    property string agent: ""
    signal use()
    readonly property bool hovering: hover.hovered

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 26
    Layout.maximumWidth: 520
    radius: height / 2
    color: Theme.bgControl
    border.width: 1
    border.color: Theme.lineStrong

    Accessible.role: Accessible.Button
    Accessible.name: "Use suggested title " + root.text
    activeFocusOnTab: true
    Keys.onSpacePressed: root.use()
    Keys.onReturnPressed: root.use()

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6
        KitIcon {
            symbol: "sparkles"
            size: 11
            color: Theme.accentText
        }
        Text {
            objectName: "suggestionText"
            Layout.fillWidth: true
            text: "Suggested title: \u201c" + root.text + "\u201d"
            textFormat: Text.PlainText
            font: Theme.fontSmallMedium
            color: Theme.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "useSuggestion"
            text: "Use"
            font: Theme.fontSmallMedium
            color: root.hovering ? Theme.accentText : Theme.textMuted
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.use()
    }
    FocusOutline {
        shown: root.activeFocus
        cornerRadius: root.radius
    }
    PlainToolTip {
        objectName: "suggestionTip"
        text: "A title " + root.agent + " wrote for this episode"
        shown: root.hovering
    }
}
