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

    CaptionsSection { form: root.form; visible: root.form.group === "captions"; Layout.fillWidth: true }
    HookSection { form: root.form; visible: root.form.group === "hook"; Layout.fillWidth: true }
    FramingSection { form: root.form; visible: root.form.group === "layout"; Layout.fillWidth: true }
    BrandSection { form: root.form; visible: root.form.group === "brand"; Layout.fillWidth: true }
    CleanupSection { form: root.form; visible: root.form.group === "cleanup"; Layout.fillWidth: true }
}
