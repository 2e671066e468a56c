/*
 * Checks which addresses OpenUrl accepts while the platform is headless, reading the accepted ones
 * back through OpenedUrls in call order. The headless flag and the recorded list outlive a test,
 * so both are put back at the end.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(UrlOpener, HeadlessRecordsWebAndMailLinksAndRefusesOtherSchemes) {
    Platform::SetHeadless(true);
    ClearOpenedUrls();
    Log::Capture capture;

    EXPECT_TRUE(OpenUrl("https://example.org/news"));
    EXPECT_TRUE(OpenUrl("HTTP://example.org/"));
    EXPECT_TRUE(OpenUrl("mailto:support@example.org?subject=Hi&body=private%20text"));
    // The last entry has an accepted scheme but contains a line break, which alone is enough to
    // refuse it.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1", "no scheme",
                                "https://example.org/\nrm"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(OpenUrl(refused));
    }

    EXPECT_EQ(OpenedUrls(),
              (std::vector<std::string>{"https://example.org/news", "HTTP://example.org/",
                                        "mailto:support@example.org?subject=Hi&body=private%20text"}));
    EXPECT_TRUE(capture.Contains({"refused", "file:///etc/passwd"}));
    EXPECT_TRUE(capture.Contains({"mailto:support@example.org"}));
    // The log names the mail address but leaves out the body text, although the recorded link
    // keeps it whole.
    EXPECT_FALSE(capture.Contains({"private"}));
    ClearOpenedUrls();
    Platform::SetHeadless(false);
}

} // namespace
} // namespace vz
