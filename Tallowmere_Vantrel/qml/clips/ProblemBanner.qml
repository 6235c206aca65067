import QtQuick
import Vantrel

// The episode's last failure, until dismissed or replaced.
Banner {
    id: root
    objectName: "problemBanner"
    property ClipsTabModel tab: null

    kind: "error"
    text: tab ? tab.problem : ""
    VLButton {
        objectName: "dismissProblem"
        text: "Dismiss"
        kind: "ghost"
        size: "sm"
        onClicked: root.tab.dismissProblem()
    }
}
