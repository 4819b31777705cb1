// The overwrite reader on a record with every kind of field: any text is
// read or refused whole, and what it reads writes back to the same text.

#include "platform/json.h"
#include "platform/transform.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ka {

enum class FuzzSide { Left, Right, Up };
template <> struct EnumNames<FuzzSide> {
    static constexpr std::string_view kNames[] = {"Left", "Right", "Up"};
};

namespace {

struct Inner {
    bool flag = false;
    std::string text;
    int32_t count = 0;
    std::vector<float> values;
    void VisitFields(FieldVisitor& v) {
        Field(v, "flag", flag);
        Field(v, "text", text);
        Field(v, "count", count, 0, 1000);
        Field(v, "values", values);
    }
};

struct Everything {
    bool b = false;
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Vector3 v;
    Quaternion q;
    Color c;
    FuzzSide e = FuzzSide::Left;
    Ref<Transform> ref;
    Inner record;
    std::vector<int32_t> ints;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    std::vector<Inner> records;
    std::vector<std::vector<int32_t>> nested;
    float bounded = 1;
    void VisitFields(FieldVisitor& visitor) {
        Field(visitor, "b", b);
        Field(visitor, "i", i);
        Field(visitor, "l", l);
        Field(visitor, "f", f);
        Field(visitor, "d", d);
        Field(visitor, "s", s);
        Field(visitor, "v", v);
        Field(visitor, "q", q);
        Field(visitor, "c", c);
        Field(visitor, "e", e);
        Field(visitor, "ref", ref);
        Field(visitor, "record", record);
        Field(visitor, "ints", ints);
        Field(visitor, "bools", bools);
        Field(visitor, "strings", strings);
        Field(visitor, "records", records);
        Field(visitor, "nested", nested);
        Field(visitor, "bounded", bounded, -1.0f, 1.0f);
    }
};

} // namespace
} // namespace ka

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ka;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Everything record;
    const std::string before = ToJson(record);
    const JsonResult read = FromJsonOverwrite(text, record);
    if (!read) {
        // All or nothing: a refused text changed nothing.
        if (ToJson(record) != before) std::abort();
        return 0;
    }
    // What was read writes out as a document that reads back to itself.
    const std::string written = ToJson(record);
    Everything again;
    if (!FromJsonOverwrite(written, again) || ToJson(again) != written) std::abort();
    return 0;
}
