import QtQuick
import QtQuick.Controls
import Vantrel

// A select face over a scrolling list of titles (a desktop can have hundreds
// of font families). Choosing a row hands its index out through `chosen`.
Item {
    id: root
    property string text: ""
    property var titles: []
    signal chosen(int index)

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight
    Accessible.role: Accessible.ComboBox
    Accessible.name: text

    SelectLabel {
        id: face
        objectName: "face"
        width: root.width
        text: root.text
        small: true
        TapHandler { onTapped: menu.visible ? menu.close() : menu.open() }
    }
    Popup {
        id: menu
        objectName: "menu"
        y: root.height + 4
        padding: 4
        width: Math.max(root.width, 220)
        height: Math.min(root.titles.length * 28, 320) + 8
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            color: Theme.bgRaised
            radius: 8
            border.width: 1
            border.color: Theme.lineStrong
        }
        contentItem: ListView {
            clip: true
            model: root.titles
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: row
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 28
                radius: 6
                color: rowHover.hovered ? Theme.bgHover : "transparent"
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 10
                    width: parent.width - 20
                    elide: Text.ElideRight
                    text: row.modelData
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textPrimary
                }
                HoverHandler { id: rowHover }
                TapHandler {
                    onTapped: {
                        menu.close()
                        root.chosen(row.index)
                    }
                }
            }
        }
    }
}
