/*
 * Checks that records turn into JSON text and that such text can be read over a record that
 * already holds values. A record names its fields once, in VisitFields, and that one list serves
 * both writing and reading. The tests start from a filled sample record and use its written text
 * as a snapshot: equal text before and after means that nothing written out has changed. A last
 * test covers the log helper that shortens and escapes stored text.
 */
#include "platform/json.h"
#include "platform/log.h"
#include "platform/transform.h"

#include <gtest/gtest.h>

#include <limits>

namespace ka {

enum class Side { Left, Right };
// Indexed by the enumerator's value: Side::Right is 1 and is written as "Right". The names must
// keep the enum's order. The specialization has to sit in a namespace enclosing the template, so
// it and the enum stay outside the unnamed one.
template <> struct EnumNames<Side> {
    static constexpr std::string_view kNames[] = {"Left", "Right"};
};

namespace {

struct IntArrayWrapper {
    std::vector<int32_t> array;
    void VisitFields(FieldVisitor& v) { Field(v, "array", array); }
};

struct Placement {
    bool AdStatus = false;
    std::string AdType;
    int32_t AdByLevelNumber = 0;
    // The order of these calls is the order of the keys in the text, and the strings, not the
    // member names, are the keys.
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
        Field(v, "AdByLevelNumber", AdByLevelNumber);
    }
};

struct Doc {
    Placement Banner;
    Placement Inter;
    float timer = 0;
    int64_t big = 0;
    double ratio = 0;
    Side side = Side::Left;
    Vector3 pos;
    Quaternion rot;
    Color tint;
    std::vector<int32_t> order;
    std::vector<Placement> list;
    // Left unset in these tests, it is written as null.
    Ref<Transform> target;
    void VisitFields(FieldVisitor& v) {
        Field(v, "Banner", Banner);
        Field(v, "Inter", Inter);
        Field(v, "timer", timer);
        Field(v, "big", big);
        Field(v, "ratio", ratio);
        Field(v, "side", side);
        Field(v, "pos", pos);
        Field(v, "rot", rot);
        Field(v, "tint", tint);
        Field(v, "order", order);
        Field(v, "list", list);
        Field(v, "target", target);
    }
};

// Most values differ from the defaults, so a read that wrongly resets a field shows up; rot and
// tint keep theirs.
Doc Filled() {
    Doc d;
    d.Banner = {true, "Admob", 3};
    d.Inter = {true, "MAX", 5};
    d.timer = 30;
    // Needs all 63 bits: passed through a double it would round up to 9223372036854775808.
    d.big = std::numeric_limits<int64_t>::max();
    d.ratio = 0.25;
    d.side = Side::Right;
    d.pos = {1, 2, 3};
    d.order = {4, 1, 0};
    // The quote and the line break must be escaped in the text.
    d.list = {{true, "a\"b\n", 1}};
    return d;
}

TEST(JsonWriterTest, WritesCompactTextInDeclarationOrder) {
    IntArrayWrapper w{{2, 0, 1}};
    EXPECT_EQ(ToJson(w), R"({"array":[2,0,1]})");
    IntArrayWrapper empty;
    EXPECT_EQ(ToJson(empty), R"({"array":[]})");

    Doc d = Filled();
    d.timer = 0.1f; // shortest form that reads back to the same float
    // Printed as a double, 0.1f would come out as 0.10000000149011612.
    EXPECT_EQ(ToJson(d),
              R"({"Banner":{"AdStatus":true,"AdType":"Admob","AdByLevelNumber":3},)"
              R"("Inter":{"AdStatus":true,"AdType":"MAX","AdByLevelNumber":5},)"
              R"("timer":0.1,"big":9223372036854775807,"ratio":0.25,"side":"Right",)"
              R"("pos":{"x":1,"y":2,"z":3},"rot":{"x":0,"y":0,"z":0,"w":1},)"
              R"("tint":{"r":1,"g":1,"b":1,"a":1},"order":[4,1,0],)"
              R"("list":[{"AdStatus":true,"AdType":"a\"b\n","AdByLevelNumber":1}],"target":null})");
}

