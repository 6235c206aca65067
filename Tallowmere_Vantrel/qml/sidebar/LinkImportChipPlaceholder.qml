import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Stands in for the link-import chip until link import arrives: it opens the
// library and asks for the link field, as "Import from a link…" does.
AbstractButton {
    id: root
    objectName: "linkImportChip"

    property QtObject appModel: null

    Layout.fillWidth: true
    implicitHeight: 30
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: "Import from a link"

    onClicked: if (appModel) appModel.importFromLink()

    contentItem: RowLayout {
        spacing: 8
        KitIcon {
            symbol: "link"
            size: 13
            width: 13
            height: 13
            color: Theme.textMuted
        }
        Text {
            Layout.fillWidth: true
            text: "Import from a link"
            font: Theme.fontSmallMedium
            color: root.hovered ? Theme.textPrimary : Theme.textSecondary
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: 8
        color: root.hovered ? Theme.bgControl : "transparent"
    }
}
