import QtQuick
import QtQuick.Layouts
import Vantrel

// The bar that asks the writer to rewrite the page's document in the user's words.
PromptBar {
    id: root
    property WritingTabModel tab: null
    objectName: "rewriteBar"
    Layout.fillWidth: true
    compact: true
    tall: false
    text: tab ? tab.ask : ""
    placeholder: "Rewrite it punchier, no hashtags"
    agentName: tab ? tab.agentName : ""
    working: tab ? tab.working : false
    stop: function() { root.tab.stopAgent() }
    onEdited: (text) => root.tab.ask = text
    onSend: root.tab.sendRewrite()
}
