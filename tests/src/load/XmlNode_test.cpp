#include "src/load/XmlNode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lorvane::load {
namespace {

// A file that does not read says where: the line, and the column counted in characters (an accented
// letter is one), so an author can go to the place in an editor.
TEST(XmlNode, NotWellFormedTextGivesTheLineAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"end tag on the third line", "<module>\n  <lang>\n</module>", "Start-end tags mismatch at line 3, column 3"},
        {"CR LF line breaks", "<module>\r\n  <lang>\r\n</module>", "Start-end tags mismatch at line 3, column 3"},
        {"accented name before the fault", "<module>\n<élève x=1/></module>",
         "Error parsing element attribute at line 2, column 10"},
        {"byte order mark", "\xEF\xBB\xBF<a>\n<b x=1/></a>", "Error parsing element attribute at line 2, column 6"},
        {"unclosed root", "<a>", "Start-end tags mismatch at line 1, column 3"},
        {"empty text", "", "No document element found at line 1, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(XmlNode::parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error = "stale";
    EXPECT_TRUE(XmlNode::parse("<a>\n<b/></a>", error));
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace lorvane::load
