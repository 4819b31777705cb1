#include "platform/engine.h"
#include "platform/prefab.h"
#include "runtime/engine_core.h"
#include "runtime/file_text.h"
#include "runtime/json_nesting.h"
#include "runtime/json_reader.h"
#include "runtime/parallel_json_files.h"
#include "runtime/prefab_preparse.h"
#include "runtime/scene_graph.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace ka {
namespace {

using nlohmann::json;

/// Levels of objects a template may nest (the root is level 1). Scene
/// walks recurse once per level; the shipped templates reach 8.
constexpr int kMaxObjectDepth = 32;

/// What a file says about one object, apart from its components and children.
struct ObjectSettings {
    // The initial values stand in for keys the file omits. PlaceTemplate therefore asks the JSON
    // itself whether a key was written, because a default here looks the same as an explicit
    // value.
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    bool active = true;
    Vector3 position;
    Vector3 rotation; // Euler degrees
    Vector3 scale = Vector3::One();
    void VisitFields(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "tag", tag);
        Field(v, "layer", layer);
        Field(v, "active", active);
        Field(v, "position", position);
        Field(v, "rotation", rotation);
        Field(v, "scale", scale);
    }
};

struct ComponentSettings {
    std::string type;
    bool enabled = true;
    void VisitFields(FieldVisitor& v) {
        Field(v, "type", type);
        Field(v, "enabled", enabled);
    }
};

// The record refers to the object by plain pointer and owns nothing, so the object must outlive
// the read.
template <class T> RecordRef RecordOf(T& r) {
    return RecordRef{&r, [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); }};
}

// Chosen over the template for a Component. The pointer becomes void* as a Component* and is cast
// back to that same type, which keeps the round trip valid for derived components.
RecordRef RecordOf(Component& c) {
    return RecordRef{&c,
                     [](void* p, FieldVisitor& v) { static_cast<Component*>(p)->VisitFields(v); }};
}

/// Whether `ref` would take `o`; leaves `ref` as it was.
bool Fits(RefBase& ref, Object* o) {
    // Trying the assignment is the type test. The old target is put back only after a success, so
    // this relies on a refused Assign leaving the reference unchanged.
    Object* old = ref.GetObject();
    if (!ref.Assign(o)) return false;
    ref.Assign(old);
    return true;
}

/// Paths from the prefab's root to what a reference field points at.
class PathReferences final : public JsonReferenceResolver {
public:
    explicit PathReferences(Transform& root) : m_root(root) {}

    // Success is reported through target, while ref is left as it was. JSON null succeeds with a
    // null target; failures fill error. The text is an object path, optionally followed by "#" and
    // a component type.
    bool Resolve(const json& value, RefBase& ref, Object*& target, std::string& error) override {
        target = nullptr;
        if (value.is_null()) return true;
        if (!value.is_string()) {
            error = "expected an object path or null";
            return false;
        }
        const std::string& text = value.get_ref<const std::string&>();
        // "Body/Gun#Turret" splits into path "Body/Gun" and type "Turret". Without "#", find gives
        // npos and substr keeps the whole text as the path.
        const auto hash = text.find('#');
        const std::string path = text.substr(0, hash);
        Transform* t = nullptr;
        if (path.starts_with('@')) {
            // Another registered template ("@Missile", "@Missile/Body").
            const auto slash = path.find('/');
            // The name starts after "@", so its length is slash - 1: in "@Missile/Body" the slash
            // is at index 8 and 7 characters are taken.
            const std::string name = path.substr(1, slash == std::string::npos ? slash : slash - 1);
            GameObject* other = Prefabs::Get(name);
            if (!other) {
                error = "no template \"" + name + "\" is loaded";
                return false;
            }
            t = slash == std::string::npos ? &other->GetTransform()
                                           : other->GetTransform().Find(path.substr(slash + 1));
        } else {
            // An empty path means the root, so "#Turret" names a component on the prefab's root
            // object.
            t = path.empty() || path == "." ? &m_root : m_root.Find(path);
        }
        if (!t) {
            error = "no object \"" + path + "\"";
            return false;
        }
        GameObject& go = t->GetGameObject();
        if (hash != std::string::npos) {
            const std::string type = text.substr(hash + 1);
            // The first component with this type name decides. If it does not fit, the search
            // stops with an error and does not go on to a second one of the same type.
            for (const auto& c : go.Components())
                if (type == c->TypeName()) {
                    if (Fits(ref, c.get())) {
                        target = c.get();
                        return true;
                    }
                    error = "\"" + text + "\" does not fit this reference";
                    return false;
                }
            error = "no component \"" + type + "\" on \"" + path + "\"";
            return false;
        }
        // Order matters when several candidates would fit: the game object is tried first, then
        // its transform, then the components in their own order.
        std::vector<Object*> candidates{&go, t};
        for (const auto& c : go.Components())
            candidates.push_back(c.get());
        for (Object* o : candidates)
            if (Fits(ref, o)) {
                target = o;
                return true;
            }
        error = "\"" + text + "\" has nothing that fits this reference";
        return false;
    }

private:
    Transform& m_root;
};

