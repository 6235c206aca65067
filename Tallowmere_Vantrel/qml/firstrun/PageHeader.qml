import QtQuick
import QtQuick.Layouts
import Vantrel

// The heading block at the top of a first-run page; both texts wrap.
ColumnLayout {
    property string title: ""
    property string subtitle: ""

    Layout.fillWidth: true
    spacing: 10

    Text {
        objectName: "pageTitle"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: parent.title
        font.family: Theme.interFamily
        font.pixelSize: 32
        font.weight: Font.DemiBold
        font.letterSpacing: -0.8
        color: Theme.textPrimary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "pageSubtitle"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: parent.subtitle
        font: Theme.inter(14, Font.Normal)
        color: Theme.textSecondary
        lineHeightMode: Text.FixedHeight
        lineHeight: 21
        wrapMode: Text.Wrap
    }
}
