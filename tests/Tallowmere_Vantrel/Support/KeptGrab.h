#pragma once
// A window's picture kept beside the test programs, for a person to look at.

#include "QtPath.h"
#include "TestSupport.h"

#include <QImage>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <string>

namespace vantrel::test {

inline void keepGrab(QQuickWindow* window, const std::string& name) {
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(qpath(binFolder() / name)));
}

} // namespace vantrel::test
