import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The editor's right-hand panel: the header with the tool's name and, for the
// look tools, the scope picker; under it the panel of the session's tool.
// Each panel is made afresh when its tool is shown, so typed text goes with it.
Rectangle {
    id: root
    objectName: "toolPanel"
    property QtObject session: null
    property QtObject controller: null
    property QtObject appModel: null
    // The editor's playback line: row clicks move its playhead.
    property QtObject playback: null
    property QtObject stack: null
    readonly property ToolPanelModel model: panelModel

    implicitWidth: 320
    color: Theme.bgPanel

    ToolPanelModel {
        id: panelModel
        session: root.session
        controller: root.controller
        stack: root.stack
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            spacing: 8
            Text {
                objectName: "panelHeader"
                text: panelModel.header
                textFormat: Text.PlainText
                font: Theme.inter(14, Font.DemiBold)
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true }
            ScopePicker {
                objectName: "scopePicker"
                visible: panelModel.hasScope
                model: panelModel
            }
        }
        Divider1 { Layout.fillWidth: true }
        Flickable {
            id: scroller
            objectName: "panelScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: panelLoader.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Loader {
                id: panelLoader
                objectName: "panelLoader"
                x: 16
                y: 16
                width: scroller.width - 32
                active: root.session !== null
            }
        }
    }

    // The panel is swapped by hand rather than by a binding: a panel that goes
    // may still commit an edit, which must not re-enter the choice.
    property string shownTool: ""
    function panelFor(tool) {
        switch (tool) {
        case "hook": return hookPanel
        case "text": return textPanel
        case "layout": return layoutPanel
        case "brand": return brandPanel
        case "cleanup": return cleanupPanel
        case "ask": return askPanel
        case "broll": return brollPanel
        default: return captionsPanel
        }
    }
    function showTool() {
        if (shownTool === panelModel.tool && panelLoader.sourceComponent !== null) return
        shownTool = panelModel.tool
        panelLoader.sourceComponent = panelFor(shownTool)
    }
    Connections {
        target: panelModel
        function onChanged() { root.showTool() }
    }
    // A control reached with Tab below or above the part in view scrolls into
    // it, so its focus ring shows.
    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: {
        const item = focusedItem
        let inside = false
        for (let at = item; at && !inside; at = at.parent) inside = at === panelLoader
        if (!inside) return
        const box = item.mapToItem(scroller.contentItem, 0, 0, item.width, item.height)
        const margin = 12
        const maxY = Math.max(0, scroller.contentHeight - scroller.height)
        if (box.y - margin < scroller.contentY) scroller.contentY = Math.max(0, box.y - margin)
        else if (box.y + box.height + margin > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(maxY, box.y + box.height + margin - scroller.height)
    }
    Component.onCompleted: showTool()

    Component { id: captionsPanel; CaptionsPanel { width: panelLoader.width; model: panelModel; session: root.session } }
    Component { id: hookPanel; HookPanel { width: panelLoader.width; model: panelModel; session: root.session } }
    Component { id: textPanel; TextPanel { width: panelLoader.width; model: panelModel; playback: root.playback } }
    Component { id: layoutPanel; LayoutPanel { width: panelLoader.width; model: panelModel; session: root.session } }
    Component { id: brandPanel; BrandPanel { width: panelLoader.width; model: panelModel; session: root.session } }
    Component { id: cleanupPanel; CleanupPanel { width: panelLoader.width; model: panelModel; session: root.session } }
    Component { id: askPanel; AskPanel { width: panelLoader.width; model: panelModel; session: root.session; controller: root.controller } }
    Component { id: brollPanel; BRollPanel { width: panelLoader.width; session: root.session; controller: root.controller; playback: root.playback } }
}
