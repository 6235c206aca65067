import QtQuick
import Vantrel

// A settings row: views at both ends, a title and an optional detail that
// wraps and can be selected.
Item {
    id: root
    property string title: ""
    property string detail: ""
    property bool mono: false
    property alias leading: leadingHolder.data
    property alias trailing: trailingHolder.data

    implicitWidth: 32 + leadingHolder.width + texts.implicitWidth + trailingHolder.width + 24
    implicitHeight: Math.max(56, Math.max(texts.height, leadingHolder.height, trailingHolder.height) + 24)
    width: parent ? parent.width : implicitWidth

    Item {
        id: leadingHolder
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
    Column {
        id: texts
        x: leadingHolder.width > 0 ? leadingHolder.x + leadingHolder.width + 12 : 16
        width: (trailingHolder.width > 0 ? trailingHolder.x - 12 : root.width - 16) - x
        anchors.verticalCenter: parent.verticalCenter
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            font: Theme.fontBodyMedium
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        TextEdit {
            objectName: "detail"
            width: parent.width
            visible: root.detail !== ""
            text: root.detail
            readOnly: true
            textFormat: TextEdit.PlainText
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: root.mono ? Theme.fontMono : Theme.fontSmall
            color: Theme.textMuted
            selectionColor: Theme.accentLine
        }
    }
    Item {
        id: trailingHolder
        x: root.width - 16 - width
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
