import QtQuick
import QtQuick.Layouts
import Vantrel

// A font as a family and a member of it, from the desktop's installed fonts.
// The family shown follows the stored name; a name no font has shows the
// longest family it begins with and stays stored as it is.
RowLayout {
    id: root
    property string name: ""
    signal edited(string name)

    // The family of the first menu: view state, set from the name.
    property string family: FontChoices.familyOf(name)
    readonly property var members: FontChoices.members(family)

    spacing: 8
    Layout.fillWidth: true
    onNameChanged: family = FontChoices.familyOf(name)

    FontMenu {
        objectName: "familyMenu"
        // Long family and style names are elided, never widening the form.
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.minimumWidth: Math.min(implicitWidth, 60)
        text: root.family
        titles: FontChoices.families
        onChosen: (index) => {
            const picked = FontChoices.families[index]
            root.family = picked
            root.edited(FontChoices.pickFamily(picked))
        }
    }
    FontMenu {
        objectName: "memberMenu"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.minimumWidth: Math.min(implicitWidth, 60)
        text: root.name.split(root.family + " ").join("")
        titles: root.members.map(m => FontChoices.memberLabel(m, root.family))
        onChosen: (index) => root.edited(root.members[index])
    }
}
