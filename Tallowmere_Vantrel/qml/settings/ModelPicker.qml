import QtQuick
import QtQuick.Controls
import Vantrel

// An agent's model: a menu of the known models and "Another model…", which
// turns the picker into a field for any name. The stored name comes in as
// `value`; a choice goes out through `picked`, a typed name through `use`,
// which answers whether the name was taken.
Row {
    id: root
    objectName: "modelPicker"

    property string agent: ""
    property string value: ""
    property string label: ""
    property var entries: []
    property string placeholder: ""
    property var use: function(text) { return true }
    signal picked(string value)

    property bool custom: false
    property string text: ""
    property bool refused: false

    spacing: 6

    function submit() {
        refused = !use(text)
        if (!refused) custom = false
    }

    Item {
        visible: !root.custom
        width: 150
        height: face.height
        SelectLabel {
            id: face
            objectName: "modelLabel"
            width: 150
            small: true
            text: root.label
        }
        TapHandler {
            onTapped: menu.open()
        }
        Popup {
            id: menu
            objectName: "modelMenu"
            y: face.height + 6
            padding: 4
            width: 220
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            background: Rectangle {
                color: Theme.bgRaised
                radius: 8
                border.width: 1
                border.color: Theme.lineStrong
            }
            contentItem: Column {
                Repeater {
                    model: root.entries
                    delegate: MoreMenuRow {
                        required property var modelData
                        objectName: "modelEntry"
                        width: 212
                        item: ({ title: modelData.name, icon: modelData.value === root.value ? "checkmark" : "" })
                        onPicked: {
                            menu.close()
                            root.picked(modelData.value)
                        }
                    }
                }
                Item {
                    width: 212
                    height: 9
                    Rectangle { y: 4; width: parent.width; height: 1; color: Theme.lineStrong }
                }
                MoreMenuRow {
                    objectName: "anotherModel"
                    width: 212
                    item: ({ title: "Another model…" })
                    onPicked: {
                        menu.close()
                        root.text = root.value
                        root.refused = false
                        root.custom = true
                    }
                }
            }
        }
    }

    VLTextField {
        objectName: "modelField"
        visible: root.custom
        width: 170
        mono: true
        small: true
        invalid: root.refused
        placeholder: root.placeholder
        text: root.text
        onTextEdited: root.text = text
        onAccepted: root.submit()
    }
    VLButton {
        objectName: "useModel"
        visible: root.custom
        kind: "secondary"
        size: "sm"
        text: "Use"
        onClicked: root.submit()
    }
    VLButton {
        objectName: "cancelModel"
        visible: root.custom
        kind: "ghost"
        size: "sm"
        text: "Cancel"
        onClicked: root.custom = false
    }
}
