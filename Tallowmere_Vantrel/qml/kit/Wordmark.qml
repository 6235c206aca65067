import QtQuick
import Vantrel

// The mark beside the maker's and the product's names.
Row {
    id: root
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Tallowmere Vantrel")

    LogoMark {
        anchors.verticalCenter: parent.verticalCenter
        size: 30
        width: 30
        height: 30
        color: Theme.accent
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        Text {
            textFormat: Text.PlainText
            text: qsTr("Tallowmere")
            font: Theme.fontCaption
            color: Theme.textMuted
        }
        Text {
            textFormat: Text.PlainText
            text: qsTr("Vantrel")
            font.family: Theme.interFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            font.letterSpacing: -0.14
            color: Theme.textPrimary
        }
    }
}
