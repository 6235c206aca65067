import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// Follows a link import from the other screens and announces a finished one;
// a click opens the library, or the new episode.
AbstractButton {
    id: root
    objectName: "linkImportChip"

    property QtObject appModel: null
    readonly property LinkImporter importer: appModel ? appModel.links : null
    readonly property var status: {
        if (!importer) return { visible: false }
        // Read so the status follows them.
        importer.phase; importer.progress; importer.finishedTitle; appModel.selectionKind
        return importer.chipState(appModel.selectionKind)
    }

    visible: status.visible === true
    Layout.fillWidth: true
    Layout.preferredHeight: visible ? implicitHeight : 0
    implicitHeight: contentItem.implicitHeight + 20
    hoverEnabled: true
    focusPolicy: Qt.NoFocus // reached with the sidebar's arrows
    padding: 10
    Accessible.role: Accessible.Button
    Accessible.name: status.label || ""
    PlainToolTip {
        shown: root.hovered
        text: root.importer && root.importer.finishedTitle !== "" ? "Open to set it up" : "Show in Episodes"
    }

    onClicked: {
        if (!importer) return
        if (importer.finishedUrl !== "") {
            const url = importer.finishedUrl
            importer.clearFinished()
            appModel.select("episode", url)
        } else {
            appModel.select("library")
        }
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            KitIcon {
                visible: (root.status.icon || "") !== ""
                symbol: root.status.icon === "check" ? "checkmark.circle.fill" : "arrow.down.circle"
                size: 12
                width: 12
                height: 12
                color: root.status.icon === "check" ? "#2DD4BF" : "#B6B6BF"
            }
            Spinner {
                visible: (root.status.icon || "") === ""
                size: 12
                line: 2
                color: "#FF6A3D"
                track: "#2F2F37"
            }
            Text {
                objectName: "chipLabel"
                Layout.fillWidth: true
                Layout.minimumWidth: 4
                text: root.status.label || ""
                textFormat: Text.PlainText
                font: Theme.fontSmallMedium
                color: "#F4F4F5"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "chipPercent"
                visible: (root.status.percent || "") !== ""
                text: root.status.percent || ""
                textFormat: Text.PlainText
                font: Theme.inter(11, Font.Medium)
                color: "#8A8A94"
            }
        }
        VLProgressBar {
            visible: root.status.progress !== undefined && root.status.progress >= 0
            Layout.fillWidth: true
            value: root.status.progress >= 0 ? root.status.progress : 0
        }
        Text {
            objectName: "chipTitle"
            visible: root.importer !== null && root.importer.finishedTitle !== ""
            Layout.fillWidth: true
            text: root.importer ? root.importer.finishedTitle : ""
            textFormat: Text.PlainText
            font: Theme.inter(11, Font.Medium)
            color: "#8A8A94"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        radius: 8
        color: root.hovered ? "#1B1B21" : "#141418"
        border.width: 1
        border.color: "#23232A"
    }
}