struct PendingFields {
    // Points at a component attached to an object in the staging tree, which keeps it alive until
    // the fields are read.
    Component* component;
    std::string type;
    // Points into the parsed document, so that document must live until Build has read it. Null
    // means the entry had no "fields" key.
    const json* fields;
    std::string path;
};

/// Builds one file's tree in a staging scene of its own; only a complete,
/// checked tree moves to the template scene.
class Builder {
public:
    explicit Builder(std::string fileName) : m_file(std::move(fileName)) {}

    PrefabResult Build(std::string_view text) {
        json doc;
        if (std::string why = Parse(text, doc); !why.empty()) return Fail(why);
        return Build(doc);
    }

    /// Why `text` is no prefab file at all (empty, or not JSON), with `doc`
    /// parsed when it is one.
    static std::string Parse(std::string_view text, json& doc) {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "the file is empty";
        try {
            if (std::string deep = ParseJsonWithin(text, doc); !deep.empty())
                return "invalid JSON: " + deep;
        } catch (const std::exception& e) {
            std::string what = e.what();
            if (auto close = what.find("] ");
                what.starts_with("[json.") && close != std::string::npos)
                what.erase(0, close + 2);
            return "invalid JSON: " + what;
        }
        return {};
    }

    PrefabResult Build(const json& doc) {
        Scene staging("prefab staging", Scene::Kind::Template);
        GameObject* root = BuildObject(doc, staging, nullptr, "", 1);
        if (!root) return {m_error, nullptr};
        PathReferences refs(root->GetTransform());
        for (const PendingFields& p : m_pending) {
            if (!p.fields) continue;
            if (!p.fields->is_object())
                return Fail(p.path + ": component \"" + p.type +
                            "\" \"fields\": expected an object");
            JsonResult r = ReadJsonOverwrite(*p.fields, RecordOf(*p.component),
                                             {.rejectUnknownKeys = true, .references = &refs});
            if (!r) return Fail(p.path + ": component \"" + p.type + "\" " + r.error);
        }
        for (const PendingFields& p : m_pending) {
            const std::string wrong = p.component->CheckFields();
            if (!wrong.empty()) return Fail(p.path + ": component \"" + p.type + "\" " + wrong);
        }
        SceneGraph::MoveToScene(*root, SceneManager::TemplateScene());
        return {{}, root};
    }

private:
    PrefabResult Fail(std::string what) {
        m_error = m_file + ": " + what;
        return {m_error, nullptr};
    }
    // Records the message through Fail and returns null for BuildObject to pass up; Build then
    // returns m_error. An empty path, as for a root whose name is not yet known, leaves just the
    // file name in front.
    GameObject* FailObject(const std::string& path, const std::string& what) {
        Fail(path.empty() ? what : path + ": " + what);
        return nullptr;
    }