TEST(JsonOverwriteTest, ReadsBackWhatItWrote) {
    Doc d = Filled();
    d.big = std::numeric_limits<int64_t>::min();
    d.timer = 0.1f;
    d.rot = Quaternion::Euler(10, 20, 30);
    d.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    const std::string text = ToJson(d);
    Doc back;
    ASSERT_TRUE(FromJsonOverwrite(text, back)) << text;
    EXPECT_EQ(back.big, d.big);
    EXPECT_EQ(back.timer, d.timer);
    EXPECT_EQ(back.rot, d.rot);
    // Comparing the texts covers the fields not checked one by one above.
    EXPECT_EQ(ToJson(back), text);
}

TEST(JsonOverwriteTest, ChangesOnlyWhatTheDocumentNames) {
    Doc d = Filled();
    const std::string before = ToJson(d);
    ASSERT_TRUE(FromJsonOverwrite("{}", d));
    EXPECT_EQ(ToJson(d), before);

    // A nested object is read into the record already held; keys match
    // case-sensitively; unknown keys and reference values are ignored.
    JsonResult r = FromJsonOverwrite(
        R"({"Banner":{"AdType":"MAX","adstatus":false},"timer":2.5,"Nope":{"x":1},)"
        R"("pos":{"y":9},"target":"Somewhere","order":[2,0,1]})",
        d);
    ASSERT_TRUE(r) << r.error;
    // Still true from the sample, since the document only has the key in lower case.
    EXPECT_TRUE(d.Banner.AdStatus);
    EXPECT_EQ(d.Banner.AdType, "MAX");
    EXPECT_EQ(d.Banner.AdByLevelNumber, 3);
    EXPECT_EQ(d.Inter.AdType, "MAX");
    EXPECT_EQ(d.timer, 2.5f);
    EXPECT_EQ(d.big, std::numeric_limits<int64_t>::max());
    // Only y was named, so x and z keep 1 and 3.
    EXPECT_EQ(d.pos, (Vector3{1, 9, 3}));
    EXPECT_EQ(d.order, (std::vector<int32_t>{2, 0, 1}));

    // An array is replaced whole: new elements start from their defaults.
    ASSERT_TRUE(FromJsonOverwrite(R"({"list":[{"AdType":"x"},{"AdByLevelNumber":7}]})", d));
    ASSERT_EQ(d.list.size(), 2u);
    // The element that was here before had true, so false shows it was not reused.
    EXPECT_FALSE(d.list[0].AdStatus);
    EXPECT_EQ(d.list[0].AdType, "x");
    EXPECT_EQ(d.list[1].AdByLevelNumber, 7);
}

