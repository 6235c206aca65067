import QtQuick
import QtQuick.Layouts
import Vantrel

// The posts of one clip at a time: the clip with buttons to step through the
// clips, the platform tabs, and the chosen post in its editor, or a card that
// asks the writer for it.
ColumnLayout {
    id: root
    objectName: "postsPage"
    property WritingTabModel tab: null
    property QtObject controller: null
    Layout.fillWidth: true
    spacing: 12

    Text {
        objectName: "noClips"
        visible: root.tab !== null && !root.tab.hasClips
        text: "No clips yet."
        textFormat: Text.PlainText
        font: Theme.fontBody
        color: Theme.textMuted
    }

    RowLayout {
        objectName: "clipHeader"
        visible: root.tab !== null && root.tab.hasClips
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            width: 26
            height: 46
            radius: 4
            color: Theme.bgRaised
            clip: true
            PosterImage {
                anchors.fill: parent
                controller: root.controller
                clipId: root.tab ? root.tab.clipId : ""
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "clipHeading"
                Layout.fillWidth: true
                text: root.tab ? root.tab.clipHeading : ""
                textFormat: Text.PlainText
                font: Theme.fontBodyMedium
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "clipDetails"
                text: root.tab ? root.tab.clipDetails : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }
        Rectangle {
            implicitWidth: steps.implicitWidth + 4
            implicitHeight: steps.implicitHeight + 4
            radius: 8
            color: Theme.bgControl
            border.width: 1
            border.color: Theme.lineSubtle
            Row {
                id: steps
                anchors.centerIn: parent
                spacing: 2
                VLButton {
                    objectName: "previousClip"
                    kind: "ghost"
                    size: "sm"
                    iconOnly: true
                    symbol: "chevron.left"
                    Accessible.name: "Previous clip"
                    onClicked: root.tab.previousClip()
                }
                VLButton {
                    objectName: "nextClip"
                    kind: "ghost"
                    size: "sm"
                    iconOnly: true
                    symbol: "chevron.right"
                    Accessible.name: "Next clip"
                    onClicked: root.tab.nextClip()
                }
            }
        }
    }

    Segmented {
        objectName: "platformTabs"
        visible: root.tab !== null && root.tab.hasClips
        Layout.fillWidth: true
        block: true
        large: false
        options: root.tab ? root.tab.platformOptions : []
        icons: root.tab ? root.tab.platformIcons : ({})
        selection: root.tab ? root.tab.platform : "youtube"
        onSelected: (value) => root.tab.platform = value
    }

    DocCard {
        objectName: "postCard"
        visible: root.tab !== null && root.tab.hasClips && root.tab.hasPost
        ask: Component { RewriteBar { tab: root.tab } }
        trailing: Component { DocumentActions { tab: root.tab } }
        PostEditor {
            Layout.fillWidth: true
            tab: root.tab
        }
    }

    ColumnLayout {
        visible: root.tab !== null && root.tab.hasClips && !root.tab.hasPost
        Layout.fillWidth: true
        spacing: 12
        Card {
            objectName: "emptyPost"
            padding: 20
            Text {
                objectName: "emptyPostText"
                width: parent.width
                text: root.tab ? root.tab.emptyPostText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.fontBody
                color: Theme.textMuted
            }
        }
        RewriteBar { tab: root.tab }
    }
}
