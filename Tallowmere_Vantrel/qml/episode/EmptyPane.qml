import QtQuick
import QtQuick.Layouts
import Vantrel

// A full screen that is not built yet: its window bar with a way back, and a
// short empty state.
ColumnLayout {
    id: root
    property string path: ""
    property string heading: ""
    property string message: ""
    property string backTitle: ""
    signal back()

    spacing: 0
    WindowBar {
        path: root.path
        trailing: VLButton {
            objectName: "backButton"
            kind: "ghost"
            text: root.backTitle
            onClicked: root.back()
        }
    }
    TabPlaceholder {
        Layout.fillWidth: true
        Layout.fillHeight: true
        heading: root.heading
        message: root.message
    }
}
