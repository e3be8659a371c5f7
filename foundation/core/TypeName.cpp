/*
 * Turns a type_info into a readable class name. The compiler's name is demangled,
 * anonymous-namespace markers are cut out, then template arguments are dropped and each remaining
 * "::" becomes a dot; the short form keeps what follows the last dot.
 */
#include "foundation/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Ostrel::Core {

namespace {

// The demangler returns a malloc'ed buffer, so it is released with free. If demangling fails, the
// raw name is returned.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// "a::b::C<x::Y>" -> "a.b.C"
std::string StripTemplates(const std::string& name) {
    std::string out;
    // Nesting level of angle brackets; text is kept only at level 0, so nested arguments vanish
    // too.
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0) {
            if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
                out.push_back('.');
                ++i;
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

}  // namespace

std::string FullTypeName(const std::type_info& type) {
    std::string name = Demangle(type.name());
    // Classes local to one file read as if they had no namespace.
    static const std::string kAnonymous = "(anonymous namespace)::";
    // Must run before StripTemplates, which would turn the marker's "::" into a dot and hide it
    // from this search.
    for (size_t p; (p = name.find(kAnonymous)) != std::string::npos;)
        name.erase(p, kAnonymous.size());
    return StripTemplates(name);
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = FullTypeName(type);
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Ostrel::Core
