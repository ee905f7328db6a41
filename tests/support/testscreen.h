#pragma once

#include <QTemporaryFile>

#include <memory>

namespace ocm::testsupport {

// Puts the windows of a test on one offscreen screen of OCM_TEST_SCREEN
// ("WxH", default 640x480) pixels at 96 dpi. Called before the application is
// made; the returned configuration file is read when it is, so it has to live
// until then.
std::unique_ptr<QTemporaryFile> useTestScreen();

} // namespace ocm::testsupport
