/*
 * Reads a JSON document over an existing record, leaving fields the document does not mention as
 * they are. FromJsonOverwrite parses the text and hands it to ReadJsonOverwrite, which sends an
 * OverwriteReader through the record's fields to check everything first. The reader looks each
 * field up by name, converts it and either notes the value or, in an applying walk, writes it.
 * Simple documents finish by writing the notes; those with arrays or copies take a second walk.
 * The first error stops further reading and comes back with the path to its field.
 */
#include "runtime/json_reader.h"

#include "runtime/json_nesting.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

namespace ka {
namespace {

using nlohmann::json;

// Converts any JSON number that holds a whole value fitting I, and leaves `out` untouched
// otherwise. The parser stores non-negative integers as unsigned, negative ones as signed and the
// rest as doubles, so each form has its own range check.
template <class I> bool ToInteger(const json& j, I& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        // Compared as uint64_t before narrowing: 3000000000 fails for int32_t here instead of
        // wrapping to a negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto s = j.get<int64_t>();
        if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) return false;
        out = static_cast<I>(s);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is an integer written by a tool that only knows doubles.
        const double d = j.get<double>();
        if (std::trunc(d) != d) return false;
        // The upper bound is written as -min because that is a power of two and exact as a double.
        // The largest int64_t is not: it would round up to 2^63, and a check with > would let 2^63
        // through to an overflowing cast. Infinities pass the trunc test above and are stopped
        // here.
        if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<I>::min()))
            return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

/// One walk over the field list. The checking walk writes nothing to the
/// record: it notes each value it would write, and those notes are applied
/// once the whole document has been found to fit, so a read cannot fail half
/// way. Arrays and copies are the exception: array elements are written
/// through the element type's own visit, and a copy (NextIsCopy) lives only
/// during its visit, so a document that sets one is applied by a second,
/// applying walk (which cannot fail once the check passed).
class OverwriteReader final : public FieldVisitor {
public:
    // Both the document and the options are kept by reference and must outlive the reader.
    OverwriteReader(const json& object, const JsonReadOptions& options, bool apply)
        : m_options(options), m_apply(apply), m_object(&object) {}

    const std::string& Error() const { return m_error; }
    /// The checking walk met a field it cannot note for later (an array, a
    /// copy): the document is applied by an applying walk instead.
    bool NeedsApplyingWalk() const { return m_needsApplyingWalk; }
    /// Writes what the checking walk noted; the document (whose strings the
    /// notes point into) must still be alive.
    void ApplyStaged() {
        // Notes are written in the order they were taken. The kind is the only record of what type
        // the untyped target has, so it must match what Put, PutString or PutReference stored.
        for (const Staged& w : m_staged) {
            switch (w.kind) {
            case Staged::Kind::Bool:
                *static_cast<bool*>(w.target) = w.b;
                break;
            case Staged::Kind::Int32:
                *static_cast<int32_t*>(w.target) = w.i32;
                break;
            case Staged::Kind::Int64:
                *static_cast<int64_t*>(w.target) = w.i64;
                break;
            case Staged::Kind::Float:
                *static_cast<float*>(w.target) = w.f;
                break;
            case Staged::Kind::Double:
                *static_cast<double*>(w.target) = w.d;
                break;
            case Staged::Kind::String:
                if (w.s)
                    *static_cast<std::string*>(w.target) = *w.s;
                else
                    static_cast<std::string*>(w.target)->clear();
                break;
            case Staged::Kind::Reference:
                static_cast<RefBase*>(w.target)->Assign(w.o);
                break;
            }
        }
        m_staged.clear();
    }

    void Top(RecordRef record) { ReadRecord(*m_object, record); }

