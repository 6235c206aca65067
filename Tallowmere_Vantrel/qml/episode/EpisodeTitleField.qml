import QtQuick
import QtQuick.Layouts
import Vantrel

// The episode's title, large, renamed in place: a double click or the pencil
// begins editing; Return, leaving the field, a click anywhere else or the
// field going off screen stores the trimmed text; Escape puts the old title back.
Item {
    id: root
    objectName: "titleField"

    property string title: ""
    property EpisodeScreenModel screen: null
    property QtObject controller: null
    property bool editing: false

    implicitHeight: 30
    Layout.preferredHeight: 30

    readonly property font titleFont: Qt.font({ family: Theme.interFamily, pixelSize: 22, weight: Font.DemiBold,
                                                letterSpacing: -0.44 })

    function begin() {
        input.text = root.title
        root.editing = true
        input.forceActiveFocus()
        input.selectAll()
    }
    function commit() {
        if (!root.editing) return
        root.editing = false
        const store = root.screen ? root.screen.titleToStore(input.text) : ""
        if (store !== "" && root.controller) root.controller.rename(store)
    }
    function cancel() {
        input.text = root.title
        root.editing = false
    }

    // Tabs, buttons and empty areas take no focus, so focus loss alone misses them.
    OutsidePress {
        item: input
        active: root.editing
        onPressed: root.commit()
    }
    onVisibleChanged: if (!visible) root.commit()
    Component.onDestruction: root.commit()

    RowLayout {
        anchors.fill: parent
        spacing: 10
        visible: !root.editing
        Text {
            id: shown
            objectName: "episodeTitle"
            Layout.maximumWidth: Math.ceil(implicitWidth) // the layout rounds down; a cut pixel elides
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: root.titleFont
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            TapHandler {
                onDoubleTapped: root.begin()
            }
        }
        VLButton {
            objectName: "renameButton"
            kind: "ghost"
            size: "sm"
            symbol: "pencil"
            iconOnly: true
            Accessible.name: "Rename episode"
            onClicked: root.begin()
            PlainToolTip {
                text: "Rename"
                shown: parent.hovering
            }
        }
        Item { Layout.fillWidth: true }
    }

    TextInput {
        id: input
        objectName: "titleInput"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.editing
        font: root.titleFont
        color: Theme.textPrimary
        selectionColor: Theme.accentLine
        selectByMouse: true
        clip: true
        Keys.onReturnPressed: root.commit()
        Keys.onEnterPressed: root.commit()
        Keys.onEscapePressed: root.cancel()
        onActiveFocusChanged: if (!activeFocus) root.commit()
        Text {
            anchors.fill: parent
            visible: input.text === ""
            text: "Episode title"
            font: root.titleFont
            color: Theme.textMuted
        }
    }
}
