import QtQuick
import QtQuick.Layouts
import Vantrel

// A message panel: info, limit, error or neutral, with an optional title and
// an action view at its trailing end.
Item {
    id: root
    property string kind: "info"
    property string symbol: ""
    property string title: ""
    property string text: ""
    default property alias action: actionHolder.data

    readonly property var kinds: ({
        info: ["info.circle", Theme.accentText, Theme.bgSurface, Theme.lineStrong],
        limit: ["hourglass", Theme.warn, Theme.warnSoft, Theme.warnLine],
        error: ["exclamationmark.triangle", Theme.danger, Theme.dangerSoft, Theme.dangerLine],
        neutral: ["info.circle", Theme.textSecondary, Theme.bgSurface, Theme.lineStrong]
    })
    readonly property var look: kinds[kind] || kinds.info
    readonly property string shownSymbol: symbol !== "" ? symbol : look[0]

    implicitWidth: 14 + 15 + 12 + Math.max(titleText.implicitWidth, bodyText.implicitWidth) + 12 + actionHolder.width + 14
    implicitHeight: Math.max(texts.height, 16, actionHolder.height) + 24
    Layout.fillWidth: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.look[2]
        border.width: 1
        border.color: root.look[3]
    }
    KitIcon {
        id: icon
        objectName: "icon"
        x: 14
        y: 12 + 1
        symbol: root.shownSymbol
        size: 15
        width: 15
        height: 15
        color: root.look[1]
    }
    Column {
        id: texts
        x: icon.x + 15 + 12
        y: 12
        width: (actionHolder.width > 0 ? actionHolder.x - 12 : root.width - 14) - x
        spacing: 2
        Text {
            textFormat: Text.PlainText
            id: titleText
            width: parent.width
            visible: root.title !== ""
            text: root.title
            font: Theme.inter(13, Font.DemiBold)
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            id: bodyText
            width: parent.width
            text: root.text
            font: Theme.fontSmall
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: actionHolder
        x: root.width - 14 - width
        y: 12
        width: childrenRect.width
        height: childrenRect.height
    }
}