    // Creates one object, then its components, then its children by recursion. The where argument
    // is a provisional location for messages until the name has been read. Null means m_error is
    // already set, and callers stop at once.
    GameObject* BuildObject(const json& desc, Scene& scene, Transform* parent,
                            const std::string& where, int depth) {
        if (!desc.is_object()) return FailObject(where, "expected an object");
        if (depth > kMaxObjectDepth) return FailObject(where, TooDeep(depth));
        ObjectSettings s;
        // Read by hand ahead of the other settings, so that later errors can give the object's
        // real path.
        const auto name = desc.find("name");
        if (name == desc.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return FailObject(where, "\"name\": expected a non-empty string");
        s.name = name->get<std::string>();
        // Swaps the last part of the provisional location for the name: "Ship/children[0]" with
        // name "Gun" becomes "Ship/Gun".
        const std::string path = parent ? where.substr(0, where.rfind('/') + 1) + s.name : s.name;
        JsonResult r = ReadJsonOverwrite(desc, RecordOf(s));
        if (!r) return FailObject(path, r.error);
        // Branches off before the key check below, because a placed template accepts a different
        // and smaller set of keys.
        if (auto nested = desc.find("prefab"); nested != desc.end()) {
            if (!parent)
                return FailObject(path, "\"prefab\": a template is placed only as a child");
            return PlaceTemplate(desc, *nested, s, *parent, path, depth);
        }
        // ObjectSettings does not cover "components" and "children", so the permitted keys are
        // compared here against a full list, which catches misspelled ones.
        for (const auto& [key, value] : desc.items()) {
            static constexpr std::string_view kKeys[] = {"name",   "tag",        "layer",
                                                         "active", "position",   "rotation",
                                                         "scale",  "components", "children"};
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                return FailObject(path, "unknown key \"" + key + "\"");
        }
        const int layer = Layers::NameToLayer(s.layer);
        if (layer < 0) return FailObject(path, "layer \"" + s.layer + "\" is not defined");

        // A child is created under its parent; only the root needs the staging scene named.
        GameObject& go =
            parent ? GameObject::Create(s.name, *parent) : GameObject::CreateIn(scene, s.name);
        go.SetTag(s.tag);
        go.SetLayer(layer);
        go.SetActive(s.active);
        go.GetTransform().SetLocalPosition(s.position);
        go.GetTransform().SetLocalEulerAngles(s.rotation);
        go.GetTransform().SetLocalScale(s.scale);

        if (auto comps = desc.find("components"); comps != desc.end()) {
            if (!comps->is_array()) return FailObject(path, "\"components\": expected an array");
            for (std::size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                const std::string at = "components[" + std::to_string(i) + "]";
                if (!c.is_object()) return FailObject(path, at + ": expected an object");
                ComponentSettings cs;
                if (JsonResult cr = ReadJsonOverwrite(c, RecordOf(cs)); !cr)
                    return FailObject(path, at + ": " + cr.error);
                for (const auto& [key, value] : c.items())
                    if (key != "type" && key != "enabled" && key != "fields")
                        return FailObject(path, at + ": unknown key \"" + key + "\"");
                // A missing "type" leaves cs.type empty, so it ends in the same error as an
                // unknown one unless that name is registered.
                std::unique_ptr<Component> made = ComponentRegistry::Create(cs.type);
                if (!made) return FailObject(path, "unknown component type \"" + cs.type + "\"");
                Component& attached = go.Attach(std::move(made));
                attached.SetEnabled(cs.enabled);
                auto fields = c.find("fields");
                // Queued even without "fields", because the component still has to pass
                // CheckFields.
                m_pending.push_back(
                    {&attached, cs.type, fields == c.end() ? nullptr : &*fields, path});
            }
        }
        if (auto kids = desc.find("children"); kids != desc.end()) {
            if (!kids->is_array()) return FailObject(path, "\"children\": expected an array");
            // The index in the provisional path identifies a child whose name is missing or
            // invalid.
            for (std::size_t i = 0; i < kids->size(); ++i)
                if (!BuildObject((*kids)[i], scene, &go.GetTransform(),
                                 path + "/children[" + std::to_string(i) + "]", depth + 1))
                    return nullptr;
        }
        return &go;
    }

    /// A copy of another loaded template in place of a child entry; the
    /// entry's own name, pose and active flag win over the template's.
    GameObject* PlaceTemplate(const json& desc, const json& prefab, const ObjectSettings& s,
                              Transform& parent, const std::string& path, int depth) {
        if (!prefab.is_string() || prefab.get_ref<const std::string&>().empty())
            return FailObject(path, "\"prefab\": expected a template name");
        for (const auto& [key, value] : desc.items()) {
            static constexpr std::string_view kKeys[] = {"prefab",   "name",     "active",
                                                         "position", "rotation", "scale"};
            if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                return FailObject(path, "unknown key \"" + key +
                                            "\" (a placed template takes only its name, pose "
                                            "and active flag)");
        }
        // Copied components are not added to m_pending, so Build neither fills nor checks them
        // again.
        const std::string& name = prefab.get_ref<const std::string&>();
        const GameObject* original = Prefabs::Get(name);
        if (!original) return FailObject(path, "no template \"" + name + "\" is loaded");
        // Templates placed in templates could otherwise stack up a tree
        // deeper than any one file may be.
        if (const int total = depth - 1 + TreeHeight(original->GetTransform());
            total > kMaxObjectDepth)
            return FailObject(path, "placing \"" + name + "\" here: " + TreeHeightError(total));
        // A copy in the staging scene gets no hooks, and its references into
        // itself already point at its own parts.
        GameObject& go = Instantiate(*original, &parent);
        // The name is required and so is always replaced. The other settings are applied only when
        // written: an entry without "scale" holds (1, 1, 1) in s, which would otherwise overwrite
        // a template scaled to 2.
        go.SetName(s.name);
        Transform& t = go.GetTransform();
        if (desc.contains("position")) t.SetLocalPosition(s.position);
        if (desc.contains("rotation")) t.SetLocalEulerAngles(s.rotation);
        if (desc.contains("scale")) t.SetLocalScale(s.scale);
        if (desc.contains("active")) go.SetActive(s.active);
        return &go;
    }

    static std::string TooDeep(int depth) {
        return "objects nested " + std::to_string(depth) + " deep; at most " +
               std::to_string(kMaxObjectDepth) + " levels are allowed";
    }
    static std::string TreeHeightError(int total) {
        return "objects would nest " + std::to_string(total) + " deep; at most " +
               std::to_string(kMaxObjectDepth) + " levels are allowed";
    }
    /// Levels of objects from `t` down, itself included; a loaded template is
    /// never deeper than kMaxObjectDepth, so the walk is bounded.
    static int TreeHeight(const Transform& t) {
        // A leaf has nothing below it and returns 1; a parent adds 1 to its tallest child.
        int below = 0;
        for (const Transform* child : t.Children())
            below = std::max(below, TreeHeight(*child));
        return below + 1;
    }

    std::string m_file;
    std::string m_error;
    // Never cleared, so a Builder serves for a single Build; LoadText makes a new one each time.
    std::vector<PendingFields> m_pending;
};

/// The templates a file's text names: placed ones ("prefab") and referenced
/// ones ("@Name/..."). A guess from the text alone, good enough to order a
/// directory; the load itself decides.
void CollectNeeds(const json& value, std::vector<std::string>& needs, int depth = 0) {
    // The text was checked for nesting before it was parsed; this keeps the
    // walk bounded should a caller forget.
    if (depth > kMaxJsonNesting) return;
    if (value.is_object()) {
        for (const auto& [key, v] : value.items()) {
            // This string is taken as a name and not searched further. The key counts at any
            // level, including inside component fields.
            if (key == "prefab" && v.is_string())
                needs.push_back(v.get<std::string>());
            else
                CollectNeeds(v, needs, depth + 1);
        }
    } else if (value.is_array()) {
        for (const json& v : value)
            CollectNeeds(v, needs, depth + 1);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The name ends at the first "/" or "#". If there is neither, npos - 1 is still larger
        // than the text and substr takes the rest. A lone "@" is skipped.
        if (text.size() > 1 && text[0] == '@')
            needs.push_back(text.substr(1, text.find_first_of("/#") - 1));
    }
}

using Registered = EngineCore::Prefab;

// The std::less<> comparator allows lookup by string_view without building a std::string.
std::map<std::string, Registered, std::less<>>& Registry() {
    return EngineCore::Get().prefabs;
}

} // namespace

