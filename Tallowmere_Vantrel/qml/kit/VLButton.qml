import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The application's push button: a kind (primary, secondary, ghost, danger),
// a size (sm, md, lg), icon-only and full-width variants. Reached with Tab,
// pressed with Space or Return.
AbstractButton {
    id: root
    property string kind: "secondary"
    property string size: "md"
    property string symbol: ""
    property bool iconOnly: false
    property bool block: false

    readonly property var metrics: ({
        sm: { height: 28, padding: 10, radius: 6, fontSize: 12, iconSize: 13 },
        md: { height: 32, padding: 12, radius: 8, fontSize: 13, iconSize: 15 },
        lg: { height: 40, padding: 18, radius: 8, fontSize: 14, iconSize: 15 }
    })[size] || metricsMd
    readonly property var metricsMd: ({ height: 32, padding: 12, radius: 8, fontSize: 13, iconSize: 15 })

    // Colours at rest and under the pointer animate; pressing switches at once.
    readonly property bool hovering: hovered
    readonly property color restFill: {
        switch (kind) {
        case "primary": return hovering ? Theme.accentHover : Theme.accent
        case "ghost": return hovering ? Theme.bgControl : "transparent"
        case "danger": return hovering ? Theme.dangerSoft : "transparent"
        default: return hovering ? Theme.bgHover : Theme.bgControl
        }
    }
    readonly property color pressedFill: {
        switch (kind) {
        case "primary": return Theme.accentPressed
        case "ghost": return Theme.bgControl
        case "danger": return Theme.dangerSoft
        default: return Theme.bgHover
        }
    }
    property color animatedFill: restFill
    Behavior on animatedFill { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }
    readonly property color fill: pressed ? pressedFill : animatedFill
    readonly property color borderColor: kind === "primary" ? fill
                                         : kind === "secondary" ? Theme.lineStrong : "transparent"
    property color foreground: kind === "primary" ? Theme.textOnAccent
                               : kind === "danger" ? Theme.danger
                               : kind === "ghost" ? (hovering ? Theme.textPrimary : Theme.textSecondary)
                               : Theme.textPrimary
    Behavior on foreground { ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.OutQuad } }

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    opacity: enabled ? 1 : 0.5
    padding: 0
    leftPadding: iconOnly ? 0 : metrics.padding
    rightPadding: iconOnly ? 0 : metrics.padding
    implicitHeight: metrics.height
    implicitWidth: iconOnly ? metrics.height : contentItem.implicitWidth + leftPadding + rightPadding
    Layout.fillWidth: block
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : symbol

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        VLButtonLabel {
            id: label
            anchors.centerIn: parent
            symbol: root.symbol
            text: root.iconOnly ? "" : root.text
            iconSize: root.metrics.iconSize
            color: root.foreground
            font: Theme.inter(root.metrics.fontSize, Font.Medium)
        }
    }

    background: Rectangle {
        radius: root.metrics.radius
        color: root.fill
        border.width: 1
        border.color: root.borderColor
        FocusOutline {
            shown: root.visualFocus
            cornerRadius: root.metrics.radius
        }
    }
}
