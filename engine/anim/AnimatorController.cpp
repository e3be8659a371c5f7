/*
 * Builds animator controllers from JSON and registers the loader for ".controller" assets. The
 * loader at the bottom parses the text and hands the document to FromJson, which reads the
 * parameters and then, layer by layer, the states, the transitions and the default state.
 * ReadState and ReadTransition fill one element each and report failure through the error string;
 * the first failure discards the half-built controller and yields null. Names that link the parts,
 * such as a transition's ends or a condition's parameter, are stored as text and not matched
 * against each other here.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/io/JsonRead.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

using JsonDoc = nlohmann::json;

// Returns false so that a reader can report and leave in one statement. A null error pointer means
// the caller does not want the reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The match is exact and case-sensitive; an unknown name returns false and leaves out untouched.
bool ParseMode(const std::string& s, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (const auto& [name, mode] : modes)
        if (s == name) {
            out = mode;
            return true;
        }
    return false;
}

bool ReadState(const JsonDoc& j, const std::string& controllerName, AnimatorState& st, std::string* error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return Fail(error, "a state needs a name");
    st.name = j["name"].get<std::string>();
    st.speed = JsonRead::Get(j, "speed", 1.f);
    st.speedParameter = JsonRead::Get(j, "speedParameter", std::string());
    st.cycleOffset = JsonRead::Get(j, "cycleOffset", 0.f);
    if (auto it = j.find("clip"); it != j.end()) {
        if (it->is_string()) {
            st.clip = Resources::Load<AnimationClip>(it->get<std::string>());
            // A path that yields no clip is only logged, and the state stays with a null clip so
            // the rest of the controller still loads. A broken inline clip, below, rejects the
            // whole document instead.
            if (!st.clip)
                Log::Error("AnimatorController '{}': state '{}' has no clip '{}'", controllerName, st.name,
                           it->get<std::string>());
        } else if (it->is_object()) {
            std::string clipError;
            auto clip = AnimationClip::FromJson(*it, st.name, &clipError);
            if (!clip) return Fail(error, "state '" + st.name + "': " + clipError);
            // ownedClip keeps the inline clip alive while clip points at the same object, so code
            // that plays a state need only look at clip. The two have to be set together.
            st.ownedClip = std::shared_ptr<AnimationClip>(std::move(clip));
            st.clip = st.ownedClip.get();
        }
    }
    return true;
}

// Only "to" is required. {"to": "Run"} alone gives a 0.25 s transition from any state, with no
// exit time and no conditions.
bool ReadTransition(const JsonDoc& j, AnimatorTransition& t, std::string* error) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string())
        return Fail(error, "a transition needs \"to\"");
    t.from = JsonRead::Get(j, "from", std::string());
    t.to = j["to"].get<std::string>();
    t.hasExitTime = JsonRead::Get(j, "hasExitTime", false);
    t.exitTime = JsonRead::Get(j, "exitTime", 1.f);
    // A negative length is stored as 0.
    t.duration = std::max(0.f, JsonRead::Get(j, "duration", 0.25f));
    t.fixedDuration = JsonRead::Get(j, "fixedDuration", true);
    t.offset = JsonRead::Get(j, "offset", 0.f);
    t.canTransitionToSelf = JsonRead::Get(j, "canTransitionToSelf", false);
    for (const auto& c : JsonRead::Get(j, "conditions", JsonDoc::array())) {
        AnimatorCondition cond;
        if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string())
            return Fail(error, "a condition needs a parameter");
        cond.parameter = c["parameter"].get<std::string>();
        // A missing mode counts as "If", but a mode that is present and unknown is an error.
        if (!ParseMode(JsonRead::Get(c, "mode", std::string("If")), cond.mode))
            return Fail(error, "unknown condition mode");
        cond.threshold = JsonRead::Get(c, "threshold", 0.f);
        t.conditions.push_back(std::move(cond));
    }
    return true;
}

}  // namespace

// With duplicate names the first state wins. The pointer goes into the states vector, so adding or
// removing states invalidates it.
const AnimatorState* AnimatorLayer::Find(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const JsonDoc& doc, std::string name,
                                                                 std::string* error) {
    if (!doc.is_object()) {
        Fail(error, "a controller document must be a JSON object");
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    // Copied rather than moved, because ReadState below still needs the name for its log message.
    c->SetName(name);
    // at() and get() throw on a missing key or a wrong type, for example a parameter without a
    // name. The handler below turns that into an error text and a null result.
    try {
        for (const auto& p : JsonRead::Get(doc, "parameters", JsonDoc::array())) {
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            // The type picks which default field is filled; the others keep their zero values. A
            // trigger reads no default.
            const std::string type = JsonRead::Get(p, "type", std::string("Float"));
            if (type == "Float") {
                param.type = AnimatorParameterType::Float;
                param.defaultFloat = JsonRead::Get(p, "default", 0.f);
            } else if (type == "Int") {
                param.type = AnimatorParameterType::Int;
                param.defaultInt = JsonRead::Get(p, "default", 0);
            } else if (type == "Bool") {
                param.type = AnimatorParameterType::Bool;
                param.defaultBool = JsonRead::Get(p, "default", false);
            } else if (type == "Trigger") {
                param.type = AnimatorParameterType::Trigger;
            } else {
                Fail(error, "parameter '" + param.name + "' has unknown type '" + type + "'");
                return nullptr;
            }
            c->parameters.push_back(std::move(param));
        }
        for (const auto& l : JsonRead::Get(doc, "layers", JsonDoc::array())) {
            AnimatorLayer layer;
            layer.name = JsonRead::Get(l, "name", std::string("Base Layer"));
            layer.weight = JsonRead::Get(l, "weight", 1.f);
            for (const auto& s : JsonRead::Get(l, "states", JsonDoc::array())) {
                AnimatorState st;
                if (!ReadState(s, name, st, error)) return nullptr;
                layer.states.push_back(std::move(st));
            }
            for (const auto& t : JsonRead::Get(l, "transitions", JsonDoc::array())) {
                AnimatorTransition tr;
                if (!ReadTransition(t, tr, error)) return nullptr;
                layer.transitions.push_back(std::move(tr));
            }
            // Has to follow the states loop, since the fallback is the first state's name: Idle
            // and Run without "defaultState" give "Idle". A layer without states gets an empty
            // string.
            layer.defaultState =
                JsonRead::Get(l, "defaultState", layer.states.empty() ? std::string() : layer.states[0].name);
            c->layers.push_back(std::move(layer));
        }
    } catch (const JsonDoc::exception& e) {
        Fail(error, e.what());
        return nullptr;
    }
    // Guarantees at least one layer, so even an empty document gives a controller whose layers[0]
    // exists.
    if (c->layers.empty()) c->layers.emplace_back();
    return c;
}

namespace {
// The lambda runs during static initialisation, so the loader is registered without an explicit
// call; the bool only gives it a place to run.
const bool g_controllerLoader = [] {
    Resources::RegisterLoader(".controller", [](const AssetSource& src) -> std::unique_ptr<Object> {
        std::string error;
        auto parsed = JsonRead::ParseLimited(src.data, &error);
        const JsonDoc doc = parsed ? std::move(*parsed) : JsonDoc();
        // A parse error skips FromJson, so the log below shows the parser's own message.
        std::unique_ptr<AnimatorController> c =
            error.empty() ? AnimatorController::FromJson(doc, src.name, &error) : nullptr;
        if (!c) Log::Error("AnimatorController: cannot read '{}': {}", src.file.string(), error);
        return c;
    });
    return true;
}();
}  // namespace

}  // namespace engine

ENGINE_TYPE(engine::AnimatorController, "AnimatorController", engine::Object) {}