namespace {

/// A template file's parse, on a worker, with the root's name and the
/// templates it names noted for ordering its directory.
bool ParsePrefabText(ParsedJsonFile& f) {
    if (!Builder::Parse(f.text, f.doc).empty()) return false;
    if (f.doc.is_object()) {
        if (auto n = f.doc.find("name"); n != f.doc.end() && n->is_string()) f.name = *n;
        CollectNeeds(f.doc, f.needs);
    }
    return true;
}

/// The file as read ahead for this engine, when it was.
bool TakePreparsed(const std::filesystem::path& file, ParsedJsonFile& out) {
    ParallelJsonFiles* ahead = EngineCore::Get().preparsedTemplates.get();
    return ahead && ahead->TakeListed(file, out);
}

/// The *.json files of `dir` in name order; `ec` says when it cannot be listed.
std::vector<std::filesystem::path> JsonFilesOf(const std::filesystem::path& dir,
                                               std::error_code& ec) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

/// Registers what a build made under its root's name.
PrefabResult Register(PrefabResult r, std::string_view fileName,
                      std::span<const std::string_view> reservedNames) {
    if (!r) return r;
    const std::string& name = r.root->Name();
    auto refuse = [&](std::string why) {
        // Nothing was registered: the staged tree goes at the end of the frame.
        Destroy(*r.root);
        return PrefabResult{std::string(fileName) + ": " + why, nullptr};
    };
    if (std::find(reservedNames.begin(), reservedNames.end(), name) != reservedNames.end())
        return refuse("the name \"" + name +
                      "\" belongs to one of the game's own templates; give the root another name");
    auto it = Registry().find(name);
    if (it != Registry().end() && it->second.root && it->second.file != fileName)
        return refuse("the name \"" + name + "\" is already taken by " + it->second.file +
                      "; every template needs a name of its own");
    Registered& slot = Registry()[name];
    if (GameObject* old = slot.root.Get(); old && old != r.root) Destroy(*old);
    slot = {r.root, std::string(fileName)};
    return r;
}

/// Builds a tree from `text` or, when the caller has parsed it already,
/// from `doc`.
PrefabResult BuildAndRegister(std::string_view text, const json* doc, std::string_view fileName,
                              std::span<const std::string_view> reservedNames) {
    PrefabResult r;
    try {
        Builder b{std::string(fileName)};
        r = doc ? b.Build(*doc) : b.Build(text);
    } catch (const std::exception& e) {
        return {std::string(fileName) + ": " + e.what(), nullptr};
    }
    return Register(std::move(r), fileName, reservedNames);
}

} // namespace