    void Bool(std::string_view n, bool& v) override {
        if (const json* j = Find(n)) {
            if (!j->is_boolean()) return Fail(n, "expected true or false");
            Put(v, j->get<bool>());
        }
    }
    void Int32(std::string_view n, int32_t& v) override { Integer(n, v); }
    void Int64(std::string_view n, int64_t& v) override { Integer(n, v); }
    void Float(std::string_view n, float& v) override {
        // Find gives null for a field the document lacks, and the value then stays as it was. The
        // other field visitors work the same way.
        if (const json* j = Find(n)) {
            if (!j->is_number()) return Fail(n, "expected a number");
            // The finite check comes after the narrowing, since 1e39 is a fine double but infinite
            // as a float.
            const auto f = static_cast<float>(j->get<double>());
            if (!std::isfinite(f)) return Fail(n, "number out of range");
            Put(v, f);
        }
    }
    void Double(std::string_view n, double& v) override {
        if (const json* j = Find(n)) {
            if (!j->is_number()) return Fail(n, "expected a number");
            // The parser turns 1e400 into infinity.
            if (!std::isfinite(j->get<double>())) return Fail(n, "number out of range");
            Put(v, j->get<double>());
        }
    }
    void BoundedInt32(std::string_view n, int32_t& v, int32_t min, int32_t max) override {
        if (const json* j = Find(n)) {
            int32_t parsed{};
            // Integer has already recorded the error when it returns false.
            if (!Integer(n, *j, parsed)) return;
            if (parsed < min || parsed > max) return OutOfBounds(n, min, max);
            Put(v, parsed);
        }
    }
    void BoundedFloat(std::string_view n, float& v, float min, float max) override {
        if (const json* j = Find(n)) {
            if (!j->is_number()) return Fail(n, "expected a number");
            const auto f = static_cast<float>(j->get<double>());
            // Both limits are allowed values. The comparison is made on the float that would be
            // stored, not on the double in the document.
            if (!std::isfinite(f) || f < min || f > max) return OutOfBounds(n, min, max);
            Put(v, f);
        }
    }
    void String(std::string_view n, std::string& v) override {
        if (const json* j = Find(n)) {
            if (j->is_null()) {
                // A JSON null empties the string, unlike a missing field, which keeps it.
                PutString(v, nullptr);
            } else if (!j->is_string()) {
                return Fail(n, "expected a string");
            } else {
                // Only the address is passed on, so the checking walk copies no text; the document
                // must stay alive until the notes are applied.
                PutString(v, &j->get_ref<const std::string&>());
            }
        }
    }
    void Vec3(std::string_view n, Vector3& v) override {
        Components(n, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
    }
    void Quat(std::string_view n, Quaternion& v) override {
        Components(n, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
    }
    void Colour(std::string_view n, Color& v) override {
        Components(n, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}});
    }
    void Enum(std::string_view n, int32_t& v, std::span<const std::string_view> names) override {
        const json* j = Find(n);
        if (!j) return;
        // The stored value is the position of the name in the list: with "idle", "walk", "run",
        // the string "walk" gives 1. The match is exact, and a number is refused like an unknown
        // name.
        if (j->is_string()) {
            const auto& s = j->get_ref<const std::string&>();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
                    Put(v, static_cast<int32_t>(i));
                    return;
                }
        }
        std::string what = "expected one of";
        for (std::size_t i = 0; i < names.size(); ++i)
            what += (i ? ", \"" : " \"") + std::string(names[i]) + "\"";
        Fail(n, what);
    }
    void Reference(std::string_view n, RefBase& ref) override {
        const json* j = Find(n);
        // Without a resolver references keep their targets. The lookup above still has to happen,
        // so that the key counts as known when unknown keys are rejected.
        if (!j || !m_options.references) return;
        Object* target = nullptr;
        std::string why;
        if (!m_options.references->Resolve(*j, ref, target, why)) return Fail(n, why);
        PutReference(ref, target);
    }
    void NextIsCopy() override { m_nextIsCopy = true; }
    void Record(std::string_view n, RecordRef r) override {
        if (const json* j = Find(n)) {
            if (!j->is_object()) return Fail(n, "expected an object");
            // The name joins the path only for the nested read; the failure above adds it by
            // itself through Fail.
            Enter(n);
            ReadRecord(*j, r);
            Leave(n);
        }
    }
    void Array(std::string_view n, ArrayRef& a) override {
        const json* j = Find(n);
        if (!j) return;
        if (!j->is_array()) return Fail(n, "expected an array");
        const std::size_t count = j->size();
        Enter(n);
        if (m_apply) {
            // Replaced as a whole: old elements do not leak into new ones.
            a.Resize(0);
            a.Resize(count);
            for (std::size_t i = 0; i < count && m_error.empty(); ++i)
                Element(i, (*j)[i], [&] { a.VisitElement(i, *this); });
        } else {
            // Elements are checked against a scratch element appended for
            // the purpose, so the existing ones are never written. Their
            // values are not staged: an array read needs the applying walk.
            m_needsApplyingWalk = true;
            // With 3 elements held and 5 in the document, the array grows to 4, all five values
            // are checked in slot 3, and it shrinks back to 3. Put still takes notes that point
            // into that slot, which is then gone, so they must not be applied; the flag set above
            // sees to that, also for an empty array.
            const std::size_t old = a.Size();
            a.Resize(old + 1);
            for (std::size_t i = 0; i < count && m_error.empty(); ++i)
                Element(i, (*j)[i], [&] { a.VisitElement(old, *this); });
            a.Resize(old);
        }
        Leave(n);
    }

