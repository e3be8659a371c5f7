/*
 * Turns JSON text into a Document and collects problems, each with the file and a JSON pointer to
 * the spot. LoadDocument() reads the file and hands its text to ParseDocument(), which checks the
 * format and then lets a Parser walk the objects, components or bundle entries. A wrong member is
 * usually reported and left out while parsing goes on, so one pass can report several errors. A
 * returned document can therefore still have errors in the diagnostics; nullopt is kept for
 * failures that leave nothing to use.
 */
#include "engine/content/Document.h"

#include "engine/content/Content.h"
#include "engine/content/ContentLog.h"
#include "engine/io/JsonRead.h"

namespace engine {

using nlohmann::json;

std::string ContentError::ToString() const {
    return "content error: " + file + "#" + pointer + ": " + reason;
}

// Stores the error and logs it at once, so callers need not log it again.
void ContentDiagnostics::Add(std::string file, std::string pointer, std::string reason) {
    errors_.push_back({std::move(file), std::move(pointer), std::move(reason)});
    detail::ContentLogError(errors_.back().ToString());
}

// Searches the reason texts only; file and pointer are not compared.
bool ContentDiagnostics::Contains(std::string_view text) const {
    for (const auto& e : errors_) {
        if (e.reason.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string PointerJoin(const std::string& base, std::string_view token) {
    return JsonRead::PointerJoin(base, token);
}

std::string PointerJoin(const std::string& base, size_t index) {
    return JsonRead::PointerJoin(base, index);
}

std::string JsonTypeName(const json& v) {
    return JsonRead::TypeName(v);
}

const char* DocumentKindName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Scene:
            return "scene";
        case DocumentKind::Template:
            return "template";
        case DocumentKind::Asset:
            return "asset";
        case DocumentKind::Bundle:
            return "bundle";
    }
    return "scene";
}

namespace {

// The match is exact, so "Scene" with a capital gives nullopt.
std::optional<DocumentKind> KindFromName(const std::string& s) {
    if (s == "scene") return DocumentKind::Scene;
    if (s == "template") return DocumentKind::Template;
    if (s == "asset") return DocumentKind::Asset;
    if (s == "bundle") return DocumentKind::Bundle;
    return std::nullopt;
}

// Holds references to the file name and the diagnostics, so both must outlive it. ParseDocument()
// creates one for a single parse.
class Parser {
public:
    Parser(const std::string& file, ContentDiagnostics& diag) : file_(file), diag_(diag) {}

    void Error(const std::string& pointer, std::string reason) {
        diag_.Add(file_, pointer, std::move(reason));
    }

    // Optional string member; reports a wrong type and returns nullopt.
    std::optional<std::string> String(const json& obj, const char* key, const std::string& ptr) {
        auto it = obj.find(key);
        // A missing key is silent here, so a caller that requires the member has to report its
        // absence itself.
        if (it == obj.end()) return std::nullopt;
        if (!it->is_string()) {
            Error(PointerJoin(ptr, key), std::string("expected string, got ") + JsonTypeName(*it));
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // Accepts only true and false; 1 or "true" is reported and gives nullopt, which leaves the
    // caller's default in place.
    std::optional<bool> Bool(const json& obj, const char* key, const std::string& ptr) {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        if (!it->is_boolean()) {
            Error(PointerJoin(ptr, key), std::string("expected bool, got ") + JsonTypeName(*it));
            return std::nullopt;
        }
        return it->get<bool>();
    }

    std::optional<int> Int(const json& obj, const char* key, const std::string& ptr) {
        auto it = obj.find(key);
        if (it == obj.end()) return std::nullopt;
        // A number written as 2.0 is parsed as floating point, so it is reported even though its
        // value is whole.
        if (!it->is_number_integer()) {
            Error(PointerJoin(ptr, key), std::string("expected int, got ") + JsonTypeName(*it));
            return std::nullopt;
        }
        return it->get<int>();
    }

    // A vector of 3 (or, for rotations, 3 or 4) numbers.
    json Vector(const json& obj, const char* key, const std::string& ptr, bool allowFour) {
        auto it = obj.find(key);
        // Null means "not given". A broken vector gives null too, after its error, so both end up
        // the same in the node.
        if (it == obj.end()) return nullptr;
        // [0, 0, 0, 1] passes for a rotation but is an error for a position or scale.
        bool ok = it->is_array() && (it->size() == 3 || (allowFour && it->size() == 4));
        if (ok) {
            for (const auto& n : *it)
                ok = ok && n.is_number();
        }
        if (!ok) {
            Error(PointerJoin(ptr, key),
                  allowFour ? "expected an array of 3 or 4 numbers" : "expected an array of 3 numbers");
            return nullptr;
        }
        return *it;
    }

    // A component without a usable type is dropped whole, since nothing else says what to create.
    // A bad id, enabled or fields member is reported and keeps its default.
    std::optional<ComponentNode> Component(const json& v, const std::string& ptr) {
        if (!v.is_object()) {
            Error(ptr, "expected a component object, got " + JsonTypeName(v));
            return std::nullopt;
        }
        ComponentNode c;
        c.pointer = ptr;
        auto type = String(v, "type", ptr);
        if (!type || type->empty()) {
            // String() has already reported a type of the wrong kind, so only an absent key is
            // reported here.
            if (!v.contains("type")) Error(PointerJoin(ptr, "type"), "missing component type");
            return std::nullopt;
        }
        c.type = *type;
        if (auto id = String(v, "id", ptr)) c.id = *id;
        if (auto en = Bool(v, "enabled", ptr)) c.enabled = *en;
        if (auto it = v.find("fields"); it != v.end()) {
            if (it->is_object())
                c.fields = *it;
            else
                Error(PointerJoin(ptr, "fields"), "expected an object of fields, got " + JsonTypeName(*it));
        }
        return c;
    }

    // Recurses through the children and extends the pointer at each level, so a deep error reads
    // like /objects/0/children/2/layer. Only an entry that is not an object, or one nested too
    // deeply, is dropped; other errors cost just the member they concern.
    std::optional<ObjectNode> Object(const json& v, const std::string& ptr, int depth) {
        if (!v.is_object()) {
            Error(ptr, "expected an object entry, got " + JsonTypeName(v));
            return std::nullopt;
        }
        // Bounds the recursion. Roots start at depth 0, so depth 200 is accepted and an entry at
        // 201 is dropped with everything below it.
        if (depth > kMaxDepth) {
            Error(ptr, "objects nested too deeply");
            return std::nullopt;
        }
        ObjectNode o;
        o.pointer = ptr;
        if (auto name = String(v, "name", ptr)) {
            o.name = *name;
            // Tells an empty name in the file apart from no name at all.
            o.hasName = true;
        }
        if (auto id = String(v, "id", ptr)) o.id = *id;
        o.active = Bool(v, "active", ptr);
        o.tag = String(v, "tag", ptr);
        o.layer = Int(v, "layer", ptr);
        // Layer 31 is kept; 32 or -1 is reported and becomes unset, as if the file had not given
        // one.
        if (o.layer && (*o.layer < 0 || *o.layer > 31)) {
            Error(PointerJoin(ptr, "layer"), "layer out of range 0..31");
            o.layer.reset();
        }
        if (auto it = v.find("transform"); it != v.end()) {
            std::string tptr = PointerJoin(ptr, "transform");
            if (it->is_object()) {
                o.position = Vector(*it, "position", tptr, false);
                o.rotation = Vector(*it, "rotation", tptr, true);
                o.scale = Vector(*it, "scale", tptr, false);
            } else {
                Error(tptr, "expected a transform object, got " + JsonTypeName(*it));
            }
        }
        // Must be read before the overrides, which are accepted only when a template path is
        // known.
        if (auto tpl = String(v, "template", ptr)) o.templatePath = *tpl;
        if (auto it = v.find("overrides"); it != v.end()) {
            std::string optr = PointerJoin(ptr, "overrides");
            if (!it->is_object()) {
                Error(optr, "expected an object of overrides, got " + JsonTypeName(*it));
            } else if (o.templatePath.empty()) {
                Error(optr, "overrides without a template");
            } else {
                o.overrides = *it;
            }
        }
        if (auto it = v.find("components"); it != v.end()) {
            std::string cptr = PointerJoin(ptr, "components");
            if (!it->is_array()) {
                Error(cptr, "expected an array of components, got " + JsonTypeName(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    // The pointer uses the index in the file, not in the result, so errors after a
                    // skipped entry still name the right place.
                    if (auto c = Component((*it)[i], PointerJoin(cptr, i)))
                        o.components.push_back(std::move(*c));
                }
            }
        }
        if (auto it = v.find("children"); it != v.end()) {
            std::string chptr = PointerJoin(ptr, "children");
            if (!it->is_array()) {
                Error(chptr, "expected an array of children, got " + JsonTypeName(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    if (auto c = Object((*it)[i], PointerJoin(chptr, i), depth + 1))
                        o.children.push_back(std::move(*c));
                }
            }
        }
        return o;
    }

    // Appends the good entries to out in file order and skips the bad ones, which Object() has
    // reported.
    void Objects(const json& arr, const std::string& ptr, std::vector<ObjectNode>& out) {
        if (!arr.is_array()) {
            Error(ptr, "expected an array of objects, got " + JsonTypeName(arr));
            return;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            if (auto o = Object(arr[i], PointerJoin(ptr, i), 0)) out.push_back(std::move(*o));
        }
    }

    // The assets array is required but may be empty. Without it the error is reported and the
    // document is still returned, with no entries.
    void Bundle(const json& doc, Document& out) {
        auto it = doc.find("assets");
        if (it == doc.end() || !it->is_array()) {
            Error("/assets", "expected an array of assets");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            std::string eptr = PointerJoin("/assets", i);
            if (!e.is_object()) {
                Error(eptr, "expected an asset entry object, got " + JsonTypeName(e));
                continue;
            }
            auto file = String(e, "file", eptr);
            if (!file || file->empty()) {
                if (!e.contains("file")) Error(PointerJoin(eptr, "file"), "missing asset file");
                continue;
            }
            BundleEntry b;
            b.file = *file;
            // The name defaults to the file's stem: "props/chair.json" becomes "chair".
            if (auto name = String(e, "name", eptr))
                b.name = *name;
            else
                b.name = std::filesystem::path(*file).stem().string();
            out.bundleAssets.push_back(std::move(b));
        }
    }

private:
    static constexpr int kMaxDepth = 200;
    const std::string& file_;
    ContentDiagnostics& diag_;
};

}  // namespace

// Reports nothing: broken JSON, a root that is not an object and an unknown format all give
// nullopt. The whole text is parsed to find the one member, so a later ParseDocument() parses it
// again.
std::optional<DocumentKind> PeekDocumentKind(std::string_view text) {
    auto parsed = JsonRead::ParseLimited(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const json& doc = *parsed;
    auto it = doc.find("format");
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    return KindFromName(it->get<std::string>());
}

// With expected unset, every known format is accepted. The file argument is used for error texts
// and the default name; nothing is opened here.
std::optional<Document> ParseDocument(std::string_view text, const std::string& file,
                                      std::optional<DocumentKind> expected, ContentDiagnostics& diag) {
    Parser p(file, diag);
    std::string why;
    auto parsed = JsonRead::ParseLimited(text, &why);
    if (!parsed) {
        p.Error("", "malformed JSON: " + why);
        return std::nullopt;
    }
    json doc = std::move(*parsed);
    if (!doc.is_object()) {
        p.Error("", "expected a document object, got " + JsonTypeName(doc));
        return std::nullopt;
    }
    Document out;
    out.file = file;
    // The default name, which a non-empty name member replaces below: "scenes/shop.json" gives
    // "shop".
    out.name = std::filesystem::path(file).stem().string();
    auto format = p.String(doc, "format", "");
    std::optional<DocumentKind> kind = format ? KindFromName(*format) : std::nullopt;
    if (!kind) {
        p.Error("/format",
                format ? "unknown document format \"" + *format + "\"" : "missing document format");
        return std::nullopt;
    }
    // Checked before the content is read, so a document of the wrong kind gives this one error
    // instead of several about its members.
    if (expected && *kind != *expected) {
        p.Error("/format", std::string("expected a ") + DocumentKindName(*expected) + " document, got " +
                               DocumentKindName(*kind));
        return std::nullopt;
    }
    out.kind = *kind;
    if (auto name = p.String(doc, "name", ""); name && !name->empty()) out.name = *name;
    switch (*kind) {
        case DocumentKind::Scene:
            // A scene without objects is valid and stays empty, unlike a template, which must have
            // a root.
            if (auto it = doc.find("objects"); it != doc.end()) p.Objects(*it, "/objects", out.objects);
            break;
        case DocumentKind::Template: {
            auto it = doc.find("root");
            if (it == doc.end()) {
                p.Error("/root", "missing template root");
                return std::nullopt;
            }
            // The root becomes the single entry in objects, the list that scenes fill too. If it
            // cannot be parsed, the template has no content and the whole document fails.
            if (auto o = p.Object(*it, "/root", 0))
                out.objects.push_back(std::move(*o));
            else
                return std::nullopt;
            break;
        }
        case DocumentKind::Asset: {
            auto type = p.String(doc, "type", "");
            if (!type || type->empty()) {
                if (!doc.contains("type")) p.Error("/type", "missing data asset type");
                return std::nullopt;
            }
            out.assetType = *type;
            // Fields are optional, and a wrong type here is reported without failing the asset,
            // whereas a missing type fails it.
            if (auto it = doc.find("fields"); it != doc.end()) {
                if (it->is_object())
                    out.assetFields = *it;
                else
                    p.Error("/fields", "expected an object of fields, got " + JsonTypeName(*it));
            }
            break;
        }
        case DocumentKind::Bundle:
            p.Bundle(doc, out);
            break;
    }
    return out;
}

std::optional<Document> LoadDocument(const std::filesystem::path& file, std::optional<DocumentKind> expected,
                                     ContentDiagnostics& diag) {
    // The display path goes into the errors and also becomes the document's file, so it is
    // relative for files under the content root.
    std::string display = Content::Display(file);
    auto text = Content::ReadFile(file);
    if (!text) {
        diag.Add(display, "", "file not found or unreadable");
        return std::nullopt;
    }
    return ParseDocument(*text, display, expected, diag);
}

}  // namespace engine
