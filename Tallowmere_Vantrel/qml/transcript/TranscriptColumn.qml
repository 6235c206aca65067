import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantrel

// The clip editor's left column: the transcript around the clip in speaker
// paragraphs, where words and pauses are skipped, kept, selected, searched,
// respelt and made the clip's edges.
Rectangle {
    id: root
    objectName: "transcriptColumn"
    property QtObject session: null
    property QtObject controller: null
    property QtObject appModel: null
    property QtObject player: null
    property QtObject stack: null

    implicitWidth: 340
    implicitHeight: 600
    color: Theme.bgPanel

    readonly property alias column: transcript

    TranscriptColumnModel {
        id: transcript
        objectName: "transcriptColumnModel"
        stack: root.stack
        automatedRun: root.stack ? root.stack.automatedRun : false
        onPortChanged: if (ready) Qt.callLater(transcript.appeared)
        Component.onCompleted: if (ready) Qt.callLater(transcript.appeared)
        onScrollToRow: (row, centre, animated) => list.scrollTo(row, centre, animated)
    }

    TranscriptWordMenu {
        id: wordMenu
        column: transcript
    }

    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: transcript.toggleSearch()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "transcriptHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            spacing: 8
            Text {
                text: "Transcript"
                textFormat: Text.PlainText
                font: Theme.fontSubheading
                color: Theme.textPrimary
            }
            Text {
                objectName: "transcriptHint"
                Layout.fillWidth: true
                Layout.minimumWidth: 4
                text: transcript.headerHint
                textFormat: Text.PlainText
                font: Theme.fontSmall
                color: transcript.headerHintPending ? Theme.accentText : Theme.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ChipToggle {
                objectName: "transcriptEdit"
                text: "Edit"
                symbol: "pencil"
                on: transcript.editMode
                onClicked: transcript.toggleEditing()
                ToolTip.visible: hovered
                ToolTip.text: transcript.editHelp
                ToolTip.delay: 600
            }
            VLButton {
                objectName: "transcriptFind"
                kind: "ghost"
                size: "sm"
                symbol: "magnifyingglass"
                iconOnly: true
                Accessible.name: "Find in the transcript"
                onClicked: transcript.toggleSearch()
            }
        }
        Divider1 { Layout.fillWidth: true }

        Text {
            objectName: "transcriptHintRow"
            visible: text !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: transcript.hintRow
            textFormat: Text.PlainText
            font: Theme.fontSmall
            color: Theme.textMuted
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Divider1 { Layout.fillWidth: true; visible: transcript.hintRow !== "" }

        SearchField {
            objectName: "transcriptSearch"
            visible: transcript.searching
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            small: true
            placeholder: "Find a word"
            text: transcript.query
            onEdited: (text) => transcript.query = text
            onVisibleChanged: if (visible) forceActiveFocus()
        }
        Divider1 { Layout.fillWidth: true; visible: transcript.searching }

        ListView {
            id: list
            objectName: "transcriptList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: transcript.paragraphs
            spacing: 16
            topMargin: 14
            bottomMargin: 14
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: TranscriptParagraph {
                width: list.width
                column: transcript
                menu: wordMenu
            }

            NumberAnimation {
                id: follow
                target: list
                property: "contentY"
                duration: 150
                easing.type: Easing.OutQuad
            }
            function scrollTo(row, centre, animated) {
                if (row < 0 || row >= count) return
                const before = contentY
                positionViewAtIndex(row, centre ? ListView.Center : ListView.Beginning)
                if (!animated) return
                const after = contentY
                contentY = before
                follow.from = before
                follow.to = after
                follow.restart()
            }
        }

        TranscriptFootBar {
            Layout.fillWidth: true
            column: transcript
        }
    }
}
