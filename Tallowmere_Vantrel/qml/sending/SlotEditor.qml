import QtQuick
import QtQuick.Layouts
import Vantrel

// The slot editor panel of one clip on the schedule: day and time, the
// accounts that get a post, the title and caption per platform, the first
// error and "Remove from schedule". Every control acts on `editor`, which
// writes schedule.json at once; there is no save step.
Rectangle {
    id: root
    property SlotEditorModel editor: null
    readonly property bool shown: editor !== null && editor.hasPosts

    implicitWidth: 320
    width: 320
    implicitHeight: shown ? column.implicitHeight + 32 : 32
    color: Theme.bgRaised

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12
        visible: root.shown

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "slotHeading"
                Layout.fillWidth: true
                text: root.editor ? root.editor.heading : ""
                textFormat: Text.PlainText
                font: Theme.inter(14, Font.DemiBold)
                color: Theme.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "slotDetails"
                Layout.fillWidth: true
                text: root.editor ? root.editor.details : ""
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: "Day and time"
                textFormat: Text.PlainText
                font: Theme.fontBody
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true }
            SlotTimeField {
                objectName: "slotTime"
                enabled: root.editor !== null && root.editor.editable
                when: root.editor ? root.editor.at : new Date()
                onPicked: (year, month, day, hour, minute) => root.editor.pickSlotTime(year, month, day, hour, minute)
            }
        }

        Text {
            text: "Accounts"
            textFormat: Text.PlainText
            font: Theme.fontSmallMedium
            color: Theme.textPrimary
        }
        Repeater {
            model: root.editor ? root.editor.accountRows : []
            delegate: Row {
                id: row
                required property var modelData
                objectName: "accountRow"
                spacing: 8
                enabled: root.editor.editable
                opacity: enabled ? 1 : 0.5
                VLCheckbox {
                    objectName: "accountBox"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: row.modelData.checked
                    Accessible.name: row.modelData.name + ", " + row.modelData.platformName
                    onToggled: (on) => root.editor.setAccount(row.modelData.id, on)
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: row.modelData.symbol
                        size: 11
                        width: 11
                        height: 11
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "accountName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        font: Theme.fontBody
                        color: Theme.textPrimary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.platformName
                        textFormat: Text.PlainText
                        font: Theme.fontSmall
                        color: Theme.textMuted
                    }
                    TapHandler { onTapped: root.editor.setAccount(row.modelData.id, !row.modelData.checked) }
                }
            }
        }

        ColumnLayout {
            objectName: "platformSection"
            Layout.fillWidth: true
            spacing: 12
            visible: root.editor !== null && root.editor.platformOptions.length > 0
            Segmented {
                objectName: "platformTabs"
                options: root.editor ? root.editor.platformOptions : []
                selection: root.editor ? root.editor.currentPlatform : ""
                block: true
                large: false
                onSelected: (value) => root.editor.choosePlatform(value)
            }
            VLTextField {
                objectName: "slotTitle"
                Layout.fillWidth: true
                visible: root.editor !== null && root.editor.showsTitle
                enabled: root.editor !== null && root.editor.titleEditable
                opacity: enabled ? 1 : 0.6
                placeholder: "Title"
                text: root.editor ? root.editor.titleText : ""
                onTextEdited: root.editor.setTitle(text)
            }
            TextEditorBox {
                objectName: "slotCaption"
                minHeight: 90
                enabled: root.editor !== null && root.editor.captionEditable
                opacity: enabled ? 1 : 0.6
                text: root.editor ? root.editor.captionText : ""
                onEdited: (text) => root.editor.setCaption(text)
            }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                CharCount {
                    objectName: "slotCaptionCount"
                    count: root.editor ? root.editor.captionCount : 0
                    limit: root.editor ? root.editor.captionLimit : 0
                }
            }
        }

        HelpText {
            objectName: "slotError"
            Layout.fillWidth: true
            visible: root.editor !== null && root.editor.error !== ""
            kind: "error"
            text: root.editor ? root.editor.error : ""
        }

        VLButton {
            objectName: "removeFromSchedule"
            kind: "danger"
            size: "sm"
            text: "Remove from schedule"
            enabled: root.editor !== null && root.editor.editable
            onClicked: root.editor.removeFromSchedule()
        }
    }
}
