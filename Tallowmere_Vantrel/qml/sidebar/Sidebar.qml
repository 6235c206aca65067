import QtQuick
import QtQuick.Layouts
import Vantrel

// The left column of the working layout: the wordmark, the navigation rows,
// the recent episodes and, at the foot, the update notice and the agent chip.
// The whole column is one Tab stop: Up and Down point at its rows (a ring
// shows which), Return or Space opens the one pointed at.
Rectangle {
    id: root
    objectName: "sidebar"

    property QtObject appModel: null
    readonly property SidebarModel sidebar: sidebarModel

    implicitWidth: 232
    color: Theme.bgPanel
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: "Sidebar"

    // The rows the keys reach, top to bottom: those shown and enabled.
    function keyRows() {
        const rows = [navLibrary, navPresets, navIntegrations, navSettings]
        for (let i = 0; i < recentList.count; ++i) {
            const row = recentList.itemAtIndex(i)
            if (row) rows.push(row)
        }
        for (const row of [updateNotice, linkChip, agentChip])
            if (row.visible && row.enabled) rows.push(row)
        return rows
    }
    // The row the keys point at; it starts on the selected row.
    property int pointed: 0
    readonly property Item pointedRow: {
        pointed; recentList.count
        const rows = keyRows()
        return activeFocus && rows.length > 0 ? rows[Math.min(pointed, rows.length - 1)] : null
    }
    onActiveFocusChanged: {
        if (!activeFocus) return
        const rows = keyRows()
        pointed = Math.max(0, rows.findIndex(row => row.isSelected === true))
    }
    function point(step) {
        const count = keyRows().length
        pointed = Math.max(0, Math.min(count - 1, pointed + step))
        if (pointed >= 4 && pointed - 4 < recentList.count) recentList.positionViewAtIndex(pointed - 4, ListView.Contain)
    }
    Keys.onUpPressed: point(-1)
    Keys.onDownPressed: point(1)
    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Home: point(-keyRows().length); break
        case Qt.Key_End: point(keyRows().length); break
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (pointedRow) pointedRow.clicked()
            break
        default: return
        }
        event.accepted = true
    }

    // The keyboard's ring around the row pointed at, redrawn as the list scrolls.
    Rectangle {
        id: ring
        objectName: "sidebarFocusRing"
        readonly property real outset: Theme.focusRingGap + Theme.focusRingWidth
        readonly property rect box: {
            recentList.contentY; root.width; root.height
            const row = root.pointedRow
            if (row) { row.x; row.y; row.width; row.height }
            return row ? row.mapToItem(root, 0, 0, row.width, row.height) : Qt.rect(0, 0, 0, 0)
        }
        z: 1
        visible: root.pointedRow !== null
        x: box.x - outset
        y: box.y - outset
        width: box.width + 2 * outset
        height: box.height + 2 * outset
        radius: 8 + outset
        color: "transparent"
        border.width: Theme.focusRingWidth
        border.color: Theme.focusRing
    }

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
                id: navLibrary
                objectName: "nav_library"
                sidebar: sidebarModel
                item: "library"
                symbol: "square.grid.2x2"
                title: "Episodes"
                meta: sidebarModel.episodesMeta
            }
            NavRow {
                id: navPresets
                objectName: "nav_presets"
                sidebar: sidebarModel
                item: "presets"
                symbol: "paintpalette"
                title: "Presets"
            }
            NavRow {
                id: navIntegrations
                objectName: "nav_integrations"
                sidebar: sidebarModel
                item: "integrations"
                symbol: "powerplug"
                title: "Integrations"
            }
            NavRow {
                id: navSettings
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
                id: updateNotice
                sidebar: sidebarModel
            }
            LinkImportChip {
                id: linkChip
                appModel: root.appModel
            }
            AgentChip {
                id: agentChip
                sidebar: sidebarModel
            }
        }
    }
}
