import QtQuick
import QtQuick.Layouts
import Vantrel

// Every setting of a style, one group of sections per editor tool. Each
// control writes its setting through the form model at once; the host
// decides when the style is stored.
ColumnLayout {
    id: root
    required property StyleFormModel form

    spacing: 22

    Loader {
        objectName: "groupLoader"
        Layout.fillWidth: true
        sourceComponent: {
            switch (root.form.group) {
            case "hook": return hookGroup
            case "layout": return layoutGroup
            case "brand": return brandGroup
            case "cleanup": return cleanupGroup
            default: return captionsGroup
            }
        }
    }
    Component { id: captionsGroup; CaptionsSection { form: root.form } }
    Component { id: hookGroup; HookSection { form: root.form } }
    Component { id: layoutGroup; FramingSection { form: root.form } }
    Component { id: brandGroup; BrandSection { form: root.form } }
    Component { id: cleanupGroup; CleanupSection { form: root.form } }
}
