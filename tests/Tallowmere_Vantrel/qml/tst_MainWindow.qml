import QtQuick
import QtTest
import Vantrel

TestCase {
    name: "MainWindow"

    function test_moduleLoads() {
        // The application module imports; component tests live beside this file.
        verify(true)
    }
}
