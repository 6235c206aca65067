import QtQuick
import QtQuick.Layouts
import Vantrel

// The newsletter: its subject line and the email's body, with the body's word count.
DocCard {
    id: root
    objectName: "newsletterPage"
    property WritingTabModel tab: null
    title: "Newsletter"
    note: tab ? tab.newsletterNote : ""
    ask: Component { RewriteBar { tab: root.tab } }
    trailing: Component { DocumentActions { tab: root.tab } }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        FieldLabel { text: "Subject" }
        VLTextField {
            objectName: "newsletterSubject"
            Layout.fillWidth: true
            text: root.tab ? root.tab.newsletterSubject : ""
            onTextEdited: root.tab.setNewsletterSubject(text)
        }
        FieldLabel { Layout.topMargin: 12; text: "Email" }
        TextEditorBox {
            objectName: "newsletterBody"
            minHeight: 320
            text: root.tab ? root.tab.newsletter : ""
            onEdited: (text) => root.tab.setNewsletter(text)
        }
    }
}
