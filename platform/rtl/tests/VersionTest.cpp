// The version header agrees with itself.
#include <qyx/QYX_version.h>

#include <gtest/gtest.h>

#include <string>

// QYX_VERSION must equal major*10000 + minor*100 + patch (1.2.3 gives 10203), and the dotted
// string must spell the same three parts.
TEST(VersionTest, NumberAndStringAgree) {
    const std::string text = std::to_string(QYX_VERSION_MAJOR) + "." + std::to_string(QYX_VERSION_MINOR) + "." +
                             std::to_string(QYX_VERSION_PATCH);
    EXPECT_EQ(text, QYX_VERSION_STRING);
    EXPECT_EQ(QYX_VERSION, QYX_VERSION_MAJOR * 10000 + QYX_VERSION_MINOR * 100 + QYX_VERSION_PATCH);
}
