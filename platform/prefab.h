#pragma once
// Prefab and level templates from JSON files under assets/. A file holds
// one object tree; loading it builds the tree in the template scene (where
// objects get no hooks) and registers the root under its name, for
// Instantiate to copy:
//
//     {
//       "name": "Enemy", "tag": "Enemy", "layer": "Enemy", "active": true,
//       "position": {"x": 0, "y": 0, "z": 5},
//       "rotation": {"x": 0, "y": 180, "z": 0},      Euler degrees
//       "scale": {"x": 1, "y": 1, "z": 1},
//       "components": [
//         {"type": "Enemy", "enabled": true,
//          "fields": {"triggerCooldown": 0.5, "hips": "Hips#Rigidbody"}}
//       ],
//       "children": [ {"name": "Hips", ...} ]
//     }
//
// Only "name" is required; the rest default to the untagged, "Default"
// layer, active, identity pose. Components are created by registered type
// name and their fields read through their field list (platform/reflect.h),
// starting from the component's own defaults; a key that names no field is
// an error here, unlike in JSON documents, so a typo cannot pass silently.
//
// A reference field holds null or a path from the root, as Transform::Find
// takes it ("Arm/Fist"; "." is the root itself). The path resolves to what
// the field's type accepts: the object, its Transform, or its first
// component of a fitting type; "Arm/Fist#Rigidbody" names the component by
// registered type instead. A path starting with "@" names another loaded
// template ("@Missile", "@Missile/Body#Rigidbody"), which copies keep
// pointing at, as projectile templates need.
//
// A child entry with the key "prefab" places a deep copy of another loaded
// template there, so that a level can stand enemies without repeating their
// rigs:
//
//     {"prefab": "Enemy", "name": "Enemy 2", "active": false,
//      "position": {"x": 2, "z": 6}, "rotation": {"y": 180}}
//
// The copy takes the entry's name; "position", "rotation", "scale" and
// "active" replace the template root's values where the entry has them (a
// given vector's missing axes default as in any entry), the rest is the
// template's own. No other key is allowed: components and children come
// from the template. The copy is taken when the file loads, so later loads
// of that template do not change it. References of the file reach into it
// like any part of the tree ("Enemy 2#Enemy", "Enemy 2/Head").
//
// LoadDirectory loads a file after the files of the same directory whose
// templates it places or names with "@", and tries failed files again while
// that still registers something, so file names need no particular order.
//
// Nesting is bounded: a text nested deeper than 64 arrays and objects, or
// objects nested more than 32 levels (placed templates included), is
// refused with the depth and where it was reached.
//
// A load is all or nothing: a malformed file, an unknown key, component
// type or field, a value of the wrong type, a placed template that is not
// loaded or a reference that does not resolve registers nothing, and the
// error names the file, the object path and the field or template:
//   assets/prefabs/enemy.json: Enemy/Arm: component "Rigidbody" field "mass": expected a number
//   assets/levels/level_02.json: Level 2/Enemy 1: no template "Enemy" is loaded
// Main thread only; templates live as long as the engine that holds them.

#include "platform/game_object.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

/// The outcome of a load.
struct PrefabResult {
    std::string error;          ///< empty when the template was registered
    GameObject* root = nullptr; ///< the registered template
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

/// Templates by name.
class Prefabs {
public:
    /// Loads one file; errors name the file as `file` spells it. A root
    /// named one of `reservedNames` is refused (names the game's own code
    /// instantiates, which content must not take over).
    static PrefabResult LoadFile(const std::filesystem::path& file,
                                 std::span<const std::string_view> reservedNames = {});
    /// Loads `text` as if read from a file called `fileName`.
    static PrefabResult LoadText(std::string_view text, std::string_view fileName,
                                 std::span<const std::string_view> reservedNames = {});
    /// Loads every *.json of `dir`, each after the templates of `dir` it
    /// needs, otherwise in name order; returns one error per file that
    /// failed (the others are registered).
    static std::vector<std::string> LoadDirectory(const std::filesystem::path& dir);
    /// The template registered under `name`; nullptr when there is none (or
    /// the engine that held it has gone). Loading the same file again
    /// replaces its template; another file whose root takes a registered
    /// name is refused, naming both files. Hold a Ref, not the pointer,
    /// across loads.
    static GameObject* Get(std::string_view name);
};

} // namespace ka