private:
    struct Part {
        const char* key;
        float* value;
    };

    // A value the checking walk will write once the document fits.
    struct Staged {
        enum class Kind : uint8_t { Bool, Int32, Int64, Float, Double, String, Reference };
        Kind kind;
        void* target;
        // `kind` says which member is live. Pointers refer to the document or to objects owned
        // elsewhere; nothing here is freed.
        union {
            bool b;
            int32_t i32;
            int64_t i64;
            float f;
            double d;
            const std::string* s; // null: clear
            Object* o;
        };
    };

    // The single point where a number or bool is either written or noted. Going through it keeps
    // the checking walk from touching the record.
    template <class T> void Put(T& v, T x) {
        if (m_apply) {
            v = x;
            return;
        }
        Staged w{};
        w.target = &v;
        if constexpr (std::is_same_v<T, bool>) {
            w.kind = Staged::Kind::Bool;
            w.b = x;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            w.kind = Staged::Kind::Int32;
            w.i32 = x;
        } else if constexpr (std::is_same_v<T, int64_t>) {
            w.kind = Staged::Kind::Int64;
            w.i64 = x;
        } else if constexpr (std::is_same_v<T, float>) {
            w.kind = Staged::Kind::Float;
            w.f = x;
        } else {
            // A new value type fails to compile here until it gets a kind of its own and a case in
            // ApplyStaged.
            static_assert(std::is_same_v<T, double>);
            w.kind = Staged::Kind::Double;
            w.d = x;
        }
        m_staged.push_back(w);
    }
    void PutString(std::string& v, const std::string* x) {
        if (m_apply) {
            if (x)
                v = *x;
            else
                v.clear();
            return;
        }
        Staged w{};
        w.kind = Staged::Kind::String;
        w.target = &v;
        w.s = x;
        m_staged.push_back(w);
    }
    void PutReference(RefBase& ref, Object* target) {
        if (m_apply) {
            ref.Assign(target);
            return;
        }
        Staged w{};
        w.kind = Staged::Kind::Reference;
        w.target = &ref;
        w.o = target;
        m_staged.push_back(w);
    }

    // The path to the value being read, kept as pieces and joined only
    // for an error message: a field name, or an array index.
    struct Step {
        std::string_view name;
        std::size_t index;
    };

    // An array element has no name and its index is already on the path from Element, so nothing
    // is pushed. Leave must get the same name to stay in balance.
    void Enter(std::string_view name) {
        if (!name.empty()) m_path.push_back({name, 0});
    }
    void Leave(std::string_view name) {
        if (!name.empty()) m_path.pop_back();
    }

    // Offers one array element to the visit. The visitor asks for it with an empty name, and Find
    // hands it out once; the reset at the end drops it if nobody asked.
    template <class F> void Element(std::size_t i, const json& value, F visit) {
        m_element = &value;
        m_path.push_back({{}, i});
        visit();
        m_path.pop_back();
        m_element = nullptr;
    }

    void ReadRecord(const json& object, RecordRef r) {
        // Records nest, so the outer record's object and key list are put back at the end. m_seen
        // points at a local vector and must not outlast this call.
        const json* savedObject = m_object;
        std::vector<std::string_view>* savedSeen = m_seen;
        std::vector<std::string_view> seen;
        m_object = &object;
        m_seen = m_options.rejectUnknownKeys ? &seen : nullptr;
        r.VisitFields(*this);
        // Skipped after an error: Find stops noting names then, so the list would be incomplete
        // and good keys would look unknown.
        if (m_seen && m_error.empty())
            for (const auto& [key, value] : object.items()) {
                bool known = false;
                for (std::string_view s : seen)
                    known = known || s == key;
                if (!known) {
                    Fail(key, "no such field");
                    break;
                }
            }
        m_object = savedObject;
        m_seen = savedSeen;
    }

    // Reads a vector, rotation or colour part by part. Parts may be missing: {"x": 1} changes x
    // and leaves the others. A bad later part does no harm to the record, because earlier ones are
    // only noted in the checking walk and an error keeps the notes from being applied.
    void Components(std::string_view n, std::initializer_list<Part> parts) {
        const json* j = Find(n);
        if (!j) return;
        if (!j->is_object()) return Fail(n, "expected an object");
        for (const Part& p : parts) {
            auto it = j->find(p.key);
            if (it == j->end()) continue;
            if (!it->is_number())
                return Fail(n, std::string("\"") + p.key + "\": expected a number");
            // Checked like a float field: 1e300 would become infinity.
            const auto f = static_cast<float>(it->get<double>());
            if (!std::isfinite(f))
                return Fail(n, std::string("\"") + p.key + "\": number out of range");
            Put(*p.value, f);
        }
        if (m_options.rejectUnknownKeys)
            for (const auto& [key, value] : j->items()) {
                bool known = false;
                for (const Part& p : parts)
                    known = known || key == p.key;
                if (!known) return Fail(n, "\"" + key + "\": no such field");
            }
    }

    template <class I> void Integer(std::string_view n, I& v) {
        if (const json* j = Find(n)) {
            I parsed{};
            if (Integer(n, *j, parsed)) Put(v, parsed);
        }
    }
    template <class I> bool Integer(std::string_view n, const json& j, I& parsed) {
        if (!j.is_number()) {
            Fail(n, "expected an integer");
            return false;
        }
        if (!ToInteger(j, parsed)) {
            // Tells the two failures apart: 2.5 gives "expected an integer", while 3e10 for an
            // int32_t is whole and gives "integer out of range".
            Fail(n, j.is_number_float() && std::trunc(j.get<double>()) != j.get<double>()
                        ? "expected an integer"
                        : "integer out of range");
            return false;
        }
        return true;
    }
    template <class N> void OutOfBounds(std::string_view n, N min, N max) {
        std::ostringstream what;
        what << "expected a number from " << min << " to " << max;
        Fail(n, what.str());
    }

    // Field names are never empty; an empty name is the array element being
    // visited.
    const json* Find(std::string_view name) {
        // Taken before the early returns, so that the mark covers just the next field even if that
        // field is absent, and does not leak to a later one.
        const bool copy = std::exchange(m_nextIsCopy, false);
        // A field walk cannot be broken off from here, so after an error every remaining field is
        // treated as absent.
        if (!m_error.empty()) return nullptr;
        if (name.empty()) {
            const json* e = m_element;
            m_element = nullptr;
            return e;
        }
        // Noted whether or not the document has the key: the list holds what the record knows,
        // against which ReadRecord compares the document.
        if (m_seen) m_seen->push_back(name);
        auto it = m_object->find(name);
        if (it == m_object->end()) return nullptr;
        // Only a copy the document really sets forces the second walk.
        if (copy && !m_apply) m_needsApplyingWalk = true;
        return &*it;
    }

    std::string FieldPath(std::string_view name) const {
        // Appended piece by piece: GCC's release build warned of overlapping
        // copies in the temporaries the concatenations made.
        std::string out;
        auto member = [&out](std::string_view part) {
            if (!out.empty()) out.push_back('.');
            out.append(part);
        };
        // A bad "speed" in the third element of "enemies" gives the steps "enemies" and index 2,
        // then the name, and so reads enemies[2].speed.
        for (const Step& st : m_path) {
            if (st.name.empty()) {
                out.push_back('[');
                out.append(std::to_string(st.index));
                out.push_back(']');
            } else {
                member(st.name);
            }
        }
        if (!name.empty()) member(name);
        return out;
    }

    void Fail(std::string_view name, std::string_view what) {
        // The first error is kept; later ones may merely follow from it.
        if (!m_error.empty()) return;
        m_error = "field \"" + FieldPath(name) + "\": " + std::string(what);
    }

    const JsonReadOptions& m_options;
    const bool m_apply;
    const json* m_object;
    const json* m_element = nullptr;
    std::vector<Step> m_path;
    std::vector<std::string_view>* m_seen = nullptr;
    std::string m_error;
    std::vector<Staged> m_staged;
    bool m_needsApplyingWalk = false;
    bool m_nextIsCopy = false;
};

} // namespace

