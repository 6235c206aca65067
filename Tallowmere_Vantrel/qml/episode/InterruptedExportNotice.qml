import QtQuick
import QtQuick.Layouts
import Vantrel

// An export the application didn't live to finish, with a way to run it again.
Banner {
    id: root
    objectName: "interruptedExport"
    property QtObject controller: null

    InterruptedExportModel {
        id: notice
        controller: root.controller
    }

    visible: notice.shown
    kind: "error"
    title: "The export didn't finish"
    text: notice.text
    Row {
        spacing: 8
        VLButton {
            objectName: "exportAgain"
            text: "Export again"
            kind: "secondary"
            size: "sm"
            onClicked: notice.runAgain()
        }
        VLButton {
            objectName: "dismissInterruptedExport"
            text: "Dismiss"
            kind: "ghost"
            size: "sm"
            onClicked: notice.dismiss()
        }
    }
}