PrefabResult Prefabs::LoadText(std::string_view text, std::string_view fileName,
                               std::span<const std::string_view> reservedNames) {
    return BuildAndRegister(text, nullptr, fileName, reservedNames);
}

PrefabResult Prefabs::LoadFile(const std::filesystem::path& file,
                               std::span<const std::string_view> reservedNames) {
    if (ParsedJsonFile ahead; TakePreparsed(file, ahead)) {
        if (!ahead.unreadable.empty()) return {ahead.unreadable, nullptr};
        return BuildAndRegister(ahead.text, ahead.parsed ? &ahead.doc : nullptr, file.string(),
                                reservedNames);
    }
    std::string text;
    if (std::string why = ReadRegularFile(file, text); !why.empty()) return {why, nullptr};
    return LoadText(text, file.string(), reservedNames);
}

std::shared_ptr<ParallelJsonFiles>
PreparseTemplateFiles(std::span<const std::filesystem::path> dirs) {
    std::vector<std::filesystem::path> paths;
    for (const auto& dir : dirs) {
        std::error_code ec;
        for (auto& p : JsonFilesOf(dir, ec))
            paths.push_back(std::move(p));
    }
    return std::make_shared<ParallelJsonFiles>(std::move(paths), ParsePrefabText);
}

std::vector<std::string> Prefabs::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    const std::vector<std::filesystem::path> paths = JsonFilesOf(dir, ec);
    if (ec) return {dir.string() + ": cannot read the directory: " + ec.message()};

    struct File {
        std::filesystem::path path;
        std::string text;
        std::string unreadable; // why, when the file cannot be read
        std::string name;       // the root's, when the text tells
        std::vector<std::string> needs;
        json doc;            // the text parsed, once for the ordering and the load
        bool parsed = false; // otherwise its load says why
    };
    // Parsing is most of a directory's load: files not read ahead are
    // parsed on workers meanwhile.
    std::vector<ParsedJsonFile> ahead(paths.size());
    std::vector<std::filesystem::path> rest;
    std::vector<std::size_t> restAt;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!TakePreparsed(paths[i], ahead[i])) {
            rest.push_back(paths[i]);
            restAt.push_back(i);
        }
    if (!rest.empty()) {
        ParallelJsonFiles read(std::move(rest), ParsePrefabText);
        for (std::size_t j = 0; j < read.Size(); ++j)
            ahead[restAt[j]] = read.Take(j);
    }
    std::vector<File> files;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ParsedJsonFile& r = ahead[i];
        files.push_back({paths[i], std::move(r.text), std::move(r.unreadable), std::move(r.name),
                         std::move(r.needs), std::move(r.doc), r.parsed});
    }

    // A file that places or names another template of this directory loads
    // after it, so that a placed copy is taken from the template as this
    // directory defines it. Otherwise name order; a cycle is broken there.
    std::vector<const File*> order;
    std::vector<bool> placed(files.size(), false);
    auto waitsFor = [&](const File& f, std::size_t other) {
        const std::string& name = files[other].name;
        return !placed[other] && !name.empty() && name != f.name &&
               std::find(f.needs.begin(), f.needs.end(), name) != f.needs.end();
    };
    while (order.size() < files.size()) {
        std::size_t pick = files.size();
        for (std::size_t i = 0; i < files.size() && pick == files.size(); ++i) {
            if (placed[i]) continue;
            bool ready = true;
            for (std::size_t j = 0; j < files.size() && ready; ++j)
                ready = !waitsFor(files[i], j);
            if (ready) pick = i;
        }
        if (pick == files.size())
            pick = static_cast<std::size_t>(std::find(placed.begin(), placed.end(), false) -
                                            placed.begin());
        placed[pick] = true;
        order.push_back(&files[pick]);
    }

    // Files whose load failed are tried again while a round still registers
    // something, in case the text misled the ordering.
    std::vector<std::string> errors;
    while (!order.empty()) {
        std::vector<const File*> failed;
        errors.clear();
        for (const File* f : order) {
            PrefabResult r =
                f->unreadable.empty()
                    ? BuildAndRegister(f->text, f->parsed ? &f->doc : nullptr, f->path.string(), {})
                    : PrefabResult{f->unreadable, nullptr};
            if (!r) {
                failed.push_back(f);
                errors.push_back(r.error);
            }
        }
        if (failed.size() == order.size()) break;
        order = std::move(failed);
    }
    return errors;
}

GameObject* Prefabs::Get(std::string_view name) {
    auto it = Registry().find(name);
    // Null for an unknown name and also for a slot whose root reference is empty, so callers need
    // just one test.
    return it == Registry().end() ? nullptr : it->second.root.Get();
}

} // namespace ka
