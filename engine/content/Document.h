#pragma once
// Content documents parsed into a checked intermediate tree. Nothing here creates objects; the
// instantiator turns the tree into objects through reflection.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One problem in a document: which file, where in it (JSON pointer) and why.
struct ContentError {
    std::string file;
    std::string pointer;
    std::string reason;
    std::string ToString() const;
};

// Collects the errors of one load; every error is logged as it is added.
class ContentDiagnostics {
public:
    void Add(std::string file, std::string pointer, std::string reason);
    const std::vector<ContentError>& Errors() const { return errors_; }
    bool Empty() const { return errors_.empty(); }
    // True when some error's reason contains text (for tests and callers' own messages).
    bool Contains(std::string_view text) const;

private:
    std::vector<ContentError> errors_;
};

struct ComponentNode {
    std::string type;
    std::string id;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string pointer;  // of the component entry
};

struct ObjectNode {
    std::string name = "GameObject";
    bool hasName = false;
    std::string id;
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    nlohmann::json position;  // null when absent; checked arrays otherwise
    nlohmann::json rotation;
    nlohmann::json scale;
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
    std::string templatePath;  // non-empty: an instance of that template
    nlohmann::json overrides = nlohmann::json::object();
    std::string pointer;
};

struct BundleEntry {
    std::string name;
    std::string file;
};

enum class DocumentKind { Scene, Template, Asset, Bundle };

struct Document {
    std::string file;  // as shown in errors
    DocumentKind kind = DocumentKind::Scene;
    std::string name;
    std::vector<ObjectNode> objects;  // scene roots; a template's single root
    std::string assetType;            // data asset
    nlohmann::json assetFields = nlohmann::json::object();
    std::vector<BundleEntry> bundleAssets;
};

// Parses text as a document of the expected kind (nullopt: any kind). Returns nullopt only when nothing
// usable is left (unreadable JSON, wrong top level); broken parts inside are reported and left out.
std::optional<Document> ParseDocument(std::string_view text, const std::string& file,
                                      std::optional<DocumentKind> expected, ContentDiagnostics& diag);
// Reads and parses a file; a missing file is reported as such.
std::optional<Document> LoadDocument(const std::filesystem::path& file, std::optional<DocumentKind> expected,
                                     ContentDiagnostics& diag);

// The document kind a JSON text declares ("format"), without checking the rest; nullopt when it is not
// a content document.
std::optional<DocumentKind> PeekDocumentKind(std::string_view text);

const char* DocumentKindName(DocumentKind kind);

// JSON pointer segment escaping ("~" -> "~0", "/" -> "~1").
std::string PointerJoin(const std::string& base, std::string_view token);
std::string PointerJoin(const std::string& base, size_t index);
std::string JsonTypeName(const nlohmann::json& v);

}  // namespace engine
