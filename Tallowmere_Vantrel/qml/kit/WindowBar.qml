import QtQuick
import QtQuick.Layouts
import Vantrel

// The bar at the top of a screen: a breadcrumb (parent link, chevron,
// current page) and trailing controls. The breadcrumb gives way first.
Rectangle {
    id: root
    property string path: ""
    property string parentTitle: ""
    property var parentAction: null
    property bool clear: false
    property alias trailing: trailingRow.data

    implicitWidth: 40 + crumbs.implicitWidth + 12 + trailingRow.implicitWidth
    implicitHeight: 52
    height: 52
    Layout.fillWidth: true
    color: Theme.bgWindow

    // The breadcrumb gives way to the trailing controls: only the path shrinks.
    Item {
        id: crumbs
        readonly property real available: Math.max(0, trailingRow.x - 12 - x)
        readonly property real parentPart: parentLink.visible ? parentLink.implicitWidth + 6 + 11 + 6 : 0
        x: 20
        width: available
        height: parent.height
        implicitWidth: parentPart + pathText.implicitWidth

        Text {
            textFormat: Text.PlainText
            id: parentLink
            objectName: "parentLink"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.parentTitle !== ""
            text: root.parentTitle
            font: Theme.fontBodyMedium
            color: Theme.textMuted
            Accessible.role: Accessible.Link
            Accessible.name: text
            activeFocusOnTab: visible && typeof root.parentAction === "function"
            Keys.onSpacePressed: root.parentAction()
            Keys.onReturnPressed: root.parentAction()
            Keys.onEnterPressed: root.parentAction()
            FocusOutline {
                shown: parentLink.activeFocus
                cornerRadius: 4
            }
            TapHandler {
                onTapped: if (typeof root.parentAction === "function") root.parentAction()
            }
        }
        KitIcon {
            x: parentLink.implicitWidth + 6
            anchors.verticalCenter: parent.verticalCenter
            visible: parentLink.visible
            symbol: "chevron.right"
            size: 11
            width: 11
            height: 11
            color: Theme.textMuted
        }
        Text {
            textFormat: Text.PlainText
            id: pathText
            objectName: "path"
            x: crumbs.parentPart
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, crumbs.width - crumbs.parentPart))
            text: root.path
            font: Theme.fontBodyMedium
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Row {
        id: trailingRow
        x: root.width - 20 - width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
    Divider1 {
        objectName: "rule"
        visible: !root.clear
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