JsonResult ReadJsonOverwrite(const json& object, RecordRef record, const JsonReadOptions& options) {
    if (!object.is_object()) return {"expected a JSON object"};
    try {
        OverwriteReader check(object, options, false);
        check.Top(record);
        if (!check.Error().empty()) return {check.Error()};
        // Applying the notes is enough when each of them points into the record itself. Otherwise
        // they are discarded and a fresh reader walks again, writing directly.
        if (!check.NeedsApplyingWalk()) {
            check.ApplyStaged();
            return {};
        }
        OverwriteReader apply(object, options, true);
        apply.Top(record);
        return {apply.Error()};
    } catch (const std::exception& e) {
        return {std::string("cannot read the document: ") + e.what()};
    }
}

JsonResult FromJsonOverwrite(std::string_view text, RecordRef record) {
    // The notes point to strings inside this document, so it has to live until ReadJsonOverwrite
    // returns.
    json doc;
    try {
        if (std::string deep = ParseJsonWithin(text, doc); !deep.empty())
            return {"invalid JSON: " + deep};
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        // Cuts just past the first "] ", so the message begins with the library's own wording.
        // Text without the tag is kept whole.
        if (auto close = what.find("] "); what.starts_with("[json.") && close != std::string::npos)
            what.erase(0, close + 2);
        return {"invalid JSON: " + what};
    } catch (const std::exception& e) {
        return {std::string("invalid JSON: ") + e.what()};
    }
    return ReadJsonOverwrite(doc, record);
}

} // namespace ka