// The values before the fault differ from the sample's (timer 9 against 30, Left against Right),
// so a partial write would show. The range cases hit different limits: 3000000000 exceeds
// int32_t's 2147483647, 1e300 and -1e39 fit a double but not a float, and 1e400 does not fit a
// double either, so it is refused as invalid JSON.
TEST(JsonOverwriteTest, AFailedReadLeavesEverythingAsItWas) {
    struct Case {
        const char* text;
        // Only a part of the message; the check below searches for it.
        const char* error;
    };
    // Each document sets a valid field before the faulty one.
    const Case kCases[] = {
        {R"({"timer":9,"Banner":{"AdStatus":"yes"}})", R"(field "Banner.AdStatus": expected true)"},
        {R"({"timer":9,"Inter":{"AdByLevelNumber":3000000000}})",
         "Inter.AdByLevelNumber\": integer out of range"},
        {R"({"timer":9,"Inter":{"AdByLevelNumber":1.5}})", "expected an integer"},
        {R"({"timer":9,"order":[1,"x"]})", R"(field "order[1]": expected an integer)"},
        // An enum is read through a copy: a later fault still leaves it be.
        {R"({"side":"Left","Banner":{"AdType":"x","AdStatus":1}})",
         R"(field "Banner.AdStatus": expected true)"},
        {R"({"side":"Left","timer":9,"pos":{"x":5,"y":"a"}})", R"(field "pos": "y": expected)"},
        {R"({"timer":9,"list":[{},{"AdType":5}]})", R"(field "list[1].AdType": expected a string)"},
        {R"({"timer":9,"order":5})", "expected an array"},
        {R"({"timer":9,"Banner":[]})", "expected an object"},
        {R"({"timer":9,"side":"Up"})", R"(expected one of "Left", "Right")"},
        {R"({"timer":9,"pos":{"x":"a"}})", R"(field "pos": "x": expected a number)"},
        {R"({"timer":9,"timer":1e300})", "out of range"},
        {R"({"timer":9,"pos":{"x":1,"y":1e300}})", R"(field "pos": "y": number out of range)"},
        {R"({"timer":9,"tint":{"a":-1e39}})", R"(field "tint": "a": number out of range)"},
        {R"({"timer":9,"ratio":1e400})", "invalid JSON: number overflow"},
        {R"({"timer":9,)", "invalid JSON"},
        {"not json", "invalid JSON"},
        {"[1,2]", "expected a JSON object"},
        {"", "invalid JSON"},
    };
    // Deep enough to exhaust the stack of any recursive walk.
    const std::string deep =
        R"({"timer":9,"order":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The text before the first bracket is 19 characters long, so the brackets start at column 20.
    // The outer object is level 1, the 63rd bracket at column 82 reaches level 64, and the one at
    // column 83 is too deep. The case holds a bare pointer, so the string must outlive the loop.
    const Case kDeep{deep.c_str(),
                     "invalid JSON: nested deeper than 64 levels at line 1, column 83"};
    // Too deep after a syntax error: the depth is what is reported.
    const std::string brokenThenDeep = R"({"timer":9,"order":x)" + std::string(100, '[');
    // The stray x moves the brackets one column to the right, hence 84.
    const Case kBrokenThenDeep{brokenThenDeep.c_str(),
                               "invalid JSON: nested deeper than 64 levels at line 1, column 84"};
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    cases.push_back(kDeep);
    cases.push_back(kBrokenThenDeep);
    for (const Case& c : cases) {
        // A fresh record for each case, so one failure cannot spoil the next.
        Doc d = Filled();
        const std::string before = ToJson(d);
        JsonResult r = FromJsonOverwrite(c.text, d);
        // Keeps a failure message readable when the document is 200000 brackets long.
        const std::string shown = Log::Excerpt(c.text);
        EXPECT_FALSE(r) << shown;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << shown << " -> " << r.error;
        EXPECT_EQ(ToJson(d), before) << shown;
        EXPECT_EQ(d.list.size(), 1u) << shown;
    }
}

TEST(LogExcerptTest, EchoesAStoredValueShortAndPrintable) {
    EXPECT_EQ(Log::Excerpt(R"({"array":[0,1]})"), R"({"array":[0,1]})");
    // The line break, the escape character and the lone 0xff byte become visible escapes, and the
    // backslash is doubled so that it cannot be mistaken for one.
    EXPECT_EQ(Log::Excerpt("a\nb\x1b[2J\\\xff", 64), R"(a\nb\x1b[2J\\\xff)");
    // 0xe5 starts a three-byte UTF-8 sequence and only two bytes are there; the complete
    // characters before it pass unchanged.
    EXPECT_EQ(Log::Excerpt("关卡 \xe5\x85"), "关卡 \\xe5\\x85") << "a cut sequence is escaped";
    const std::string huge(50 * 1024 * 1024, '7');
    // The number is the full size, 50 * 1024 * 1024, not what was cut off.
    EXPECT_EQ(Log::Excerpt(huge, 8), "77777777... (52428800 bytes)");
}

} // namespace
} // namespace ka
