import QtQuick
import QtQuick.Layouts
import Vantrel

// One platform's post of one clip: the title (where the platform has one),
// the caption counted with its hashtags, the link note, and the hashtags with
// their limit. Edits go to the tab, which keeps the post.
ColumnLayout {
    id: root
    property WritingTabModel tab: null
    readonly property var post: tab ? tab.post : ({})
    property bool adding: false

    Layout.fillWidth: true
    spacing: 12

    component SectionName: Text {
        textFormat: Text.PlainText
        font: Theme.fontSmallMedium
        color: Theme.textSecondary
    }

    ColumnLayout {
        objectName: "titleSection"
        visible: root.post.hasTitle === true
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            SectionName { text: "Title" }
            Item { Layout.fillWidth: true }
            CharCount {
                objectName: "titleCount"
                count: root.post.titleCount || 0
                limit: root.post.titleLimit || 0
            }
        }
        VLTextField {
            objectName: "postTitle"
            Layout.fillWidth: true
            placeholder: "Title"
            text: root.post.title || ""
            onTextEdited: root.tab.setPostTitle(text)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            SectionName { objectName: "captionLabel"; text: root.post.captionLabel || "" }
            Item { Layout.fillWidth: true }
            CharCount {
                objectName: "captionCount"
                count: root.post.captionCount || 0
                limit: root.post.captionLimit || 0
            }
        }
        TextEditorBox {
            objectName: "postCaption"
            minHeight: 96
            text: root.post.caption || ""
            onEdited: (text) => root.tab.setPostCaption(text)
        }
        Row {
            objectName: "linkNote"
            visible: root.post.linkNote === true
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 8
                height: badge.implicitHeight + 2
                radius: 3
                color: Theme.accentSoft
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: "[LINK]"
                    textFormat: Text.PlainText
                    font: Theme.fontMonoSmall
                    color: Theme.accentText
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "is where your link goes. Replace it before you post, or the publisher fills it in."
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            SectionName { text: "Hashtags" }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "hashtagCount"
                text: (root.post.hashtagCount || 0) + " of " + (root.post.maxHashtags || 0)
                textFormat: Text.PlainText
                font: Theme.fontMonoSmall
                color: root.post.hashtagCount > root.post.maxHashtags ? Theme.danger : Theme.textMuted
            }
        }
        FlowLayout {
            Layout.fillWidth: true
            spacing: 6
            lineSpacing: 6
            Repeater {
                model: root.post.hashtags || []
                delegate: TagChip {
                    required property string modelData
                    objectName: "hashtagChip"
                    text: "#" + modelData
                    remove: function() { root.tab.removeHashtag(modelData) }
                }
            }
            ChipToggle {
                objectName: "addHashtag"
                visible: !root.adding
                on: false
                text: "Add"
                symbol: "plus"
                onClicked: root.adding = true
            }
            VLTextField {
                objectName: "newHashtag"
                visible: root.adding
                width: 120
                small: true
                placeholder: "hashtag"
                onAccepted: {
                    root.tab.commitHashtag(text)
                    text = ""
                    root.adding = false
                }
                Keys.onEscapePressed: {
                    text = ""
                    root.adding = false
                }
            }
        }
        HelpText {
            objectName: "hashtagLine"
            visible: (root.post.hashtagLine || "") !== ""
            kind: "error"
            text: root.post.hashtagLine || ""
        }
    }
}
