import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// What the episode's agent is doing: its run's activity feed, newest at the
// bottom, at most 180 pt tall, following each new line.
Rectangle {
    id: root
    objectName: "agentDetails"
    property ClipsTabModel tab: null
    signal hide()

    readonly property var lines: tab && tab.agent ? tab.agent.activity : []

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: Theme.bgSurface
    border.width: 1
    border.color: Theme.lineSubtle

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: root.width - 28
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "detailsTitle"
                text: "What " + (root.tab ? root.tab.agentName : "") + " is doing"
                textFormat: Text.PlainText
                font: Theme.inter(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true }
            VLButton {
                objectName: "hideDetails"
                text: "Hide"
                kind: "ghost"
                size: "sm"
                onClicked: root.hide()
            }
        }
        ListView {
            id: feed
            objectName: "activityFeed"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(180, contentHeight)
            clip: true
            spacing: 8
            model: root.lines
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: feed.contentHeight > feed.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            // A new line scrolls to the newest, even when the user scrolled up;
            // the lines already there when the panel shows stay at the top.
            property bool following: false
            function startFollowing() { following = false; if (visible) Qt.callLater(() => following = true) }
            onVisibleChanged: startFollowing()
            Component.onCompleted: startFollowing()
            onCountChanged: if (following && count > 0) Qt.callLater(feed.positionViewAtEnd)
            delegate: RowLayout {
                required property var modelData
                width: feed.width
                spacing: 10
                ActivityMark {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    kind: modelData.kind
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    TextEdit {
                        objectName: "activityText"
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        text: modelData.text
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: Theme.fontSmall
                        color: Theme.textSecondary
                        selectionColor: Theme.accentSoft
                    }
                    Text {
                        objectName: "activityDetail"
                        Layout.fillWidth: true
                        visible: modelData.detail !== ""
                        text: modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.mono(11)
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
}
