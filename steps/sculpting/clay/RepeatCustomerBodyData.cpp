/*
 * Converts one attached part to a JSON object and back, each vector nested as an object with x, y
 * and z. FromJson starts from a default part and overwrites what the object supplies, so a partial
 * record still gives a usable part. The key strings are spelled out separately in both directions
 * and have to match, or a saved value comes back as its default.
 */
#include "steps/sculpting/clay/RepeatCustomerBodyData.h"

#include "engine/io/Json.h"

namespace {

engine::Json::Ordered Vec(const engine::Vec3& v) {
    engine::Json::Ordered o;
    o["x"] = engine::Json::FromFloat(v.x);
    o["y"] = engine::Json::FromFloat(v.y);
    o["z"] = engine::Json::FromFloat(v.z);
    return o;
}

// The default also fills single components: {"x": 2} read with a default of (1, 1, 1) gives (2, 1,
// 1).
engine::Vec3 ReadVec(const engine::Json::Value& obj, const char* key, engine::Vec3 def) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_object()) return def;
    return engine::Vec3(engine::Json::Get<float>(*it, "x", def.x), engine::Json::Get<float>(*it, "y", def.y),
                        engine::Json::Get<float>(*it, "z", def.z));
}

}  // namespace

engine::Json::Ordered RepeatCustomerBodyData::ToJson() const {
    engine::Json::Ordered o;
    o["modelSaveMeshPath"] = modelSaveMeshPath;
    o["modelBundlePath"] = modelBundlePath;
    o["modelBundleName"] = modelBundleName;
    o["modelLocalPosition"] = Vec(modelLocalPosition);
    o["modelLocalEulerAngles"] = Vec(modelLocalEulerAngles);
    o["modelLocalScale"] = Vec(modelLocalScale);
    o["snapReceiverName"] = snapReceiverName;
    o["snapReceiverLocalPosition"] = Vec(snapReceiverLocalPosition);
    o["snapReceiverLocalEulerAngles"] = Vec(snapReceiverLocalEulerAngles);
    o["snapReceiverLocalScale"] = Vec(snapReceiverLocalScale);
    return o;
}

RepeatCustomerBodyData RepeatCustomerBodyData::FromJson(const engine::Json::Value& v) {
    RepeatCustomerBodyData b;
    // Anything but an object gives a default part, not an error, so the caller's list keeps one
    // entry per stored element.
    if (!v.is_object()) return b;
    b.modelSaveMeshPath = engine::Json::Get(v, "modelSaveMeshPath", "");
    b.modelBundlePath = engine::Json::Get(v, "modelBundlePath", "");
    b.modelBundleName = engine::Json::Get(v, "modelBundleName", "");
    b.modelLocalPosition = ReadVec(v, "modelLocalPosition", b.modelLocalPosition);
    b.modelLocalEulerAngles = ReadVec(v, "modelLocalEulerAngles", b.modelLocalEulerAngles);
    // The field's own initial value is the fallback, so a part stored without a scale gets 1 and
    // does not collapse to nothing.
    b.modelLocalScale = ReadVec(v, "modelLocalScale", b.modelLocalScale);
    b.snapReceiverName = engine::Json::Get(v, "snapReceiverName", "");
    b.snapReceiverLocalPosition = ReadVec(v, "snapReceiverLocalPosition", b.snapReceiverLocalPosition);
    b.snapReceiverLocalEulerAngles =
        ReadVec(v, "snapReceiverLocalEulerAngles", b.snapReceiverLocalEulerAngles);
    b.snapReceiverLocalScale = ReadVec(v, "snapReceiverLocalScale", b.snapReceiverLocalScale);
    return b;
}
