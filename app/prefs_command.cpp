/*
 * Defines the `prefs` command line and carries out the one action it names: list, set or delete.
 * The constructor binds the options to member fields, CLI11 fills them during parsing, and Run
 * reads them afterwards, so Chosen and Run mean something only once the application has parsed.
 * Run keeps a fixed order: check the value, resolve the directory, lock it for a change, open the
 * store, act, save. A step that fails ends the run with a message on stderr and a nonzero code.
 */
#include "app/prefs_command.h"

#include "app/cli_checks.h"
#include "platform/number_text.h"
#include "runtime/data_directory.h"
#include "runtime/data_directory_lock.h"
#include "runtime/prefs_sqlite.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ka {
namespace {

// The end test refuses trailing text: for "12x" the number stops at the x, so `r.ptr` falls short
// of `end` although 12 itself was read.
template <class T> bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto r = FromChars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

/// One line per key, whatever the value holds.
std::string Printable(std::string_view s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        // Doubled to keep the escapes unambiguous: a stored backslash followed by an n prints as
        // `\\n`, a real line feed as `\n`.
        case '\\':
            out += "\\\\";
            break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // fall below 0x20 and be escaped instead of passing through. Byte 0x1B prints as
            // `\x1b`.
            if (static_cast<unsigned char>(ch) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(ch));
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::string FormatValue(const PrefEntry& e) {
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&e.value)) {
        char buf[32];
        auto r = ToChars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    return Printable(std::get<std::string>(e.value));
}

} // namespace

// The subcommands share m_dataDir, and set and delete share m_key; exactly one subcommand is
// required, so they cannot overwrite each other's values. CLI11 keeps references to these members,
// so the object has to stay at its address until parsing is done.
PrefsCommand::PrefsCommand(CLI::App& app) {
    m_prefs = app.add_subcommand("prefs", "Show or change the preference store");
    m_prefs->require_subcommand(1);
    const char* dirHelp = "Data directory (default $XDG_DATA_HOME/knockabout)";
    m_list = m_prefs->add_subcommand("list", "Print every key with its type and value");
    m_list->add_option("--data-dir", m_dataDir, dirHelp)->check(NonEmpty());
    m_set = m_prefs->add_subcommand("set", "Store one value");
    m_set->add_option("key", m_key, "Key")->required();
    m_set->add_option("type", m_type, "Value type")
        ->required()
        ->check(CLI::IsMember({"int", "float", "string"}));
    m_set->add_option("value", m_value, "Value")->required();
    m_set->add_option("--data-dir", m_dataDir, dirHelp)->check(NonEmpty());
    m_delete = m_prefs->add_subcommand("delete", "Remove one key");
    m_delete->add_option("key", m_key, "Key")->required();
    m_delete->add_option("--data-dir", m_dataDir, dirHelp)->check(NonEmpty());
}

bool PrefsCommand::Chosen() const {
    return m_prefs->parsed();
}

int PrefsCommand::Run() const {
    // Check the value before touching the store, so a typo changes nothing.
    int32_t intValue = 0;
    float floatValue = 0;
    if (m_set->parsed()) {
        if (m_type == "int" && !ParseWhole(m_value, intValue)) {
            std::fprintf(stderr, "knockabout: \"%s\" is not an int (32-bit)\n", m_value.c_str());
            return 2;
        }
        // The finite test comes on top of the parse because standard float parsing accepts `inf`
        // and `nan`.
        if (m_type == "float" && (!ParseWhole(m_value, floatValue) || !std::isfinite(floatValue))) {
            std::fprintf(stderr, "knockabout: \"%s\" is not a float\n", m_value.c_str());
            return 2;
        }
    }

    std::string error;
    const std::filesystem::path dir = ResolveDataDirectory(m_dataDir);
    // With the error code overload, a lookup that fails counts as no directory instead of
    // throwing.
    if (std::error_code ec; m_list->parsed() && !std::filesystem::is_directory(dir, ec)) {
        // A mistyped --data-dir is not a store without keys.
        std::fprintf(stderr, "knockabout: there is no data directory at %s\n", dir.c_str());
        return 1;
    }
    // Looking writes nothing, so it needs no lock and works beside a
    // running game; a change waits for no one and refuses a held directory.
    std::unique_ptr<DataDirectoryLock> lock;
    if (!m_list->parsed()) {
        lock = DataDirectoryLock::Acquire(dir, error);
        if (!lock) {
            std::fprintf(stderr, "knockabout: %s\n", error.c_str());
            return 1;
        }
    }
    // Declared after the lock and so destroyed before it: the directory stays held until the store
    // is gone.
    auto store = SqlitePrefStore::Open(dir, error,
                                       m_list->parsed() ? SqlitePrefStore::Access::ReadOnly
                                                        : SqlitePrefStore::Access::ReadWrite);
    if (!store) {
        std::fprintf(stderr, "knockabout: %s\n", error.c_str());
        return 1;
    }
    if (m_list->parsed()) {
        for (const PrefEntry& e : store->List())
            std::printf("%s %s %s\n", Printable(e.key).c_str(),
                        std::string(PrefTypeName(e.Type())).c_str(), FormatValue(e).c_str());
        return 0;
    }
    if (m_set->parsed()) {
        if (m_type == "int")
            store->SetInt(m_key, intValue);
        else if (m_type == "float")
            store->SetFloat(m_key, floatValue);
        else
            store->SetString(m_key, m_value);
    } else if (m_delete->parsed()) {
        store->DeleteKey(m_key);
    }
    if (!store->Save()) {
        std::fprintf(stderr, "knockabout: cannot write the preference store %s\n",
                     store->FilePath().c_str());
        return 1;
    }
    return 0;
}

} // namespace ka
