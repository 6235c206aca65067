import QtQuick
import QtQuick.Controls
import Vantrel

// The handle of one overlay on the stage: clear until hovered (a dashed
// outline) or selected (an orange outline with its name on a tab). A click
// selects it; a drag moves it, shown live and stored on release.
Item {
    id: root
    objectName: "overlayHandle"
    required property int index
    property EditorScreenModel screen: null
    property rect video: Qt.rect(0, 0, 0, 0)

    readonly property var info: screen ? screen.overlays[index] : undefined
    readonly property bool selected: info !== undefined && info.selected
    readonly property rect box: {
        // Read again when the frames or the logo's drag move.
        info
        if (screen) screen.logoDrag
        return screen ? screen.handleRect(index, video) : Qt.rect(0, 0, 0, 0)
    }
    property point lastTranslation: Qt.point(0, 0)
    property point lastRelease: Qt.point(0, 0)

    visible: info !== undefined && info.shown
    x: box.x
    y: box.y
    width: box.width
    height: box.height

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.001)
        border.width: root.selected ? 1.5 : 0
        border.color: Theme.accent
    }
    DashedOutline {
        anchors.fill: parent
        cornerRadius: 6
        color: "white"
        visible: !root.selected && hover.hovered
        opacity: 0.6
    }
    Rectangle {
        objectName: "handleTab"
        visible: root.selected
        x: -0.5
        y: -20
        width: tabText.implicitWidth + 12
        height: 20
        color: Theme.accent
        radius: 4
        Rectangle {
            // Square bottom corners under the rounded top ones.
            id: tabFoot
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 4
            color: Theme.accent
        }
        Text {
            id: tabText
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.info ? root.info.label : ""
            font: Theme.inter(11, Font.DemiBold)
            color: Theme.textOnAccent
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        onTapped: root.screen.selectHandle(root.index)
    }
    DragHandler {
        id: drag
        target: null
        dragThreshold: 2
        onTranslationChanged: {
            if (!active) return
            root.lastTranslation = Qt.point(translation.x, translation.y)
            root.lastRelease = root.parent.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
            root.screen.dragHandle(root.index, root.lastTranslation, root.video)
        }
        onActiveChanged: {
            if (!active) root.screen.dropHandle(root.index, root.lastTranslation, root.lastRelease, root.video)
        }
    }
    ToolTip.visible: hover.hovered && !drag.active && root.info !== undefined
    ToolTip.delay: 600
    ToolTip.text: root.info ? root.info.help : ""
}
