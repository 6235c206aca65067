import QtQuick
import QtQuick.Layouts
import Vantrel

// The left column of the working layout: the wordmark, the navigation rows,
// the recent episodes and, at the foot, the update notice and the agent chip.
Rectangle {
    id: root
    objectName: "sidebar"

    property QtObject appModel: null
    readonly property SidebarModel sidebar: sidebarModel

    implicitWidth: 232
    color: Theme.bgPanel

    SidebarModel {
        id: sidebarModel
        appModel: root.appModel
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.bottomMargin: 12
        spacing: 0

        // Room above the wordmark, level with the screens' window bars.
        Item {
            Layout.preferredHeight: 52
        }
        Wordmark {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 4
            Layout.bottomMargin: 14
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            NavRow {
                objectName: "nav_library"
                sidebar: sidebarModel
                item: "library"
                symbol: "square.grid.2x2"
                title: "Episodes"
                meta: sidebarModel.episodesMeta
            }
            NavRow {
                objectName: "nav_presets"
                sidebar: sidebarModel
                item: "presets"
                symbol: "paintpalette"
                title: "Presets"
            }
            NavRow {
                objectName: "nav_integrations"
                sidebar: sidebarModel
                item: "integrations"
                symbol: "powerplug"
                title: "Integrations"
            }
            NavRow {
                objectName: "nav_settings"
                sidebar: sidebarModel
                item: "settings"
                symbol: "gearshape"
                title: "Settings"
            }
        }
        SectionLabel {
            objectName: "recentLabel"
            visible: recentList.count > 0
            text: "Recent episodes"
        }
        ListView {
            id: recentList
            objectName: "recentList"
            visible: count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: sidebarModel.recent
            delegate: RecentEpisodeRow {
                required property int index
                required property string url
                required property string title
                required property string help
                required property int tone
                required property string statusLabel
                required property bool selected
                required property string accessibleName
                objectName: "recent_" + index
                width: recentList.width
                sidebar: sidebarModel
                episodeUrl: url
                shownTitle: title
                helpText: help
                statusTone: tone
                statusText: statusLabel
                isSelected: selected
                accessibleText: accessibleName
            }
        }
        Item {
            Layout.fillHeight: !recentList.visible
            Layout.minimumHeight: 12
            Layout.preferredHeight: 12
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            UpdateNotice {
                sidebar: sidebarModel
            }
            LinkImportChip {
                appModel: root.appModel
            }
            AgentChip {
                sidebar: sidebarModel
            }
        }
    }
}
