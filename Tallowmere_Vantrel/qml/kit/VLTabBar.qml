import QtQuick
import QtQuick.Layouts
import Vantrel

// Text tabs with optional count badges; the chosen one is underlined in
// accent, over a rule that runs under the whole row. The owner binds
// `selection` and writes back the value that `selected` hands it. One Tab
// stop; the arrow keys pick the neighbouring tab.
Item {
    id: root
    property var tabs: []      // [{ value, title, badge }]
    property var selection
    signal selected(var value)

    implicitWidth: row.implicitWidth
    implicitHeight: 40
    height: 40
    Layout.fillWidth: true
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList

    function step(by) {
        if (tabs.length === 0) return
        let at = -1
        for (let i = 0; i < tabs.length; ++i)
            if (tabs[i].value === selection) at = i
        const next = at < 0 ? (by > 0 ? 0 : tabs.length - 1) : Math.max(0, Math.min(tabs.length - 1, at + by))
        if (next !== at) selected(tabs[next].value)
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    Divider1 {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: Theme.lineSubtle
    }
    Row {
        id: row
        spacing: 24
        Repeater {
            model: root.tabs
            delegate: Item {
                id: tab
                required property int index
                required property var modelData
                readonly property bool on: root.selection === modelData.value
                readonly property bool hasBadge: modelData.badge !== undefined && modelData.badge !== null
                objectName: "tab_" + index
                width: label.implicitWidth
                height: 40
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: on

                Row {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData.title
                        font: Theme.fontBodyMedium
                        color: tab.on ? Theme.textPrimary : Theme.textSecondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tab.hasBadge
                        text: tab.hasBadge ? tab.modelData.badge : ""
                        font.family: Theme.interFamily
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Theme.textMuted
                    }
                }
                FocusOutline {
                    anchors.topMargin: 6 - Theme.focusRingGap - Theme.focusRingWidth
                    anchors.bottomMargin: 6 - Theme.focusRingGap - Theme.focusRingWidth
                    shown: root.activeFocus && tab.on
                    cornerRadius: 4
                }
                Rectangle {
                    objectName: "underline"
                    visible: tab.on
                    width: label.width
                    height: 2
                    radius: 1
                    y: 40 - 2 + 1
                    color: Theme.accent
                }
                TapHandler {
                    onTapped: root.selected(tab.modelData.value)
                }
            }
        }
    }
}
