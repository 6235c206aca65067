import QtQuick
import Vantrel

// Finding clips paused at the agent plan's limit: when it goes on, how many
// clips are ready, and one way on.
Banner {
    id: root
    objectName: "pausedBanner"
    property ClipsTabModel tab: null

    kind: "limit"
    title: tab ? tab.bannerTitle : ""
    text: tab ? tab.bannerMessage : ""
    VLButton {
        objectName: "bannerAction"
        text: root.tab ? root.tab.bannerAction : ""
        kind: "secondary"
        size: "sm"
        onClicked: root.tab.bannerPressed()
    }
}
