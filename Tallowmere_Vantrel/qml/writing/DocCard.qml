import QtQuick
import QtQuick.Layouts
import Vantrel

// The frame around one editable document: a header with its title and note
// (only with a title), the document, a rule, and a bottom bar with the
// rewrite field (at most 440 wide) and the page's buttons.
Item {
    id: root
    property string title: ""
    property string note: ""
    property Component ask: null
    property Component trailing: null
    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.bgSurface
    }
    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 18
            Layout.bottomMargin: 18
            spacing: 10
            RowLayout {
                objectName: "docHeader"
                Layout.fillWidth: true
                visible: root.title !== ""
                Text {
                    objectName: "docTitle"
                    text: root.title
                    textFormat: Text.PlainText
                    font: Theme.fontSubheading
                    color: Theme.textPrimary
                    Layout.alignment: Qt.AlignBaseline
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "docNote"
                    visible: root.note !== ""
                    text: root.note
                    textFormat: Text.PlainText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                spacing: 0
            }
        }
        Divider1 { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 12
            Loader {
                Layout.fillWidth: true
                Layout.maximumWidth: 440
                sourceComponent: root.ask
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Loader { sourceComponent: root.trailing }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.lineSubtle
    }
}
