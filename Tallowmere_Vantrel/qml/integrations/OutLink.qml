import QtQuick
import QtQuick.Layouts
import Vantrel

// A link that opens a web page in the user's browser, with the affiliate
// badge after it when the link earns a commission.
RowLayout {
    id: root
    objectName: "outLink"

    property string title: ""
    property string url: ""
    property bool affiliate: false

    spacing: 8

    Row {
        spacing: 4
        Text {
            objectName: "outLinkTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.title
            font: Theme.fontSmallMedium
            color: Theme.accentText
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.up.right.square"
            size: 10
            width: 10
            height: 10
            color: Theme.accentText
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: Qt.openUrlExternally(root.url) }
    }
    StatusChip {
        visible: root.affiliate
        text: "Affiliate link"
        plain: true
    }
}
