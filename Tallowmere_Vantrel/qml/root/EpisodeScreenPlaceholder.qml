import QtQuick
import QtQuick.Layouts
import Vantrel

// The episode screen's place: the episode's title, the way back to the
// library and an empty state, until the clips, writing and schedule tabs arrive.
Item {
    id: root
    objectName: "episodeScreen"

    property QtObject appModel: null
    property QtObject controller: null
    readonly property string folder: controller ? controller.folder : ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        WindowBar {
            parentTitle: "Episodes"
            parentAction: function() { if (root.appModel) root.appModel.select("library") }
            path: "Episode"
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 28
            spacing: 6
            Text {
                objectName: "episodeTitle"
                Layout.fillWidth: true
                text: root.controller ? root.controller.title : ""
                textFormat: Text.PlainText
                font: Theme.fontTitle
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.folder
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: Theme.textMuted
                elide: Text.ElideMiddle
            }
        }
        // The clips tab, once the episode is set up.
        ClipsTab {
            objectName: "clipsTab"
            visible: root.controller !== null && !root.controller.awaitingSetup
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            appModel: root.appModel
            controller: visible ? root.controller : null
        }
        Item {
            visible: !(root.controller !== null && !root.controller.awaitingSetup)
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                anchors.centerIn: parent
                width: Math.min(420, parent.width - 64)
                text: "Clips, writing and the schedule for this episode will be shown here."
                font: Theme.fontBody
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
}
