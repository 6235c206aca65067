import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The screen a new user walks through before the main layout: what stays on
// this computer, the agent, the look, and an optional publishing key. One
// page at a time under a step header; nothing of it outlives the screen.
Rectangle {
    id: root
    objectName: "firstRun"

    property QtObject appModel: null
    property int startStep: 0
    readonly property FirstRunModel model: firstRun

    color: Theme.bgWindow

    FirstRunModel {
        id: firstRun
        objectName: "firstRunModel"
        appModel: root.appModel
        step: root.startStep
    }
    Component.onCompleted: firstRun.begin()

    Item {
        id: strip
        width: parent.width
        height: 52
    }

    ScrollView {
        id: scroller
        objectName: "firstRunScroller"
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            id: column
            objectName: "firstRunColumn"
            x: Math.max(0, (scroller.availableWidth - width) / 2)
            width: 560
            spacing: 28

            Item { Layout.preferredHeight: 0 }

            RowLayout {
                id: headerRow
                Layout.fillWidth: true
                Wordmark {}
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "stepText"
                    textFormat: Text.PlainText
                    text: firstRun.stepText
                    font: Theme.fontSmall
                    color: Theme.textMuted
                }
            }

            Stepper4 {
                id: stepper
                objectName: "stepper"
                steps: firstRun.titles
                current: firstRun.step
            }

            Loader {
                id: page
                objectName: "pageLoader"
                Layout.fillWidth: true
                // A page that fills the window (the agent page with its
                // terminal) gets all the height the window leaves it, so its
                // footer sits at the window's foot and the terminal grows.
                Layout.preferredHeight: !item ? 0
                                      : item.fillsRoom === true ? Math.max(item.implicitHeight, root.pageRoom)
                                      : item.implicitHeight
                sourceComponent: firstRun.step === 0 ? openingPage
                               : firstRun.step === 1 ? agentPage
                               : firstRun.step === 2 ? lookPage : publishingPage
                // Each page fades in as it comes.
                onLoaded: {
                    item.opacity = 0
                    fadeIn.restart()
                }
                NumberAnimation {
                    id: fadeIn
                    target: page.item
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: Theme.switchDuration
                    easing.type: Easing.OutQuad
                }
            }

            Item {
                id: columnFoot
                Layout.preferredHeight: 20
            }
        }
    }
    // The page's height when the column just fits the window.
    readonly property real pageRoom: scroller.availableHeight - headerRow.height - stepper.height
                                     - columnFoot.Layout.preferredHeight - 4 * column.spacing

    Component {
        id: openingPage
        OpeningPage { model: firstRun }
    }
    Component {
        id: agentPage
        AgentPage { model: firstRun }
    }
    Component {
        id: lookPage
        LookPage { model: firstRun }
    }
    Component {
        id: publishingPage
        PublishingPage { model: firstRun }
    }
}
