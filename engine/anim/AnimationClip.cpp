/*
 * Reads animation clips from JSON and applies their curves and events to a tree of objects. The
 * loader registered at the end parses an ".anim" file, and the clip built from it holds curves
 * bound by path, type and property, plus events sorted by time. Sampling finds each curve's
 * object, evaluates the curve and blends the value into a transform, an active flag or a reflected
 * field according to the weight. Events are fired separately over the span of time a step covers,
 * and that search relies on their sorted order.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/io/JsonRead.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

using JsonDoc = nlohmann::json;

// Returns false with a message at the first bad key, and the caller then drops the whole clip. An
// empty array is accepted.
bool ReadKeys(const JsonDoc& keys, std::vector<Keyframe>& out, std::string* error) {
    if (!keys.is_array()) {
        if (error) *error = "curve keys must be an array";
        return false;
    }
    for (const auto& k : keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            if (error) *error = "a key is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        for (const auto& n : k)
            if (!n.is_number()) {
                if (error) *error = "key entries must be numbers";
                return false;
            }
        Keyframe key(k[0].get<float>(), k[1].get<float>());
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        out.push_back(key);
    }
    std::sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Two-number keys get straight-line tangents so that designers get what they wrote.
    for (size_t i = 0; i < out.size(); ++i) {
        bool explicitTangents = keys[i].size() == 4;
        if (explicitTangents) continue;
        float in = 0, outT = 0;
        // The tangents are the slopes to the neighbours: for [0, 0], [2, 4], [3, 4] the middle key
        // gets 2 going in and 0 going out. Keys at the same time would divide by zero, so that
        // side stays 0.
        if (i > 0 && out[i].time > out[i - 1].time)
            in = (out[i].value - out[i - 1].value) / (out[i].time - out[i - 1].time);
        if (i + 1 < out.size() && out[i + 1].time > out[i].time)
            outT = (out[i + 1].value - out[i].value) / (out[i + 1].time - out[i].time);
        // An end key has one neighbour, so it uses that slope for both sides; a lone key stays
        // flat.
        if (i == 0) in = outT;
        if (i + 1 == out.size()) outT = in;
        out[i].inTangent = in;
        out[i].outTangent = outT;
    }
    return true;
}

ClipWrapMode ParseWrap(const std::string& s) {
    if (s == "Loop") return ClipWrapMode::Loop;
    if (s == "PingPong") return ClipWrapMode::PingPong;
    if (s == "ClampForever") return ClipWrapMode::ClampForever;
    // Unknown names count as Once.
    return ClipWrapMode::Once;
}

// Splits "localPosition.x" into ("localPosition", 0); -1 when there is no component suffix.
std::pair<std::string_view, int> SplitProperty(std::string_view p) {
    // Accepts a suffix of exactly one letter, so "tint.g" gives ("tint", 1) while "a.size" stays
    // whole. The returned view points into the argument's text, which must outlive it.
    auto dot = p.rfind('.');
    if (dot == std::string_view::npos || dot + 2 != p.size()) return {p, -1};
    switch (p[dot + 1]) {
        case 'x':
        case 'r':
            return {p.substr(0, dot), 0};
        case 'y':
        case 'g':
            return {p.substr(0, dot), 1};
        case 'z':
        case 'b':
            return {p.substr(0, dot), 2};
        case 'w':
        case 'a':
            return {p.substr(0, dot), 3};
        default:
            return {p, -1};
    }
}

float Mix(float from, float to, float w) {
    // At full weight the target is returned as it is, free of rounding, and weights above 1 do not
    // overshoot. From 2 to 6 at weight 0.25 gives 3.
    return w >= 1.f ? to : from + (to - from) * w;
}

void ApplyTransform(Transform* t, std::string_view prop, int axis, float v, float w) {
    // A transform curve drives one component; a property without a suffix is ignored.
    if (axis < 0 || axis > 3) return;
    if (prop == "localPosition" || prop == "m_LocalPosition") {
        Vec3 p = t->GetLocalPosition();
        // Just this axis changes, since the other curves set the remaining ones. Axis 3 exists for
        // rotations alone and has no effect here.
        if (axis < 3) p[axis] = Mix(p[axis], v, w);
        t->SetLocalPosition(p);
    } else if (prop == "localScale" || prop == "m_LocalScale") {
        Vec3 s = t->GetLocalScale();
        if (axis < 3) s[axis] = Mix(s[axis], v, w);
        t->SetLocalScale(s);
    } else if (prop == "localEulerAngles" || prop == "localEulerAnglesRaw" || prop == "m_LocalEulerAngles") {
        Vec3 e = t->GetLocalEulerAngles();
        // Blends along the shorter arc: from 350 to 10 degrees the difference is +20, so half
        // weight gives 360 and not 180.
        if (axis < 3) e[axis] = w >= 1.f ? v : e[axis] + Mathf::DeltaAngle(e[axis], v) * w;
        t->SetLocalEulerAngles(e);
    } else if (prop == "localRotation" || prop == "m_LocalRotation") {
        Quat q = t->GetLocalRotation();
        // glm keeps w first in memory; the clip's axis order is x, y, z, w.
        float* c[4] = {&q.x, &q.y, &q.z, &q.w};
        *c[axis] = Mix(*c[axis], v, w);
        const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // A quaternion of nearly zero length cannot be normalised, so the rotation is then left as
        // it was.
        if (len > 1e-6f) t->SetLocalRotation(Quat(q.w / len, q.x / len, q.y / len, q.z / len));
    }
}

void ApplyField(Object* target, std::string_view prop, int axis, float v, float w) {
    const TypeInfo* type = Reflection::TypeOf(target);
    if (!type) return;
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = type->FindField(prop, &owner);
    // Some types register components as fields of their own, so a failed lookup of "offset" for
    // "offset.r" is tried again as "offset.x".
    if (!f && axis >= 0) f = type->FindField(std::string(prop) + "." + "xyzw"[axis], &owner);
    if (!f || !owner) return;
    // The field may belong to a base type, and its address has to be taken from the owner's part
    // of the object.
    void* instance = Reflection::Instance(*owner, target);
    if (!instance) return;
    void* field = f->address(instance);
    // Without a suffix a vector or colour field is driven through its first component.
    const int a = axis < 0 ? 0 : axis;
    switch (f->kind) {
        case FieldKind::Float:
            *static_cast<float*>(field) = Mix(*static_cast<float*>(field), v, w);
            break;
        case FieldKind::Double:
            *static_cast<double*>(field) = Mix(static_cast<float>(*static_cast<double*>(field)), v, w);
            break;
        // Blended as a float, then rounded to the nearest whole number: 2 towards 5 at half weight
        // is 3.5 and becomes 4.
        case FieldKind::Int:
            *static_cast<int*>(field) = static_cast<int>(std::lround(Mix(*static_cast<int*>(field), v, w)));
            break;
        case FieldKind::Bool:
            // A flag cannot be blended, so it switches once the clip carries at least half the
            // weight.
            if (w >= 0.5f) *static_cast<bool*>(field) = v > 0.5f;
            break;
        case FieldKind::Vec2:
            if (a < 2) (*static_cast<Vec2*>(field))[a] = Mix((*static_cast<Vec2*>(field))[a], v, w);
            break;
        case FieldKind::Vec3:
            if (a < 3) (*static_cast<Vec3*>(field))[a] = Mix((*static_cast<Vec3*>(field))[a], v, w);
            break;
        case FieldKind::Vec4:
            (*static_cast<Vec4*>(field))[a] = Mix((*static_cast<Vec4*>(field))[a], v, w);
            break;
        case FieldKind::Color: {
            auto* c = static_cast<Color*>(field);
            float* ch[4] = {&c->r, &c->g, &c->b, &c->a};
            *ch[a] = Mix(*ch[a], v, w);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Returns null and fills the error when the document, a curve or an event is malformed. The header
// values are lenient: one of the wrong type is skipped and the default stays.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(const JsonDoc& doc, std::string name,
                                                       std::string* error) {
    if (!doc.is_object()) {
        if (error) *error = "a clip document must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(std::move(name));
    if (auto it = doc.find("frameRate"); it != doc.end() && it->is_number())
        clip->frameRate = it->get<float>();
    if (auto it = doc.find("length"); it != doc.end() && it->is_number()) clip->length_ = it->get<float>();
    if (auto it = doc.find("wrapMode"); it != doc.end() && it->is_string())
        clip->wrapMode = ParseWrap(it->get<std::string>());
    // Read after "wrapMode", so a true "loop" overrides it, while false changes nothing.
    if (auto it = doc.find("loop"); it != doc.end() && it->is_boolean() && it->get<bool>())
        clip->wrapMode = ClipWrapMode::Loop;
    if (auto it = doc.find("curves"); it != doc.end()) {
        if (!it->is_array()) {
            if (error) *error = "\"curves\" must be an array";
            return nullptr;
        }
        for (const auto& c : *it) {
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
                if (error) *error = "each curve needs a \"property\" string";
                return nullptr;
            }
            CurveBinding b;
            b.path = JsonRead::Get(c, "path", std::string());
            b.type = JsonRead::Get(c, "type", std::string("Transform"));
            b.property = c["property"].get<std::string>();
            std::vector<Keyframe> keys;
            if (!ReadKeys(JsonRead::Get(c, "keys", JsonDoc::array()), keys, error)) return nullptr;
            b.curve.SetKeys(std::move(keys));
            clip->curves.push_back(std::move(b));
        }
    }
    if (auto it = doc.find("events"); it != doc.end()) {
        if (!it->is_array()) {
            if (error) *error = "\"events\" must be an array";
            return nullptr;
        }
        for (const auto& e : *it) {
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) {
                if (error) *error = "each event needs a \"function\" string";
                return nullptr;
            }
            AnimationEvent ev;
            ev.time = JsonRead::Get(e, "time", 0.f);
            ev.functionName = e["function"].get<std::string>();
            // The first argument of a fitting type wins, in the order int, float, string. An "int"
            // of 2.5 is not an integer and falls through to the next.
            if (e.contains("int") && e["int"].is_number_integer())
                ev.arg = MethodArg(JsonRead::As<int>(e["int"], 0));
            else if (e.contains("float") && e["float"].is_number())
                ev.arg = MethodArg(e["float"].get<float>());
            else if (e.contains("string") && e["string"].is_string())
                ev.arg = MethodArg(e["string"].get<std::string>());
            clip->events.push_back(std::move(ev));
        }
    }
    // FireClipEvents does a binary search over the events, so code that changes them later must
    // sort them again.
    clip->SortEvents();
    return clip;
}

void AnimationClip::SortEvents() {
    // A stable sort lets events at the same time fire in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::GetLength() const {
    // A length of zero or more overrides the content. A negative one means it is derived: a last
    // key at 1.5 and an event at 2 give 2.
    if (length_ >= 0.f) return length_;
    float len = 0.f;
    for (const auto& c : curves)
        len = std::max(len, c.curve.LastKeyTime());
    for (const auto& e : events)
        len = std::max(len, e.time);
    return len;
}

float AnimationClip::WrapTime(float time) const {
    const float len = GetLength();
    // A clip without length has the single time 0, and wrapping by zero is avoided.
    if (len <= 0.f) return 0.f;
    // With length 2 and time 2.5, Loop gives 0.5, PingPong gives 1.5 on the way back, and the
    // other modes give 2.
    switch (wrapMode) {
        case ClipWrapMode::Loop:
            return Mathf::Repeat(time, len);
        case ClipWrapMode::PingPong:
            return Mathf::PingPong(time, len);
        default:
            return std::clamp(time, 0.f, len);
    }
}

void AnimationClip::SampleAnimation(GameObject* root, float time, float weight) const {
    if (!IsAlive(root) || weight <= 0.f) return;
    for (const auto& b : curves) {
        // An empty path means the root itself. A curve whose child is not found is skipped and the
        // others still apply.
        Transform* t = b.path.empty() ? root->GetTransform() : root->GetTransform()->Find(b.path);
        if (!t) continue;
        const float v = b.curve.Evaluate(time);
        if (b.type == "GameObject") {
            // The active flag is on or off, so a clip below half weight leaves it alone.
            if (weight >= 0.5f) t->GetGameObject()->SetActive(v > 0.5f);
            continue;
        }
        auto [prop, axis] = SplitProperty(b.property);
        if (b.type == "Transform" || b.type.empty()) {
            ApplyTransform(t, prop, axis, v, weight);
            continue;
        }
        if (Component* c = t->GetGameObject()->GetComponent(b.type)) ApplyField(c, prop, axis, v, weight);
    }
}

void FireClipEvents(const AnimationClip& clip, GameObject* target, float from, float to) {
    // Nothing fires when time stands still or runs backwards.
    if (clip.events.empty() || !IsAlive(target) || !(to > from)) return;
    const float len = clip.GetLength();
    // Shared by all loops of this step, so a long frame over a short clip cannot flood the target
    // with messages.
    int budget = AnimationLimits::maxEventsPerStep;
    auto overBudget = [&] {
        Log::Warning("Animation clip '{}' fires more than {} events in one step; the rest are dropped",
                     clip.GetName(), AnimationLimits::maxEventsPerStep);
        return false;
    };
    // Events are sorted by time: start at the first one in range, stop past the range.
    auto fireRange = [&](float a, float b, bool includeStart) {
        auto it = std::lower_bound(clip.events.begin(), clip.events.end(), a,
                                   [](const AnimationEvent& e, float t) { return e.time < t; });
        for (; it != clip.events.end() && it->time <= b; ++it) {
            // An event exactly at the start was fired by the step before, whose range included its
            // end. It is skipped unless this range opens a loop or the first play.
            if (!includeStart && !(it->time > a)) continue;
            if (budget-- <= 0) return overBudget();
            target->SendMessage(it->functionName, it->arg, SendMessageOptions::DontRequireReceiver);
            // The handler may have destroyed the target; false also ends the loop walk below.
            if (!IsAlive(target)) return false;
        }
        return true;
    };
    if (!clip.IsLooping() || len <= 0.f) {
        // The range is cut at the clip's length, so events past an explicit length do not fire.
        // Starting at 0 or earlier includes an event at 0.
        fireRange(from, std::min(to, std::max(len, 0.f)), from <= 0.f);
        return;
    }
    // Walk the loops crossed in this step; a frame spanning several loops fires each crossing once.
    double cycle = std::floor(from / len);
    // With length 1, a step from 1.8 to 3.1 covers 0.8 to 1, then 0 to 1, then 0 to 0.1. The
    // strict comparison leaves a loop that starts exactly at the step's end to the next step, so
    // its event at 0 fires once.
    for (int guard = 0; guard < AnimationLimits::maxLoopsPerStep && cycle * len < to; ++guard, cycle += 1.0) {
        const double base = cycle * len;
        const auto a = static_cast<float>(std::max(0.0, from - base));
        const auto b = static_cast<float>(std::min(static_cast<double>(len), to - base));
        // An event at 0 belongs to the loop that starts there (and to the very first start).
        if (!fireRange(a, b, base >= from)) return;
    }
}

namespace {
const bool g_clipLoader = [] {
    Resources::RegisterLoader(".anim", [](const AssetSource& src) -> std::unique_ptr<Object> {
        std::string error;
        auto parsed = JsonRead::ParseLimited(src.data, &error);
        const JsonDoc doc = parsed ? std::move(*parsed) : JsonDoc();
        // A parse error skips FromJson, so the message logged below is the parser's own. Either
        // failure yields a null clip.
        std::unique_ptr<AnimationClip> clip =
            error.empty() ? AnimationClip::FromJson(doc, src.name, &error) : nullptr;
        if (!clip) Log::Error("AnimationClip: cannot read '{}': {}", src.file.string(), error);
        return clip;
    });
    return true;
}();
}  // namespace

}  // namespace engine

ENGINE_TYPE(engine::AnimationClip, "AnimationClip", engine::Object) {}
