import QtQuick
import QtQuick.Layouts
import Vantrel

// A page whose document is one long text: the description or the show notes.
DocCard {
    id: root
    property WritingTabModel tab: null
    property string text: ""
    property real minHeight: 220
    signal edited(string text)
    ask: Component { RewriteBar { tab: root.tab } }
    trailing: Component { DocumentActions { tab: root.tab } }

    TextEditorBox {
        objectName: "longText"
        minHeight: root.minHeight
        text: root.text
        onEdited: (text) => root.edited(text)
    }
}
