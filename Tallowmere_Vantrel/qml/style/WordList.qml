import QtQuick
import QtQuick.Layouts
import Vantrel

// Words as removable chips and a field that adds one. The owner keeps the
// list: `add` hands it the typed text and `remove` a word to drop.
FlowLayout {
    id: root
    property var words: []
    property string placeholder: ""
    signal add(string typed)
    signal remove(string word)

    spacing: 6
    lineSpacing: 6
    Layout.fillWidth: true

    Repeater {
        model: root.words
        delegate: TagChip {
            required property string modelData
            objectName: "chip_" + modelData
            text: modelData
            remove: function() { root.remove(modelData) }
        }
    }
    VLTextField {
        id: field
        objectName: "addField"
        width: 120
        small: true
        placeholder: root.placeholder
        onAccepted: {
            root.add(text)
            text = ""
        }
    }
}
